#pragma once

// Every key typed in any of the system's windows, whatever thread owns the
// window. The host's keyboard hook listens here so that its typed console
// commands work from the system's own windows as well as from a terminal.
// It lives beside the window table, not in the window layer, so that the
// hook registers its listener without loading the drawing libraries.

#include <cstdint>

#include "platform/api.h"

namespace plat {

// Called on the window's owner thread with the key's virtual-key code, before
// the key message is queued for the window. It must return at once (post, do
// not work). Keys without a virtual-key code are not reported.
using KeyListener = void (*)(bool down, std::uint32_t virtualKey);

// One listener for the whole process; null removes it. Safe from any thread;
// a listener being replaced may still be called once by a key already read.
ZELK_EXPORT void setKeyListener(KeyListener listener);

// Reports a typed key to the listener, if any (used by the window layer's back ends).
ZELK_EXPORT void reportTypedKey(bool down, std::uint32_t virtualKey);

}  // namespace plat
