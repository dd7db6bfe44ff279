/*
 * Darkens the desk's bays by switching their display, side frame and backlight settings together,
 * and shows the state in the desk status. setBlackout does the switching; an F6 press on the
 * control bay arrives through attributeChanged and can end a blackout but not start one.
 */
#include "staticautomation/BlackoutEvent.h"

#include "physicaldesk/PhysicalDesk.h"
#include "status/Status.h"
#include "zelk/HandlerGuard.h"

namespace staticautomation {

namespace {

constexpr char kControlBay[] = "Rovudivado 1";
constexpr wchar_t kSmallestControlBay[] = L"RovudivadoKe1";
const char* const kDarkenedSettings[] = {"TFT On/Off", "Side Frame On/Off", "Backlight On/Off"};

zelk::Attribute& keyValue(physicaldesk::Bay& bay, const char* key) {
  return bay.buttons().find(key).getAttributes().find("Value");
}

}  // namespace

BlackoutEvent::BlackoutEvent(physicaldesk::Bays& bays, status::Status& status)
    : bays_(bays),
      statusActive_(status.categories().find("Desk").parameters().find("Blackout").getAttributes().find("Active")) {
  for (std::size_t i = 0; i < bays_.getCount(); ++i) {
    physicaldesk::Bay& bay = bays_.getAt(i);
    const zelk::Attribute& type = bay.getAttributes().find("Bay Type");
    if (bay.getName() != kControlBay) continue;
    zelk::Attribute& f6 = keyValue(bay, "F6");
    keyValue(bay, "LAST");
    keyValue(bay, "NEXT");
    smallestModel_ = type.getType() == zelk::kTypeString && type.getValueAsString() == kSmallestControlBay;
    // The destructor takes the sink off again through f6_, which is set once the sink is in place.
    f6.addEventSink(this);
    f6_ = &f6;
    break;
  }
}

BlackoutEvent::~BlackoutEvent() {
  if (f6_ != nullptr) f6_->removeEventSink(this);
}

void BlackoutEvent::setBlackout(bool on) {
  // A repeated request stops here, so nothing is written unless the state changes.
  if (on == active_) return;
  active_ = on;
  const std::int32_t lit = on ? 0 : 1;
  // The settings take the inverse of the status value: a blackout writes 0 to them and 1 to the
  // status. The smallest model changes just the status.
  if (!smallestModel_) switchBays(lit);
  statusActive_.setValue(std::int32_t{on ? 1 : 0});
}

void BlackoutEvent::switchBays(std::int32_t value) {
  for (std::size_t i = 0; i < bays_.getCount(); ++i) {
    physicaldesk::Settings& settings = bays_.getAt(i).settings();
    for (const char* name : kDarkenedSettings)
      settings.find(name).getAttributes().find("Value").setValue(value);
  }
}

void BlackoutEvent::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(L"StaticAutomation", L"the blackout was not ended", [&] {
    if (&attribute == f6_ && attribute.getValueAsLong() == 1 && active_) setBlackout(false);
  });
}

}  // namespace staticautomation
