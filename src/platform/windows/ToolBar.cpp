/*
 * Builds command buttons from a toolbar table and one image strip, and sends each press to the
 * frame as a command. Create comes first, since it stores the frame that the buttons send to.
 * LoadToolBar then makes the buttons and records the command id of each action. That map serves
 * both the texts and tips, which are written again when the bar style changes, and the search for
 * a button by id.
 */
#include "platform/windows/ToolBar.h"

#include "platform/resources/ResourceLoader.h"
#include "platform/windows/ControlBarStyles.h"
#include "platform/windows/MDIFrameWnd.h"

#include <QImage>

CToolBar::CToolBar() = default;

bool CToolBar::Create(CMDIFrameWnd* pParentWnd, uint32_t dwStyle, UINT nID)
{
    if (!pParentWnd)
        return false;
    m_pFrame = pParentWnd;
    setParent(pParentWnd);
    setObjectName(QStringLiteral("ToolBar%1").arg(nID));
    // Button tips show whether or not the desktop has made the window the active one.
    pParentWnd->setAttribute(Qt::WA_AlwaysShowToolTips);
    setIconSize(QSize(16, 15));
    setFloatable(true);
    setMovable(true);
    m_dwStyle = dwStyle;
    pParentWnd->RegisterControlBar(nID, this);
    setVisible(dwStyle & WS_VISIBLE);
    return true;
}

namespace {

// The images are drawn on the classic button face, light grey; on any other face that grey
// shows as tiles, so it is left out.
QPixmap withoutButtonFace(const QPixmap& strip)
{
    constexpr QRgb kButtonFace = 0xC0C0C0;
    // ARGB32 gives each pixel an alpha channel to clear and lets a scan line be read as QRgb
    // values.
    QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte, so only the colour is compared.
            if ((line[x] & 0xFFFFFF) == kButtonFace)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

bool CToolBar::LoadToolBar(UINT nIDResource)
{
    const ToolbarRes* res = AfxFindToolbar(nIDResource);
    const QPixmap strip = withoutButtonFace(AfxLoadBitmap(nIDResource));
    if (!res || strip.isNull())
        return false;
    setIconSize(QSize(res->buttonWidth, res->buttonHeight));
    int image = 0;
    for (UINT id : res->buttons) {
        // A separator uses up no image: with buttons 16 wide, the ids 5, 0, 6 take their images
        // from x = 0 and x = 16.
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* action = addAction(
            QIcon(strip.copy(image * res->buttonWidth, 0, res->buttonWidth, res->buttonHeight)),
            QString());
        ++image;
        m_buttons[action] = id;
        connect(action, &QAction::triggered, this, [this, id] { m_pFrame->SendCommand(id); });
    }
    // The actions were made with empty text; applyStyle fills it in from the recorded ids.
    applyStyle();
    return true;
}

void CToolBar::SetBarStyle(uint32_t dwStyle)
{
    m_dwStyle = dwStyle;
    applyStyle();
}

void CToolBar::applyStyle()
{
    for (const auto& [action, id] : m_buttons) {
        action->setToolTip((m_dwStyle & CBRS_TOOLTIPS) ? AfxCommandTooltip(id) : QString());
        action->setStatusTip((m_dwStyle & CBRS_FLYBY) ? AfxCommandPrompt(id) : QString());
        action->setText(AfxCommandTooltip(id));
    }
}

void CToolBar::EnableDocking(uint32_t dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    // Starts with no side allowed; each flag adds one, so left and top together allow just those
    // two.
    Qt::ToolBarAreas areas;
    if (dwDockStyle & CBRS_ALIGN_LEFT)
        areas |= Qt::LeftToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_TOP)
        areas |= Qt::TopToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_RIGHT)
        areas |= Qt::RightToolBarArea;
    if (dwDockStyle & CBRS_ALIGN_BOTTOM)
        areas |= Qt::BottomToolBarArea;
    setAllowedAreas(areas);
    // With no side to dock at, the bar is fixed where it is.
    setMovable(areas != Qt::NoToolBarArea);
}

QAction* CToolBar::ButtonAction(UINT nID) const
{
    // The map is keyed by action, so finding an id means a walk through it.
    for (const auto& [action, id] : m_buttons) {
        if (id == nID)
            return action;
    }
    return nullptr;
}
