/*
 * Builds a status bar from two separate groups of labels: a row placed by hand on a strip that
 * takes the bar's stretch, and permanent widgets at the right end. SetIndicators replaces the row
 * from an array of ids, and placePanes lays it out then and again whenever the strip changes size.
 * The row is reached by index, with id 0 marking the message pane, while the right panes are
 * reached by id alone. Create comes first for the frame to know the bar, since it registers it
 * there.
 */
#include "platform/windows/StatusBar.h"

#include "platform/resources/ResourceLoader.h"
#include "platform/windows/ControlBarStyles.h"
#include "platform/windows/MDIFrameWnd.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

CStatusBar::CStatusBar() : m_pPanes(new QWidget(this))
{
    // The panes lie on a strip that asks for no width of its own: a narrow frame cuts them off
    // at the right instead of being held as wide as all of them. A layout would squeeze them
    // over each other there, so they are placed by hand.
    m_pPanes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Without a layout nothing else moves the labels, so the strip's own resize events have to
    // trigger placePanes.
    m_pPanes->installEventFilter(this);
    addWidget(m_pPanes, 1);
}

bool CStatusBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPanes && event->type() == QEvent::Resize)
        placePanes();
    return QStatusBar::eventFilter(watched, event);
}

void CStatusBar::placePanes()
{
    constexpr int kGap = 4;
    int x = 0;
    for (const Pane& pane : m_panes) {
        // Each label keeps its fixed width and takes the strip's height. Widths of 480, 30 and 40
        // start at 0, 484 and 518.
        pane.label->setGeometry(x, 0, pane.label->width(), m_pPanes->height());
        x += pane.label->width() + kGap;
    }
}

bool CStatusBar::Create(CMDIFrameWnd* pParentWnd, uint32_t dwStyle, UINT nID)
{
    if (!pParentWnd)
        return false;
    setParent(pParentWnd);
    setObjectName(QStringLiteral("StatusBar%1").arg(nID));
    pParentWnd->RegisterControlBar(nID, this);
    // Comes after setParent, which hides a widget whatever its state was before.
    setVisible(dwStyle & WS_VISIBLE);
    return true;
}

bool CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    for (const Pane& pane : m_panes)
        delete pane.label;
    m_panes.clear();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    int height = 0;
    for (int i = 0; i < nIDCount; ++i) {
        const UINT id = lpIDArray[i];
        QString text;
        if (id != 0) {
            if (!AfxHasString(id))
                return false;
            text = AfxLoadString(id);
        }
        auto* label = new QLabel(text, m_pPanes);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextFormat(Qt::PlainText);
        const int border = 2 * (label->frameWidth() + label->margin() + 2);
        // The separator has no text to measure, so it takes a quarter of the primary screen: 480
        // of 1920, or 256 when there is no screen. The others fit their text plus frame, margin
        // and 2 pixels on both sides.
        label->setFixedWidth(id == 0 ? screenWidth / 4
                                     : label->fontMetrics().horizontalAdvance(text) + border);
        height = std::max(height, label->sizeHint().height());
        // A child added to a strip that is already visible stays hidden until it is shown.
        label->show();
        m_panes.push_back({id, label});
    }
    m_pPanes->setFixedHeight(height);
    placePanes();
    return true;
}

int CStatusBar::CommandToIndex(UINT nID) const
{
    // The first match wins, so with several separators the leftmost one is the message pane.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i].id == nID)
            return int(i);
    }
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    // An index out of range gives 0, the same value as a separator; only GetCount tells them
    // apart.
    return (nIndex >= 0 && nIndex < GetCount()) ? m_panes[size_t(nIndex)].id : 0;
}

QString CStatusBar::GetPaneText(int nIndex) const
{
    const QLabel* label = PaneLabel(nIndex);
    return label ? label->text() : QString();
}

void CStatusBar::SetPaneText(int nIndex, const QString& text)
{
    if (QLabel* label = PaneLabel(nIndex); label && label->text() != text)
        label->setText(text);
}

QLabel* CStatusBar::PaneLabel(int nIndex) const
{
    return (nIndex >= 0 && nIndex < GetCount()) ? m_panes[size_t(nIndex)].label : nullptr;
}

int CStatusBar::MessagePaneIndex() const
{
    return CommandToIndex(0);
}

bool CStatusBar::AddRightPane(UINT nID, const QString& widest)
{
    // Ids stay unique in this group because RightPaneLabel stops at the first match.
    if (RightPaneLabel(nID))
        return false;
    auto* label = new QLabel(this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    addPermanentWidget(label);
    m_rightPanes.push_back({nID, label});
    fitRightPane(label, widest);
    return true;
}

void CStatusBar::fitRightPane(QLabel* label, const QString& text)
{
    // setFixedWidth raises the minimum width too, so the minimum serves as the record of the
    // widest text so far. At 80, a text needing 60 changes nothing and one needing 95 sets 95.
    const int border = 2 * (label->frameWidth() + label->margin() + 2);
    const int width = label->fontMetrics().horizontalAdvance(text) + border;
    // Wider only, never narrower: the pane does not jump back and forth as the text changes,
    // and starts no wider than its common texts, so that the fixed panes keep their room.
    if (width > label->minimumWidth())
        label->setFixedWidth(width);
}

QLabel* CStatusBar::RightPaneLabel(UINT nID) const
{
    for (const Pane& pane : m_rightPanes) {
        if (pane.id == nID)
            return pane.label;
    }
    return nullptr;
}

void CStatusBar::SetRightPaneText(UINT nID, const QString& text)
{
    if (QLabel* label = RightPaneLabel(nID); label && label->text() != text) {
        fitRightPane(label, text);
        label->setText(text);
    }
}
