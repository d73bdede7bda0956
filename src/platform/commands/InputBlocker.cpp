/*
 * Swallows what the user does, application-wide, while a blocker object exists. The constructor
 * installs the object as an event filter on the application object, which sees events before their
 * receivers do, and the destructor removes it. Events are judged by their type alone, except close
 * requests, where origin and receiver count too.
 */
#include "platform/commands/InputBlocker.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

CInputBlocker::CInputBlocker()
{
    // The application object must exist by now and must outlive the blocker.
    QCoreApplication::instance()->installEventFilter(this);
}

CInputBlocker::~CInputBlocker()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CInputBlocker::eventFilter(QObject* receiver, QEvent* event)
{
    // True ends the event here and the receiver never gets it; false lets it go on.
    return isUserInput(receiver, event);
}

bool CInputBlocker::isUserInput(QObject* receiver, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ToolTip:
    case QEvent::WhatsThis:
        return true;
    case QEvent::Close: {
        // The program may still close a window itself; only the window system's request is
        // the user's.
        const auto* widget = qobject_cast<QWidget*>(receiver);
        // A close request for a child widget passes, even a spontaneous one.
        return event->spontaneous() &&
               (qobject_cast<QWindow*>(receiver) || (widget && widget->isWindow()));
    }
    default:
        return false;
    }
}
