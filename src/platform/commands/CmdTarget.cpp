/*
 * Keeps the handlers of a target in one list and answers execute, update and query requests from
 * it. Command and update functions sit in separate entries, so one id can match several, and the
 * earliest registered entry with the wanted kind of function wins. CCmdUI asks for an update first
 * and falls back on a query; AfxRouteCommand goes through that step before it executes.
 */
#include "platform/commands/CmdTarget.h"

bool CCmdTarget::OnCmdMsg(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    return DispatchOwn(nID, code, pCmdUI);
}

void CCmdTarget::OnCommand(UINT nID, std::function<void()> handler)
{
    m_map.push_back({nID, nID, [h = std::move(handler)](UINT) { h(); }, {}});
}

void CCmdTarget::OnCommandRange(UINT first, UINT last, std::function<void(UINT)> handler)
{
    m_map.push_back({first, last, std::move(handler), {}});
}

void CCmdTarget::OnUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> update)
{
    m_map.push_back({nID, nID, {}, std::move(update)});
}

void CCmdTarget::OnUpdateCommandUIRange(UINT first, UINT last, std::function<void(CCmdUI*)> update)
{
    m_map.push_back({first, last, {}, std::move(update)});
}

bool CCmdTarget::DispatchOwn(UINT nID, CmdCode code, CCmdUI* pCmdUI)
{
    for (const Entry& e : m_map) {
        // Both ends belong to the range: 100 to 109 takes 100 and 109 as well.
        if (nID < e.first || nID > e.last)
            continue;
        switch (code) {
        case CmdCode::Execute:
            if (e.command) {
                e.command(nID);
                return true;
            }
            // Leaves only the switch, so an update entry for this id does not hide a command entry
            // further on.
            break;
        case CmdCode::Update:
            if (e.update && pCmdUI) {
                // One range handler serves several ids and can read here which one is being asked
                // about.
                pCmdUI->m_nID = nID;
                e.update(pCmdUI);
                pCmdUI->m_bUpdated = true;
                return true;
            }
            break;
        case CmdCode::Query:
            if (e.command)
                return true;
            break;
        }
    }
    return false;
}

void CCmdUI::Enable(bool bOn)
{
    m_bEnabled = bOn;
}

void CCmdUI::SetCheck(int nCheck)
{
    m_nCheck = nCheck;
    // Tells a check mark set to 0 from one that was never set.
    m_bCheckSet = true;
}

void CCmdUI::SetText(const QString& text)
{
    m_strText = text;
    m_bTextSet = true;
}

void CCmdUI::DoUpdate(CCmdTarget* pTarget)
{
    m_bUpdated = false;
    if (pTarget && pTarget->OnCmdMsg(m_nID, CmdCode::Update, this))
        return;
    // No update handler anywhere on the route: enabled exactly when somebody handles it.
    Enable(pTarget && pTarget->OnCmdMsg(m_nID, CmdCode::Query, nullptr));
}

bool AfxRouteCommand(CCmdTarget* pTarget, UINT nID)
{
    if (!pTarget)
        return false;
    // A command can become disabled between the key press and its dispatch; check again.
    CCmdUI state(nID);
    state.DoUpdate(pTarget);
    if (!state.m_bEnabled)
        return false;
    return pTarget->OnCmdMsg(nID, CmdCode::Execute, nullptr);
}
