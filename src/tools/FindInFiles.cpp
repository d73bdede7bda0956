/*
 * Runs one file search at a time on a worker thread and lists its hits in the output pane. The
 * dialog's answers go to Start, which launches the worker; batches of hits and then a summary come
 * back through queued calls, so the pane is only touched on this object's thread. Every search has
 * a number, and results that carry an older one are dropped. endThread stops and joins the worker,
 * which has to happen before another search starts or the object goes.
 */
#include "tools/FindInFiles.h"

#include "platform/documents/DocManager.h"
#include "platform/documents/Document.h"
#include "platform/editing/EditView.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/View.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"
#include "tools/BuildOutputPane.h"
#include "tools/FindInFilesDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <Qsci/qsciscintilla.h>

namespace {

QString countText(int hits)
{
    return hits == 1 ? AfxLoadString(IDS_FIF_ONE_MATCH) : AfxLoadString(IDS_FIF_MATCHES).arg(hits);
}

QString filesText(int files)
{
    return files == 1 ? AfxLoadString(IDS_FIF_ONE_FILE) : AfxLoadString(IDS_FIF_FILES).arg(files);
}

} // namespace

CFindInFiles::CFindInFiles(CMDIFrameWnd& frame) : m_frame(frame)
{
    // Only seen until a dialog is accepted; from then on m_last holds the accepted answers.
    m_last.patterns = QStringLiteral("*.java");
    OnCommand(ID_EDIT_FINDINFILES, [this] { OnFindInFiles(); });
    OnCommand(ID_EDIT_STOPFINDINFILES, [this] { Stop(); });
    OnUpdateCommandUI(ID_EDIT_STOPFINDINFILES,
                      [this](CCmdUI* pCmdUI) { pCmdUI->Enable(IsRunning()); });
}

CFindInFiles::~CFindInFiles()
{
    // The worker's function captures this, so it must have returned before the members are
    // destroyed.
    endThread();
}

CBuildOutputPane* CFindInFiles::pane() const
{
    // Null when the bar is not a CBuildOutputPane; callers test for it and go on without output.
    return qobject_cast<CBuildOutputPane*>(m_frame.EnsureControlBar(IDW_BUILD_OUTPUT));
}

// A saved active document decides the folder, even over the one searched last; the current
// directory serves only when neither exists.
QString CFindInFiles::defaultFolder() const
{
    const CMDIChildWnd* child = m_frame.MDIGetActive();
    const CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (doc && !doc->GetPathName().isEmpty())
        return QFileInfo(doc->GetPathName()).absolutePath();
    return m_last.folder.isEmpty() ? QDir::currentPath() : m_last.folder;
}

// Gives the selection as a search text, or an empty string when there is no editor view, more than
// one selection, a rectangle or a line break, since the search goes line by line.
QString CFindInFiles::selectedText() const
{
    const CMDIChildWnd* child = m_frame.MDIGetActive();
    const auto* view = child ? dynamic_cast<const CEditView*>(child->GetActiveView()) : nullptr;
    if (!view)
        return QString();
    // The selection's bytes, read from the text: the component's own selectedText() overruns
    // its buffer on a rectangle, which is no text to search for anyway.
    QsciScintilla& edit = view->GetEditCtrl();
    if (edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS) != 1 ||
        edit.SendScintilla(QsciScintillaBase::SCI_SELECTIONISRECTANGLE))
        return QString();
    const long start = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = edit.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    // Scintilla positions count bytes, so the cut is made in the bytes and decoded afterwards;
    // cutting a QString would go astray after the first non-ASCII character.
    const QByteArray bytes = view->GetBufferBytes().mid(start, end - start);
    return bytes.contains('\n') || bytes.contains('\r') ? QString() : QString::fromUtf8(bytes);
}

void CFindInFiles::OnFindInFiles()
{
    CFindInFilesDlg dlg(&m_frame);
    const QString selected = selectedText();
    dlg.m_strText = selected.isEmpty() ? m_last.text : selected;
    dlg.m_strFolder = defaultFolder();
    dlg.m_strPatterns = m_last.patterns;
    dlg.m_bMatchCase = m_last.matchCase;
    dlg.m_bRegularExpression = m_last.regularExpression;
    if (dlg.DoModal() != IDOK)
        return;
    // The values follow the field order of Options. The open texts stay empty here, as Start
    // collects them afresh for each search.
    m_last = {dlg.m_strText,         dlg.m_bRegularExpression != 0,
              dlg.m_bMatchCase != 0, QFileInfo(dlg.m_strFolder).absoluteFilePath(),
              dlg.m_strPatterns,     {}};
    Start(m_last);
}

QString CFindInFiles::HitLine(const CFileSearch::Hit& hit, const QString& folder)
{
    return QStringLiteral("%1:%2:%3: %4")
        .arg(QDir(folder).relativeFilePath(hit.path))
        .arg(hit.line)
        .arg(hit.column)
        .arg(hit.text);
}

void CFindInFiles::Start(const CFileSearch::Options& options)
{
    // The old worker is joined before the number moves on. Batches it had already queued still
    // arrive later: those of search 3 find m_nSearch at 4 and are ignored.
    endThread();
    const int nSearch = ++m_nSearch;
    m_strFolder = options.folder;
    if (CBuildOutputPane* output = pane()) {
        output->BeginSearch(AfxLoadString(IDS_FIF_SEARCHING)
                                .arg(options.text, QDir::toNativeSeparators(options.folder)),
                            options.folder);
        output->show();
        output->raise();
    }
    CFileSearch::Options search = options;
    // Collected before the thread starts, because documents and views belong to the user
    // interface's thread; the worker sees the texts as they were at this moment.
    search.openTexts = openTexts();
    m_pStop = std::make_shared<std::atomic<bool>>(false);
    // The thread holds what it reads from: a copy of the options and its own stop flag.
    auto stop = m_pStop;
    m_pThread.reset(QThread::create([this, nSearch, search, stop] {
        const CFileSearch searcher(search);
        const CFileSearch::Summary summary =
            searcher.Run(*stop, [this, nSearch](const QList<CFileSearch::Hit>& hits) {
                QMetaObject::invokeMethod(
                    this, [this, nSearch, hits] { onHits(nSearch, hits); }, Qt::QueuedConnection);
            });
        QMetaObject::invokeMethod(
            this, [this, nSearch, summary] { onFinished(nSearch, summary); }, Qt::QueuedConnection);
    }));
    m_pThread->start();
}

// Keyed by canonical path, as the search looks them up, so a document opened through a link still
// replaces its file. Documents without an existing file or an editor view are left out.
QHash<QString, QByteArray> CFindInFiles::openTexts() const
{
    QHash<QString, QByteArray> texts;
    if (CWinApp* app = AfxGetApp(); app && app->GetDocManager()) {
        for (const CDocument* doc : app->GetDocManager()->GetDocuments()) {
            const auto* view = dynamic_cast<const CEditView*>(doc->GetFirstView());
            const QString path = QFileInfo(doc->GetPathName()).canonicalFilePath();
            if (view && !path.isEmpty())
                texts.insert(path, view->GetBufferBytes());
        }
    }
    return texts;
}

void CFindInFiles::onHits(int nSearch, const QList<CFileSearch::Hit>& hits)
{
    CBuildOutputPane* output = nSearch == m_nSearch ? pane() : nullptr;
    if (!output)
        return;
    QStringList lines;
    QList<CCompilerMessages::Message> messages;
    QStringList paths;
    for (const CFileSearch::Hit& hit : hits) {
        CCompilerMessages::Message message;
        message.kind = CCompilerMessages::Message::Kind::Note;
        message.file = hit.path;
        message.line = hit.line;
        message.column = hit.column;
        message.text = hit.text;
        // Counted within this batch, from 0: each hit is exactly one line, so the third has 2 as
        // both first and last.
        message.firstLine = message.lastLine = int(lines.size());
        lines << HitLine(hit, m_strFolder);
        messages << message;
        paths << hit.path;
    }
    output->AppendHits(lines, messages, paths);
}

void CFindInFiles::onFinished(int nSearch, const CFileSearch::Summary& summary)
{
    if (nSearch != m_nSearch)
        return;
    // The worker posts the summary as its last act, so this wait is short. It also clears
    // m_pThread, so IsRunning is already false when finished() is emitted.
    endThread();
    if (CBuildOutputPane* output = pane()) {
        QString text = AfxLoadString(summary.stopped ? IDS_FIF_STOPPED : IDS_FIF_DONE)
                           .arg(countText(summary.hits), filesText(summary.files));
        if (summary.skipped > 0)
            text += AfxLoadString(IDS_FIF_SKIPPED).arg(summary.skipped);
        if (summary.cut)
            text += u' ' + AfxLoadString(IDS_OUTPUT_CUT);
        output->SetSummary(text);
    }
    emit finished();
}

// Only asks: the worker tests the flag between files, and onFinished still reports what was found
// up to then.
void CFindInFiles::Stop()
{
    if (m_pStop)
        m_pStop->store(true);
}

void CFindInFiles::endThread()
{
    if (!m_pThread)
        return;
    m_pStop->store(true);
    // Blocks until the file in hand is searched. Destroying a QThread that still runs would abort
    // the program.
    m_pThread->wait();
    m_pThread.reset();
}
