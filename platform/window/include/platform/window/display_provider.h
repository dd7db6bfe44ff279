#pragma once

// The monitors attached to the machine, as the graphics outputs describe
// them: what a program needs to tell one built-in panel from another (the
// output's connector and the monitor's EDID), beyond the desktop geometry of
// displays() (window.h).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/types.h"

namespace plat::gui {

struct Monitor {
    std::wstring name;      // the output's name ("DP-1"); the display name of displays()
    draw::Rect bounds;      // on the desktop, in screen coordinates; empty when not attached
    bool attached = false;  // part of the desktop
    bool primary = false;
    std::uint32_t connectorId = 0;   // the output's connector id (the kernel's, else the server's output id)
    std::vector<std::uint8_t> edid;  // the monitor's EDID block; empty when it cannot be read
};

class ZELK_EXPORT DisplayProvider {
public:
    virtual ~DisplayProvider();
    // Every output with a monitor, in the system's order.
    virtual std::vector<Monitor> monitors() = 0;
};

// The calling thread's back end: the RandR outputs of its X server with a
// monitor connected, or the headless displays (setHeadlessDisplays; no EDID,
// connector ids 1, 2, ...).
ZELK_EXPORT std::unique_ptr<DisplayProvider> systemDisplayProvider();

}  // namespace plat::gui
