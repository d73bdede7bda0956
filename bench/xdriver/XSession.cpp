/*
 * Watches and drives the windows of other programs over one X connection, and times how long a key
 * press takes to show on screen. Nearly every wait runs through waitFor, which takes events off
 * the connection's single queue and hands each to the caller's test, so an event one wait passes
 * over is gone for the next. Windows are recognised by process id or title, repaints by damage
 * events, and keys are sent through XTest to whichever window has the focus. The other methods use
 * the connection without checking it, so it must have opened first.
 */
#include "XSession.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <ctime>
#include <poll.h>

namespace bench {

// Read from the monotonic clock, so a change of the wall clock during a wait or a measurement does
// not shift the result.
double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

void sleepMs(int ms)
{
    // The nanosecond part must stay below one second, hence the split: 1500 ms becomes 1 s and
    // 500,000,000 ns.
    timespec ts{ms / 1000, long(ms % 1000) * 1000000L};
    nanosleep(&ts, nullptr);
}

namespace {

// The windows of the programs under test come and go while we look at them (a damage record goes
// with its window); a request about one that is gone has no effect to care about.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

XSession::XSession() : m_dpy(XOpenDisplay(nullptr))
{
    // Xlib's default handler ends the process on a protocol error. This replacement holds for the
    // whole process, not just for this connection.
    XSetErrorHandler(ignoreError);
    if (!m_dpy)
        return;
    m_root = DefaultRootWindow(m_dpy);
    // Brings the CreateNotify and MapNotify events of top-level windows, on which waitFor and the
    // window waits depend.
    XSelectInput(m_dpy, m_root, SubstructureNotifyMask);
    int error = 0;
    m_hasDamage = XDamageQueryExtension(m_dpy, &m_damageEvent, &error);
    int major = 0, minor = 0, event = 0;
    m_hasXTest = XTestQueryExtension(m_dpy, &event, &error, &major, &minor);
    XSync(m_dpy, False);
}

XSession::~XSession()
{
    if (m_dpy)
        XCloseDisplay(m_dpy);
}

// The deadline is checked only once the queue is empty, so a timeout of 0 still handles everything
// that has already arrived.
bool XSession::waitFor(double timeoutMs, const std::function<bool(const XEvent&)>& done)
{
    const double deadline = nowMs() + timeoutMs;
    for (;;) {
        while (XPending(m_dpy)) {
            XEvent event;
            XNextEvent(m_dpy, &event);
            // Without this a new window's later title changes would send no PropertyNotify, and
            // waitTitle and waitPainted would miss them.
            if (event.type == CreateNotify)
                watch(event.xcreatewindow.window);
            if (done(event))
                return true;
        }
        const double left = deadline - nowMs();
        if (left <= 0)
            return false;
        pollfd fd{ConnectionNumber(m_dpy), POLLIN, 0};
        // Rounded up, since 0.4 ms left would otherwise become a poll of 0 and the loop would spin
        // until the deadline.
        poll(&fd, 1, int(left) + 1);
    }
}

void XSession::drain()
{
    // The round trip brings in the events of all earlier requests, so the pass below discards
    // those too.
    XSync(m_dpy, False);
    waitFor(0, [](const XEvent&) { return false; });
}

void XSession::watch(Window window)
{
    // Errors for windows that are gone again are harmless here.
    XSelectInput(m_dpy, window, PropertyChangeMask | StructureNotifyMask);
}

pid_t XSession::windowPid(Window window)
{
    const Atom atom = XInternAtom(m_dpy, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    // Xlib returns 32-bit property items as an array of long, whatever the size of long, hence the
    // cast below. A window without the property yields 0.
    if (XGetWindowProperty(m_dpy, window, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = pid_t(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string XSession::windowTitle(Window window)
{
    const Atom netName = XInternAtom(m_dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_dpy, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 4-byte units, so at most 4096 bytes of the title are read.
    if (XGetWindowProperty(m_dpy, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

Window XSession::waitMapped(pid_t pid, double timeoutMs)
{
    Window mapped = 0;
    waitFor(timeoutMs, [&](const XEvent& event) {
        // A watched window reports its mapping twice, once itself and once through the root; only
        // the root's copy is taken.
        if (event.type != MapNotify || event.xmap.override_redirect || event.xmap.event != m_root ||
            windowPid(event.xmap.window) != pid)
            return false;
        mapped = event.xmap.window;
        return true;
    });
    return mapped;
}

Window XSession::waitTitle(pid_t pid, const std::string& text, double timeoutMs)
{
    const auto matches = [&](Window window) {
        return windowPid(window) == pid && windowTitle(window).find(text) != std::string::npos;
    };
    // A window that exists already may have its title, or be renamed later.
    Window rootReturn = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(m_dpy, m_root, &rootReturn, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            // Watched before its title is read, so that a rename between the two still arrives as
            // an event.
            watch(children[i]);
            if (matches(children[i]))
                found = children[i];
        }
        XFree(children);
    }
    if (found)
        return found;
    waitFor(timeoutMs, [&](const XEvent& event) {
        Window window = 0;
        if (event.type == PropertyNotify)
            window = event.xproperty.window;
        else if (event.type == CreateNotify)
            window = event.xcreatewindow.window;
        else if (event.type == MapNotify)
            window = event.xmap.window;
        if (window && matches(window))
            found = window;
        return found != 0;
    });
    return found;
}

bool XSession::showsAtCentre(Window window, unsigned long rgb)
{
    XWindowAttributes attributes{};
    // XGetImage fails on a window that is not viewable, so this is checked first.
    if (!XGetWindowAttributes(m_dpy, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    // The window's own image holds what its child windows (an applet's panel) drew too.
    XImage* image = XGetImage(m_dpy, window, attributes.width / 2, attributes.height / 2, 1, 1,
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Drops the bits above the 24 of colour: 0xff3366cc compares as 0x3366cc.
    return (pixel & 0xffffff) == rgb;
}

Window XSession::waitPainted(const std::string& title, unsigned long rgb, double timeoutMs)
{
    Window candidate = 0;
    Damage damage = 0;
    Window painted = 0;
    waitFor(timeoutMs, [&](const XEvent& event) {
        Window window = 0;
        if (event.type == PropertyNotify)
            window = event.xproperty.window;
        else if (event.type == MapNotify)
            window = event.xmap.window;
        if (!candidate && window && windowTitle(window).find(title) != std::string::npos) {
            candidate = window;
            // Damage from here on; what was drawn before it is seen by the look just below.
            damage = XDamageCreate(m_dpy, candidate, XDamageReportNonEmpty);
        } else if (!candidate || event.type != m_damageEvent + XDamageNotify) {
            return false;
        }
        // Emptied before the look: a non-empty region reports no further damage, so painting that
        // lands after the look must find it empty to raise a new event.
        XDamageSubtract(m_dpy, damage, 0, 0);
        if (showsAtCentre(candidate, rgb))
            painted = candidate;
        return painted != 0;
    });
    if (damage)
        XDamageDestroy(m_dpy, damage);
    return painted;
}

// Keeps one damage object, for the window last asked about. It stays owned here, and a call for
// another window destroys it.
Damage XSession::damageOf(Window window)
{
    if (m_damaged != window) {
        if (m_damage)
            XDamageDestroy(m_dpy, m_damage);
        m_damage = XDamageCreate(m_dpy, window, XDamageReportNonEmpty);
        m_damaged = window;
    }
    return m_damage;
}

// No Shift is sent, so "A" presses the same key as "a".
void XSession::key(const char* keysym, bool withControl)
{
    const KeyCode control = XKeysymToKeycode(m_dpy, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(m_dpy, XStringToKeysym(keysym));
    if (withControl)
        XTestFakeKeyEvent(m_dpy, control, True, 0);
    XTestFakeKeyEvent(m_dpy, code, True, 0);
    XTestFakeKeyEvent(m_dpy, code, False, 0);
    if (withControl)
        XTestFakeKeyEvent(m_dpy, control, False, 0);
    XFlush(m_dpy);
}

double XSession::pressToDamage(const char* keysym, double timeoutMs,
                               const std::function<bool(const XDamageNotifyEvent&)>& counts)
{
    const KeyCode code = XKeysymToKeycode(m_dpy, XStringToKeysym(keysym));
    const double start = nowMs();
    XTestFakeKeyEvent(m_dpy, code, True, 0);
    XFlush(m_dpy);
    double shown = -1;
    waitFor(timeoutMs, [&](const XEvent& event) {
        if (event.type != m_damageEvent + XDamageNotify ||
            !counts(reinterpret_cast<const XDamageNotifyEvent&>(event)))
            return false;
        shown = nowMs() - start;
        return true;
    });
    // Released only after the wait, so a repaint caused by the release is not timed, and also
    // after a timeout, which returns -1, so the key does not stay down.
    XTestFakeKeyEvent(m_dpy, code, False, 0);
    XFlush(m_dpy);
    return shown;
}

double XSession::keyToScreen(Window window, const char* keysym, double timeoutMs)
{
    const Damage damage = damageOf(window);
    // Damage left from before would keep the region non-empty and the key's repaint unreported;
    // drain then discards notices already sent.
    XDamageSubtract(m_dpy, damage, 0, 0);
    drain();
    return pressToDamage(keysym, timeoutMs, [](const XDamageNotifyEvent&) { return true; });
}

double XSession::keyToScreenIn(Window window, const char* keysym, int top, int bottom,
                               double timeoutMs)
{
    // Raw rectangles are reported one by one, so nothing needs subtracting, and each carries the
    // area the band test needs.
    const Damage damage = XDamageCreate(m_dpy, window, XDamageReportRawRectangles);
    drain();
    const double shown = pressToDamage(keysym, timeoutMs, [&](const XDamageNotifyEvent& notify) {
        // The cached damage object may report as well, so the source is compared. With top 100 and
        // bottom 120, an area at y 90 of height 10 ends at 100 and does not count; one at y 119
        // does.
        return notify.damage == damage && notify.area.y < bottom &&
               notify.area.y + notify.area.height > top;
    });
    XDamageDestroy(m_dpy, damage);
    XFlush(m_dpy);
    return shown;
}

void XSession::waitQuiet(Window window, int quietMs, double timeoutMs)
{
    const Damage damage = damageOf(window);
    const double deadline = nowMs() + timeoutMs;
    while (nowMs() < deadline) {
        XDamageSubtract(m_dpy, damage, 0, 0);
        drain();
        // Each repaint starts the quiet period afresh: with quietMs 200, a repaint after 150 ms
        // leads to another full 200 ms wait. The last wait may run past the deadline by that much,
        // and the caller is not told which way it ended.
        const bool repainted = waitFor(quietMs, [&](const XEvent& event) {
            return event.type == m_damageEvent + XDamageNotify;
        });
        if (!repainted)
            return;
    }
}

void XSession::focus(Window window)
{
    XRaiseWindow(m_dpy, window);
    // The server refuses focus to a window that is not viewable, and ignoreError swallows that, so
    // the window should be mapped first.
    XSetInputFocus(m_dpy, window, RevertToPointerRoot, CurrentTime);
    XFlush(m_dpy);
}

void XSession::place(Window window, int x, int y, int width, int height)
{
    // Only a request: a window manager may choose another geometry, and nothing here waits for the
    // outcome.
    XMoveResizeWindow(m_dpy, window, x, y, unsigned(width), unsigned(height));
    XFlush(m_dpy);
}

} // namespace bench
