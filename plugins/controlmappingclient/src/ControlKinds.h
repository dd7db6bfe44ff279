#pragma once

// The ten control kinds. A virtual strip, effect or bay holds kind k at its
// collection index k, a physical strip at k, a physical bay at k + 1; a
// control-mapping group names them by its own getters.

#include <cstddef>

#include "controlmapping/ControlMapping.h"
#include "zelk/DeskDoor.h"

namespace controlmappingclient {

using Kind = zelk::DeskControlKind;
using enum zelk::DeskControlKind;
inline constexpr std::size_t kKindCount = zelk::kDeskControlKindCount;

// Input kinds write the physical value into their target; the others show
// their target's value on the physical control.
inline bool isInputKind(Kind kind) { return kind == kButtons || kind == kKnobs || kind == kFaders || kind == kTouches; }

// The order in which a mode reaches the controls of a group.
inline constexpr Kind kApplicationOrder[kKindCount] = {kButtons, kKnobs,   kLeds,     kMeters,   kMotors,
                                                       kFaders,  kTouches, kDisplays, kLedRings, kFaderHalos};

// The kind's collection name ("Buttons", ...).
const char* kindName(Kind kind);

// The group's controls of the kind.
controlmapping::Controls& groupControls(controlmapping::MappingGroup& group, Kind kind);

}  // namespace controlmappingclient
