/*
 * Builds menus from resource tables in two steps, titles first and items later, and brings a popup
 * up to date each time it is about to show. Each popup is created once for its menu set and then
 * kept, so switching sets only changes what the bar lists. Actions carry their command id as a
 * property; choosing one sends that id to the frame, and the update asks the frame about the same
 * id. Entries for recent files and open windows are marked as dynamic, which lets each update find
 * and replace its own.
 */
#include "platform/windows/FrameMenus.h"

#include "platform/resources/ResourceLoader.h"
#include "platform/windows/MDIChildWnd.h"
#include "platform/windows/MDIFrameWnd.h"
#include "platform/windows/WinApp.h"
#include "res/resource.h"

#include <QDir>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

namespace {

constexpr const char* kCommandProperty = "orvalisCommand";
// Holds the kind of a spliced-in entry, "mru" or "window". Either text reads as true through
// toBool and a missing property as false, so one property answers both whether an entry is dynamic
// and which list it belongs to.
constexpr const char* kDynamicProperty = "orvalisDynamic";

UINT commandOf(const QAction* action)
{
    // An action without the property, such as a separator or a window entry, gives 0, which
    // callers take as no command.
    return action->property(kCommandProperty).toUInt();
}

} // namespace

CFrameMenus::CFrameMenus(CMDIFrameWnd& frame) : m_frame(frame) {}

const std::vector<QMenu*>& CFrameMenus::MenuPopups(UINT nIDResource)
{
    const std::vector<QMenu*>& popups = popupsOf(nIDResource);
    for (QMenu* popup : popups)
        fillPopup(popup);
    return popups;
}

const std::vector<QMenu*>& CFrameMenus::popupsOf(UINT nIDResource)
{
    // The reference handed out stays good while other sets are added, since a std::map does not
    // move its elements. A resource with no menu leaves the list empty and is looked up again next
    // time.
    MenuSet& set = m_menuSets[nIDResource];
    if (set.popups.empty()) {
        if (const MenuRes* res = AfxFindMenu(nIDResource)) {
            for (const PopupRes& popup : res->popups)
                set.popups.push_back(buildPopup(popup));
        }
    }
    return set.popups;
}

QMenu* CFrameMenus::buildPopup(const PopupRes& popup)
{
    CMDIFrameWnd* frame = &m_frame;
    // Owned by the menu bar, as the bar's own menus are, rather than by the frame: each repaint of
    // the text looks at every child of the frame that comes after the document area, and the
    // popups of both menu sets would be ten more of them, each read from memory at every blink.
    auto* menu = new QMenu(QString::fromLatin1(popup.title), frame->menuBar());
    // The items are made when the popup first opens or is asked for: the bar shows only the
    // titles, and the items were a third of what the menus cost before the window first showed
    // and again before the first document had its title.
    m_unfilled.emplace(menu, &popup);
    QObject::connect(menu, &QMenu::aboutToShow, frame, [this, menu] {
        UpdateMenu(menu);
        m_frame.SetMessageText(QString());
    });
    frame->ShowPromptsOf(menu);
    return menu;
}

void CFrameMenus::fillPopup(QMenu* pMenu)
{
    const auto unfilled = m_unfilled.find(pMenu);
    if (unfilled == m_unfilled.end())
        return;
    const PopupRes& popup = *unfilled->second;
    // Taking the entry out first makes a second call return at once instead of adding the items
    // twice. The table reference outlives the erase, as the map held only a pointer to it.
    m_unfilled.erase(unfilled);
    CMDIFrameWnd* frame = &m_frame;
    for (const MenuItemRes& item : popup.items) {
        if (item.kind == MenuItemRes::Separator) {
            pMenu->addSeparator();
            continue;
        }
        QAction* action = pMenu->addAction(QString::fromLatin1(item.text));
        action->setProperty(kCommandProperty, item.id);
        action->setStatusTip(AfxCommandPrompt(item.id));
        if (item.kind == MenuItemRes::Greyed) {
            action->setEnabled(false);
            continue;
        }
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, frame,
                         [frame, id] { frame->SendCommand(id); });
    }
}

void CFrameMenus::ActivateMenuSet(UINT nIDResource)
{
    QMenuBar* bar = m_frame.menuBar();
    // The test for an empty bar lets the first call through even if its id equals the initial 0.
    if (nIDResource == m_nActiveMenu && !bar->actions().isEmpty())
        return;
    m_nActiveMenu = nIDResource;
    // This takes only the titles off the bar; the popups stay in m_menuSets for the next switch.
    bar->clear();
    for (QMenu* popup : popupsOf(nIDResource))
        bar->addMenu(popup);
}

void CFrameMenus::UpdateMenu(QMenu* pMenu)
{
    // The items must exist before the two lists are spliced in, because both find their place by
    // looking for a command among them.
    fillPopup(pMenu);
    fillRecentFiles(pMenu);
    fillWindowList(pMenu);
    for (QAction* action : pMenu->actions()) {
        const UINT id = commandOf(action);
        if (id == 0 || action->property(kDynamicProperty).toBool() || action->menu())
            continue;
        if (id == ID_FILE_MRU_FILE1 && !action->isVisible())
            continue;
        CCmdUI state(id);
        state.DoUpdate(&m_frame);
        // The placeholder is visible only while there are no recent files, and then it stays grey
        // whatever the command's handler says.
        const bool placeholder = id == ID_FILE_MRU_FILE1;
        action->setEnabled(!placeholder && state.m_bEnabled);
        // An item becomes checkable only once its handler has set a check, so plain commands show
        // no check mark.
        if (state.m_bCheckSet) {
            action->setCheckable(true);
            action->setChecked(state.m_nCheck != 0);
        }
    }
}

void CFrameMenus::fillRecentFiles(QMenu* pMenu)
{
    QAction* placeholder = nullptr;
    for (QAction* action : pMenu->actions()) {
        // The first recent file has the same command id as the placeholder, so the dynamic mark is
        // what tells them apart.
        if (commandOf(action) == ID_FILE_MRU_FILE1 && !action->property(kDynamicProperty).toBool())
            placeholder = action;
    }
    if (!placeholder)
        return;
    // The loop runs over a copy of the action list, so deleting an action, which also takes it out
    // of the menu, does not disturb it.
    for (QAction* action : pMenu->actions()) {
        if (action->property(kDynamicProperty).toString() == QLatin1String("mru"))
            delete action;
    }
    CWinApp* app = AfxGetApp();
    const CRecentFileList* list = app ? app->m_pRecentFileList.get() : nullptr;
    const int count = list ? list->count() : 0;
    placeholder->setVisible(count == 0);
    const QString currentDir = QDir::currentPath();
    CMDIFrameWnd* frame = &m_frame;
    for (int i = 0; i < count; ++i) {
        auto* action = new QAction(list->GetMenuText(i, currentDir), pMenu);
        // The position in the list is carried by the id: the third file, i = 2, sends
        // ID_FILE_MRU_FILE1 + 2.
        const UINT id = ID_FILE_MRU_FILE1 + UINT(i);
        action->setProperty(kCommandProperty, id);
        action->setProperty(kDynamicProperty, QStringLiteral("mru"));
        action->setStatusTip(AfxCommandPrompt(id));
        QObject::connect(action, &QAction::triggered, frame,
                         [frame, id] { frame->SendCommand(id); });
        // Inserting each entry before the placeholder keeps the list's order, and the hidden
        // placeholder still marks the spot for the next update.
        pMenu->insertAction(placeholder, action);
    }
}

void CFrameMenus::fillWindowList(QMenu* pMenu)
{
    // The Window menu is recognised by its Cascade command rather than by its title or position.
    const bool isWindowMenu =
        std::any_of(pMenu->actions().cbegin(), pMenu->actions().cend(), [](const QAction* a) {
            return commandOf(a) == ID_WINDOW_CASCADE && !a->property(kDynamicProperty).toBool();
        });
    if (!isWindowMenu)
        return;
    for (QAction* action : pMenu->actions()) {
        if (action->property(kDynamicProperty).toString() == QLatin1String("window"))
            delete action;
    }
    CMDIFrameWnd* frame = &m_frame;
    const QList<QMdiSubWindow*> windows =
        frame->GetMDIClient()->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    QAction* separator = pMenu->addSeparator();
    // The separator is marked too, so it goes with the old entries and does not pile up at each
    // opening.
    separator->setProperty(kDynamicProperty, QStringLiteral("window"));
    const QMdiSubWindow* active = frame->MDIGetActive();
    int n = 1;
    for (QMdiSubWindow* window : windows) {
        QString title = window->windowTitle();
        // A single ampersand would be taken as a mnemonic. A first window titled "R&D" becomes "&1
        // R&&D" and shows as "1 R&D", with 1 as its key.
        title.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = pMenu->addAction(QStringLiteral("&%1 %2").arg(n++).arg(title));
        action->setProperty(kDynamicProperty, QStringLiteral("window"));
        action->setStatusTip(AfxLoadString(AFX_IDS_MDICHILD));
        action->setCheckable(true);
        // These entries have no command id, so the loop in UpdateMenu passes over them and the
        // mark set here stands.
        action->setChecked(window == active);
        QObject::connect(action, &QAction::triggered, frame, [frame, window] {
            if (auto* child = dynamic_cast<CMDIChildWnd*>(window))
                frame->MDIActivate(child);
        });
    }
}
