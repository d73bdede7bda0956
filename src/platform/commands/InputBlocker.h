#pragma once
// While one exists, nothing the user does reaches the program's windows: keys, shortcuts,
// mouse, wheel, touch and tablet, context menus, drops, tooltips, and the window system's
// requests to close a window. Everything else (painting, timers, sockets, the program's own
// calls) goes on. It lets a blocking call keep the windows painted without letting the user
// act on a state that is waiting for the call to return.

#include <QObject>

class QEvent;

class CInputBlocker : public QObject {
public:
    // Filters the application's events for the blocker's lifetime.
    CInputBlocker();
    ~CInputBlocker() override;

    static bool isUserInput(QObject* receiver, QEvent* event);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;
};
