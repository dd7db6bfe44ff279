#include "SoloInPlaceSystem.h"

#include "LinkChain.h"
#include "NotificationDepth.h"
#include "zelk/HandlerGuard.h"

namespace miraksolo {

namespace {

// The blend's bottom value: the other inputs are muted there.
constexpr double kBlendMuted = -90.0;

bool isOfType(const mixer::Channel& channel, const wchar_t* type) {
  const zelk::Attribute* attribute = channel.getAttributes().lookup("Type");
  return attribute != nullptr && attribute->getType() == zelk::kTypeString && attribute->getValueAsString() == type;
}

}  // namespace

SoloInPlaceSystem::SoloInPlaceSystem(mixer::Mixer& mixer, zelk::Attribute* soloInPlace, SoloInPlaceMediator& mediator)
    : soloInPlace_(soloInPlace), mediator_(mediator) {
  mixer::Channels& channels = mixer.channels();
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    if (blend_ == nullptr && isOfType(channel, L"Monitor"))
      blend_ = parameterAttribute(channel.functions(), "Monitor Control", "Solo Blend", "AudioValue");
    if (!isOfType(channel, L"Input")) continue;
    Input input{soloAttribute(channel, "SIP On/Off"),
                parameterAttribute(channel.functions(), "Fader", "Mute", "SIP Mute"),
                parameterAttribute(channel.functions(), "Fader", "Level", "External Offset"), false};
    if (input.sipOnOff == nullptr || input.sipMute == nullptr || input.externalOffset == nullptr) continue;
    input.on = input.sipOnOff->getValueAsLong() != 0;
    if (input.on) ++inputsOn_;
    inputs_.push_back(input);
  }
  if (soloInPlace_ != nullptr) soloInPlace_->addEventSink(this);
  if (blend_ != nullptr) blend_->addEventSink(this);
  for (const Input& input : inputs_)
    input.sipOnOff->addEventSink(this);
}

SoloInPlaceSystem::~SoloInPlaceSystem() {
  if (soloInPlace_ != nullptr) soloInPlace_->removeEventSink(this);
  if (blend_ != nullptr) blend_->removeEventSink(this);
  for (const Input& input : inputs_)
    input.sipOnOff->removeEventSink(this);
}

void SoloInPlaceSystem::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  NotificationDepth depth;
  if (depth.tooDeep()) return;
  zelk::runGuarded(L"MirakSolo", L"solo in place did not follow a change", [&] { changed(attribute); });
}

void SoloInPlaceSystem::changed(zelk::Attribute& attribute) {
  if (&attribute == soloInPlace_) {
    mediator_.soloInPlaceChanged(isOn());
    return;
  }
  if (&attribute == blend_) {
    blend();
    return;
  }
  for (Input& input : inputs_) {
    if (input.sipOnOff != &attribute) continue;
    const bool on = attribute.getValueAsLong() != 0;
    if (on != input.on) {
      input.on = on;
      if (on)
        ++inputsOn_;
      else
        --inputsOn_;
    }
    break;
  }
  blend();
}

void SoloInPlaceSystem::blend() {
  const bool anyOn = inputsOn_ != 0;
  const bool haveBlend = blend_ != nullptr;
  const double level = haveBlend ? blend_->getValueAsDouble() : kBlendMuted;
  for (const Input& input : inputs_) {
    std::int32_t mute = 0;
    double offset = 0.0;
    if (anyOn && input.sipOnOff->getValueAsLong() == 0) {
      if (level == kBlendMuted)
        mute = 1;
      else
        offset = level;
    }
    input.sipMute->setValue(mute);
    input.externalOffset->setValue(offset);
  }
}

}  // namespace miraksolo
