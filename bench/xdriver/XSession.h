#pragma once
// The X side of the whole-process benchmarks: one connection to the display the programs under
// test run on, that sees their windows being mapped and renamed and their contents being
// repainted, and types into them through the XTest extension.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <functional>
#include <string>
#include <sys/types.h>

namespace bench {

double nowMs();
void sleepMs(int ms);

class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool ok() const { return m_dpy && m_hasDamage && m_hasXTest; }

    // Waits until a window of the process is mapped; 0 on timeout.
    Window waitMapped(pid_t pid, double timeoutMs);
    // Waits until a top-level window of the process has a title that contains the text.
    Window waitTitle(pid_t pid, const std::string& text, double timeoutMs);
    // The time at which a key press, sent now, shows on the window's screen; -1 on timeout.
    double keyToScreen(Window window, const char* keysym, double timeoutMs);
    // The same, counting only the repaints that reach into the rows from top to bottom of the
    // window: other parts of it may be repainting meanwhile.
    double keyToScreenIn(Window window, const char* keysym, int top, int bottom, double timeoutMs);
    void key(const char* keysym, bool withControl = false);
    void focus(Window window);
    void place(Window window, int x, int y, int width, int height);
    // Waits until a top-level window whose title contains the text shows the colour (0xRRGGBB)
    // at its centre, looking again at each repaint; 0 on timeout. Any process's window counts,
    // for programs that a launcher starts as a child of its own.
    Window waitPainted(const std::string& title, unsigned long rgb, double timeoutMs);
    // Handles events until the window has had no repaint for quietMs.
    void waitQuiet(Window window, int quietMs, double timeoutMs);
    void drain();

private:
    bool waitFor(double timeoutMs, const std::function<bool(const XEvent&)>& done);
    // Presses the key and waits for the first damage notice that counts; releases it then.
    double pressToDamage(const char* keysym, double timeoutMs,
                         const std::function<bool(const XDamageNotifyEvent&)>& counts);
    pid_t windowPid(Window window);
    std::string windowTitle(Window window);
    bool showsAtCentre(Window window, unsigned long rgb);
    Damage damageOf(Window window);
    void watch(Window window);

    Display* m_dpy = nullptr;
    Window m_root = 0;
    int m_damageEvent = 0;
    bool m_hasDamage = false;
    bool m_hasXTest = false;
    Window m_damaged = 0;
    Damage m_damage = 0;
};

} // namespace bench
