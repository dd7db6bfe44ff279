/*
 * Turns changes of a port's attributes into writes to a target or a contact. A change arrives in
 * attributeChanged, handle tells by address which attribute it was, acts on it, and then has the
 * owner publish the column. GPI writes the target when the contact changes; GPO listens to the
 * target, writes the contact and may have the shared timeout event flip it back later. A new port
 * has no target until resolveTarget is called, which cannot happen in the constructor because
 * setTarget is pure virtual there.
 */
#include "SignalingPort.h"

#include "SignalingDefinition.h"
#include "gpio/GPIO.h"
#include "signaling/ZelkSignaling.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace signaling {

namespace {

zelk::Attribute& controlValue(gpio::GPIOPort& port, const char* name) {
  return port.controls().find(name).getAttributes().find("AudioValue");
}

}  // namespace

// The lookups in the initialiser list can throw; they come before the first addEventSink, so a
// port that lacks a control leaves no subscription behind.
SignalingPort::SignalingPort(events::StandardEvent& timeout, const SignalingDefinition& definition,
                             gpio::GPIOPort& port)
    : definition_(definition),
      timeout_(timeout),
      onOff_(&controlValue(port, "On/Off")),
      function_(&controlValue(port, "Function")),
      parameter_(&controlValue(port, "Parameter")),
      polarity_(&controlValue(port, "Polarity")),
      time_(&controlValue(port, "Time")),
      edge_(&controlValue(port, "Edge")),
      contact_(&port.getAttributes().find("Contact")) {
  for (zelk::Attribute* attribute : {onOff_, function_, parameter_, polarity_, time_, edge_, contact_}) {
    attribute->addEventSink(this);
  }
  timeout_.addEventSink(this);
}

// The attributes belong to the GPIO port, so that port must still exist when its companion is
// destroyed.
SignalingPort::~SignalingPort() {
  for (const events::DelayedFireHandle handle : pending_)
    timeout_.cancelDelayedFire(handle);
  timeout_.removeEventSink(this);
  for (zelk::Attribute* attribute : {onOff_, function_, parameter_, polarity_, time_, edge_, contact_}) {
    attribute->removeEventSink(this);
  }
}

// Function 0 means no function: target_ stays null and enabled() is false.
void SignalingPort::resolveTarget() {
  if (function() != 0) setTarget(definition_.resolveTarget(function(), parameter()), true);
}

void SignalingPort::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(ZelkSignaling::pluginName, L"a GPIO port change was not handled", [&] { handle(attribute); });
}

void SignalingPort::handle(zelk::Attribute& attribute) {
  if (&attribute == onOff_) {
    if (owner_ != nullptr) owner_->publishOnOff();
  } else if (&attribute == function_) {
    // A parameter counts within its function, so a new function starts again at 0; the target is
    // resolved for that same 0.
    parameter_->setValue(std::int32_t{0});
    setTarget(definition_.resolveTarget(function(), 0), false);
    if (owner_ != nullptr) {
      owner_->publishFunctions();
      owner_->publishParameters();
    }
  } else if (&attribute == parameter_) {
    setTarget(definition_.resolveTarget(function(), parameter()), false);
    if (owner_ != nullptr) owner_->publishParameters();
  } else if (&attribute == polarity_) {
    if (owner_ != nullptr) owner_->publishPolarities();
  } else if (&attribute == time_) {
    if (owner_ != nullptr) owner_->publishTimes();
  } else if (&attribute == edge_) {
    if (owner_ != nullptr) owner_->publishEdges();
  } else if (&attribute == contact_) {
    contactChanged();
    if (owner_ != nullptr) owner_->publishContacts();
  } else if (&attribute == target_) {
    // Reached for a GPO, which subscribes to its target; a GPI does not.
    targetChanged();
  }
}

void SignalingPort::onEvent(events::EventSink* originator) {
  // The event is shared by the ports, so each one hears the others' timeouts and must pick out its
  // own. The cast gives the EventSink base address, the same one setContact passes as originator.
  if (originator != static_cast<events::EventSink*>(this)) return;
  if (!pending_.empty()) pending_.erase(pending_.begin());
  zelk::runGuarded(ZelkSignaling::pluginName, L"a GPO pulse did not end", [&] { timeoutExpired(); });
}

void GPI::setTarget(zelk::Attribute* target, bool /*atCreation*/) { target_ = target; }

// Edge 0 toggles on contact 1, edge 1 toggles on contact 0, and edge 2 makes the target follow the
// contact. With edge 2 and polarity 0, contact 1 gives (true == false), so the target goes off,
// and contact 0 switches it on. Other values do nothing.
void GPI::contactChanged() {
  if (!enabled()) return;
  const std::int32_t contact = this->contact();
  const std::int32_t edge = this->edge();
  const std::int32_t polarity = this->polarity();
  const std::int32_t f = function();
  const auto toggle = [&] { definition_.setState(f, *target_, !definition_.isOn(f, *target_)); };
  if (edge == 0) {
    if (contact == 1) toggle();
  } else if (edge == 1) {
    if (contact == 0) toggle();
  } else if (edge == 2 && (polarity == 0 || polarity == 1)) {
    if (contact == 0 || contact == 1) definition_.setState(f, *target_, (contact == 1) == (polarity == 1));
  }
}

// The base destructor drops the controls and the contact but not the target, so that subscription
// ends here.
GPO::~GPO() {
  if (target_ != nullptr) target_->removeEventSink(this);
}

void GPO::setTarget(zelk::Attribute* target, bool atCreation) {
  if (target_ != nullptr) target_->removeEventSink(this);
  target_ = target;
  if (target_ == nullptr) return;
  target_->addEventSink(this);
  if (!atCreation) return;
  // A port taken in at start follows the state its target has now: a
  // level-following contact ("Both") is brought to it, an edge contact keeps
  // its state and reacts to the next change.
  lastSourceState_ = definition_.isOn(function(), *target_);
  const std::int32_t polarity = this->polarity();
  if (onOff() == 1 && edge() == 2 && (polarity == 0 || polarity == 1)) {
    // Target on with polarity 0 gives contact 0. Written directly and not through setContact, so
    // no pulse starts.
    contact_->setValue(std::int32_t{lastSourceState_ == (polarity == 1) ? 1 : 0});
  }
}

void GPO::setContact(std::int32_t value) {
  contact_->setValue(value);
  if (time() != 0) {
    const events::DelayedFireHandle handle =
        timeout_.fireDelayed(static_cast<events::EventSink*>(this), static_cast<std::uint32_t>(time()));
    if (handle != 0) pending_.push_back(handle);
  }
}

void GPO::targetChanged() {
  if (!enabled()) return;
  const bool on = definition_.isOn(function(), *target_);
  // A target can change value without crossing between off and on, as a moving level does; such
  // changes must not flip the contact or start a pulse.
  if (on == lastSourceState_) return;
  lastSourceState_ = on;
  const std::int32_t edge = this->edge();
  const std::int32_t polarity = this->polarity();
  // Edges 0 and 1 flip the contact from where it stands: 1 becomes 0, anything else becomes 1.
  const std::int32_t flipped = contact() == 1 ? 0 : 1;
  if (edge == 0) {
    if (on) setContact(flipped);
  } else if (edge == 1) {
    if (!on) setContact(flipped);
  } else if (edge == 2 && (polarity == 0 || polarity == 1)) {
    setContact((on == (polarity == 1)) ? 1 : 0);
  }
}

void GPO::timeoutExpired() {
  const std::int32_t contact = this->contact();
  // Flips the contact as it is now, not a remembered value. Going through setContact would start a
  // new pulse each time while "Time" is not 0.
  if (enabled() && (contact == 0 || contact == 1)) contact_->setValue(std::int32_t{contact == 1 ? 0 : 1});
}

}  // namespace signaling
