#include "platform/windows/MDIChildWnd.h"

#include "platform/documents/Document.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIArrange.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/View.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>

CMDIChildWnd::CMDIChildWnd(UINT nIDResource) : m_nIDResource(nIDResource)
{
    setUpSystemMenu();
}

void CMDIChildWnd::setUpSystemMenu()
{
    // The window's own menu keeps the classic items with their prompts. Its keys are left to the
    // frame's translation (Ctrl+F4 closes), so that no other key closes a window behind the
    // tables' back.
    QMenu* menu = systemMenu();
    if (!menu)
        return;
    const UINT prompts[] = {AFX_IDS_SCRESTORE, AFX_IDS_SCMOVE, AFX_IDS_SCSIZE, AFX_IDS_SCMINIMIZE,
                            AFX_IDS_SCMAXIMIZE};
    size_t next = 0;
    for (QAction* action : menu->actions()) {
        action->setShortcuts({});
        if (action->isSeparator())
            continue;
        if (action->isCheckable()) {
            menu->removeAction(action); // "stay on top" has no place in a document window
            continue;
        }
        action->setStatusTip(
            AfxLoadString(next < std::size(prompts) ? prompts[next++] : AFX_IDS_SCCLOSE));
    }
    if (CMDIFrameWnd* main = AfxGetMainWnd())
        main->ShowPromptsOf(menu);
}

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
    QString caption = nWindow > 0 ? QStringLiteral("%1:%2").arg(title).arg(nWindow) : title;
    // A document with unsaved changes says so in its windows; the main caption stays as it is.
    if (const CDocument* doc = GetActiveDocument(); doc && doc->IsModified())
        caption += AfxLoadString(IDS_MODIFIED_MARK);
    setWindowTitle(caption);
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
    m_bDestroying = true;
    if (m_pViewActive) {
        if (CDocument* doc = m_pViewActive->GetDocument())
            doc->RemoveView(m_pViewActive);
    }
    QMdiArea* area = mdiArea();
    // The window below this one comes to the front, not the one the area would pick (the first
    // created), so the next keys go where the user expects.
    QMdiSubWindow* next =
        area && area->activeSubWindow() == this ? AfxWindowBelow(area, this) : nullptr;
    hide();
    if (area) {
        area->removeSubWindow(this);
        if (next)
            area->setActiveSubWindow(next);
    }
    // The window may be the one whose close request is running.
    deleteLater();
}

bool CMDIChildWnd::OnClose()
{
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return false;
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

void CMDIChildWnd::changeEvent(QEvent* event)
{
    QMdiSubWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    // The area writes a caption of its own into the main window when a window is maximised or
    // restored; the frame's follows once it is done.
    QMetaObject::invokeMethod(
        this,
        [] {
            if (CMDIFrameWnd* main = AfxGetMainWnd())
                main->OnUpdateFrameTitle();
        },
        Qt::QueuedConnection);
}
