#pragma once

// A blackout of the whole control surface for a cue: every physical bay's
// screen, side-frame light and backlight switched off ("TFT On/Off", "Side
// Frame On/Off", "Backlight On/Off", in that order, 0), the status
// "Desk"\"Blackout"\"Active" set to 1; switching it off sets them back to 1
// and "Active" to 0. A press of F6 on the first control bay ("Rovudivado 1")
// ends a blackout in force. On the smallest model (that bay's "Bay Type"
// "RovudivadoKe1") a blackout only changes the mark and the status. The cue
// list control makes it; the cue event mediator switches it from each
// recalled cue's blackout event. Main thread only.

#include "zelk/Attribute.h"

namespace physicaldesk {
class Bays;
}
namespace status {
class Status;
}

namespace staticautomation {

class BlackoutEvent final : public zelk::AttributeEventSink {
 public:
  // Finds "Active" and walks the bays in order, each one's "Bay Type" read,
  // up to the one named "Rovudivado 1": its keys "F6", "LAST" and "NEXT"
  // must exist, F6 is listened to. zelk::NotFoundException for a missing
  // status item, a bay without "Bay Type" or a control bay without one of
  // the three keys. Without a control bay nothing is listened to.
  BlackoutEvent(physicaldesk::Bays& bays, status::Status& status);
  ~BlackoutEvent();
  BlackoutEvent(const BlackoutEvent&) = delete;
  BlackoutEvent& operator=(const BlackoutEvent&) = delete;

  // Switches the blackout; a switch to the state in force does nothing. A
  // bay without one of the three settings throws zelk::NotFoundException
  // after the earlier bays were switched: the mark keeps its new state,
  // "Active" its old value.
  void setBlackout(bool on);
  bool active() const { return active_; }
  bool smallestModel() const { return smallestModel_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void switchBays(std::int32_t value);

  physicaldesk::Bays& bays_;
  zelk::Attribute& statusActive_;
  zelk::Attribute* f6_ = nullptr;
  bool active_ = false;
  bool smallestModel_ = false;
};

}  // namespace staticautomation
