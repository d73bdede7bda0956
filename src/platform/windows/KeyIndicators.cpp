#include "platform/windows/KeyIndicators.h"

#include <QGuiApplication>
#include <QString>

#if ORVALIS_HAVE_X11
#include <QtGui/qguiapplication_platform.h>

// Last: Xlib defines macros (None, Bool, Status, ...) that clash with names in Qt's headers.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

#if ORVALIS_HAVE_X11
namespace {

// The indicator names of the X keyboard extension; the bit each one has differs by keymap.
const char* indicatorName(LockKey key)
{
    switch (key) {
    case LockKey::Caps:
        return "Caps Lock";
    case LockKey::Num:
        return "Num Lock";
    case LockKey::Scroll:
        return "Scroll Lock";
    }
    return "";
}

Display* x11Display()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        if (Display* display = x11->display())
            return display;
    }
    // A Qt built without Xlib support has no Display to lend; open one for the whole run.
    static Display* const ownDisplay = XOpenDisplay(nullptr);
    return ownDisplay;
}

} // namespace
#endif

bool AfxIsLockKeyOn(LockKey key)
{
#if ORVALIS_HAVE_X11
    Display* display = x11Display();
    if (!display)
        return false;
    const Atom atom = XInternAtom(display, indicatorName(key), True);
    int index = -1;
    if (atom == None || !XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr))
        return false;
    unsigned int state = 0;
    if (index < 0 || index >= XkbNumIndicators ||
        XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return false;
    return (state & (1u << index)) != 0;
#else
    Q_UNUSED(key);
    return false;
#endif
}

bool CKeyIndicators::IsOn(LockKey key)
{
    if (m_bStale) {
        for (LockKey each : {LockKey::Caps, LockKey::Num, LockKey::Scroll})
            m_state[size_t(each)] = AfxIsLockKeyOn(each);
        m_bStale = false;
    }
    return m_state[size_t(key)];
}

bool CKeyIndicators::IsLockKey(int nQtKey)
{
    return nQtKey == Qt::Key_CapsLock || nQtKey == Qt::Key_NumLock || nQtKey == Qt::Key_ScrollLock;
}
