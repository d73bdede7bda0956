#pragma once
// Arranging the document windows of an MDI area as the classic Window menu does.

class QMdiArea;
class QMdiSubWindow;

// Overlaps the windows from the top left corner, each one title bar further down and to the
// right, the active one on top; every window is as large as the area less those offsets, so the
// last one reaches the area's bottom right corner. Minimised windows stay icons in a row along
// the bottom, which the others leave free.
void AfxCascadeWindows(QMdiArea* pArea);

// Stacks the windows one above the other in the order they were made, each as wide as the area
// and an equal share of its height; the icons of minimised windows stay in sight at the bottom.
void AfxTileWindows(QMdiArea* pArea);

// Lines the minimised windows up along the bottom edge of the area.
void AfxArrangeIcons(QMdiArea* pArea);

// The window that comes to the front when pWindow goes: the next one below it in the stacking
// order (the one that was active before it), else the nearest above it; nullptr when none.
QMdiSubWindow* AfxWindowBelow(QMdiArea* pArea, const QMdiSubWindow* pWindow);
