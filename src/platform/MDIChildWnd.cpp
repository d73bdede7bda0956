#include "platform/MDIChildWnd.h"

CMDIChildWnd::CMDIChildWnd(UINT nIDResource) : m_nIDResource(nIDResource) {}

bool CMDIChildWnd::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    if (CCmdTarget* view = GetActiveViewTarget(); view && view->OnCmdMsg(nID, code, pCmdUI))
        return true;
    return DispatchOwn(nID, code, pCmdUI);
}
