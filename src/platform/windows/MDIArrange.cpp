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
    const QSize area = pArea->viewport()->size();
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
