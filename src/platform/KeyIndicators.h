#pragma once
// The state of the keyboard's lock keys, as the keyboard's own indicator lights show it.

enum class LockKey { Caps, Num, Scroll };

// True when the key's indicator is lit. Where the state cannot be read (no X display, such as
// under Wayland or offscreen) every key reads as off.
bool AfxIsLockKeyOn(LockKey key);
