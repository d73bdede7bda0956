#include "platform/windows/MDIArrange.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

namespace {

// Cascaded windows never get smaller than this share of the area; more windows start over at
// the top left corner.
constexpr int kSmallestShare = 2;

QList<QMdiSubWindow*> cascadedWindows(QMdiArea* pArea)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : pArea->subWindowList(QMdiArea::StackingOrder)) {
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    }
    return windows;
}

// The area the arranged windows may take: all of it but the row of icons at its bottom, which
// stays in sight.
QSize arrangedArea(QMdiArea* pArea)
{
    QSize area = pArea->viewport()->size();
    int icons = 0;
    for (const QMdiSubWindow* w : pArea->subWindowList()) {
        if (w->isVisible() && w->isMinimized())
            icons = std::max(icons, w->height());
    }
    area.setHeight(std::max(1, area.height() - icons));
    return area;
}

// Puts the icons along the bottom again, over the windows just arranged.
void showIcons(QMdiArea* pArea)
{
    AfxArrangeIcons(pArea);
    for (QMdiSubWindow* w : pArea->subWindowList()) {
        if (w->isMinimized())
            w->raise();
    }
}

int cascadeStep(const QMdiSubWindow* pWindow)
{
    const QStyle* style = pWindow->style();
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, pWindow);
    const int frame = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, pWindow);
    return std::max(1, title + frame);
}

} // namespace

void AfxCascadeWindows(QMdiArea* pArea)
{
    const QList<QMdiSubWindow*> windows = cascadedWindows(pArea);
    if (windows.isEmpty())
        return;
    const QSize area = arrangedArea(pArea);
    const int step = cascadeStep(windows.front());
    const int room = std::min(area.width(), area.height()) / kSmallestShare;
    const int perRound = int(std::clamp<qsizetype>(room / step + 1, 1, windows.size()));
    const int offsets = (perRound - 1) * step;
    const QSize size(std::max(1, area.width() - offsets), std::max(1, area.height() - offsets));
    int i = 0;
    // Bottom to top of the stack, so the active window ends on top, at the last offset.
    for (QMdiSubWindow* w : windows) {
        if (w->isMaximized())
            w->showNormal();
        const int offset = (i++ % perRound) * step;
        w->setGeometry(QRect(QPoint(offset, offset), size));
        w->raise();
    }
    showIcons(pArea);
}

void AfxTileWindows(QMdiArea* pArea)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : pArea->subWindowList(QMdiArea::CreationOrder)) {
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    }
    if (windows.isEmpty())
        return;
    const QSize area = arrangedArea(pArea);
    const int count = int(windows.size());
    int top = 0;
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* w = windows[i];
        if (w->isMaximized())
            w->showNormal();
        // The last one takes what the division leaves, so the windows reach the bottom.
        const int bottom = (i + 1) * area.height() / count;
        w->setGeometry(QRect(0, top, area.width(), std::max(1, bottom - top)));
        top = bottom;
    }
    showIcons(pArea);
}

void AfxArrangeIcons(QMdiArea* pArea)
{
    int x = 0;
    const int bottom = pArea->viewport()->height();
    for (QMdiSubWindow* w : pArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized())
            continue;
        w->move(x, bottom - w->height());
        x += w->width();
    }
}

QMdiSubWindow* AfxWindowBelow(QMdiArea* pArea, const QMdiSubWindow* pWindow)
{
    const QList<QMdiSubWindow*> stack = pArea->subWindowList(QMdiArea::StackingOrder);
    const qsizetype at = stack.indexOf(const_cast<QMdiSubWindow*>(pWindow));
    for (qsizetype i = at - 1; i >= 0; --i) {
        if (!stack[i]->isHidden())
            return stack[i];
    }
    for (qsizetype i = at + 1; i >= 1 && i < stack.size(); ++i) {
        if (!stack[i]->isHidden())
            return stack[i];
    }
    return nullptr;
}
