/*
 * Turns state changes of the key "Gang" into switches of the selection mode and keeps two sets
 * that follow the picks made in it: channels in Gang, their graphic equalisers in EffectGang. A
 * key change passes through attributeChanged to keyChanged, which activates or deactivates the
 * mode, and the selection answers through select, deselect and modeSwitched. The status attribute
 * doubles as the on/off state that keyChanged and isGanged read. Each initialise must run first,
 * since it finds the objects its class works on.
 */
#include "Gang.h"

#include "Lookups.h"
#include "mixer/Mixer.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/Plugin.h"

namespace channelgrouping {

Gang::~Gang() {
  for (zelk::Attribute* key : keys_)
    key->removeEventSink(this);
  // registered_ is set only after registerMediator, so an initialise that stopped early for want
  // of the selection or status unregisters nothing here.
  if (registered_) selection_->unregisterMediator(kGangMode, *this);
}

void Gang::initialise(zelk::Plugins& host) {
  if (mixer::Mixer* mixer = mixer::findMixer(host)) channels_ = &mixer->channels();
  if (virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host)) {
    for (std::size_t i = 0; i < desk->bays().getCount(); ++i) {
      virtualdesk::Bay& bay = desk->bays().getAt(i);
      const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
      if (type == nullptr || type->getType() != zelk::kTypeString) break;
      if (type->getValueAsString().find(L"Rovudivado") == std::wstring::npos) continue;
      virtualdesk::Button* button = bay.buttons().lookup("Gang");
      zelk::Attribute* value = button != nullptr ? button->getAttributes().lookup("Value") : nullptr;
      if (value == nullptr) break;
      value->addEventSink(this);
      keys_.push_back(value);
      key_ = value;
    }
  }
  selection_ = selection::findSelection(host);
  status::Status* status = status::findStatus(host);
  if (selection_ == nullptr || status == nullptr) return;
  selection_->registerMediator(kGangMode, *this, true);
  registered_ = true;
  status_ = statusAttribute(status, "Setup", "Gang", "Value");
}

bool Gang::isGanged(mixer::Channel& channel) const {
  // A gang of one has nobody to move with, so a single picked channel answers false until a second
  // one joins.
  return status() == 1 && gang_.size() > 1 && gang_.count(&channel) != 0;
}

std::int32_t Gang::status() const {
  return status_ != nullptr && status_->getType() == zelk::kTypeLong ? status_->getValueAsLong() : 0;
}

void Gang::setStatus(std::int32_t value) {
  if (status_ != nullptr) status_->setValue(value);
}

void Gang::clear(mixer::Channel*) { gang_.clear(); }

bool Gang::select(mixer::Channel& channel) {
  gang_.insert(&channel);
  return true;
}

bool Gang::deselect(mixer::Channel& channel) { return gang_.erase(&channel) != 0; }

void Gang::modeSwitched(const std::wstring& mode) {
  // Activating kGangMode itself leaves the status alone, so the 1 that keyChanged writes just
  // before activate survives; a switch to another mode clears it.
  if (mode != kGangMode) setStatus(0);
}

void Gang::cancel() {
  if (status() == 1) setStatus(0);
}

void Gang::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != key_) return;
  try {
    keyChanged(attribute.getValueAsLong());
  } catch (...) {
    traceHandledError(L"the key \"Gang\" was not handled");
  }
}

// A tap turns the set-up on and the release of the next tap off; holding
// the key while it is off keeps it on for the hold; holding it while it is
// on gangs every input and keeps it on.
void Gang::keyChanged(std::int32_t value) {
  // The release of the tap that turned the set-up on must not turn it off again. From off, 1 sets
  // swallow_ to 0, the following 0 is dropped here, and swallow_ returns to 15, which matches no
  // value handled below. The next 1 changes nothing and its 0 deactivates.
  if (value == swallow_) {
    swallow_ = 15;
    return;
  }
  const std::int32_t on = status();
  if (value == 1) {
    if (on != 0) return;
    setStatus(1);
    if (selection_ != nullptr) selection_->activate(kGangMode, false);
    swallow_ = 0;
  } else if (value == 0) {
    if (on == 1 && selection_ != nullptr) selection_->deactivate();
  } else if (value == 2) {
    // swallow_ still at 0 means this same press switched the set-up on, so the hold gangs nothing
    // and the later -1 deactivates. A hold begun while on gets past this line and sets hold_,
    // which makes its -1 keep the mode.
    if (on != 1 || swallow_ == 0) return;
    selectAllInputs();
    if (selection_ != nullptr) selection_->activate(kGangMode, false);
    hold_ = true;
  } else if (value == -1) {
    if (hold_) {
      hold_ = false;
    } else if (selection_ != nullptr) {
      selection_->deactivate();
    }
  }
}

void Gang::selectAllInputs() {
  if (selection_ != nullptr) selection_->reactivate();
  // Emptied before the mixer check, so without channels the gang ends up empty instead of keeping
  // old picks.
  gang_.clear();
  if (channels_ == nullptr) return;
  for (std::size_t i = 0; i < channels_->getCount(); ++i) {
    mixer::Channel& channel = channels_->getAt(i);
    const zelk::Attribute* type = channel.getAttributes().lookup("Type");
    if (type != nullptr && type->getType() == zelk::kTypeString && type->getValueAsString() == L"Input") {
      gang_.insert(&channel);
    }
  }
}

EffectGang::~EffectGang() {
  if (selection_ != nullptr) selection_->removeSelectionEventSink(kGangMode, *this);
}

void EffectGang::initialise(zelk::Plugins& host) {
  selection_ = selection::findSelection(host);
  if (selection_ != nullptr) selection_->addSelectionEventSink(kGangMode, *this);
  if (virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host)) strips_ = &desk->strips();
  if (mixer::Mixer* mixer = mixer::findMixer(host)) effects_ = &mixer->effects();
}

bool EffectGang::isGanged(mixer::Effect& effect) const {
  // Unlike Gang::isGanged, this asks for the active mode instead of the status and needs no second
  // member; effects still in the set do not count in other modes.
  return selection_ != nullptr && selection_->activeMode() == kGangMode && gang_.count(&effect) != 0;
}

mixer::Effect* EffectGang::equaliserOf(mixer::Channel& channel) const {
  if (strips_ == nullptr || effects_ == nullptr) return nullptr;
  virtualdesk::Strip& strip = strips_->find(channel.getName());
  const zelk::Attribute* geq = strip.getAttributes().lookup("GEQ");
  if (geq == nullptr || geq->getType() != zelk::kTypeString) return nullptr;
  return &effects_->find(plat::toUtf8(geq->getValueAsString()));
}

void EffectGang::selected(mixer::Channel& channel) {
  try {
    if (mixer::Effect* equaliser = equaliserOf(channel)) gang_.insert(equaliser);
  } catch (...) {
    traceHandledError(L"no graphic equaliser of channel \"" + plat::fromUtf8(channel.getName()) + L"\" was ganged");
  }
}

void EffectGang::deselected(mixer::Channel& channel) {
  try {
    if (mixer::Effect* equaliser = equaliserOf(channel)) gang_.erase(equaliser);
  } catch (...) {
    traceHandledError(L"no graphic equaliser of channel \"" + plat::fromUtf8(channel.getName()) + L"\" was released");
  }
}

}  // namespace channelgrouping
