#pragma once
// The main window's menus: the popups of each menu set built from the tables on first use (a
// popup's items when it first opens or is asked for), the set the menu bar shows, and the update
// before a popup opens (enabling, check marks, the recent files and the Window menu's list
// spliced in).

#include "platform/resources/ResourceTypes.h"

#include <map>
#include <vector>

class CMDIFrameWnd;
class QMenu;

class CFrameMenus {
public:
    explicit CFrameMenus(CMDIFrameWnd& frame);

    // The menu set the menu bar shows.
    UINT GetActiveMenuResource() const { return m_nActiveMenu; }
    // The popup menus of a menu set with their items, built on first use.
    const std::vector<QMenu*>& MenuPopups(UINT nIDResource);
    // Puts the popups of this set on the menu bar.
    void ActivateMenuSet(UINT nIDResource);
    // Enabling and check marks of a popup, as before it opens.
    void UpdateMenu(QMenu* pMenu);

private:
    struct MenuSet {
        std::vector<QMenu*> popups;
    };

    // The popups of a set, their items not yet made.
    const std::vector<QMenu*>& popupsOf(UINT nIDResource);
    QMenu* buildPopup(const PopupRes& popup);
    // Makes a popup's items from its table, once.
    void fillPopup(QMenu* pMenu);
    void fillRecentFiles(QMenu* pMenu);
    void fillWindowList(QMenu* pMenu);

    CMDIFrameWnd& m_frame;
    UINT m_nActiveMenu = 0;
    std::map<UINT, MenuSet> m_menuSets;
    std::map<const QMenu*, const PopupRes*> m_unfilled;
};
