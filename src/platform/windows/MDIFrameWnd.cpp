/*
 * Runs the main window, passing commands, keys, prompts and closing between the active child
 * window, the application and itself. Keys arrive through an application-wide event filter, are
 * matched against accelerator tables and leave through SendCommand(). Activation, input and
 * commands merely start a zero-length timer; OnIdle() then refreshes the caption, toolbar buttons
 * and lock panes together. LoadFrame() has to succeed before the window is used, since it makes
 * the MDI area and installs the filter. Control bars are kept by id, either ready-made or as a
 * maker that runs on first request.
 */
#include "platform/windows/MDIFrameWnd.h"

#include "platform/documents/Document.h"
#include "platform/resources/ResourceLoader.h"
#include "platform/windows/ControlBarStyles.h"
#include "platform/windows/FrameMenus.h"
#include "platform/windows/KeyIndicators.h"
#include "platform/windows/MDIArrange.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/StatusBar.h"
#include "platform/windows/ToolBar.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QStatusTipEvent>

// The MDI area does not exist yet. The window commands registered here read m_pMDIClient when they
// run, not now, so registering them before LoadFrame() works.
CMDIFrameWnd::CMDIFrameWnd() : m_pMenus(std::make_unique<CFrameMenus>(*this))
{
    // With a single shot of zero length, a burst of requests ends in one OnIdle() run once the
    // event loop gets back to its timers.
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(0);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { OnIdle(); });

    AddBarCommand(ID_VIEW_TOOLBAR);
    AddBarCommand(ID_VIEW_STATUS_BAR);
    const auto whileChildActive = [this](CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive()); };
    OnCommand(ID_WINDOW_NEW, [this] { OnWindowNew(); });
    OnCommand(ID_WINDOW_CASCADE, [this] { AfxCascadeWindows(m_pMDIClient); });
    OnCommand(ID_WINDOW_TILE_HORZ, [this] { AfxTileWindows(m_pMDIClient); });
    OnCommand(ID_WINDOW_ARRANGE, [this] { AfxArrangeIcons(m_pMDIClient); });
    for (UINT id : {ID_WINDOW_NEW, ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_ARRANGE})
        OnUpdateCommandUI(id, whileChildActive);
}

CMDIFrameWnd::~CMDIFrameWnd()
{
    qApp->removeEventFilter(this);
}

// Fails before the MDI area is made when the resource has no menu table; the title, the icon and
// m_nIDResource have been set by then.
bool CMDIFrameWnd::LoadFrame(UINT nIDResource)
{
    m_nIDResource = nIDResource;
    setWindowTitle(AfxLoadString(nIDResource));
    setWindowIcon(AfxLoadIcon(nIDResource));
    if (!AfxFindMenu(nIDResource))
        return false;
    if (OnCreate() == -1)
        return false;
    m_pMenus->ActivateMenuSet(nIDResource);
    qApp->installEventFilter(this);
    SetMessageText(AFX_IDS_IDLEMESSAGE);
    scheduleIdle();
    return true;
}

int CMDIFrameWnd::OnCreate()
{
    m_pMDIClient = new QMdiArea(this);
    m_pMDIClient->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pMDIClient->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_pMDIClient);
    connect(m_pMDIClient, &QMdiArea::subWindowActivated, this, [this] {
        // The signal's own argument is left aside. It is null when the area merely loses
        // activation, while MDIGetActive() falls back on the current window, so the menus do not
        // flip to the frame's set.
        const CMDIChildWnd* child = MDIGetActive();
        // A child whose menu resource is 0 gets the frame's own menus, as does an empty area.
        m_pMenus->ActivateMenuSet(child && child->GetMenuResource() ? child->GetMenuResource()
                                                                    : m_nIDResource);
        // The caret's place is shown by the view that becomes active; with none it goes.
        if (auto* bar = qobject_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)); bar && !child)
            bar->SetRightPaneText(ID_INDICATOR_POSITION, QString());
        OnUpdateFrameTitle();
        scheduleIdle();
        scheduleDiskCheck();
    });
    return 0;
}

// The first target that returns true ends the search, so a handler in the active child hides one
// for the same id in the application, and that one hides the frame's.
bool CMDIFrameWnd::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    if (CMDIChildWnd* child = MDIGetActive(); child && child->OnCmdMsg(nID, code, pCmdUI))
        return true;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, code, pCmdUI))
        return true;
    return DispatchOwn(nID, code, pCmdUI);
}

bool CMDIFrameWnd::SendCommand(UINT nID)
{
    // The idle pass is requested whether or not the command ran, since handlers may have changed
    // what the buttons should show.
    const bool ran = AfxRouteCommand(this, nID);
    scheduleIdle();
    return ran;
}

bool CMDIFrameWnd::IsCommandEnabled(UINT nID)
{
    CCmdUI state(nID);
    state.DoUpdate(this);
    return state.m_bEnabled;
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive() const
{
    if (!m_pMDIClient)
        return nullptr;
    QMdiSubWindow* active = m_pMDIClient->activeSubWindow();
    if (!active) {
        // The area forgets its active window while the main window itself is inactive.
        active = m_pMDIClient->currentSubWindow();
    }
    // A subwindow of another class counts as no active child.
    return dynamic_cast<CMDIChildWnd*>(active);
}

void CMDIFrameWnd::MDIActivate(CMDIChildWnd* pChild)
{
    if (m_pMDIClient && pChild)
        m_pMDIClient->setActiveSubWindow(pChild);
    restoreIfMinimized(pChild);
}

void CMDIFrameWnd::restoreIfMinimized(QMdiSubWindow* pWindow)
{
    // A window chosen to work in is never left as an icon: its editor would take the keys
    // unseen.
    if (pWindow && pWindow->isMinimized())
        pWindow->showNormal();
}

void CMDIFrameWnd::SetMessageText(const QString& text)
{
    // The cast gives null for a missing bar as well, so without a status bar the text is dropped.
    if (auto* bar = qobject_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR)))
        bar->SetPaneText(bar->MessagePaneIndex(), text);
}

void CMDIFrameWnd::SetMessageText(UINT nID)
{
    SetMessageText(AfxLoadString(nID));
}

void CMDIFrameWnd::ShowPromptsOf(QMenu* pMenu)
{
    connect(pMenu, &QMenu::aboutToHide, this, [this] { SetMessageText(AFX_IDS_IDLEMESSAGE); });
    // A popup opened on its own has no menu bar to carry its status tips up to this window.
    connect(pMenu, &QMenu::hovered, this, [this](QAction* action) {
        // An entry that opens a submenu empties the pane instead of leaving the previous entry's
        // prompt there.
        SetMessageText(action->menu() ? QString() : action->statusTip());
    });
}

QString CMDIFrameWnd::GetMessageText() const
{
    const auto* bar = qobject_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
    return bar ? bar->GetPaneText(bar->MessagePaneIndex()) : QString();
}

// A second bar under the same id replaces the first in the map. QMainWindow takes ownership of a
// status bar and deletes the one it had.
void CMDIFrameWnd::RegisterControlBar(UINT nID, QWidget* pBar)
{
    m_controlBars[nID] = pBar;
    if (auto* status = qobject_cast<QStatusBar*>(pBar))
        setStatusBar(status);
}

void CMDIFrameWnd::RegisterControlBarMaker(UINT nID, std::function<QWidget*()> make)
{
    m_barMakers[nID] = std::move(make);
}

QWidget* CMDIFrameWnd::GetControlBar(UINT nID) const
{
    const auto it = m_controlBars.find(nID);
    return it == m_controlBars.end() ? nullptr : it->second;
}

QWidget* CMDIFrameWnd::EnsureControlBar(UINT nID)
{
    if (QWidget* bar = GetControlBar(nID))
        return bar;
    const auto maker = m_barMakers.find(nID);
    if (maker == m_barMakers.end())
        return nullptr;
    // Taken out first: the maker registers the bar it makes, and is not wanted again.
    const std::function<QWidget*()> make = std::move(maker->second);
    m_barMakers.erase(maker);
    QWidget* bar = make();
    // A maker may have registered its bar itself. If it returns null, so does this call, and later
    // calls find neither bar nor maker.
    if (bar && !GetControlBar(nID))
        RegisterControlBar(nID, bar);
    return bar;
}

void CMDIFrameWnd::ShowControlBar(QWidget* pBar, bool bShow)
{
    if (pBar)
        pBar->setVisible(bShow);
}

// Nesting needs all four side bits: 0x2000 (top only) masked with 0xF000 stays 0x2000, so nesting
// is off; 0xF000 turns it on.
void CMDIFrameWnd::EnableDocking(uint32_t dwDockStyle)
{
    // Qt's main window docks toolbars on the sides their own allowed areas name.
    setDockNestingEnabled((dwDockStyle & CBRS_ALIGN_ANY) == CBRS_ALIGN_ANY);
}

void CMDIFrameWnd::DockControlBar(CToolBar* pBar)
{
    const uint32_t style = pBar->GetBarStyle();
    // The top is the fallback, and the first matching test wins: a style with all four side bits
    // (0xF000) docks at the bottom.
    Qt::ToolBarArea area = Qt::TopToolBarArea;
    if (style & CBRS_ALIGN_BOTTOM)
        area = Qt::BottomToolBarArea;
    else if (style & CBRS_ALIGN_LEFT)
        area = Qt::LeftToolBarArea;
    else if (style & CBRS_ALIGN_RIGHT)
        area = Qt::RightToolBarArea;
    addToolBar(area, pBar);
}

// The bar's id doubles as the id of the command that toggles it.
void CMDIFrameWnd::AddBarCommand(UINT nID)
{
    OnCommand(nID, [this, nID] {
        if (QWidget* bar = EnsureControlBar(nID))
            ShowControlBar(bar, !bar->isVisible());
    });
    OnUpdateCommandUI(nID, [this, nID](CCmdUI* pCmdUI) {
        // The update only looks for a bar or a maker and does not call EnsureControlBar(), so
        // opening a menu never creates the bar.
        QWidget* bar = GetControlBar(nID);
        pCmdUI->Enable(bar != nullptr || m_barMakers.count(nID) != 0);
        pCmdUI->SetCheck(bar && bar->isVisible());
    });
}

UINT CMDIFrameWnd::GetActiveMenuResource() const
{
    return m_pMenus->GetActiveMenuResource();
}

const std::vector<QMenu*>& CMDIFrameWnd::MenuPopups(UINT nIDResource)
{
    return m_pMenus->MenuPopups(nIDResource);
}

void CMDIFrameWnd::UpdateMenu(QMenu* pMenu)
{
    m_pMenus->UpdateMenu(pMenu);
}

void CMDIFrameWnd::OnUpdateFrameTitle()
{
    // The active document's name, without the window number its own caption may carry.
    const QString title = AfxLoadString(m_nIDResource);
    // With the frame title "App" and a child captioned "Plan:2" for the document "Plan", a
    // maximised child gives "App - [Plan:2]" and any other state "App - Plan".
    const CMDIChildWnd* child = MDIGetActive();
    const CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    // A maximised window has no caption of its own, so the main one names it in brackets, as
    // the window's caption reads (with its number).
    if (child && child->isMaximized())
        setWindowTitle(title + QStringLiteral(" - [") + child->windowTitle() + QLatin1Char(']'));
    else
        setWindowTitle(doc ? title + QStringLiteral(" - ") + doc->GetTitle() : title);
}

void CMDIFrameWnd::scheduleIdle()
{
    // A pending pass is left to run; starting the timer again would only put it off.
    if (!m_idleTimer.isActive())
        m_idleTimer.start();
}

void CMDIFrameWnd::OnIdle()
{
    // A document renamed by Save As changes the caption without a change of window.
    OnUpdateFrameTitle();
    for (const auto& [nID, bar] : m_controlBars) {
        auto* toolBar = qobject_cast<CToolBar*>(bar);
        // Hidden toolbars are skipped to save the command queries. Showing one later raises a Show
        // event, for which the event filter schedules another pass.
        if (!toolBar || !toolBar->isVisible())
            continue;
        for (const auto& [action, id] : toolBar->buttons())
            action->setEnabled(IsCommandEnabled(id));
    }
    updateLockIndicators();
}

void CMDIFrameWnd::updateLockIndicators()
{
    auto* bar = qobject_cast<CStatusBar*>(GetControlBar(AFX_IDW_STATUS_BAR));
    if (!bar || !bar->isVisible())
        return;
    const struct {
        UINT id;
        LockKey key;
    } indicators[] = {{ID_INDICATOR_CAPS, LockKey::Caps},
                      {ID_INDICATOR_NUM, LockKey::Num},
                      {ID_INDICATOR_SCRL, LockKey::Scroll}};
    for (const auto& indicator : indicators) {
        // A negative index means the bar has no such pane. The command id of a pane is also the id
        // of its text, and an unlit lock shows an empty pane.
        const int index = bar->CommandToIndex(indicator.id);
        if (index >= 0)
            bar->SetPaneText(index, m_keyIndicators.IsOn(indicator.key)
                                        ? AfxLoadString(indicator.id)
                                        : QString());
    }
}

// The first matching entry takes the key. The result is true even if the command did not run, so a
// key bound to a disabled command does not reach the editor as input.
bool CMDIFrameWnd::translateThrough(UINT nIDAccel, const QKeyCombination& key)
{
    const AccelTableRes* table = AfxFindAccelerators(nIDAccel);
    if (!table)
        return false;
    for (const AccelRes& accel : table->entries) {
        if (AfxAccelKey(accel) == key) {
            SendCommand(accel.cmd);
            return true;
        }
    }
    return false;
}

// Call this only with an active child: the F6 branches use m_pMDIClient without a null test.
bool CMDIFrameWnd::translateMDIKeys(const QKeyCombination& key)
{
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_F4)) {
        if (CMDIChildWnd* child = MDIGetActive())
            child->close();
        return true;
    }
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_F6)) {
        m_pMDIClient->activateNextSubWindow();
        // The area may step to a minimised window, which is opened here; a null window is ignored.
        restoreIfMinimized(m_pMDIClient->activeSubWindow());
        return true;
    }
    if (key == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F6)) {
        m_pMDIClient->activatePreviousSubWindow();
        restoreIfMinimized(m_pMDIClient->activeSubWindow());
        return true;
    }
    return false;
}

bool CMDIFrameWnd::TranslateAccelerator(const QKeyCombination& key)
{
    // The child's table comes first, so an entry there can override the built-in Ctrl+F4 and
    // Ctrl+F6; the frame's table is asked last.
    if (const CMDIChildWnd* child = MDIGetActive()) {
        if (translateThrough(child->GetMenuResource(), key))
            return true;
        if (translateMDIKeys(key))
            return true;
    }
    return translateThrough(m_nIDResource, key);
}

bool CMDIFrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    // This runs before the switch, so the idle pass scheduled below already reads the lock keys
    // afresh.
    noteLockKeyChanges(event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Each key press is seen once, at the widget of this window that receives it first (its
        // focus widget, which the window keeps even while the desktop has not made it the active
        // one); dialogs and menus keep their own keys.
        auto* target = qobject_cast<QWidget*>(watched);
        QWidget* first = focusWidget() ? focusWidget() : this;
        if (target != first || QApplication::activePopupWidget() ||
            QApplication::activeModalWidget())
            break;
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Other modifier bits are dropped, above all the keypad one: Ctrl with the keypad's plus
        // has to compare equal to a plain Ctrl+Plus entry.
        const Qt::KeyboardModifiers mods =
            keyEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (TranslateAccelerator(QKeyCombination(mods, Qt::Key(keyEvent->key()))))
            return true;
        scheduleIdle();
        break;
    }
    case QEvent::Drop:
        // Wherever on the window the files were dropped, the user turns to it next.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->window() == this)
            scheduleActivationAfterDrop();
        // The drop is only noted here; the event goes on to its target.
        break;
    case QEvent::WindowActivate:
        // A dialog's activation refreshes the buttons but does not start a look at the disk.
        if (watched == this)
            scheduleDiskCheck();
        scheduleIdle();
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::FocusIn:
    case QEvent::Show:
        scheduleIdle();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMDIFrameWnd::scheduleDiskCheck()
{
    // Not inside the activation: the question may put up a box, which activates windows again.
    if (m_bDiskCheckPending)
        return;
    // While the flag is set further requests are swallowed, so several activations in a row lead
    // to one check.
    m_bDiskCheckPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the check, so that activations caused by the check's own box can ask
            // for a new one.
            m_bDiskCheckPending = false;
            checkActiveDocumentOnDisk();
        },
        Qt::QueuedConnection);
}

void CMDIFrameWnd::scheduleActivationAfterDrop()
{
    // Queued, so the window is raised only after the drop has been delivered.
    QMetaObject::invokeMethod(
        this,
        [this] {
            raise();
            activateWindow();
        },
        Qt::QueuedConnection);
}

void CMDIFrameWnd::checkActiveDocumentOnDisk()
{
    // Never over a dialog: the window is looked at again when it is active once more.
    if (QApplication::activeModalWidget())
        return;
    const CMDIChildWnd* child = MDIGetActive();
    if (CDocument* doc = child ? child->GetActiveDocument() : nullptr)
        doc->CheckFileOnDisk();
}

void CMDIFrameWnd::noteLockKeyChanges(const QEvent* event)
{
    // A lock key may also have been pressed while another program had the keyboard.
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate ||
        ((type == QEvent::KeyPress || type == QEvent::KeyRelease) &&
         CKeyIndicators::IsLockKey(static_cast<const QKeyEvent*>(event)->key())))
        m_keyIndicators.Invalidate();
}

bool CMDIFrameWnd::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Prompts go to the message pane only, never over the whole bar.
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        // An empty tip brings back the idle text, but while a popup is open it leaves the pane
        // blank.
        if (tip.isEmpty() && !QApplication::activePopupWidget())
            SetMessageText(AFX_IDS_IDLEMESSAGE);
        else
            SetMessageText(tip);
        // Stopping here keeps QMainWindow from showing the tip as a temporary message across the
        // status bar.
        return true;
    }
    return QMainWindow::event(event);
}

void CMDIFrameWnd::closeEvent(QCloseEvent* event)
{
    // OnClose() reports through this flag, so a value left from an earlier attempt has to go
    // first.
    m_bCloseAccepted = false;
    OnClose();
    event->setAccepted(m_bCloseAccepted);
    if (m_bCloseAccepted)
        QCoreApplication::quit();
}

void CMDIFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    // A refusal returns with the flag still false, and the window stays open with its documents
    // untouched by the closing below.
    if (app && !app->SaveAllModified())
        return;
    if (app)
        app->CloseAllDocuments(false);
    m_bCloseAccepted = true;
}

void CMDIFrameWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags with URLs are accepted; whether they name local files is tested at the drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMDIFrameWnd::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    CWinApp* app = AfxGetApp();
    for (const QUrl& url : urls) {
        // Each local file is opened in turn; other URLs in the same drop are passed over.
        if (app && url.isLocalFile())
            app->OpenDocumentFile(url.toLocalFile());
    }
}
