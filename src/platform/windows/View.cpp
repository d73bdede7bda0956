/*
 * Ties a view to its document and window: a command goes to the document only when the view's own
 * handlers decline it.
 */
#include "platform/windows/View.h"

#include "platform/documents/Document.h"
#include "platform/windows/MDIChildWnd.h"

CView::CView() = default;

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CMDIChildWnd* CView::GetParentFrame() const
{
    // Other widgets may lie between the view and its document window.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = dynamic_cast<CMDIChildWnd*>(w))
            return frame;
    }
    return nullptr;
}

bool CView::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    if (DispatchOwn(nID, code, pCmdUI))
        return true;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, code, pCmdUI);
}
