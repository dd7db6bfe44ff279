/*
 * Works out whether a channel is muted from the operator's mute, the external mutes and "Safe",
 * and shows the result on the strip. Key presses and changes of "Value" go through setMute, or
 * through applyRecalled during a snapshot recall, while ExternalMutes reports its attributes
 * through externalMutesChanged. These paths end in "AudioValue", from which, with "Value" and the
 * external mutes, the LEDs are computed.
 */
#include "MuteLink.h"

#include "ChannelParameterLinks.h"
#include "channelgrouping/ChannelGrouping.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"

namespace maplogic {

ExternalMutes::ExternalMutes(zelk::Attributes& mute, const std::vector<std::string>& names,
                             ExternalMutesEventSink& sink)
    : sink_(sink) {
  for (const std::string& name : names) {
    zelk::Attribute& attribute = ensureAttribute(mute, name, std::int32_t{0});
    mutes_.push_back(&attribute);
    attribute.addEventSink(this);
  }
}

ExternalMutes::~ExternalMutes() {
  for (zelk::Attribute* attribute : mutes_)
    attribute->removeEventSink(this);
}

bool ExternalMutes::anyActive() const {
  for (const zelk::Attribute* attribute : mutes_) {
    if (attribute->getValueAsLong() > 0) return true;
  }
  return false;
}

// All attributes are read again, not just the changed one, because another may still hold the
// mute: "VCA Mute" falling to 0 while "Mute Group Mute" is 5 still reports true.
void ExternalMutes::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    sink_.externalMutesChanged(anyActive());
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

namespace mutelink {

zelk::Attributes& muteParameter(mixer::Channel& channel) {
  return channel.functions().find("Fader").parameters().find("Mute").getAttributes();
}

}  // namespace mutelink

MuteLink::MuteLink(virtualdesk::Strip* strip, mixer::Channel& channel, const std::vector<std::string>& externalMutes,
                   const Services& services)
    : channel_(channel),
      services_(services),
      mute_(mutelink::muteParameter(channel)),
      value_(mute_.find("Value")),
      audioValue_(mute_.find("AudioValue")),
      safe_(mute_.find("Safe")),
      externalMutes_(mute_, externalMutes, *this) {
  if (strip != nullptr) {
    if (virtualdesk::Button* button = strip->buttons().lookup("Mute")) {
      // A key without its LED throws here, before the link has registered itself on an attribute,
      // so no sink pointer is left behind; externalMutes_ is already complete and removes its own.
      zelk::Attribute& led = strip->leds().find("Mute").getAttributes().find("Value");
      button_ = &button->getAttributes().find("Value");
      muteLed_ = &led;
    }
    if (virtualdesk::Led* led = strip->leds().lookup("External Mute"))
      externalLed_ = led->getAttributes().lookup("Value");
  }
  if (button_ != nullptr) button_->addEventSink(this);
  value_.addEventSink(this);
  audioValue_.addEventSink(this);
  safe_.addEventSink(this);
  // A virtual call from this constructor cannot reach a derived class, which is why VCAMuteLink
  // calls its own updateLeds again.
  MuteLink::updateLeds();
}

MuteLink::~MuteLink() {
  safe_.removeEventSink(this);
  audioValue_.removeEventSink(this);
  value_.removeEventSink(this);
  if (button_ != nullptr) button_->removeEventSink(this);
}

void MuteLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    changed(attribute);
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

bool MuteLink::recalling() const {
  return services_.snapshotRecall != nullptr && services_.snapshotRecall->getValueAsLong() == 1;
}

void MuteLink::changed(zelk::Attribute& attribute) {
  if (&attribute == button_) {
    const std::int32_t press = attribute.getValueAsLong();
    if (press != 1 && press != -1) return;
    // The toggle goes by what is heard, not by "Value". A channel held by an external mute has
    // "AudioValue" 1, so a press makes it sound although that mute is still active.
    setMute(audioValue_.getValueAsLong() == 0 ? 1 : 0);
    if (services_.channelGrouping != nullptr) {
      services_.channelGrouping->assignToLinked(channel_, value_, "Fader", "Mute", "Value");
      services_.channelGrouping->assignToLinked(channel_, audioValue_, "Fader", "Mute", "AudioValue");
    }
  } else if (&attribute == &value_) {
    if (writingValue_) return;
    if (recalling()) {
      applyRecalled(value_.getValueAsLong());
    } else {
      setMute(value_.getValueAsLong());
    }
  } else if (&attribute == &audioValue_) {
    updateLeds();
  } else if (&attribute == &safe_) {
    if (safe_.getValueAsLong() == 1) {
      // Becoming safe keeps what is heard now: without external mutes "Value" takes over
      // "AudioValue"; with one holding, setMute stores 0 and "AudioValue" stays 1.
      setMute(audioValue_.getValueAsLong());
    } else if (safe_.getValueAsLong() == 0) {
      // No longer safe: the external mutes that hold now count again, and
      // one that ended meanwhile no longer keeps the channel muted.
      externalMutesChanged(externalMutes_.anyActive());
    }
  }
}

// "AudioValue" gets the requested mute, but a mute made while an external one is active is not
// stored as the operator's: mute 1 then gives "Value" 0 and "AudioValue" 1, and the channel sounds
// again when the external mute ends. The flag is reset on both ways out, or later operator changes
// would be ignored.
void MuteLink::setMute(std::int32_t mute) {
  const std::int32_t value = mute == 1 && externalMutes_.anyActive() ? 0 : mute;
  writingValue_ = true;
  try {
    value_.setValue(value);
  } catch (...) {
    writingValue_ = false;
    throw;
  }
  writingValue_ = false;
  audioValue_.setValue(mute);
  updateLeds();
}

// The recalled "Value" is left as the snapshot set it. A recalled 0 still gives "AudioValue" 1 if
// an external mute is active.
void MuteLink::applyRecalled(std::int32_t mute) {
  audioValue_.setValue(mute != 0 ? mute : std::int32_t{externalMutes_.anyActive() ? 1 : 0});
  updateLeds();
}

// When the last external mute ends, the channel falls back to the operator's "Value", so a mute of
// the operator's outlasts it.
void MuteLink::externalMutesChanged(bool anyActive) {
  if (safe_.getValueAsLong() != 0) return;
  audioValue_.setValue(anyActive ? std::int32_t{1} : value_.getValueAsLong());
  updateLeds();
}

void MuteLink::updateLeds() {
  if (muteLed_ == nullptr && externalLed_ == nullptr) return;
  const bool operatorMuted = value_.getValueAsLong() == 1;
  bool muteLed = value_.getValueAsLong() == 0;
  bool externalLed = false;
  // With "Value" 0, an active external mute and both LEDs, "AudioValue" 1 lights "External Mute"
  // alone; after a key press has made it 0, "Mute" is lit alone.
  if (externalMutes_.anyActive()) {
    const bool heard = audioValue_.getValueAsLong() == 1;
    externalLed = !operatorMuted && heard;
    // With both LEDs the "Mute" LED shows whether the channel sounds; alone
    // it shows the operator's mute.
    if (externalLed_ != nullptr) muteLed = !operatorMuted && !heard;
  }
  showLeds(muteLed, externalLed);
}

void MuteLink::showLeds(bool muteLed, bool externalLed) {
  if (muteLed_ != nullptr) muteLed_->setValue(std::int32_t{muteLed ? 1 : 0});
  if (externalLed_ != nullptr) externalLed_->setValue(std::int32_t{externalLed ? 1 : 0});
}

// Exactly one of the two states is lit, and any "AudioValue" other than 0 counts as muted.
void VCAMuteLink::updateLeds() {
  const bool muted = audioValue().getValueAsLong() != 0;
  showLeds(!muted, muted);
}

}  // namespace maplogic
