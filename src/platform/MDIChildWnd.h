#pragma once
// A document window inside the main frame. Commands go to its view first (which passes them on
// to its document), then to the window itself.

#include "platform/CmdTarget.h"

#include <QMdiSubWindow>

class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMDIChildWnd(UINT nIDResource = 0);

    bool OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI) override;

    // The view's command target; nullptr when the window holds none.
    virtual CCmdTarget* GetActiveViewTarget() const { return nullptr; }
    // The menu bar and accelerator table in force while this window is active.
    UINT GetMenuResource() const { return m_nIDResource; }

protected:
    UINT m_nIDResource;
};
