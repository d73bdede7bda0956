#pragma once
// A document window inside the main frame. Commands go to its view first (which passes them on
// to its document), then to the window itself. Closing the document's last window asks whether
// to save it; closing one of several windows of a document closes only that window.

#include "platform/commands/CmdTarget.h"

#include <QMdiSubWindow>

class CDocument;
class CView;

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMDIChildWnd(UINT nIDResource = 0);
    ~CMDIChildWnd() override;

    bool OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI) override;

    // The view's command target; nullptr when the window holds none.
    virtual CCmdTarget* GetActiveViewTarget() const;
    // The menu bar and accelerator table in force while this window is active.
    UINT GetMenuResource() const { return m_nIDResource; }

    // Takes the view as the window's content; the resource gives the icon and the menus.
    virtual bool LoadFrame(UINT nIDResource, CView* pView);
    CView* GetActiveView() const { return m_pViewActive; }
    CDocument* GetActiveDocument() const;

    // The caption: the document's title, and ":n" when the document has several windows.
    virtual void OnUpdateFrameTitle(const QString& title, int nWindow);
    // Shows the window and makes it the active one.
    virtual void ActivateFrame();
    // Takes the window out of the main frame at once; the object itself goes a moment later.
    void DestroyWindow();
    bool IsDestroying() const { return m_bDestroying; }

protected:
    // The close request: true when the window closed.
    virtual bool OnClose();
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

    UINT m_nIDResource;

private:
    void setUpSystemMenu();

    CView* m_pViewActive = nullptr;
    bool m_bDestroying = false;
};
