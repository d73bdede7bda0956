#pragma once
// The multiple-document main window: menus and keys from the tables, command routing,
// idle updates of the toolbar and the status panes, and the framework's close.

#include "platform/commands/CmdTarget.h"
#include "platform/windows/KeyIndicators.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class CFrameMenus;
class CMDIChildWnd;
class CStatusBar;
class CToolBar;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

class CMDIFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    CMDIFrameWnd();
    ~CMDIFrameWnd() override;

    // Builds the window from the resources with this id and runs OnCreate; false on failure.
    bool LoadFrame(UINT nIDResource);

    bool OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI) override;
    // Sends a command as a menu item, key or button does: only when it is enabled.
    bool SendCommand(UINT nID);
    // Whether the command is enabled right now.
    bool IsCommandEnabled(UINT nID);

    QMdiArea* GetMDIClient() const { return m_pMDIClient; }
    CMDIChildWnd* MDIGetActive() const;
    void MDIActivate(CMDIChildWnd* pChild);

    void SetMessageText(const QString& text);
    void SetMessageText(UINT nID);
    // The prompts of a menu's items go to the message pane while it is open, "Ready" after.
    void ShowPromptsOf(QMenu* pMenu);
    QString GetMessageText() const;

    void RegisterControlBar(UINT nID, QWidget* pBar);
    // A bar that is made only when first wanted (EnsureControlBar), hidden; until then its View
    // command is enabled and unchecked, as for a bar that exists and is hidden.
    void RegisterControlBarMaker(UINT nID, std::function<QWidget*()> make);
    // The bar registered under the id, or null while it has not been made.
    QWidget* GetControlBar(UINT nID) const;
    // The bar, made now if it is one made when first wanted.
    QWidget* EnsureControlBar(UINT nID);
    void ShowControlBar(QWidget* pBar, bool bShow);
    void EnableDocking(uint32_t dwDockStyle);
    void DockControlBar(CToolBar* pBar);

    // The menu bar in force (the frame's own, or the active document window's).
    UINT GetActiveMenuResource() const;
    // The popup menus of a menu set, built on first use.
    const std::vector<QMenu*>& MenuPopups(UINT nIDResource);
    // Enabling and check marks of a popup, as before it opens.
    void UpdateMenu(QMenu* pMenu);
    // The toolbar buttons and key indicators, as when the program is idle.
    void OnIdle();
    void OnUpdateFrameTitle();

    // Files dropped on the window are opened as documents, one after the other.
    void DragAcceptFiles(bool bAccept = true) { setAcceptDrops(bAccept); }

    // Translates one key press through the accelerator tables; true when a table took it.
    bool TranslateAccelerator(const QKeyCombination& key);

protected:
    virtual int OnCreate();
    // The close request handler; the framework's close asks about documents and may refuse.
    virtual void OnClose();
    virtual void OnWindowNew() {}
    // A View command that shows and hides the control bar registered under its own number,
    // with a check mark while the bar shows.
    void AddBarCommand(UINT nID);

    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void scheduleIdle();
    bool translateThrough(UINT nIDAccel, const QKeyCombination& key);
    bool translateMDIKeys(const QKeyCombination& key);
    void updateLockIndicators();
    void noteLockKeyChanges(const QEvent* event);
    // The active document looks at its file once the activation is over.
    void scheduleDiskCheck();
    void scheduleActivationAfterDrop();
    static void restoreIfMinimized(QMdiSubWindow* pWindow);
    void checkActiveDocumentOnDisk();

    QMdiArea* m_pMDIClient = nullptr;
    UINT m_nIDResource = 0;
    std::unique_ptr<CFrameMenus> m_pMenus;
    std::map<UINT, QWidget*> m_controlBars;
    std::map<UINT, std::function<QWidget*()>> m_barMakers;
    QTimer m_idleTimer;
    CKeyIndicators m_keyIndicators;
    bool m_bCloseAccepted = false;
    bool m_bDiskCheckPending = false;
};
