/*
 * Turns the main window's commands into builds, program runs and settings changes, and gathers
 * what the tools print in one output pane. A script started from a modal dialog can outlive it as
 * m_pToolRun, while F9 works through m_pBuildAndRun, whose signals bring its output to the pane by
 * way of a short timer. Both paths use the two homes, which OnCreate reads before it makes the
 * dialogs and OnClose writes back. The dialogs and the runner exist only from OnCreate on, and the
 * pane only once it is needed, so the enabling handlers test such pointers.
 */
#include "app/MainFrame.h"

#include "platform/dialogs/MessageBox.h"
#include "platform/documents/DocManager.h"
#include "platform/documents/DocTemplate.h"
#include "platform/documents/Document.h"
#include "platform/files/FileException.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/ControlBarStyles.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/View.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"
#include "settings/JdkLocator.h"
#include "settings/PreferencesDlg.h"
#include "settings/SettingsFile.h"
#include "tools/AppletViewerDlg.h"
#include "tools/BuildAndRun.h"
#include "tools/BuildDlg.h"
#include "tools/BuildOutputPane.h"
#include "tools/ExecuteJavaDlg.h"
#include "tools/FindInFiles.h"
#include "tools/JdkCheck.h"
#include "tools/RunSettingsDlg.h"
#include "tools/ToolRun.h"
#include "tools/WarmCompiler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <utility>

namespace {

const UINT kIndicators[] = {
    ID_INDICATOR_VERSION, ID_SEPARATOR,      ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,     ID_INDICATOR_SCRL, ID_INDICATOR_NOTICE,
};

// How long output that comes in pieces waits for more before the pane takes it in.
constexpr int kRunOutputMs = 50;

// More than the editor holds; a file that grew behind our back is read no further.
constexpr qint64 kMaxSourceBytes = 4 * 1024 * 1024;

// A file that cannot be opened gives the same empty array as an empty file, so callers cannot tell
// the two apart.
QByteArray readSource(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(kMaxSourceBytes) : QByteArray();
}

} // namespace

// Only connects commands to handlers. OnBuild and its like use the dialogs without a null test, so
// no command may be dispatched before OnCreate has succeeded.
CMainFrame::CMainFrame() : m_pFindInFiles(std::make_unique<CFindInFiles>(*this))
{
    // The homes stay empty until LoadSettings: it looks for the JDK only for a home the settings
    // file does not give, so a start with a complete file searches the disk for none.
    OnCommand(ID_BUILD, [this] { OnBuild(); });
    OnCommand(ID_JAVA_PREFERENCES, [this] { OnJavaPreferences(); });
    OnCommand(ID_JAVA_BUILD, [this] { OnJavaBuild(); });
    OnCommand(ID_JAVA_GO, [this] { OnJavaGo(); });
    OnCommand(ID_GO, [this] { OnGo(); });
    OnCommand(ID_JAVA_TESTAPPLET, [this] { OnJavaTestApplet(); });
    OnCommand(ID_JAVA_BUILDRUN, [this] { OnJavaBuildRun(); });
    OnCommand(ID_JAVA_STOP, [this] { OnJavaStop(); });
    OnCommand(ID_JAVA_RUNSETTINGS, [this] { OnJavaRunSettings(); });
    // A document without a file is enough, because OnJavaBuildRun saves it first. The command also
    // stays enabled during a run, which a new F9 stops and replaces.
    OnUpdateCommandUI(ID_JAVA_BUILDRUN,
                      [this](CCmdUI* pCmdUI) { pCmdUI->Enable(activeDocument() != nullptr); });
    OnUpdateCommandUI(ID_JAVA_RUNSETTINGS,
                      [this](CCmdUI* pCmdUI) { pCmdUI->Enable(activeDocument() != nullptr); });
    // Stop is for F9's run alone: a script held in m_pToolRun leaves this command disabled.
    OnUpdateCommandUI(ID_JAVA_STOP, [this](CCmdUI* pCmdUI) {
        pCmdUI->Enable(m_pBuildAndRun && m_pBuildAndRun->IsBusy());
    });
    // These five commands share the single m_pToolRun slot. Their handlers ask toolIsFree again,
    // since they are public and can be called without passing through this update.
    for (UINT id : {ID_BUILD, ID_JAVA_BUILD, ID_GO, ID_JAVA_GO, ID_JAVA_TESTAPPLET})
        OnUpdateCommandUI(id, [this](CCmdUI* pCmdUI) { pCmdUI->Enable(m_pToolRun == nullptr); });
    AddBarCommand(ID_VIEW_BUILD_OUTPUT);
    OnCommand(ID_NEXT_MESSAGE, [this] {
        if (m_pBuildOutput)
            m_pBuildOutput->NextMessage();
    });
    OnCommand(ID_PREV_MESSAGE, [this] {
        if (m_pBuildOutput)
            m_pBuildOutput->PrevMessage();
    });
    for (UINT id : {ID_NEXT_MESSAGE, ID_PREV_MESSAGE}) {
        OnUpdateCommandUI(id, [this](CCmdUI* pCmdUI) {
            pCmdUI->Enable(m_pBuildOutput && m_pBuildOutput->GetMessageCount() > 0);
        });
    }
}

CMainFrame::~CMainFrame()
{
    // A timeout after this point would call showRunOutput, which uses the runner deleted below.
    m_runOutputTimer.stop();
    // What still runs is stopped now, while the window it reports to is whole.
    for (QObject* run :
         {static_cast<QObject*>(m_pToolRun), static_cast<QObject*>(m_pBuildAndRun)}) {
        // Either pointer can be null: no script may be running, or OnCreate may have failed early.
        // Disconnecting first keeps a signal sent during the deletion from reaching the lambdas
        // that use this window.
        if (run) {
            QObject::disconnect(run, nullptr, this, nullptr);
            delete run;
        }
    }
    // The dialogs were made without a parent, so Qt deletes none of them for us.
    delete m_pAppletDlg;
    delete m_pBuildDlg;
    delete m_pExecuteDlg;
    // The bars are members: take them out of the window before it goes.
    removeToolBar(&m_wndToolBar);
    // removeToolBar takes the bar out of the layout but leaves the window as its parent. Qt
    // deletes the children a parent still has, and these bars are members, not heap objects.
    m_wndToolBar.setParent(nullptr);
    m_wndStatusBar.setParent(nullptr);
}

int CMainFrame::OnCreate()
{
    if (CMDIFrameWnd::OnCreate() == -1)
        return -1;
    if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, AFX_IDW_STATUS_BAR) ||
        !m_wndStatusBar.SetIndicators(kIndicators, int(std::size(kIndicators))))
        return -1;
    m_wndStatusBar.AddRightPane(ID_INDICATOR_POSITION, AfxLoadString(IDS_POSITION_WIDEST));
    // The new bits are added to the present style, so the ones given at Create stay set.
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                             CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    // Most starts never show the pane: its dock and text widget are made when it first shows or
    // gets output.
    RegisterControlBarMaker(IDW_BUILD_OUTPUT, [this] { return makeBuildOutputPane(); });

    // Must come before the dialogs are made, as their constructors take the homes.
    LoadSettings();

    m_pAppletDlg = new CAppletViewerDlg(nullptr, m_strJavaHome, m_strSwingHome);
    // This constructor takes the Swing home first, the two others the Java home. Both are plain
    // strings, so the compiler would not notice a swap.
    m_pBuildDlg = new CBuildDlg(nullptr, m_strSwingHome, m_strJavaHome);
    m_pExecuteDlg = new CExecuteJavaDlg(nullptr, m_strJavaHome, m_strSwingHome);

    m_pBuildAndRun = new CBuildAndRun(this);
    // A program that prints in many small pieces would otherwise have the pane take in and
    // paint each piece on its own.
    m_runOutputTimer.setSingleShot(true);
    m_runOutputTimer.setInterval(kRunOutputMs);
    connect(&m_runOutputTimer, &QTimer::timeout, this, &CMainFrame::showRunOutput);
    connect(m_pBuildAndRun, &CBuildAndRun::OutputChanged, this, [this] {
        // A timer already running is not restarted. Pieces at 0, 20 and 40 ms thus appear together
        // at about 50 ms; restarting at each would hold back a steady stream for as long as it
        // lasted.
        if (!m_runOutputTimer.isActive())
            m_runOutputTimer.start();
    });
    connect(m_pBuildAndRun, &CBuildAndRun::Finished, this, [this] {
        // The last pieces may still be waiting for the timer, so they are shown now. The closing
        // message comes afterwards because showRunOutput can set a message of its own.
        m_runOutputTimer.stop();
        showRunOutput();
        // Build output has no program's exit status to report, so the idle text returns.
        if (m_pBuildAndRun->IsBuildOutput())
            SetMessageText(AFX_IDS_IDLEMESSAGE);
        else
            SetMessageText(AfxLoadString(IDS_RUN_ENDED).arg(m_pBuildAndRun->ExitStatus()));
    });
    return 0;
}

CBuildOutputPane* CMainFrame::makeBuildOutputPane()
{
    m_pBuildOutput = new CBuildOutputPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_pBuildOutput);
    // Making the pane must not open it: showOutputInPane and showRunOutput show it after filling
    // it.
    m_pBuildOutput->hide();
    return m_pBuildOutput;
}

bool CMainFrame::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    // Ctrl+C in the pane copies what is selected there, not in the document window.
    if (m_pBuildOutput && m_pBuildOutput->HasFocus() && m_pBuildOutput->OnCmdMsg(nID, code, pCmdUI))
        return true;
    // Find in Files is asked last, only for what the frame has not handled.
    return CMDIFrameWnd::OnCmdMsg(nID, code, pCmdUI) || m_pFindInFiles->OnCmdMsg(nID, code, pCmdUI);
}

void CMainFrame::OnClose()
{
    const bool running = (m_pBuildAndRun && m_pBuildAndRun->IsBusy()) || m_pToolRun;
    if (running) {
        // Any answer but Yes keeps the window open, the runs going and the settings file
        // unwritten.
        if (AfxMessageBox(IDP_CLOSE_WHILE_RUNNING, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // No null test is needed: m_pToolRun is only set through dialogs that OnCreate makes along
        // with the runner.
        m_pBuildAndRun->Stop();
        if (m_pToolRun)
            m_pToolRun->Stop();
    }
    // A failed write is reported but does not stop the close.
    SaveSettings();
    CMDIFrameWnd::OnClose();
}

void CMainFrame::LoadSettings()
{
    // Uses a fresh locator, not m_jdkLocator, so SetJdkLocator affects only what F9 offers.
    ReadSettingsFile(g_strSettingsFile, m_strJavaHome, m_strSwingHome, CJdkLocator());
}

// std::exchange returns the flag's former value and leaves it true: the first failure gets false
// and shows the box, the second gets true and returns. A later success does not clear it.
void CMainFrame::SaveSettings()
{
    CFileException error;
    if (WriteSettingsFile(g_strSettingsFile, m_strJavaHome, m_strSwingHome, &error))
        return;
    // Every close request writes the file; one that keeps failing is worth one word per run.
    if (std::exchange(m_bSettingsFailureShown, true))
        return;
    AfxMessageBox(AfxFormatString1(IDP_SETTINGS_NOT_SAVED, error.GetErrorMessage()),
                  MB_OK | MB_ICONEXCLAMATION);
}

// The dialogs keep copies of the homes, while the preferences and ensureJdk change only the
// frame's. Each opening therefore has to copy them first.
void CMainFrame::RefreshToolDialogHomes()
{
    m_pExecuteDlg->m_strJavaHome = m_strJavaHome;
    m_pExecuteDlg->m_strSwingHome = m_strSwingHome;
    m_pBuildDlg->m_strJavaHome = m_strJavaHome;
    m_pBuildDlg->m_strSwingHome = m_strSwingHome;
    m_pAppletDlg->m_strJavaHome = m_strJavaHome;
    m_pAppletDlg->m_strSwingHome = m_strSwingHome;
}

void CMainFrame::OnBuild()
{
    if (!toolIsFree())
        return;
    RefreshToolDialogHomes();
    m_pBuildDlg->DoModal();
    // The output is handed over however the dialog was closed; m_bRan and m_pRun tell what there
    // is to show.
    ShowToolOutput(m_pBuildDlg->m_output, true);
}

void CMainFrame::OnJavaBuild()
{
    OnBuild();
}

void CMainFrame::OnGo()
{
    if (!toolIsFree())
        return;
    RefreshToolDialogHomes();
    m_pExecuteDlg->DoModal();
    ShowToolOutput(m_pExecuteDlg->m_output, false);
}

void CMainFrame::OnJavaGo()
{
    OnGo();
}

void CMainFrame::OnJavaTestApplet()
{
    if (!toolIsFree())
        return;
    RefreshToolDialogHomes();
    m_pAppletDlg->DoModal();
    ShowToolOutput(m_pAppletDlg->m_output, false);
}

bool CMainFrame::toolIsFree()
{
    if (!m_pToolRun)
        return true;
    SetMessageText(IDP_TOOL_RUNNING);
    return false;
}

void CMainFrame::ShowToolOutput(CToolOutput& output, bool bBuild)
{
    // A set m_pRun means the script still runs, so the frame adopts it and shows its output at the
    // end. Otherwise the output is complete and is shown at once.
    if (CToolRun* run = output.m_pRun) {
        output = CToolOutput();
        m_pToolRun = run;
        // The window becomes the owner, so the run no longer depends on the dialog that started
        // it.
        run->setParent(this);
        SetMessageText(IDP_TOOL_RUNNING);
        connect(run, &CToolRun::Finished, this, [this, run, bBuild] {
            m_pToolRun = nullptr;
            // The run is still emitting its signal here, so it cannot be deleted directly.
            // deleteLater waits for the event loop, which keeps run->Output() valid below.
            run->deleteLater();
            SetMessageText(AFX_IDS_IDLEMESSAGE);
            showOutputInPane(run->Output(), bBuild);
        });
        return;
    }
    showOutputInPane(output, bBuild);
    output = CToolOutput();
}

void CMainFrame::showOutputInPane(const CToolOutput& shown, bool bBuild)
{
    // A dialog closed without running anything leaves the pane's earlier output alone.
    if (!shown.m_bRan)
        return;
    CToolOutput output = shown;
    // The interpreter can only say that it does not know the tool; the pane says why.
    if (!CJdkCheck::HasJdk(m_strJavaHome))
        output.m_bytes.prepend(AfxLoadString(IDS_NO_JDK_NOTE).arg(m_strJavaHome).toUtf8() + '\n');
    const auto mode = bBuild ? CBuildOutputPane::Mode::Build : CBuildOutputPane::Mode::Run;
    auto* pane = qobject_cast<CBuildOutputPane*>(EnsureControlBar(IDW_BUILD_OUTPUT));
    if (pane && pane->ShowOutput(output, mode))
        pane->show();
}

void CMainFrame::OnJavaPreferences()
{
    auto dialog = std::make_unique<CPreferencesDlg>(nullptr, m_strSwingHome, m_strJavaHome);
    dialog->DoModal();
    // The server kept warm for the old JDK would take no more builds: it need not wait for them.
    if (dialog->GetJavaHome() != m_strJavaHome && m_pBuildAndRun)
        m_pBuildAndRun->WarmCompiler()->EndUnlessCompiling();
    // Taken over only after the comparison above, which needs the old home. The file is not
    // written until SaveSettings.
    m_strJavaHome = dialog->GetJavaHome();
    m_strSwingHome = dialog->GetSwingHome();
}

void CMainFrame::OnWindowNew()
{
    CMDIChildWnd* active = MDIGetActive();
    CView* view = active ? active->GetActiveView() : nullptr;
    CDocument* doc = view ? view->GetDocument() : nullptr;
    CDocTemplate* docTemplate = doc ? doc->GetDocTemplate() : nullptr;
    if (!docTemplate)
        return;
    // Opens a second frame on the same document, not a copy of it.
    if (CMDIChildWnd* frame = docTemplate->CreateNewFrame(doc))
        docTemplate->InitialUpdateFrame(frame, doc);
}

CDocument* CMainFrame::activeDocument() const
{
    CMDIChildWnd* active = MDIGetActive();
    return active ? active->GetActiveDocument() : nullptr;
}

bool CMainFrame::ensureJdk()
{
    if (CJdkCheck::HasJdk(m_strJavaHome))
        return true;
    const QString found = m_jdkLocator.FindJdkHome();
    const QString lack = AfxLoadString(IDP_NO_JDK).arg(m_strJavaHome);
    // The found folder must pass the same test as the current home, or accepting the offer could
    // lead straight back to this message.
    if (found.isEmpty() || !CJdkCheck::HasJdk(found)) {
        AfxMessageBox(lack + QStringLiteral("\n\n") + AfxLoadString(IDP_NO_JDK_INSTALL),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    const QString offer = AfxLoadString(IDP_NO_JDK_OFFER).arg(found);
    if (AfxMessageBox(lack + QStringLiteral("\n\n") + offer, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // As Set Preferences would: both homes, in memory, written at the next close.
    m_strJavaHome = found;
    // Returning true lets the F9 that asked go on at once with the new home.
    m_strSwingHome = found;
    return true;
}

void CMainFrame::saveOthersUnder(const CDocument* pDoc, const QString& strRoot)
{
    // The closing slash keeps neighbours out: for the root /src/app, /src/app2/A.java does not
    // match /src/app/. A document without a file has an empty path and never matches.
    const QString prefix = strRoot.endsWith(u'/') ? strRoot : strRoot + u'/';
    if (CWinApp* app = AfxGetApp(); app && app->GetDocManager()) {
        for (CDocument* other : app->GetDocManager()->GetDocuments()) {
            if (other != pDoc && other->IsModified() && other->GetPathName().startsWith(prefix))
                other->DoFileSave();
        }
    }
}

void CMainFrame::OnJavaBuildRun()
{
    CDocument* doc = activeDocument();
    if (!doc)
        return;
    QStringList notes;
    // The old run ends before the checks below, so it stays stopped even if the user then cancels
    // the save. The note about it goes along with the new request.
    if (m_pBuildAndRun->IsBusy()) {
        m_pBuildAndRun->Stop();
        notes << AfxLoadString(IDS_RUN_STOPPED);
    }
    if (!ensureJdk())
        return;
    // A document without a file goes through DoSave with an empty name, any other through
    // DoFileSave. If either fails, nothing is built.
    if (doc->GetPathName().isEmpty() ? !doc->DoSave(QString()) : !doc->DoFileSave())
        return;
    // Read only after the save, which may have just given the document its path.
    const QString path = doc->GetPathName();
    CBuildAndRun::Request request;
    request.source = readSource(path);
    request.root = CSourceRoot::Find(path, request.source);
    // Needs the root found above, and must precede Start so that the compiler reads the other
    // documents' current text.
    saveOthersUnder(doc, request.root.root);
    const QString simpleName = QFileInfo(path).completeBaseName();
    // The Java tools take a word starting with a hyphen as an option: -version.java would give the
    // name -version.
    if (simpleName.startsWith(u'-') || request.root.className.startsWith(u'-')) {
        AfxMessageBox(AfxLoadString(IDP_RUN_OPTION_NAME).arg(QFileInfo(path).fileName()),
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // A mismatch between package and folder is only noted; the build still goes ahead.
    if (!request.root.matches)
        notes << AfxLoadString(IDS_RUN_ROOT_MISMATCH)
                     .arg(QFileInfo(path).fileName(), request.root.package, request.root.root);
    request.strJavaHome = m_strJavaHome;
    request.strSourceFile = path;
    // Settings belong to the source root, so the files under one root share them.
    request.settings = CRunSettings::Load(request.root.root);
    request.notes = notes;
    SetMessageText(AfxLoadString(IDS_RUN_COMPILING).arg(QFileInfo(path).fileName()));
    m_pBuildAndRun->Start(request);
}

void CMainFrame::OnJavaStop()
{
    if (!m_pBuildAndRun->IsBusy())
        return;
    m_pBuildAndRun->Stop();
    SetMessageText(IDS_RUN_STOPPED);
}

void CMainFrame::OnJavaRunSettings()
{
    CDocument* doc = activeDocument();
    if (!doc)
        return;
    // A document without a file has no source root yet, so the current folder stands in. Otherwise
    // the root is found as F9 finds it, and F9 loads what is saved here.
    QString root = QDir::currentPath();
    if (!doc->GetPathName().isEmpty())
        root = CSourceRoot::Find(doc->GetPathName(), readSource(doc->GetPathName())).root;
    auto dialog = std::make_unique<CRunSettingsDlg>(nullptr, root, CRunSettings::Load(root));
    if (dialog->DoModal() != IDOK)
        return;
    // Settings equal to the defaults are reset for this root instead of being saved.
    if (dialog->GetSettings() == CRunSettings())
        CRunSettings::Reset(root);
    else
        dialog->GetSettings().Save(root);
}

void CMainFrame::showRunOutput()
{
    auto* pane = qobject_cast<CBuildOutputPane*>(EnsureControlBar(IDW_BUILD_OUTPUT));
    if (!pane)
        return;
    // Asked anew at each call, because one F9 shows the build's output first and then the
    // program's.
    const auto mode = m_pBuildAndRun->IsBuildOutput() ? CBuildOutputPane::Mode::Build
                                                      : CBuildOutputPane::Mode::Run;
    pane->ShowOutput(m_pBuildAndRun->Output(), mode);
    pane->show();
    if (m_pBuildAndRun->GetPhase() == CBuildAndRun::Phase::Running)
        SetMessageText(AfxLoadString(IDS_RUN_RUNNING).arg(m_pBuildAndRun->ClassName()));
}
