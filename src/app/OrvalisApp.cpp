#include "app/OrvalisApp.h"

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "editor/ChildFrame.h"
#include "editor/OrvalisDoc.h"
#include "editor/OrvalisView.h"
#include "platform/documents/MultiDocTemplate.h"
#include "res/resource.h"

#include <QTimer>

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
    registerShellFileTypesLater();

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

void COrvalisApp::registerShellFileTypesLater()
{
    // The registration reads the media type database, encodes two icons and reads (at times
    // writes) four files; the window and the files a desktop launch hands us need none of it.
    // So it waits for the message loop, and then one turn more: the launch's own files are served
    // in the loop's first turn (ServeWhenUp), and the window's title names the first of them
    // before the registration runs. The frame carries the calls, so none outlives it.
    QTimer::singleShot(0, m_pMainWnd, [this] {
        QTimer::singleShot(0, m_pMainWnd, [this] { RegisterShellFileTypes(true); });
    });
}

void COrvalisApp::OnAppAbout()
{
    CAboutDlg aboutDlg;
    aboutDlg.DoModal();
}
