#include "app/OrvalisApp.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "editor/ChildFrame.h"
#include "editor/OrvalisDoc.h"
#include "editor/OrvalisView.h"
#include "platform/MultiDocTemplate.h"
#include "res/resource.h"

#include <memory>

COrvalisApp::COrvalisApp()
{
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
}

bool COrvalisApp::InitInstance()
{
    // Three-dimensional dialog controls are what every widget here already has.
    SetRegistryKey(QStringLiteral("Local AppWizard-Generated Applications"));
    LoadStdProfileSettings(8);
    AddDocTemplate(new CMultiDocTemplate(
        IDR_ORVALISTYPE, CDocTemplate::ClassesOf<COrvalisDoc, CChildFrame, COrvalisView>()));

    auto frame = std::make_unique<CMainFrame>();
    if (!frame->LoadFrame(IDR_MAINFRAME))
        return false;
    m_pMainWnd = frame.release();

    m_pMainWnd->DragAcceptFiles(true);
    EnableShellOpen();
    RegisterShellFileTypes(true);

    CCommandLineInfo cmdInfo;
    ParseCommandLine(cmdInfo);
    // Whatever the command line asked for, the workbench starts with no document open.
    cmdInfo.m_nShellCommand = CCommandLineInfo::FileNothing;
    if (!ProcessShellCommand(cmdInfo))
        return false;

    m_pMainWnd->show();
    m_pMainWnd->update();
    return true;
}

void COrvalisApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
