/*
 * Ties a child window to its view: commands and focus go to the view, title changes are passed up
 * to the main frame, and closing is settled with the document. A close request runs through
 * OnClose, which either closes the whole document or destroys this window alone. m_bDestroying
 * marks a window already on its way out, so a later close event is accepted without asking the
 * document again.
 */
#include "platform/MDIChildWnd.h"

#include "platform/Document.h"
#include "platform/MDIFrameWnd.h"
#include "platform/ResourceLoader.h"
#include "platform/View.h"
#include "platform/WinApp.h"

#include <QCloseEvent>
#include <QMdiArea>

CMDIChildWnd::CMDIChildWnd(UINT nIDResource) : m_nIDResource(nIDResource) {}

CMDIChildWnd::~CMDIChildWnd() = default;

bool CMDIChildWnd::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    if (CCmdTarget* view = GetActiveViewTarget(); view && view->OnCmdMsg(nID, code, pCmdUI))
        return true;
    return DispatchOwn(nID, code, pCmdUI);
}

CCmdTarget* CMDIChildWnd::GetActiveViewTarget() const
{
    return m_pViewActive;
}

bool CMDIChildWnd::LoadFrame(UINT nIDResource, CView* pView)
{
    // The resource id and icon are set even when a null view makes the call return false.
    m_nIDResource = nIDResource;
    setWindowIcon(AfxLoadIcon(nIDResource));
    if (!pView)
        return false;
    m_pViewActive = pView;
    setWidget(pView);
    setFocusProxy(pView);
    return true;
}

CDocument* CMDIChildWnd::GetActiveDocument() const
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CMDIChildWnd::OnUpdateFrameTitle(const QString& title, int nWindow)
{
    // Window 2 of a document titled Main shows Main:2; a number of zero or less leaves the title
    // bare.
    setWindowTitle(nWindow > 0 ? QStringLiteral("%1:%2").arg(title).arg(nWindow) : title);
    if (CMDIFrameWnd* main = AfxGetMainWnd(); main && main->MDIGetActive() == this)
        main->OnUpdateFrameTitle();
}

void CMDIChildWnd::ActivateFrame()
{
    show();
    if (CMDIFrameWnd* main = AfxGetMainWnd(); main && mdiArea() == main->GetMDIClient()) {
        main->MDIActivate(this);
        main->OnUpdateFrameTitle();
    }
    if (m_pViewActive)
        m_pViewActive->setFocus();
}

void CMDIChildWnd::DestroyWindow()
{
    if (m_bDestroying)
        return;
    // Set before the document is called, so that a nested call returns at once.
    m_bDestroying = true;
    if (m_pViewActive) {
        if (CDocument* doc = m_pViewActive->GetDocument())
            doc->RemoveView(m_pViewActive);
    }
    hide();
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
    // The window may be the one whose close request is running.
    deleteLater();
}

bool CMDIChildWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return false;
    // The last view takes the document with it; with other views, or no document, only this window
    // goes.
    if (doc && doc->GetViews().size() == 1)
        doc->OnCloseDocument();
    else
        DestroyWindow();
    return true;
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    if (m_bDestroying || OnClose())
        event->accept();
    else
        event->ignore();
}
