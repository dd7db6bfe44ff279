/*
 * Carries out what a cue asks of the snapshots, the Lumnet and the blackout. The free functions
 * read a cue's event attributes and call a Mediator; CueMediator passes each request to the
 * control in charge, with venue and blackout going through only while gpioGlobal_ holds 1. Each
 * device call has a guard and a message of its own.
 */
#include "staticautomation/CueMediator.h"

#include "cuelist/CueList.h"
#include "lumnet/ZelkLumnet.h"
#include "platform/debug_output.h"
#include "staticautomation/BlackoutEvent.h"
#include "staticautomation/CueGpioControlImpl.h"
#include "staticautomation/SnapshotControl.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

constexpr wchar_t kModule[] = L"StaticAutomation";
constexpr wchar_t kNoSnapshot[] = L"notAvailable";

zelk::Attribute& cueEventValue(cuelist::Cue& cue, const char* event, const char* name) {
  return cue.events().find(event).getAttributes().find(name);
}

}  // namespace

void fireSnapshotEvent(cuelist::Cue& cue, Mediator& mediator, bool recallDesk, bool recallUA) {
  zelk::Attributes& event = cue.events().find("Snapshot").getAttributes();
  const std::wstring name = event.find("Snapshot").getValueAsString();
  // Both stay 0 unless the crossfade is enabled: a stored CrossfadeTime of 500 with
  // CrossfadeEnable at 0 is passed on as 0.
  std::int32_t switchPosition = 0;
  std::int32_t crossfadeTime = 0;
  if (event.find("CrossfadeEnable").getValueAsLong() == 1) {
    switchPosition = event.find("SwitchPosition").getValueAsLong();
    crossfadeTime = event.find("CrossfadeTime").getValueAsLong();
  }
  // The UA part needs both the caller's wish and an attached UA snapshot; recallDesk is passed on
  // unchanged.
  recallUA = recallUA && event.find("UA Snapshot attached").getValueAsLong() != 0;
  // Neither text names a snapshot, so nothing is recalled, the UA part included.
  if (name.empty() || name == kNoSnapshot) return;
  zelk::runGuarded(kModule, L"a cue's snapshot was not recalled",
                   [&] { mediator.recallSnapshot(name, switchPosition, crossfadeTime, recallDesk, recallUA); });
}

void fireDeviceEvents(cuelist::Cue& cue, Mediator& mediator) {
  // The attributes are read before the first device call, so a missing one ends the function
  // before anything has been switched.
  const bool lumnet = cueEventValue(cue, "Lumnet", "Active").getValueAsLong() == 1;
  const std::int32_t venue = cueEventValue(cue, "Lumnet", "Venue Number").getValueAsLong();
  const bool blackout = cueEventValue(cue, "Blackout", "Active").getValueAsLong() == 1;
  if (lumnet) {
    zelk::runGuarded(kModule, L"a cue's Lumnet venue was not recalled", [&] { mediator.recallLumnetVenue(venue); });
  }
  // Also called with false, so a cue without a blackout passes on that state as well.
  zelk::runGuarded(kModule, L"a cue's blackout was not switched", [&] { mediator.setBlackout(blackout); });
}

void setCueSnapshotName(const std::wstring& name, cuelist::Cue& cue) {
  cueEventValue(cue, "Snapshot", "Snapshot").setValue(name);
}

std::string lumnetVenueText(cuelist::Cue& cue) {
  // A missing event and an inactive one both give an empty text; an active venue 7 gives "7".
  try {
    if (cueEventValue(cue, "Lumnet", "Active").getValueAsLong() != 1) return {};
    return std::to_string(cueEventValue(cue, "Lumnet", "Venue Number").getValueAsLong());
  } catch (const zelk::NotFoundException&) {
    return {};
  }
}

LumnetControl::LumnetControl(zelk::Plugins& host) {
  // A missing Lumnet is allowed and leaves venue_ unset; when there is one, its "Venue" is
  // required.
  if (lumnet::Lumnet* root = lumnet::findLumnet(host)) venue_ = &root->getAttributes().find("Venue");
}

void LumnetControl::recallVenue(std::int32_t venue) {
  if (venue_ != nullptr) {
    venue_->setValue(venue);
    return;
  }
  // The message appears once per object, however many venues are asked for.
  if (!toldMissing_) plat::debugOutput(L"STATICAUTOMATION: no Lumnet, no venue recalled\n");
  toldMissing_ = true;
}

void CueMediator::gpiPinChanged(std::int32_t pin, CueControl& cue) { gpio_.registerInputPin(pin, &cue); }

void CueMediator::recallSnapshot(const std::wstring& name, std::int32_t switchPosition, std::int32_t crossfadeTime,
                                 bool recallDesk, bool recallUA) {
  snapshots_.recallSnapshot(name, false, switchPosition, crossfadeTime, recallDesk, recallUA);
}

void CueMediator::recallLumnetVenue(std::int32_t venue) {
  if (gpioGlobal_.getValueAsLong() == 1) lumnet_.recallVenue(venue);
}

void CueMediator::setBlackout(bool active) {
  if (gpioGlobal_.getValueAsLong() == 1) blackout_.setBlackout(active);
}

}  // namespace staticautomation
