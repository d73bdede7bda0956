#pragma once
// The whole program for a test, started as the desktop starts it (without the message loop),
// with helpers to reach its documents, windows and files.

#include "app/MainFrame.h"
#include "app/OrvalisApp.h"
#include "platform/documents/DocManager.h"
#include "platform/documents/DocTemplate.h"
#include "platform/documents/Document.h"
#include "platform/editing/EditView.h"
#include "platform/windows/MDIChildWnd.h"
#include "res/resource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <Qsci/qsciscintilla.h>

#include <sys/stat.h>
#include <unistd.h>

class Workbench {
public:
    Workbench() { m_bStarted = m_app.InitInstance(); }
    ~Workbench() { finish(); }
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    bool started() const { return m_bStarted; }
    COrvalisApp& app() { return m_app; }
    CMainFrame* frame() const { return static_cast<CMainFrame*>(m_app.m_pMainWnd); }
    CDocManager& docManager() const { return *m_app.GetDocManager(); }
    CDocTemplate& docTemplate() const { return *docManager().templates().front(); }
    std::vector<CDocument*> documents() const { return docManager().GetDocuments(); }

    CDocument* newDocument()
    {
        frame()->SendCommand(ID_FILE_NEW);
        return documents().empty() ? nullptr : documents().back();
    }
    CDocument* open(const QString& path) { return m_app.OpenDocumentFile(path); }

    QList<QMdiSubWindow*> windows() const
    {
        return frame()->GetMDIClient()->subWindowList(QMdiArea::CreationOrder);
    }
    CMDIChildWnd* activeWindow() const { return frame()->MDIGetActive(); }

    // Ends the run as the program does after its window has gone: the exit processing.
    void finish()
    {
        if (!m_app.m_pMainWnd)
            return;
        for (CDocument* doc : documents())
            doc->SetModifiedFlag(false);
        m_app.CloseAllDocuments(false);
        delete m_app.m_pMainWnd;
        m_app.m_pMainWnd = nullptr;
        m_app.ExitInstance();
        flushDeletes();
    }

    static void flushDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static CEditView* view(const CDocument* doc)
    {
        return doc ? dynamic_cast<CEditView*>(doc->GetFirstView()) : nullptr;
    }
    static QByteArray text(const CDocument* doc)
    {
        const CEditView* v = view(doc);
        return v ? v->GetBufferBytes() : QByteArray();
    }
    // Types into the text where the caret is, as the keyboard would.
    static void type(CDocument* doc, const QByteArray& bytes)
    {
        view(doc)->GetEditCtrl().SendScintilla(QsciScintillaBase::SCI_REPLACESEL,
                                               bytes.constData());
    }

    static QByteArray fileBytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // The names in a folder, hidden ones (such as an unfinished save's) included.
    static QStringList folderEntries(const QString& folder)
    {
        return QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    COrvalisApp m_app;
    bool m_bStarted = false;
};

// While it lives, files are opened and created with the rights of an ordinary user, so that
// permissions apply even when the tests run as the system's administrator.
class AsOrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;
    AsOrdinaryUser() : m_bWasRoot(::geteuid() == 0)
    {
        if (m_bWasRoot) {
            m_bOk = ::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0;
        }
    }
    ~AsOrdinaryUser()
    {
        if (m_bWasRoot) {
            [[maybe_unused]] const int a = ::seteuid(0);
            [[maybe_unused]] const int b = ::setegid(0);
        }
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
    bool ok() const { return m_bOk; }

private:
    bool m_bWasRoot;
    bool m_bOk = true;
};
