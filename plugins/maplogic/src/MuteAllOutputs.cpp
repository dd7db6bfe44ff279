/*
 * Drives two mute functions through attributes. MuteAllOutputs turns key changes into a status: a
 * hold starts a timer, and its expiry sets the status if the key is still held. MuteSafeSetup
 * links the assign attribute with a selection mode and mirrors the mute safe channels in a set,
 * which the mode shows as its selection. Reactions trace their errors instead of throwing them at
 * the writer of the attribute.
 */
#include "MuteAllOutputs.h"

#include "ChannelParameterLinks.h"
#include "events/Events.h"
#include "events/OneTimeTimerEvent.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"

namespace maplogic {

namespace mutesetup {

// Each find throws when its part is missing, so a returned reference always names an existing
// value.
zelk::Attribute& statusValue(status::Status& status, const std::string& category, const std::string& parameter) {
  return status.categories().find(category).parameters().find(parameter).getAttributes().find("Value");
}

}  // namespace mutesetup

MuteAllOutputs::MuteAllOutputs(events::Events& events, virtualdesk::VirtualDesk& desk, status::Status& status)
    : events_(events),
      button_(desk.bays().find("Rovudivado 1").buttons().find("Mute All Outputs").getAttributes().find("Value")),
      status_(mutesetup::statusValue(status, "Desk", "Mute All Outputs")) {
  // Created after both attributes were found, so a failed lookup leaves no timer behind.
  timer_ = events_.oneTimeTimerEvents().create(this, true);
  button_.addEventSink(this);
}

MuteAllOutputs::~MuteAllOutputs() {
  // Unsubscribing first keeps a late key change from starting the timer again during the teardown.
  // The name is fetched before the removal because the service removes by name.
  button_.removeEventSink(this);
  if (timer_ != nullptr) {
    const std::string name = timer_->getName();
    timer_->stop();
    events_.oneTimeTimerEvents().remove(name);
  }
}

void MuteAllOutputs::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    const std::int32_t value = button_.getValueAsLong();
    // A press while the status is off does nothing; only a hold can switch it on.
    if (value == 1 && isOn()) {
      pending_ = false;
      status_.setValue(std::int32_t{0});
    } else if (value == 2 && timer_ != nullptr) {
      timer_->start(kHoldMs);
      pending_ = true;
    }
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

void MuteAllOutputs::onTimeout(events::OneTimeTimerEvent* timer) {
  if (timer != timer_) return;
  try {
    // The key is read again at expiry: if it was held for 500 ms and then let go, its value is no
    // longer 2 and the status stays as it was. The pending flag covers a press that switched the
    // status off in the meantime.
    if (pending_ && button_.getValueAsLong() == 2) status_.setValue(std::int32_t{1});
    pending_ = false;
    timer_->stop();
  } catch (...) {
    traceReactionError(status_.getName());
  }
}

// Category, parameter and selection are all optional. Without the assign attribute the mode is
// still registered, but nothing here activates it.
MuteSafeSetup::MuteSafeSetup(mixer::Mixer& mixer, status::Status& status, selection::Selection* selection)
    : channels_(mixer.channels()), selection_(selection) {
  if (status::Category* category = status.categories().lookup("Setup")) {
    if (status::Parameter* parameter = category->parameters().lookup("Mute Safe Assign")) {
      assign_ = parameter->getAttributes().lookup("Value");
    }
  }
  if (assign_ != nullptr) assign_->addEventSink(this);
  if (selection_ != nullptr) selection_->registerMediator(kMode, *this);
}

MuteSafeSetup::~MuteSafeSetup() {
  if (selection_ != nullptr) selection_->unregisterMediator(kMode, *this);
  if (assign_ != nullptr) assign_->removeEventSink(this);
}

// Null when the channel has no mute parameter or that parameter has no "Safe"; callers must check.
zelk::Attribute* MuteSafeSetup::safeOf(mixer::Channel& channel) {
  zelk::Attributes* mute = lookupMuteParameter(channel);
  return mute != nullptr ? mute->lookup("Safe") : nullptr;
}

void MuteSafeSetup::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    if (attribute.getValueAsLong() == 0) {
      // Leaving the mode touches no channel: those marked mute safe stay so.
      if (selection_ != nullptr) selection_->deactivate(kMode);
      return;
    }
    // Rebuilt from the channels at each activation, before the mode starts, so the selection shown
    // matches the "Safe" values of that moment.
    safe_.clear();
    for (std::size_t i = 0; i < channels_.getCount(); ++i) {
      mixer::Channel& channel = channels_.getAt(i);
      const zelk::Attribute* safe = safeOf(channel);
      if (safe != nullptr && safe->getValueAsLong() != 0) safe_.insert(&channel);
    }
    if (selection_ != nullptr) selection_->activate(kMode);
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

// Ignores the pressed channel and releases every channel in the set.
void MuteSafeSetup::clear(mixer::Channel*) {
  for (mixer::Channel* channel : safe_) {
    if (zelk::Attribute* safe = safeOf(*channel)) safe->setValue(std::int32_t{0});
  }
  safe_.clear();
}

bool MuteSafeSetup::select(mixer::Channel& channel) {
  zelk::Attribute* safe = safeOf(channel);
  // False tells the caller that the channel cannot be mute safe; the set then stays unchanged.
  if (safe == nullptr) return false;
  safe->setValue(std::int32_t{1});
  safe_.insert(&channel);
  return true;
}

bool MuteSafeSetup::deselect(mixer::Channel& channel) {
  zelk::Attribute* safe = safeOf(channel);
  if (safe == nullptr) return false;
  safe->setValue(std::int32_t{0});
  safe_.erase(&channel);
  return true;
}

void MuteSafeSetup::modeSwitched(const std::wstring& mode) {
  // When another mode takes over, the assign attribute is reset, and that change leads
  // attributeChanged() to deactivate this mode. A switch to this mode must not write 0, or it
  // would end itself.
  if (mode != kMode && assign_ != nullptr) assign_->setValue(std::int32_t{0});
}

}  // namespace maplogic
