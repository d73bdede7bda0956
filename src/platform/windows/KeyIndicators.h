#pragma once
// The state of the keyboard's lock keys, as the keyboard's own indicator lights show it.

#include <array>

enum class LockKey { Caps, Num, Scroll };

// True when the key's indicator is lit. Where the state cannot be read (no X display, such as
// under Wayland or offscreen) every key reads as off. Each call asks the display server.
bool AfxIsLockKeyOn(LockKey key);

// The lock keys' state as last read. It is read again only after it may have changed (a lock
// key was pressed or released, a window was activated), so that the status bar's idle updates
// make no request to the display server.
class CKeyIndicators {
public:
    bool IsOn(LockKey key);
    // The state may have changed; the next question reads it again.
    void Invalidate() { m_bStale = true; }
    // Whether a key with this Qt key code can change the state.
    static bool IsLockKey(int nQtKey);

private:
    std::array<bool, 3> m_state{};
    bool m_bStale = true;
};
