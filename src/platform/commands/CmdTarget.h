#pragma once
// Command ids are routed through a chain of targets, each with its own map of handlers,
// as the tables of the program describe them.

#include <QString>
#include <functional>
#include <vector>

using UINT = unsigned int;

class CCmdUI;

enum class CmdCode {
    Execute, // run the handler
    Update,  // compute enabled state and check mark into the CCmdUI
    Query,   // only report whether a handler exists
};

class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;

    // True when this target, or one it routes to, took the command.
    virtual bool OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI);

protected:
    void OnCommand(UINT nID, std::function<void()> handler);
    void OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler);
    void OnUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> update);
    void OnUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI*)> update);

    // Looks at this target's own map only.
    bool DispatchOwn(UINT nID, CmdCode code, CCmdUI* pCmdUI);

private:
    struct Entry {
        UINT first;
        UINT last;
        std::function<void(UINT)> command;
        std::function<void(CCmdUI*)> update;
    };
    std::vector<Entry> m_map;
};

// State of one command's user-interface items, filled by the update handlers.
class CCmdUI {
public:
    explicit CCmdUI(UINT nID) : m_nID(nID) {}
    virtual ~CCmdUI() = default;

    virtual void Enable(bool bOn = true);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetText(const QString& text);

    // Runs the update through the route; a command nobody handles ends disabled.
    void DoUpdate(CCmdTarget* pTarget);

    UINT m_nID;
    bool m_bEnabled = false;
    int m_nCheck = 0;
    bool m_bCheckSet = false;
    QString m_strText;
    bool m_bTextSet = false;
    bool m_bUpdated = false; // an update handler spoke
};

// Sends a command the way a menu item or key does: only when enabled. True when it ran.
bool AfxRouteCommand(CCmdTarget* pTarget, UINT nID);
