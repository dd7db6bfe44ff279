#pragma once

// Which physical-desk control a point of the emulated surface hits: one
// lookup per emulated window (the touch screen, the Ke1's touch screen, the
// fader bay, the navigation strip, the master section with its faders, and
// the control-bay layout areas), by the pixel geometry of
// EmulationGeometry.h. The answer is the control's "Value" attribute and,
// for a layout button, the action code of its activation word.

#include <cstdint>
#include <string>

#include "tactronixemulation/ZelkTactronixEmulation.h"
#include "zelk/Attribute.h"

namespace tactronixemulation {

class EmulationLayout;

// The "Value" of a strip's control of one kind, by name; null when the strip
// (or the control) is missing.
zelk::Attribute* stripButton(physicaldesk::Strip* strip, const std::string& name);
zelk::Attribute* stripTouch(physicaldesk::Strip* strip, const std::string& name);
zelk::Attribute* stripKnob(physicaldesk::Strip* strip, const std::string& name);
zelk::Attribute* stripFader(physicaldesk::Strip* strip);
// The fader's position: the "Value" of the strip's motor "FADER" (0 without one).
std::int32_t faderPosition(physicaldesk::Strip* strip);

class ControlLookup {
 public:
  // What the lookup reads beside the point: the model and the views shown.
  struct View {
    bool ke1 = false;
    bool fadersVisible = false;    // "FadersEmulationVisible" 1
    bool rotariesVisible = false;  // "MonitoringRotariesVisible" 1
  };

  explicit ControlLookup(const EmulationLayout& layout) : layout_(layout) {}

  // The "Value" of the control the point hits and the action code (0 none,
  // 1 the control bay's screens, 2 its faders); null when it hits none, lies
  // in no window or in a layout area the file lacks. A navigation press that
  // chooses a bay is the caller's, not a control.
  zelk::Attribute* resolve(const BayInfo& under, const View& view, std::int32_t& code) const;

 private:
  zelk::Attribute* touchScreen(const BayInfo& under) const;
  zelk::Attribute* ke1TouchScreen(const BayInfo& under) const;
  zelk::Attribute* faderBay(const BayInfo& under) const;
  zelk::Attribute* navigation(const BayInfo& under) const;
  zelk::Attribute* masterSection(const BayInfo& under, const View& view, std::int32_t& code) const;
  zelk::Attribute* layoutArea(const BayInfo& under, const char* areaName, std::int32_t& code) const;

  const EmulationLayout& layout_;
};

}  // namespace tactronixemulation
