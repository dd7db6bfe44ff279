/*
 * Passes each value change of a virtual desk key to a sink, under the id given at construction,
 * and mirrors the key on the LED of the same name where the bay has one.
 */
#include "staticautomation/ButtonWithLed.h"

#include "virtualdesk/VirtualDesk.h"
#include "zelk/HandlerGuard.h"

namespace staticautomation {

ButtonWithLed::ButtonWithLed(ButtonWithLedEventSink& sink, virtualdesk::Bay& bay, const std::string& name, int id)
    : sink_(sink), button_(bay.buttons().find(name).getAttributes().find("Value")), id_(id) {
  if (virtualdesk::Led* led = bay.leds().lookup(name)) led_ = &led->getAttributes().find("Value");
  button_.addEventSink(this);
}

ButtonWithLed::~ButtonWithLed() { button_.removeEventSink(this); }

void ButtonWithLed::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(L"StaticAutomation", L"a key change was not handled", [&] {
    const std::int32_t value = attribute.getValueAsLong();
    // The LED gets 0 or 1 but the sink the raw value: 3 lights it with 1.
    if (led_ != nullptr) led_->setValue(std::int32_t{value >= 1 ? 1 : 0});
    sink_.pressed(id_, value);
  });
}

}  // namespace staticautomation
