#pragma once
// The main window: toolbar and status bar, the two homes of the settings file, and the three
// tool dialogs that live as long as it does.

#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/StatusBar.h"
#include "platform/windows/ToolBar.h"

#include <QString>
#include <memory>

class CAppletViewerDlg;
class CBuildDlg;
class CBuildOutputPane;
class CExecuteJavaDlg;
class CFindInFiles;
struct CToolOutput;

class CMainFrame : public CMDIFrameWnd {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    void OnBuild();
    void OnJavaBuild();
    void OnGo();
    void OnJavaGo();
    void OnJavaTestApplet();
    void OnJavaPreferences();
    void RefreshToolDialogHomes();

    void LoadSettings();
    void SaveSettings();

    bool OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI) override;

    CStatusBar& StatusBar() { return m_wndStatusBar; }
    CToolBar& ToolBar() { return m_wndToolBar; }
    CBuildDlg* BuildDialog() const { return m_pBuildDlg; }
    CExecuteJavaDlg* ExecuteDialog() const { return m_pExecuteDlg; }
    CAppletViewerDlg* AppletDialog() const { return m_pAppletDlg; }
    // The Build output pane, or null until it first shows or gets output.
    CBuildOutputPane* BuildOutputPane() const { return m_pBuildOutput; }
    CFindInFiles& FindInFiles() const { return *m_pFindInFiles; }

    QString m_strSwingHome;
    QString m_strJavaHome;

protected:
    int OnCreate() override;
    void OnClose() override;
    void OnWindowNew() override;

private:
    // Shows in the pane what the tool run from a dialog that has just closed printed.
    void ShowToolOutput(CToolOutput& output, bool bBuild);
    CBuildOutputPane* makeBuildOutputPane();

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CExecuteJavaDlg* m_pExecuteDlg = nullptr;
    CBuildDlg* m_pBuildDlg = nullptr;
    CAppletViewerDlg* m_pAppletDlg = nullptr;
    CBuildOutputPane* m_pBuildOutput = nullptr; // a child of the window
    std::unique_ptr<CFindInFiles> m_pFindInFiles;
};
