#pragma once
// The main window: toolbar and status bar, the two homes of the settings file, and the three
// tool dialogs that live as long as it does.

#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/StatusBar.h"
#include "platform/windows/ToolBar.h"
#include "settings/JdkLocator.h"

#include <QString>
#include <QTimer>
#include <memory>

class CAppletViewerDlg;
class CBuildDlg;
class CBuildAndRun;
class CBuildOutputPane;
class CDocument;
class CExecuteJavaDlg;
class CToolRun;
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
    void OnJavaBuildRun();
    void OnJavaStop();
    void OnJavaRunSettings();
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
    // The loop behind F9; it lives as long as the window.
    CBuildAndRun* BuildAndRun() const { return m_pBuildAndRun; }
    // The script of F7, F5 or F2 that still runs, or null.
    CToolRun* ToolRun() const { return m_pToolRun; }
    // Where F9 looks for a JDK to offer when the JDK home holds none.
    void SetJdkLocator(const CJdkLocator& locator) { m_jdkLocator = locator; }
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
    CDocument* activeDocument() const;
    // Whether the JDK home holds javac and java; if not, says so and may offer the JDK found.
    bool ensureJdk();
    // F9 saves, without asking, every modified document under the source root of the one it
    // builds, which it has saved itself (through Save As when it had no file).
    void saveOthersUnder(const CDocument* pDoc, const QString& strRoot);
    void showRunOutput();
    // F7, F5 and F2 one at a time: false, with the reason in the message pane, while a
    // script of theirs runs.
    bool toolIsFree();
    void showOutputInPane(const CToolOutput& output, bool bBuild);

    CStatusBar m_wndStatusBar;
    CToolBar m_wndToolBar;
    CExecuteJavaDlg* m_pExecuteDlg = nullptr;
    CBuildDlg* m_pBuildDlg = nullptr;
    CAppletViewerDlg* m_pAppletDlg = nullptr;
    CBuildOutputPane* m_pBuildOutput = nullptr; // a child of the window
    CBuildAndRun* m_pBuildAndRun = nullptr;     // a child of the window
    CToolRun* m_pToolRun = nullptr;             // a child of the window while it runs
    CJdkLocator m_jdkLocator;
    bool m_bSettingsFailureShown = false;
    std::unique_ptr<CFindInFiles> m_pFindInFiles;
    // F9's output reaches the pane at most this often while it comes; its end at once.
    QTimer m_runOutputTimer;
};
