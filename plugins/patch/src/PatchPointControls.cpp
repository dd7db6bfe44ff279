#include "PatchPointControls.h"

#include <utility>

#include "PatchTrace.h"

namespace patch {

PatchPointControls::~PatchPointControls() {
  links_.clear();
  if (ConnectTriggers* triggers = ConnectTriggers::existing()) {
    triggers->forget(*this);
  }
}

void PatchPointControls::addControl(const std::string& name, zelk::Attribute& attribute) {
  controls_[name] = &attribute;
}

void PatchPointControls::addControl(const std::string& name, zelk::Attribute& attribute, zelk::Attribute& lock) {
  controls_[name] = &attribute;
  locks_[name] = &lock;
}

void PatchPointControls::addTrigger(zelk::Attribute& trigger, std::int32_t value) {
  ConnectTriggers::instance().add(trigger, value, *this);
}

void PatchPointControls::setPeer(IOControlsInterface* peer, bool peerTakesMine) {
  peer_ = peer;
  const ConnectTriggers* triggers = ConnectTriggers::existing();
  if (triggers == nullptr || triggers->allows(*this)) {
    connectControls(peerTakesMine);
  }
}

void PatchPointControls::connectControls(bool peerTakesMine) {
  if (peer_ == nullptr) {
    return;
  }
  // A second call (the same trigger value told twice) builds each link once.
  disconnectControls();
  const PatchPointControls& theirs = peer_->patchPointControls();
  for (const auto& [name, peerAttribute] : theirs.controls_) {
    const auto mine = controls_.find(name);
    if (mine == controls_.end()) {
      continue;
    }
    const auto lockFound = theirs.locks_.find(name);
    zelk::Attribute* lock = lockFound != theirs.locks_.end() ? lockFound->second : nullptr;
    if (name == "Port Type") {
      links_.push_back(
          std::make_unique<zelk::BidirectionalAttributeLink>(*peerAttribute, *mine->second, lock, false, nullptr));
    } else if (name == "Mic Gain" || name == "Line Gain" || name == "Corvel Gain") {
      links_.push_back(std::make_unique<zelk::BidirectionalGainAttributeLink>(
          *peerAttribute, *mine->second, kGainMarker, lock, peerTakesMine, nullptr));
    } else {
      links_.push_back(std::make_unique<zelk::BidirectionalAttributeLink>(*peerAttribute, *mine->second, lock,
                                                                          peerTakesMine, nullptr));
    }
  }
  for (const char* name : {"Gain", "Port Type"}) {
    if (!theirs.controls_.contains(name)) {
      if (zelk::Attribute* mine = control(name)) {
        setToZero(*mine);
      }
    }
  }
}

void PatchPointControls::setToZero(zelk::Attribute& attribute) {
  // "Gain" is a double and "Port Type" a long wherever they are built; a
  // control of another type keeps its value.
  if (attribute.getType() == zelk::kTypeDouble) {
    attribute.setValue(0.0);
  } else if (attribute.getType() == zelk::kTypeLong) {
    attribute.setValue(std::int32_t{0});
  }
}

void PatchPointControls::disconnectControls() { links_.clear(); }

void PatchPointControls::releasePeer() {
  disconnectControls();
  peer_ = nullptr;
}

void PatchPointControls::clearControls() {
  disconnectControls();
  peer_ = nullptr;
  controls_.clear();
}

zelk::Attribute* PatchPointControls::control(const std::string& name) const {
  const auto found = controls_.find(name);
  return found != controls_.end() ? found->second : nullptr;
}

namespace connecttriggers {
std::unique_ptr<ConnectTriggers>& slot() {
  static std::unique_ptr<ConnectTriggers> triggers;
  return triggers;
}
}  // namespace connecttriggers

ConnectTriggers& ConnectTriggers::instance() {
  auto& triggers = connecttriggers::slot();
  if (triggers == nullptr) {
    triggers.reset(new ConnectTriggers());
  }
  return *triggers;
}

ConnectTriggers* ConnectTriggers::existing() { return connecttriggers::slot().get(); }

void ConnectTriggers::releaseInstance() { connecttriggers::slot().reset(); }

ConnectTriggers::~ConnectTriggers() {
  for (auto& [trigger, values] : triggers_) {
    trigger->removeEventSink(this);
  }
}

void ConnectTriggers::add(zelk::Attribute& trigger, std::int32_t value, PatchPointControls& controls) {
  auto found = triggers_.find(&trigger);
  if (found == triggers_.end()) {
    trigger.addEventSink(this);
    found = triggers_.emplace(&trigger, std::map<std::int32_t, PatchPointControls*>()).first;
  }
  owners_.emplace(&controls, &trigger);
  found->second.emplace(value, &controls);
}

bool ConnectTriggers::allows(const PatchPointControls& controls) const {
  const auto owner = owners_.find(&controls);
  if (owner == owners_.end()) {
    return true;
  }
  const auto trigger = triggers_.find(owner->second);
  if (trigger == triggers_.end()) {
    return true;
  }
  const auto registered = trigger->second.find(owner->second->getValueAsLong());
  return registered == trigger->second.end() || registered->second == &controls;
}

void ConnectTriggers::forget(const PatchPointControls& controls) {
  owners_.erase(&controls);
  for (auto trigger = triggers_.begin(); trigger != triggers_.end();) {
    auto& values = trigger->second;
    for (auto value = values.begin(); value != values.end();) {
      value = value->second == &controls ? values.erase(value) : std::next(value);
    }
    if (values.empty()) {
      trigger->first->removeEventSink(this);
      trigger = triggers_.erase(trigger);
    } else {
      ++trigger;
    }
  }
}

void ConnectTriggers::attributeChanged(zelk::Attribute& trigger, const zelk::Attribute&) {
  try {
    changeLinks(trigger);
  } catch (...) {
    tracePatch(L"the connect trigger '" + wideText(trigger.getName()) + L"' cannot relink: " + currentFailureText());
  }
}

void ConnectTriggers::changeLinks(zelk::Attribute& trigger) {
  const auto found = triggers_.find(&trigger);
  if (found == triggers_.end()) {
    return;
  }
  // Copies: relinking may withdraw registrations.
  const std::map<std::int32_t, PatchPointControls*> values = found->second;
  const auto selected = values.find(trigger.getValueAsLong());
  if (selected == values.end()) {
    return;
  }
  for (const auto& [value, controls] : values) {
    if (value != selected->first) {
      controls->disconnectControls();
    }
  }
  selected->second->connectControls(false);
}

}  // namespace patch
