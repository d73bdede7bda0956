#pragma once
// A toolbar built from a toolbar table and its image strip.

#include <QToolBar>
#include <map>

using UINT = unsigned int;

class CMDIFrameWnd;

class CToolBar : public QToolBar {
    Q_OBJECT
public:
    CToolBar();

    bool Create(CMDIFrameWnd* pParentWnd, uint32_t dwStyle, UINT nID);
    bool LoadToolBar(UINT nIDResource);
    uint32_t GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(uint32_t dwStyle);
    void EnableDocking(uint32_t dwDockStyle);
    uint32_t GetDockStyle() const { return m_dwDockStyle; }

    // The button of a command, or nullptr.
    QAction* ButtonAction(UINT nID) const;
    const std::map<QAction*, UINT>& buttons() const { return m_buttons; }

private:
    void applyStyle();

    CMDIFrameWnd* m_pFrame = nullptr;
    uint32_t m_dwStyle = 0;
    uint32_t m_dwDockStyle = 0;
    std::map<QAction*, UINT> m_buttons;
};
