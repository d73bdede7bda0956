#pragma once
// A status bar of fixed panes side by side from the left edge; messages go to the separator pane.
// The panes never make the frame wider: where it is narrower than they are, they are cut off at
// its right edge.

#include <QStatusBar>
#include <vector>

using UINT = unsigned int;

class CMDIFrameWnd;
class QLabel;

class CStatusBar : public QStatusBar {
    Q_OBJECT
public:
    CStatusBar();

    bool Create(CMDIFrameWnd* pParentWnd, uint32_t dwStyle, UINT nID);
    // Each pane's text is the string with the pane's id; false when one cannot be loaded.
    bool SetIndicators(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nID) const;
    UINT GetItemID(int nIndex) const;
    int GetCount() const { return int(m_panes.size()); }
    QString GetPaneText(int nIndex) const;
    void SetPaneText(int nIndex, const QString& text);
    QLabel* PaneLabel(int nIndex) const;
    // The pane that shows prompts and the idle text.
    int MessagePaneIndex() const;

    // A pane of its own at the right end of the bar, beside the fixed panes and not counted
    // among them; it starts empty, as wide as `widest`, and widens for any longer text it is
    // given.
    bool AddRightPane(UINT nID, const QString& widest);
    QLabel* RightPaneLabel(UINT nID) const;
    void SetRightPaneText(UINT nID, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placePanes();
    void fitRightPane(QLabel* label, const QString& text);

    struct Pane {
        UINT id;
        QLabel* label;
    };
    QWidget* m_pPanes;
    std::vector<Pane> m_panes;
    std::vector<Pane> m_rightPanes;
};
