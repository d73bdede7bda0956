#pragma once
// Arranging the document windows of an MDI area as the classic Window menu does.

class QMdiArea;
class QMdiSubWindow;

// Overlaps the windows from the top left corner, each one title bar further down and to the
// right, the active one on top; every window is as large as the area less those offsets, so the
// last one reaches the area's bottom right corner. Minimised windows stay where they are.
void AfxCascadeWindows(QMdiArea* pArea);

// Lines the minimised windows up along the bottom edge of the area.
void AfxArrangeIcons(QMdiArea* pArea);

// The window that comes to the front when pWindow goes: the next one below it in the stacking
// order (the one that was active before it), else the nearest above it; nullptr when none.
QMdiSubWindow* AfxWindowBelow(QMdiArea* pArea, const QMdiSubWindow* pWindow);
