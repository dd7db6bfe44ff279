#pragma once

// The emulation's question "which emulated window is at this screen point",
// answered from the window registry: the deepest visible window there (a
// docked bay window, a fader emulation, a preview or a part of the control
// bay, the handles the bays' "Window Handles" hold) and the point in its
// client coordinates. The GUI gives one to the emulation; any thread, the
// emulation asks on the main thread. A user links ZelkPlatformGui.

#include <cstdint>

#include "platform/window/window.h"
#include "tactronixemulation/ZelkTactronixEmulation.h"

namespace tactronixemulation {

class RegistryWindowAtPoint final : public WindowAtPoint {
 public:
  WindowHit windowAt(std::int32_t screenX, std::int32_t screenY) override {
    const plat::Hwnd window = plat::gui::windowFromPoint({screenX, screenY});
    if (window == 0) return {};
    const auto client = plat::gui::screenToClient(window, {screenX, screenY});
    if (!client) return {};
    // As "Window Handles" holds them: the handle's low 32 bits.
    return {std::int32_t(window), client->x, client->y};
  }
};

}  // namespace tactronixemulation
