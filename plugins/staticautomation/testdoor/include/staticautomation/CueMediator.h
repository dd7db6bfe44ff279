#pragma once

// The recall of a cue's events: the functions that read a cue's events into
// the mediator's requests, the Lumnet venue control that recalls a venue on
// the device network, and the cue event mediator that hands each request to
// the part that carries it out. Main thread only.

#include <cstdint>
#include <string>

#include "staticautomation/CueControl.h"

namespace cuelist {
class Cue;
}
namespace zelk {
class Attribute;
class Plugins;
}  // namespace zelk

namespace staticautomation {

class BlackoutEvent;
class CueGpioControlImpl;
class SnapshotControl;

// Recalls the cue's desk snapshot (its event "Snapshot"; none when the name
// is empty or "notAvailable"): with the crossfade's switch position and time
// only when "CrossfadeEnable" is 1, the device snapshot only when asked and
// attached. A missing event or attribute throws zelk::NotFoundException; a
// failure of the recall itself is traced and goes no further.
void fireSnapshotEvent(cuelist::Cue& cue, Mediator& mediator, bool recallDesk, bool recallUA);
// The cue's Lumnet venue, when its event "Lumnet" is active, then its
// blackout on or off (a cue without blackout ends one in force). A missing
// event or attribute throws zelk::NotFoundException; a failure of a request
// is traced and the next one still made.
void fireDeviceEvents(cuelist::Cue& cue, Mediator& mediator);
// The name into the cue's event "Snapshot"; zelk::NotFoundException without it.
void setCueSnapshotName(const std::wstring& name, cuelist::Cue& cue);
// The venue number in decimal when the cue's Lumnet event is active; else,
// and for a cue without that event, the empty text.
std::string lumnetVenueText(cuelist::Cue& cue);

// The venue of the plug-in "Lumnet" (its root's "Venue"), found once.
// Without that plug-in a recall does nothing (traced the first time).
class LumnetControl {
 public:
  explicit LumnetControl(zelk::Plugins& host);
  LumnetControl(const LumnetControl&) = delete;
  LumnetControl& operator=(const LumnetControl&) = delete;

  void recallVenue(std::int32_t venue);
  bool available() const { return venue_ != nullptr; }

 private:
  zelk::Attribute* venue_ = nullptr;
  bool toldMissing_ = false;
};

// The mediator of every cue's control: input pins to the cue GPIO control,
// snapshots to the snapshot control (never with the scope's automation
// mode), and, only while "Gpio Global" is 1, venues to the Lumnet venue
// control and the blackout to the blackout event. Holds none of them.
class CueMediator final : public Mediator {
 public:
  CueMediator(CueGpioControlImpl& gpio, SnapshotControl& snapshots, LumnetControl& lumnet, BlackoutEvent& blackout,
              zelk::Attribute& gpioGlobal)
      : gpio_(gpio), snapshots_(snapshots), lumnet_(lumnet), blackout_(blackout), gpioGlobal_(gpioGlobal) {}
  CueMediator(const CueMediator&) = delete;
  CueMediator& operator=(const CueMediator&) = delete;

  void gpiPinChanged(std::int32_t pin, CueControl& cue) override;
  void recallSnapshot(const std::wstring& name, std::int32_t switchPosition, std::int32_t crossfadeTime,
                      bool recallDesk, bool recallUA) override;
  void recallLumnetVenue(std::int32_t venue) override;
  void setBlackout(bool active) override;

 private:
  CueGpioControlImpl& gpio_;
  SnapshotControl& snapshots_;
  LumnetControl& lumnet_;
  BlackoutEvent& blackout_;
  zelk::Attribute& gpioGlobal_;
};

}  // namespace staticautomation
