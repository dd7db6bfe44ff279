#include "ControlKinds.h"

namespace controlmappingclient {

const char* kindName(Kind kind) {
  static constexpr const char* names[kKindCount] = {"Buttons", "Leds",    "LedRings",   "Knobs",  "Faders",
                                                    "Motors",  "Touches", "FaderHalos", "Meters", "Displays"};
  return names[kind];
}

controlmapping::Controls& groupControls(controlmapping::MappingGroup& group, Kind kind) {
  switch (kind) {
    case kButtons:
      return group.buttons();
    case kLeds:
      return group.leds();
    case kLedRings:
      return group.ledRings();
    case kKnobs:
      return group.knobs();
    case kFaders:
      return group.faders();
    case kMotors:
      return group.motors();
    case kTouches:
      return group.touches();
    case kFaderHalos:
      return group.faderHalos();
    case kMeters:
      return group.meters();
    case kDisplays:
      break;
  }
  return group.displays();
}

}  // namespace controlmappingclient
