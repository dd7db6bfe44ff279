#pragma once

// The plug-in "TactronixEmulation": on a PC the GUI draws an emulation of the
// bays and reports the mouse and the computer keyboard into the status tree;
// this plug-in turns them into what the surface would deliver (the "Value" of
// physical-desk buttons, touches, knobs and faders, with the long value
// context 2), chooses which emulated bay is shown, shows help texts for the
// control under the mouse, performs the power-down button and, on the PC
// editions, switches between offline and online work.
//
// Which emulated window lies under a screen point is the GUI's to say: the
// plug-in asks a WindowAtPoint for the top-level window there and finds it in
// the touch-screen bays' "Window Handles". Until the GUI's window registry
// fills it, no point lies in an emulated window.

#include <cstdint>

#include "tactronixemulation/EmulationGeometry.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace physicaldesk {
class Bay;
class Strip;
}  // namespace physicaldesk

namespace tactronixemulation {

// Where a screen point lies on the emulated surface. The empty record has
// no bay and the window kind kNoWindow.
struct BayInfo {
  std::int32_t bayIndex = -1;
  physicaldesk::Bay* bay = nullptr;
  std::int32_t stripIndex = -1;
  physicaldesk::Strip* strip = nullptr;
  std::int32_t x = 0;  // client coordinates of the window
  std::int32_t y = 0;
  geometry::WindowKind window = geometry::WindowKind::kNoWindow;
};

class BayInfoProvider {
 public:
  virtual BayInfo bayInfoAt(std::int32_t screenX, std::int32_t screenY) = 0;

 protected:
  ~BayInfoProvider() = default;
};

// The GUI's answer to "which top-level window is at this screen point":
// its handle (as the bays' "Window Handles" hold them, 0 for none) and the
// point in its client coordinates. Main thread only.
struct WindowHit {
  std::int64_t handle = 0;
  std::int32_t clientX = 0;
  std::int32_t clientY = 0;
};

class WindowAtPoint {
 public:
  virtual WindowHit windowAt(std::int32_t screenX, std::int32_t screenY) = 0;

 protected:
  ~WindowAtPoint() = default;
};

class ZELK_EXPORT ZelkTactronixEmulation : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"TactronixEmulation";

  // Where a screen point lies on the emulated surface.
  virtual BayInfo bayInfoAt(std::int32_t screenX, std::int32_t screenY) = 0;
  // The GUI's window lookup; null (the default) finds no window. The lookup
  // must outlive the plug-in's stop or be set back to null first.
  virtual void setWindowAtPoint(WindowAtPoint* lookup) = 0;

 protected:
  ~ZelkTactronixEmulation() override = default;
};

}  // namespace tactronixemulation
