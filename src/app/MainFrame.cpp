#include "app/MainFrame.h"

#include "platform/documents/DocTemplate.h"
#include "platform/documents/Document.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/ControlBarStyles.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/View.h"
#include "res/resource.h"
#include "settings/JdkLocator.h"
#include "settings/PreferencesDlg.h"
#include "settings/SettingsFile.h"
#include "tools/AppletViewerDlg.h"
#include "tools/BuildDlg.h"
#include "tools/BuildOutputPane.h"
#include "tools/ExecuteJavaDlg.h"
#include "tools/FindInFiles.h"

#include <memory>

namespace {

const UINT kIndicators[] = {
    ID_INDICATOR_VERSION, ID_SEPARATOR,      ID_INDICATOR_CAPS,
    ID_INDICATOR_NUM,     ID_INDICATOR_SCRL, ID_INDICATOR_NOTICE,
};

} // namespace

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
    delete m_pAppletDlg;
    delete m_pBuildDlg;
    delete m_pExecuteDlg;
    // The bars are members: take them out of the window before it goes.
    removeToolBar(&m_wndToolBar);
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
    m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY |
                             CBRS_SIZE_DYNAMIC);
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar);
    // Most starts never show the pane: its dock and text widget are made when it first shows or
    // gets output.
    RegisterControlBarMaker(IDW_BUILD_OUTPUT, [this] { return makeBuildOutputPane(); });

    LoadSettings();

    m_pAppletDlg = new CAppletViewerDlg(nullptr, m_strJavaHome, m_strSwingHome);
    m_pBuildDlg = new CBuildDlg(nullptr, m_strSwingHome, m_strJavaHome);
    m_pExecuteDlg = new CExecuteJavaDlg(nullptr, m_strJavaHome, m_strSwingHome);
    return 0;
}

CBuildOutputPane* CMainFrame::makeBuildOutputPane()
{
    m_pBuildOutput = new CBuildOutputPane(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_pBuildOutput);
    m_pBuildOutput->hide();
    return m_pBuildOutput;
}

bool CMainFrame::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    // Ctrl+C in the pane copies what is selected there, not in the document window.
    if (m_pBuildOutput && m_pBuildOutput->HasFocus() && m_pBuildOutput->OnCmdMsg(nID, code, pCmdUI))
        return true;
    return CMDIFrameWnd::OnCmdMsg(nID, code, pCmdUI) || m_pFindInFiles->OnCmdMsg(nID, code, pCmdUI);
}

void CMainFrame::OnClose()
{
    SaveSettings();
    CMDIFrameWnd::OnClose();
}

void CMainFrame::LoadSettings()
{
    ReadSettingsFile(g_strSettingsFile, m_strJavaHome, m_strSwingHome, CJdkLocator());
}

void CMainFrame::SaveSettings()
{
    WriteSettingsFile(g_strSettingsFile, m_strJavaHome, m_strSwingHome);
}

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
    RefreshToolDialogHomes();
    m_pBuildDlg->DoModal();
    ShowToolOutput(m_pBuildDlg->m_output, true);
}

void CMainFrame::OnJavaBuild()
{
    OnBuild();
}

void CMainFrame::OnGo()
{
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
    RefreshToolDialogHomes();
    m_pAppletDlg->DoModal();
    ShowToolOutput(m_pAppletDlg->m_output, false);
}

void CMainFrame::ShowToolOutput(CToolOutput& output, bool bBuild)
{
    if (!output.m_bRan)
        return;
    const auto mode = bBuild ? CBuildOutputPane::Mode::Build : CBuildOutputPane::Mode::Run;
    auto* pane = qobject_cast<CBuildOutputPane*>(EnsureControlBar(IDW_BUILD_OUTPUT));
    if (pane && pane->ShowOutput(output, mode))
        pane->show();
    output = CToolOutput();
}

void CMainFrame::OnJavaPreferences()
{
    auto dialog = std::make_unique<CPreferencesDlg>(nullptr, m_strSwingHome, m_strJavaHome);
    dialog->DoModal();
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
    if (CMDIChildWnd* frame = docTemplate->CreateNewFrame(doc))
        docTemplate->InitialUpdateFrame(frame, doc);
}
