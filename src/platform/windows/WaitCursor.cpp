#include "platform/windows/WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QWindow>

#include <algorithm>

namespace {

// The cursor shows only over a window of ours that is on the screen. Before the first one is,
// as for the files a launch opens, putting it up would only cost the theme's animated cursor
// being read and sent to the display server for nobody to see.
bool anyWindowExposed()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWindow* window) { return window->isExposed(); });
}

} // namespace

CWaitCursor::CWaitCursor() : m_bShown(anyWindowExposed())
{
    if (m_bShown)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

CWaitCursor::~CWaitCursor()
{
    if (m_bShown)
        QApplication::restoreOverrideCursor();
}
