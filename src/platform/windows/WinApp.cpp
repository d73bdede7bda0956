/*
 * Runs the application from start-up to exit code and ties together the profile, the documents and
 * the recovery of unsaved text. Run drives the order: hand-over hooks, application object,
 * InitInstance, the message loop, then deletion of the main window and ExitInstance. Profile
 * writes go through changeProfile, which applies them at once or queues them while a batch is
 * open. Document commands are passed on to the document manager. A signal or a session end without
 * prompts stores the unsaved text, which OfferRecovery brings back at a later start.
 */
#include "platform/windows/WinApp.h"

#include "platform/dialogs/DialogOwner.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/UserInterface.h"
#include "platform/documents/DocManager.h"
#include "platform/documents/DocTemplate.h"
#include "platform/documents/Document.h"
#include "platform/documents/RecoveryStore.h"
#include "platform/files/ProfileFile.h"
#include "platform/files/XdgPaths.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/ClipboardWatch.h"
#include "platform/windows/EndSignals.h"
#include "platform/windows/FontConfigAhead.h"
#include "platform/windows/MDIFrameWnd.h"
#include "res/resource.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSessionManager>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <utility>

namespace {

// Set by the constructor and cleared by the destructor; AfxGetApp gives null outside that span.
CWinApp* g_pApp = nullptr;

// Dialogs and message boxes find the main window and the program's name through this.
class CAppDialogOwner : public CDialogOwner {
public:
    // Holds the application by reference and reads its members on each call, so a main window set
    // later, or already gone, is seen as it is.
    explicit CAppDialogOwner(CWinApp& app) : m_app(app) {}
    QWidget* MainWindow() const override { return m_app.m_pMainWnd; }
    QString AppName() const override { return m_app.m_pszAppName; }
    void SendCommand(UINT nID) override
    {
        if (m_app.m_pMainWnd)
            m_app.m_pMainWnd->SendCommand(nID);
    }
    QString FileFolder() const override { return m_app.m_strFileFolder; }
    void SetFileFolder(const QString& folder) override { m_app.m_strFileFolder = folder; }

private:
    CWinApp& m_app;
};

} // namespace

CWinApp* AfxGetApp()
{
    return g_pApp;
}

CMDIFrameWnd* AfxGetMainWnd()
{
    return g_pApp ? g_pApp->m_pMainWnd : nullptr;
}

CWinApp::CWinApp()
    : m_pRecovery(std::make_unique<CRecoveryStore>()),
      m_pDocManager(std::make_unique<CDocManager>()),
      m_pDialogOwner(std::make_unique<CAppDialogOwner>(*this))
{
    g_pApp = this;
    AfxSetDialogOwner(m_pDialogOwner.get());
    m_pszAppName = AfxLoadString(IDS_APP_TITLE);
#ifdef Q_OS_UNIX
    // A write past the process's file size limit must fail like a full disk and be reported,
    // not end the program with every unsaved document in it.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // The handlers capture this, and the recent file entries share one handler over a range of
    // ids, which works out the entry from the id.
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    OnCommandRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST,
                   [this](UINT nID) { OnOpenRecentFile(nID); });
    OnUpdateCommandUIRange(ID_FILE_MRU_FILE1, ID_FILE_MRU_LAST,
                           [this](CCmdUI* pCmdUI) { OnUpdateRecentFileMenu(pCmdUI); });
}

CWinApp::~CWinApp()
{
    // Documents go while g_pApp and the dialog owner are still set, so code that runs as they
    // close can still reach both.
    m_pClipboardWatch.reset();
    // Documents close before the printer and the profile go.
    m_pDocManager.reset();
    // Cleared only if still this object's, so that another application object registered since
    // then keeps its place. The same holds for the dialog owner below.
    if (g_pApp == this)
        g_pApp = nullptr;
    if (AfxDialogOwner() == m_pDialogOwner.get())
        AfxSetDialogOwner(nullptr);
}

bool CWinApp::InitInstance()
{
    return true;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    return 0;
}

bool CWinApp::HandOverBeforeStart(int, char**)
{
    return false;
}

bool CWinApp::HandOverAtStart()
{
    return false;
}

void CWinApp::OnMessageLoopStart() {}

int CWinApp::Run(int argc, char** argv)
{
    // A name set beforehand is kept. Otherwise only the last suffix is cut: "/opt/edit.v2.bin"
    // gives "edit.v2".
    if (m_pszExeName.isEmpty() && argc > 0)
        m_pszExeName = QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName();
    // A launch handed over here or below returns without ExitInstance, so it writes no profile
    // settings.
    if (!QCoreApplication::instance() && HandOverBeforeStart(argc, argv))
        return 0;
    std::unique_ptr<QApplication> ownApp;
    if (!QCoreApplication::instance()) {
        AfxReadFontConfigurationAhead();
        // Declared ahead of the signal object below, so the toolkit's application outlives it when
        // Run returns.
        ownApp = std::make_unique<QApplication>(argc, argv);
    }
    // Closing the last window does not end the loop by itself; exec() returns on an explicit quit
    // or exit.
    QApplication::setQuitOnLastWindowClosed(false);
    m_arguments = QCoreApplication::arguments();
    // ownApp is empty when the application object was made before Run or inside the first hook.
    // Only then does the second hook get its turn.
    if (!ownApp && HandOverAtStart())
        return 0;
    connectSessionEnd();
    const CEndSignals endSignals([this] { EndBySignal(); });
    int code = 0;
    if (InitInstance()) {
        // Waits for the loop to run, so the question comes after start-up. The main window as
        // context drops the call if the window is deleted first.
        QTimer::singleShot(0, m_pMainWnd, [this] { OfferRecovery(); });
        OnMessageLoopStart();
        code = QApplication::exec();
    }
    // Ended by a signal, the documents are still open: they close as at the end of a session,
    // asking nothing, their recovery files kept.
    if (m_bEndedBySignal)
        CloseAllDocuments(true);
    // The window is gone before the exit processing writes the profile.
    delete m_pMainWnd;
    // ExitInstance may show a message box, and the dialog owner hands out this pointer, so it must
    // not keep the deleted window.
    m_pMainWnd = nullptr;
    const int exitCode = ExitInstance();
    // A nonzero code from the loop wins: 3 and 0 give 3, while 0 and 5 give 5. When InitInstance
    // fails, code stays 0 and ExitInstance alone decides.
    return code ? code : exitCode;
}

void CWinApp::SetRegistryKey(const QString& key)
{
    m_pszRegistryKey = key;
}

QString CWinApp::ProfileFilePath() const
{
    // Both names must be set before the profile is used. With ~/.config, key "Tools" and name
    // "Editor" this gives ~/.config/Tools/Editor.conf.
    return AfxXdgConfigHome() + QLatin1Char('/') + m_pszRegistryKey + QLatin1Char('/') +
           m_pszAppName + QStringLiteral(".conf");
}

namespace {

std::unique_ptr<QSettings> openProfile(const CWinApp& app)
{
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(app.m_pszRegistryKey, app.m_pszAppName);
#else
    return std::make_unique<QSettings>(app.ProfileFilePath(), QSettings::NativeFormat);
#endif
}

QString key(const QString& section, const QString& entry)
{
    return section + QLatin1Char('/') + entry;
}

} // namespace

QString CWinApp::GetProfileString(const QString& section, const QString& entry,
                                  const QString& defaultValue) const
{
    return openProfile(*this)->value(key(section, entry), defaultValue).toString();
}

int CWinApp::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const
{
    bool ok = false;
    // A missing entry and one that is no number, such as "abc", both leave ok false and give the
    // default.
    const int value = openProfile(*this)->value(key(section, entry)).toInt(&ok);
    return ok ? value : defaultValue;
}

void CWinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    // Key and value are captured by copy, since in a batch the change runs only after this call
    // has returned.
    changeProfile(
        [k = key(section, entry), value](QSettings& profile) { profile.setValue(k, value); });
}

void CWinApp::WriteProfileInt(const QString& section, const QString& entry, int value)
{
    changeProfile(
        [k = key(section, entry), value](QSettings& profile) { profile.setValue(k, value); });
}

void CWinApp::RemoveProfileSection(const QString& section)
{
    changeProfile([section](QSettings& profile) { profile.remove(section); });
}

void CWinApp::BeginProfileChanges()
{
    ++m_nProfileBatch;
}

void CWinApp::EndProfileChanges()
{
    // An End without a Begin leaves the count at 0. In nested batches the inner End takes it from
    // 2 to 1 and returns; the outer one reaches 0 and applies the queue, unless it is empty.
    if (m_nProfileBatch == 0 || --m_nProfileBatch > 0 || m_pendingProfileChanges.empty())
        return;
    // The queue is emptied before the changes run, so none is applied twice. They run in the order
    // they were made: removing a section and then writing its entries leaves just the new ones.
    const auto changes = std::move(m_pendingProfileChanges);
    m_pendingProfileChanges.clear();
    applyProfileChange([&changes](QSettings& profile) {
        for (const auto& change : changes)
            change(profile);
    });
}

void CWinApp::changeProfile(std::function<void(QSettings&)> change)
{
    // Each replace of the profile reads, proves and syncs the whole file; a list of entries
    // costs one of them, not one an entry.
    if (m_nProfileBatch > 0)
        m_pendingProfileChanges.push_back(std::move(change));
    else
        applyProfileChange(change);
}

void CWinApp::applyProfileChange(const std::function<void(QSettings&)>& change)
{
#ifdef Q_OS_WIN
    change(*openProfile(*this));
#else
    CFileException error;
    // Only the first failure is kept, as the later message has room for one reason.
    if (!AfxChangeProfileFile(ProfileFilePath(), change, &error) && !m_bProfileFailed) {
        m_bProfileFailed = true;
        m_profileError = error;
    }
#endif
}

void CWinApp::LoadStdProfileSettings(int nMaxMRU)
{
    if (nMaxMRU > 0) {
        m_pRecentFileList = std::make_unique<CRecentFileList>(
            nMaxMRU, QStringLiteral("Recent File List"), QStringLiteral("File%1"));
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages =
        GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0);
}

void CWinApp::SaveStdProfileSettings()
{
    // Values written through the profile methods from here on share one replace of the file.
    BeginProfileChanges();
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"),
                        m_nNumPreviewPages);
    // Must precede the check below: until the batch ends nothing has been written, so a failure
    // would not be known yet.
    EndProfileChanges();
    // Once, for all the values that did not reach the disk.
    if (m_bProfileFailed && !std::exchange(m_bProfileFailureShown, true))
        AfxMessageBox(AfxFormatString1(IDP_PROFILE_NOT_SAVED, m_profileError.GetErrorMessage()),
                      MB_OK | MB_ICONEXCLAMATION);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate)
{
    m_pDocManager->AddDocTemplate(pTemplate);
}

CDocument* CWinApp::OpenDocumentFile(const QString& path)
{
    return m_pDocManager->OpenDocumentFile(path);
}

void CWinApp::AddToRecentFileList(const QString& path)
{
    if (m_pRecentFileList)
        m_pRecentFileList->Add(path);
}

bool CWinApp::SaveAllModified()
{
    return m_pDocManager->SaveAllModified();
}

void CWinApp::CloseAllDocuments(bool bEndSession)
{
    m_pDocManager->CloseAllDocuments(bEndSession);
}

bool CWinApp::OnQueryEndSession()
{
    // The main window is not asked to close, so the settings are not written.
    return SaveAllModified();
}

void CWinApp::connectSessionEnd()
{
#ifndef QT_NO_SESSIONMANAGER
    // Connected directly because the session manager expects its answer before the signal returns.
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, qApp,
        [this](QSessionManager& manager) {
            // With no prompts allowed, the text is written first and then marked to be kept.
            if (!manager.allowsInteraction()) {
                // The session ends without asking: what is unsaved waits for the next start.
                m_pRecovery->WriteAll();
                m_pRecovery->KeepOnEnd();
                return;
            }
            // Being allowed to interact holds the session's turn for prompts, so it is released
            // once they are done and other programs can ask theirs. A refused prompt then cancels
            // the logout.
            const bool mayEnd = OnQueryEndSession();
            manager.release();
            if (!mayEnd)
                manager.cancel();
        },
        Qt::DirectConnection);
#endif
}

void CWinApp::OnFileNew()
{
    m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    m_pDocManager->OnFileOpen();
}

bool CWinApp::ClipboardHasText()
{
    // Made on first use: the application object exists before the toolkit's.
    if (!m_pClipboardWatch)
        m_pClipboardWatch = std::make_unique<CClipboardWatch>();
    return m_pClipboardWatch->HasText();
}

QPrinter* CWinApp::GetPrinter()
{
    // Made on first use and then shared, so choices made in the page setup last as long as the
    // application object.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_pPrinter.get();
}

void CWinApp::OnFilePrintSetup()
{
    AfxUserInterface().PageSetupDialog(m_pMainWnd, GetPrinter());
}

void CWinApp::OnAppExit()
{
    // Only asks: the window's close handling may refuse, and then the program goes on.
    if (m_pMainWnd)
        m_pMainWnd->close();
}

void CWinApp::OnOpenRecentFile(UINT nID)
{
    if (!m_pRecentFileList)
        return;
    // Entries count from 0, so the id after ID_FILE_MRU_FILE1 is entry 1.
    const int index = int(nID - ID_FILE_MRU_FILE1);
    const QString path = (*m_pRecentFileList)[index];
    if (path.isEmpty())
        return;
    // A file that cannot be opened leaves the list, so its dead entry is not offered again.
    if (!OpenDocumentFile(path))
        m_pRecentFileList->Remove(index);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI)
{
    // The menu itself is rebuilt by the frame; here only whether an entry exists.
    const int index = int(pCmdUI->m_nID - ID_FILE_MRU_FILE1);
    // With three files in the list, entries 0 to 2 are enabled and entry 3 is not; without a list
    // all are disabled.
    pCmdUI->Enable(m_pRecentFileList && index < m_pRecentFileList->count());
}

void CWinApp::EndBySignal()
{
    // The text must be stored before the loop ends, because Run then closes the documents without
    // asking. The flag below tells Run to do so.
    m_pRecovery->WriteAll();
    m_pRecovery->KeepOnEnd();
    m_bEndedBySignal = true;
    // Every loop ends, a modal one too; the exit processing then runs as after a close.
    QCoreApplication::exit(0);
}

void CWinApp::OfferRecovery()
{
    const std::vector<CRecoveryStore::LeftDocument> left = m_pRecovery->TakeLeftOver();
    if (left.empty()) {
        // Nothing was left to reopen, so nothing failed and the leftovers may go.
        m_pRecovery->DiscardLeftOver(true);
        return;
    }
    QStringList names;
    for (const CRecoveryStore::LeftDocument& doc : left)
        names << (doc.pathName.isEmpty() ? AfxLoadString(AFX_IDS_UNNAMED_FILE) : doc.pathName);
    const QString text = AfxFormatString1(IDP_RECOVERY_OFFER, names.join(QLatin1Char('\n')));
    // Stays true when the user answers no, so declining discards the old copies.
    bool bAllBack = true;
    if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        // The call stands before the &&, so one failure does not keep the remaining documents from
        // being tried.
        for (const CRecoveryStore::LeftDocument& doc : left)
            bAllBack = reopenRecovered(doc.textPath, doc.pathName) && bAllBack;
        // The reopened text is in this instance's keeping before the old copies go.
        m_pRecovery->WriteAll();
    }
    // A text that could not be opened again stays for the next start.
    m_pRecovery->DiscardLeftOver(bAllBack);
}

bool CWinApp::reopenRecovered(const QString& textPath, const QString& pathName)
{
    // Returning false here counts as a failed recovery, which keeps the stored text.
    const auto& templates = m_pDocManager->templates();
    if (templates.empty())
        return false;
    // Three cases: a file still on disk is opened and then given the recovered text; a path whose
    // file is gone gets a new document that takes the path at the end; an unnamed document stays
    // unnamed.
    const bool bFileExists = !pathName.isEmpty() && QFileInfo(pathName).isFile();
    CDocument* doc = bFileExists ? m_pDocManager->OpenDocumentFile(pathName)
                                 : templates.front()->OpenDocumentFile(QString());
    if (!doc)
        return false;
    if (!doc->RecoverText(textPath)) {
        // Never a window that could save an empty text over the file.
        doc->OnCloseDocument();
        return false;
    }
    // Set only after the text is in, so a failed recovery never gives an empty document the path
    // of the lost file.
    if (!bFileExists && !pathName.isEmpty())
        doc->SetPathName(pathName, false);
    return true;
}
