#include "SoloSystem.h"

#include <algorithm>

#include "EffectSolo.h"
#include "InputSolo.h"
#include "LinkChain.h"
#include "NotificationDepth.h"
#include "channelgrouping/ChannelGrouping.h"
#include "events/TimerEvent.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace miraksolo {

namespace {

constexpr char kBusOnOff[] = "BusOnOff";
constexpr std::int32_t kBusOnOffPeriodMs = 200;
constexpr wchar_t kFollowOutputSolo[] = L"Follow Output Solo";

// The models with dynamic-EQ side-chain solos, and those that solo the
// dynamics of their buses as well.
constexpr const wchar_t* kDynamicEqModels[] = {L"Ke1k", L"De2d", L"Ke3k", L"Ke5k", L"Ke7k"};
constexpr const wchar_t* kBusDynamicsModels[] = {L"Ke5k", L"Ke7k"};

template <std::size_t N>
bool names(const wchar_t* const (&models)[N], const std::wstring& product) {
  return std::find(std::begin(models), std::end(models), product) != std::end(models);
}

zelk::Attribute* statusValue(status::Status& status, const char* category, const char* parameter,
                             const char* attribute = "Value") {
  status::Category* found = status.categories().lookup(category);
  if (found == nullptr) return nullptr;
  status::Parameter* named = found->parameters().lookup(parameter);
  return named != nullptr ? named->getAttributes().lookup(attribute) : nullptr;
}

template <class Controls>
zelk::Attribute* controlValue(Controls& controls, const char* name) {
  auto* control = controls.lookup(name);
  return control != nullptr ? control->getAttributes().lookup("Value") : nullptr;
}

std::wstring typeOf(const mixer::Channel& channel) {
  const zelk::Attribute* type = channel.getAttributes().lookup("Type");
  return type != nullptr && type->getType() == zelk::kTypeString ? type->getValueAsString() : std::wstring();
}

std::wstring nameOf(Solo& solo) { return plat::fromUtf8(solo.name()); }

}  // namespace

SoloSystem::SoloSystem(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer, status::Status& status,
                       channelgrouping::ChannelGrouping& grouping, events::Events& events)
    : grouping_(grouping), chainLimit_(std::max<std::size_t>(mixer.channels().getCount(), 1)) {
  bindStatus(status);
  bindControlBay(desk);
  soloInPlace_ = std::make_unique<SoloInPlaceSystem>(mixer, soloInPlaceValue_, *this);
  makeSolos(desk, mixer);
  events::TimerEvents& timers = events.timerEvents();
  busOnOff_ = timers.contains(kBusOnOff) ? &timers.find(kBusOnOff) : timers.create(kBusOnOff, kBusOnOffPeriodMs);
  busOnOff_->addEventSink(this);
  currentFollowSolo_ = statusValue(status, "Desk", "Current Follow Solo");
  listen(currentFollowSolo_);
  rebindAssignKeys();
}

SoloSystem::~SoloSystem() {
  if (busOnOff_ != nullptr) busOnOff_->removeEventSink(this);
  for (zelk::Attribute* attribute : listened_)
    attribute->removeEventSink(this);
  followBusType(nullptr);
  // The solos report to this object while they go: empty the sets first.
  busy_ = true;
  dynamicEqSolos_.clear();
  dynamicsSolos_.clear();
  outputSolos_.clear();
  inputAndVcaSolos_.clear();
  soloInPlace_.reset();
}

void SoloSystem::listen(zelk::Attribute* attribute) {
  if (attribute == nullptr) return;
  attribute->addEventSink(this);
  listened_.push_back(attribute);
}

void SoloSystem::bindStatus(status::Status& status) {
  const auto solo = [&status](const char* name) { return statusValue(status, "Solo", name); };
  mode_ = solo("Mode");
  interlock_ = solo("Interlock");
  autoCancel_ = solo("Auto Cancel");
  inputPriority_ = solo("Input Priority Mode");
  defaultInputMode_ = solo("Default Input Mode");
  defaultOutputMode_ = solo("Default Output Mode");
  inputSolosActive_ = solo("Input Solos Active");
  outputSolosActive_ = solo("Output Solos Active");
  effectSolosActive_ = solo("Effect Solos Active");
  firstActiveOutputSolo_ = solo("First Active Output Solo");
  activeOutputSolo_ = solo("Active Output Solo");
  activeOutputSoloType_ = solo("Active Output Solo Type");
  activeInputSolo_ = solo("Active Input Solo");
  vcaSoloClearing_ = solo("VCA Solo Clearing");
  inputSolosSuspended_ = solo("Input Solos Suspended");
  soloInPlaceValue_ = solo("Solo In Place");
  for (zelk::Attribute* attribute : {mode_, defaultInputMode_, defaultOutputMode_, activeOutputSolo_})
    listen(attribute);
  const zelk::Attribute* product = statusValue(status, "System Information", "Product Information", "Name");
  if (product != nullptr && product->getType() == zelk::kTypeString) product_ = product->getValueAsString();
}

void SoloSystem::bindControlBay(virtualdesk::VirtualDesk& desk) {
  virtualdesk::Bays& bays = desk.bays();
  for (std::size_t i = 0; i < bays.getCount(); ++i) {
    virtualdesk::Bay& bay = bays.getAt(i);
    const zelk::Attribute* type = bay.getAttributes().lookup("Bay Type");
    if (type == nullptr || type->getType() != zelk::kTypeString ||
        type->getValueAsString().find(L"Rovudivado") == std::wstring::npos)
      continue;
    soloClearKey_ = controlValue(bay.buttons(), "Solo Clear");
    soloClearLed_ = controlValue(bay.leds(), "Solo Clear");
    pflLed_ = controlValue(bay.leds(), "PFL");
    aflLed_ = controlValue(bay.leds(), "AFL");
    listen(soloClearKey_);
    break;
  }
  showModeLeds();
}

void SoloSystem::makeSolos(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer) {
  mixer::Channels& channels = mixer.channels();
  virtualdesk::Strips& strips = desk.strips();
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    virtualdesk::Strip* strip = i < strips.getCount() ? &strips.getAt(i) : nullptr;
    makeChannelSolos(channels.getAt(i), strip != nullptr ? controlValue(strip->leds(), "Solo") : nullptr);
  }
  if (names(kDynamicEqModels, product_)) makeDynamicEqSolos(mixer);
}

void SoloSystem::makeChannelSolos(mixer::Channel& channel, zelk::Attribute* led) {
  const std::wstring type = typeOf(channel);
  const SoloParameters parameters = SoloParameters::of(channel);
  if (led == nullptr || !parameters.complete()) return;
  zelk::Attribute* dynamics = parameterAttribute(channel.functions(), "Dynamics", "Dynamics Solo", "AudioValue");
  if (type == L"Input" && parameters.sipOnOff != nullptr) {
    inputAndVcaSolos_.push_back(
        std::make_unique<InputSolo>(*this, nextOrder_++, channel, *led, parameters, inputSolosSuspended_));
    if (dynamics != nullptr)
      dynamicsSolos_.push_back(std::make_unique<DynamicsSolo>(*this, nextOrder_++, channel, *dynamics));
    inputChannels_.push_back(&channel);
  } else if (type == L"VCA" && parameters.sipOnOff != nullptr) {
    inputAndVcaSolos_.push_back(std::make_unique<VCASolo>(*this, nextOrder_++, channel, *led, parameters));
  } else if (type == L"Bus") {
    outputSolos_.push_back(std::make_unique<OutputSolo>(*this, nextOrder_++, channel, *led, parameters));
    if (dynamics != nullptr && names(kBusDynamicsModels, product_))
      dynamicsSolos_.push_back(std::make_unique<DynamicsSolo>(*this, nextOrder_++, channel, *dynamics));
  }
}

void SoloSystem::makeDynamicEqSolos(mixer::Mixer& mixer) {
  mixer::Effects& effects = mixer.effects();
  for (std::size_t i = 0; i < effects.getCount(); ++i) {
    mixer::Effect& effect = effects.getAt(i);
    const zelk::Attribute* type = effect.getAttributes().lookup("Type");
    if (type == nullptr || type->getType() != zelk::kTypeString || type->getValueAsString() != L"DynamicEQ") continue;
    for (int band = 0; band < 4; ++band) {
      zelk::Attribute* solo =
          parameterAttribute(effect.functions(), "DynamicEQ", DynamicEQSolo::parameterName(band), "AudioValue");
      if (solo != nullptr)
        dynamicEqSolos_.push_back(std::make_unique<DynamicEQSolo>(*this, nextOrder_++, effect, *solo));
    }
  }
}

SoloCensus SoloSystem::census() const {
  SoloCensus census;
  census.running = true;
  census.inputs = inputChannels_.size();
  census.vcas = inputAndVcaSolos_.size() - inputChannels_.size();
  census.outputs = outputSolos_.size();
  census.dynamics = dynamicsSolos_.size();
  census.dynamicEqBands = dynamicEqSolos_.size();
  census.soloInPlaceInputs = soloInPlace_->inputCount();
  return census;
}

// --- small helpers -----------------------------------------------------------

std::int32_t SoloSystem::read(const zelk::Attribute* attribute) const {
  return attribute != nullptr && attribute->getType() == zelk::kTypeLong ? attribute->getValueAsLong() : 0;
}

std::wstring SoloSystem::text(const zelk::Attribute* attribute) const {
  return attribute != nullptr && attribute->getType() == zelk::kTypeString ? attribute->getValueAsString()
                                                                           : std::wstring();
}

void SoloSystem::write(zelk::Attribute* attribute, std::int32_t value) {
  if (attribute != nullptr) attribute->setValue(value);
}

void SoloSystem::write(zelk::Attribute* attribute, const std::wstring& value) {
  if (attribute != nullptr) attribute->setValue(value);
}

std::int32_t SoloSystem::widthOf(Solo& solo) {
  mixer::Channel* channel = solo.channel();
  return channel != nullptr ? linkWidth(*channel, grouping_, chainLimit_) : 1;
}

OutputSolo* SoloSystem::outputSoloOf(const mixer::Channel& channel) {
  for (const std::unique_ptr<OutputSolo>& solo : outputSolos_)
    if (solo->channel() == &channel) return solo.get();
  return nullptr;
}

// --- sets --------------------------------------------------------------------

void SoloSystem::cancel(SoloSet& set) {
  const SoloSet members = set;
  for (Solo* solo : members)
    solo->cancel();
  set.clear();
}

void SoloSystem::drop(SoloSet& set) {
  const SoloSet members = set;
  for (Solo* solo : members)
    solo->drop();
  set.clear();
}

void SoloSystem::restore(const SoloSet& set) {
  const SoloSet members = set;
  for (Solo* solo : members)
    solo->restore();
}

void SoloSystem::cancelAutomatically(const SoloSet& set) {
  const SoloSet members = set;
  for (Solo* solo : members)
    solo->cancelAutomatically();
}

void SoloSystem::update(SoloSet& set, Solo& solo, std::int32_t on) {
  if (on != 0)
    set.insert(&solo);
  else
    set.erase(&solo);
}

// --- modes and requests ------------------------------------------------------

std::int32_t SoloSystem::inputSoloMode() {
  if (soloInPlace_->isOn()) return 3;
  const std::int32_t mode = read(defaultInputMode_);
  if (mode != 4) return mode;
  if (activeInputs_.size() > 2) return 2;
  if (activeInputs_.size() < 2) return 1;
  for (Solo* solo : activeInputs_)
    if (solo->channel() == nullptr || !grouping_.isLinked(*solo->channel())) return 2;
  return 1;
}

std::int32_t SoloSystem::outputSoloMode() { return read(defaultOutputMode_); }

bool SoloSystem::isInterlocked() { return read(interlock_) == 1; }

void SoloSystem::setInterlock(std::int32_t value) { write(interlock_, value); }

bool SoloSystem::outputSolosAllowed() { return !(read(inputPriority_) != 0 && !activeInputs_.empty()); }

std::int32_t SoloSystem::requestInputSolo(Solo& solo, std::int32_t on) {
  if (!activeEffects_.empty()) cancel(activeEffects_);
  const bool cancels = !isInterlocked() && read(autoCancel_) == 1;
  if (on != 0 && cancels) {
    busy_ = true;
    cancel(activeInputs_);
    cancel(activeVcas_);
    if (read(inputPriority_) == 0) {
      cancel(activeOutputs_);
      resetOutputState();
    }
    busy_ = false;
  } else if (on == 0 && cancels) {
    const bool vcas = !activeVcas_.empty();
    if (vcas) write(vcaSoloClearing_, 1);
    cancel(activeInputs_);
    cancel(activeVcas_);
    if (vcas) write(vcaSoloClearing_, 0);
    if (activeInputs_.empty()) restoreOutputsWithNames();
  }
  if (read(defaultInputMode_) == 4 && solo.isGrouped()) return 2;
  return solo.soloMode();
}

std::int32_t SoloSystem::requestVcaSolo(Solo& solo, std::int32_t on) { return requestInputSolo(solo, on); }

std::int32_t SoloSystem::requestOutputSolo(Solo& solo, std::int32_t on) {
  if (!activeEffects_.empty()) cancel(activeEffects_);
  const bool cancels = !isInterlocked() && read(autoCancel_) == 1;
  if (outputSolosAllowed()) {
    if (on != 0 && cancels) {
      // The requesting solo joins when its audio reports back.
      busy_ = true;
      restore(activeOutputs_);
      restore(activeInputs_);
      cancel(activeInputs_);
      cancel(activeVcas_);
      cancel(activeOutputs_);
      busy_ = false;
    }
    return outputSoloMode();
  }
  // Input priority with inputs soloed: the solo is taken in parked.
  if (cancels) drop(activeOutputs_);
  update(activeOutputs_, solo, on);
  mixer::Channel* channel = solo.channel();
  if (channel != nullptr && grouping_.isLinked(*channel)) {
    mixer::Channel* member = &firstOfChain(*channel, chainLimit_);
    for (std::size_t step = 0; member != nullptr && step < chainLimit_; ++step) {
      if (member != channel) {
        if (OutputSolo* partner = outputSoloOf(*member)) {
          update(activeOutputs_, *partner, on);
          partner->park(on);
        }
      }
      member = partnerOf(*member);
    }
  }
  return outputSoloMode();
}

// --- reports -----------------------------------------------------------------

void SoloSystem::inputSoloChanged(Solo& solo, std::int32_t on, bool updateName) {
  if (busy_) return;
  if (read(inputPriority_) != 0) {
    if (on != 0) {
      cancelAutomatically(activeOutputs_);
      resetOutputState();
    }
    update(activeInputs_, solo, on);
  } else {
    update(activeInputs_, solo, on);
    resetOutputState();
  }
  if (activeInputs_.empty()) restoreOutputsWithNames();
  if (updateName) updateActiveInputSolo(solo, on != 0);
  updateState();
}

void SoloSystem::outputSoloChanged(Solo& solo, std::int32_t on) {
  if (busy_) return;
  if (on != 0) write(activeInputSolo_, std::wstring());
  update(activeOutputs_, solo, on);
  if (activeOutputs_.empty() && !activeInputs_.empty()) {
    restore(activeInputs_);
    updateActiveInputSolo(**activeInputs_.begin(), true);
  }
  updateActiveOutputSolo(solo, on != 0);
  updateState();
}

void SoloSystem::vcaSoloChanged(Solo& solo, std::int32_t on) {
  if (busy_) return;
  if (on != 0) {
    const std::wstring shown = text(activeInputSolo_);
    if (!shown.empty()) rememberedInputName_ = shown;
    write(activeInputSolo_, std::wstring());
    update(activeVcas_, solo, on);
  } else {
    update(activeVcas_, solo, on);
    if (activeVcas_.empty()) {
      restoreInputsWithName(rememberedInputName_);
      restoreOutputsWithNames();
    }
  }
  updateState();
}

void SoloSystem::dynamicEqSoloChanged(Solo& solo, std::int32_t on) {
  effectSoloChanged(solo, on, true, !solo.isMarked());
}

void SoloSystem::dynamicsSoloChanged(Solo& solo, std::int32_t on, std::int32_t context) {
  mixer::Channel* channel = solo.channel();
  const bool linked = channel != nullptr && grouping_.isLinked(*channel);
  const bool leadingBus =
      channel != nullptr && typeOf(*channel) == L"Bus" && &firstOfChain(*channel, chainLimit_) == channel;
  effectSoloChanged(solo, on, !linked || context == kLinkedKey || leadingBus, true);
}

void SoloSystem::effectSoloChanged(Solo& solo, std::int32_t on, bool fullRules, bool restoresInputs) {
  if (!fullRules) {
    if (on == 0 && !solo.isMarked()) restoreInputsWithName(text(activeInputSolo_));
  } else if (on != 0) {
    solo.setMarked(true);
    cancel(activeEffects_);
    solo.setMarked(false);
    cancelAutomatically(activeOutputs_);
    cancelAutomatically(activeInputs_);
  } else {
    const std::wstring name = text(activeInputSolo_);
    if (restoresInputs) restoreInputsWithName(name);
    const bool priority = read(inputPriority_) != 0;
    if (!(priority && !activeInputs_.empty())) {
      if (!priority && !name.empty())
        restore(activeOutputs_);
      else
        restoreOutputsWithNames();
    }
  }
  update(activeEffects_, solo, on);
  if (activeInputs_.empty()) write(activeInputSolo_, std::wstring());
  if (activeOutputs_.empty()) resetOutputState();
  updateState();
}

// --- names -------------------------------------------------------------------

void SoloSystem::restoreInputsWithName(const std::wstring& name) {
  restore(activeInputs_);
  if (activeInputs_.empty()) return;
  Solo* named = *activeInputs_.begin();
  for (Solo* solo : activeInputs_) {
    if (nameOf(*solo) == name) {
      named = solo;
      break;
    }
  }
  updateActiveInputSolo(*named, true);
}

void SoloSystem::restoreOutputsWithNames() {
  restore(activeOutputs_);
  if (activeOutputs_.empty()) return;
  write(firstActiveOutputSolo_, firstOutputName_);
  updateActiveOutputSolo(**activeOutputs_.begin(), true);
}

void SoloSystem::updateActiveInputSolo(Solo& solo, bool on) {
  const std::size_t width = static_cast<std::size_t>(std::max(widthOf(solo), 1));
  write(activeInputSolo_, activeInputs_.size() >= width || on ? nameOf(solo) : std::wstring());
}

void SoloSystem::updateActiveOutputSolo(Solo& solo, bool on) {
  const std::size_t n = activeOutputs_.size();
  const bool autoCancel = read(autoCancel_) == 1;
  Solo* considered = &solo;
  if (!on && n > 0 && autoCancel) considered = *activeOutputs_.begin();

  if (autoCancel && n == 1) {
    firstOutputName_ = nameOf(*considered);
    write(firstActiveOutputSolo_, firstOutputName_);
  } else if (!autoCancel && n > 0) {
    firstOutputName_ = nameOf(**activeOutputs_.begin());
    write(firstActiveOutputSolo_, firstOutputName_);
  } else if (n == 0) {
    write(firstActiveOutputSolo_, std::wstring());
  }

  const std::size_t width = static_cast<std::size_t>(std::max(widthOf(*considered), 1));
  if ((autoCancel && n == width) || (!autoCancel && n > 0)) {
    if (mixer::Channel* channel = considered->channel()) publishOutputSolo(firstOfChain(*channel, chainLimit_));
    return;
  }
  if (n > 0 && n <= width) return;
  write(activeOutputSoloType_, -1);
  write(activeOutputSolo_, std::wstring());
  followBusType(nullptr);
}

void SoloSystem::publishOutputSolo(mixer::Channel& channel) {
  zelk::Attribute* type = parameterAttribute(channel.functions(), "Bus", "Type", "AudioValue");
  followBusType(type);
  if (type != nullptr) write(activeOutputSoloType_, read(type));
  write(activeOutputSolo_, plat::fromUtf8(channel.getName()));
}

void SoloSystem::followBusType(zelk::Attribute* type) {
  if (type == followedBusType_) return;
  if (followedBusType_ != nullptr) followedBusType_->removeEventSink(this);
  followedBusType_ = type;
  if (followedBusType_ != nullptr) followedBusType_->addEventSink(this);
}

void SoloSystem::resetOutputState() {
  write(firstActiveOutputSolo_, std::wstring());
  write(activeOutputSolo_, std::wstring());
  write(activeOutputSoloType_, -1);
  followBusType(nullptr);
}

// --- state -------------------------------------------------------------------

void SoloSystem::updateState() {
  const bool any = !activeInputs_.empty() || !activeOutputs_.empty() || !activeVcas_.empty() || !activeEffects_.empty();
  write(soloClearLed_, any ? 1 : 0);
  std::int32_t mode = 0;
  if (!activeEffects_.empty()) {
    write(inputSolosActive_, 0);
    write(outputSolosActive_, 0);
    write(effectSolosActive_, 1);
    mode = effectSoloMode();
  } else if (!activeInputs_.empty()) {
    write(inputSolosActive_, soloInPlace_->isOn() ? 0 : 1);
    write(outputSolosActive_, 0);
    write(effectSolosActive_, 0);
    mode = inputSoloMode();
  } else if (!activeOutputs_.empty()) {
    write(outputSolosActive_, 1);
    write(inputSolosActive_, 0);
    write(effectSolosActive_, 0);
    mode = outputSoloMode();
  } else {
    write(inputSolosActive_, 0);
    write(outputSolosActive_, 0);
    write(effectSolosActive_, 0);
  }
  setMode(mode);
}

void SoloSystem::setMode(std::int32_t mode) {
  if (mode_ == nullptr) return;
  const std::int32_t was = read(mode_);
  if (was == mode) return;
  mode_->setValue(mode);
  if (was == 1 && mode == 2) {
    for (Solo* solo : SoloSet(activeInputs_))
      solo->selectAfterFader();
  } else if (was == 2 && mode == 1) {
    for (Solo* solo : SoloSet(activeInputs_))
      solo->selectPreFader();
  }
}

void SoloSystem::showModeLeds() {
  const std::int32_t mode = read(mode_);
  if (mode < 0 || mode > 3) return;
  write(pflLed_, mode == 1 ? 1 : 0);
  write(aflLed_, mode == 2 ? 1 : 0);
}

void SoloSystem::clearAll() {
  busy_ = true;
  cancel(activeInputs_);
  cancel(activeVcas_);
  cancel(activeOutputs_);
  cancel(activeEffects_);
  resetOutputState();
  write(activeInputSolo_, std::wstring());
  updateState();
  busy_ = false;
}

void SoloSystem::soloInPlaceChanged(bool on) {
  // Solos an effect solo silenced come back first, as for "Solo Clear", or
  // they would stay on in their keys' state after the clearing.
  restore(activeInputs_);
  restore(activeOutputs_);
  clearAll();
  if (on) setMode(3);
}

void SoloSystem::defaultsChanged(bool outputMode) {
  restore(activeInputs_);
  restore(activeOutputs_);
  clearAll();
  resetOutputState();
  if (!outputMode) return;
  const bool preFader = read(defaultOutputMode_) == 1;
  for (const std::unique_ptr<OutputSolo>& solo : outputSolos_) {
    if (preFader)
      solo->selectPreFader();
    else
      solo->selectAfterFader();
  }
}

// --- notifications -------------------------------------------------------------

void SoloSystem::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  NotificationDepth depth;
  if (depth.tooDeep()) return;
  zelk::runGuarded(L"MirakSolo", L"the solo system did not follow a change",
                   [&] { changed(attribute, contextValue(context)); });
}

void SoloSystem::changed(zelk::Attribute& attribute, std::int32_t) {
  if (&attribute == mode_) {
    showModeLeds();
  } else if (&attribute == followedBusType_) {
    write(activeOutputSoloType_, read(followedBusType_));
  } else if (&attribute == soloClearKey_) {
    if (read(soloClearKey_) == 1) defaultsChanged(false);
  } else if (&attribute == defaultInputMode_ || &attribute == defaultOutputMode_) {
    defaultsChanged(&attribute == defaultOutputMode_);
  } else if (&attribute == activeOutputSolo_ || &attribute == currentFollowSolo_) {
    if (&attribute == activeOutputSolo_) rebindAssignKeys();
    updateAssignKeys(&attribute == activeOutputSolo_);
  }
}

void SoloSystem::onEvent(events::EventSink*) {
  NotificationDepth depth;
  if (depth.tooDeep()) return;
  zelk::runGuarded(L"MirakSolo", L"the assign keys did not blink", [&] { blink(); });
}

// --- assign keys of the followed output bus --------------------------------------

void SoloSystem::rebindAssignKeys() {
  const std::wstring bus = text(activeOutputSolo_);
  if (bus == assignKeysBus_ && !assignKeys_.empty()) return;
  assignKeysBus_ = bus;
  assignKeys_.clear();
  if (bus.empty()) return;
  const std::string parameter = plat::toUtf8(bus) + " On/Off";
  for (mixer::Channel* channel : inputChannels_) {
    mixer::Function* assign = channel->functions().lookup("Assign");
    mixer::Parameter* key = assign != nullptr ? assign->parameters().lookup(parameter) : nullptr;
    if (key == nullptr) continue;
    zelk::Attributes& attributes = key->getAttributes();
    AssignKey found{attributes.lookup("Value"), attributes.lookup("AudioValue"), attributes.lookup("Led State"),
                    attributes.lookup("External Led State"),
                    parameterAttribute(channel->functions(), "Fader", "Mute", "AudioValue")};
    if (found.value != nullptr && found.audioValue != nullptr && found.ledState != nullptr &&
        found.externalLedState != nullptr && found.mute != nullptr)
      assignKeys_.push_back(found);
  }
}

void SoloSystem::updateAssignKeys(bool outputSoloChanged) {
  if (text(activeOutputSolo_).empty()) return;
  for (const AssignKey& key : assignKeys_) {
    if (read(key.mute) == 0 && read(key.externalLedState) == 1 && read(key.audioValue) == 1) {
      key.externalLedState->setValue(std::int32_t{0});
      key.ledState->setValue(std::int32_t{1});
    } else if (outputSoloChanged && read(key.audioValue) == 0 && read(key.value) == 1 &&
               read(key.externalLedState) == 0) {
      key.externalLedState->setValue(std::int32_t{1});
      key.ledState->setValue(std::int32_t{0});
    }
  }
}

void SoloSystem::blink() {
  if (text(currentFollowSolo_) != kFollowOutputSolo || read(outputSolosActive_) != 1) return;
  if (text(activeOutputSolo_).empty()) return;
  std::vector<const AssignKey*> muted;
  muted.reserve(assignKeys_.size());
  for (const AssignKey& key : assignKeys_) {
    if (read(key.mute) == 0 && read(key.externalLedState) == 1 && read(key.audioValue) == 1) {
      key.externalLedState->setValue(std::int32_t{0});
      key.ledState->setValue(std::int32_t{1});
    }
    if (read(key.mute) == 1 && read(key.value) == 1) muted.push_back(&key);
  }
  // All blink in step with the first.
  const std::int32_t external = muted.empty() ? 1 : read(muted.front()->externalLedState);
  const std::int32_t led = muted.empty() ? 0 : read(muted.front()->ledState);
  for (const AssignKey* key : muted) {
    key->ledState->setValue(std::int32_t{0});
    key->externalLedState->setValue(std::int32_t{external != 1 ? 1 : 0});
    key->ledState->setValue(std::int32_t{led != 1 ? 1 : 0});
  }
}

}  // namespace miraksolo
