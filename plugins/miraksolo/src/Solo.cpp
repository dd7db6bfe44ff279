#include "Solo.h"

#include "LinkChain.h"
#include "NotificationDepth.h"
#include "channelgrouping/ChannelGrouping.h"
#include "zelk/HandlerGuard.h"

namespace miraksolo {

Solo::~Solo() {
  for (zelk::Attribute* attribute : listened_)
    attribute->removeEventSink(this);
}

void Solo::listen(zelk::Attribute& attribute) {
  attribute.addEventSink(this);
  listened_.push_back(&attribute);
}

void Solo::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  NotificationDepth depth;
  if (depth.tooDeep()) return;
  zelk::runGuarded(L"MirakSolo", L"a solo did not follow a change", [&] { changed(attribute, contextValue(context)); });
}

void ChannelSolo::copyToGroup(const zelk::Attribute& source, const char* parameter) {
  system_.channelGrouping().assignToLinked(channel_, source, "Solo", parameter, "AudioValue");
}

SoloParameters SoloParameters::of(mixer::Channel& channel) {
  SoloParameters found;
  found.onOff = soloAttribute(channel, "On/Off");
  found.position = soloAttribute(channel, "Position");
  found.control = soloAttribute(channel, "On/Off", "Control");
  found.sipOnOff = soloAttribute(channel, "SIP On/Off");
  if (!found.complete()) return {};
  return found;
}

SoloControl::SoloControl(SoloSystemInterface& system, std::size_t order, mixer::Channel& channel, zelk::Attribute& led,
                         const SoloParameters& parameters)
    : ChannelSolo(system, order, channel),
      led_(led),
      onOff_(*parameters.onOff),
      position_(*parameters.position),
      control_(*parameters.control) {
  listen(onOff_);
  listen(control_);
}

void SoloControl::changed(zelk::Attribute& attribute, std::int32_t context) {
  if (&attribute == &control_) {
    keyChanged(attribute.getValueAsLong(), context);
  } else if (&attribute == &onOff_) {
    audioValueChanged(attribute.getValueAsLong(), context);
  } else {
    otherChanged(attribute, context);
  }
}

bool SoloControl::ignoresKeyOfLinkedChannel(std::int32_t context) {
  if (!system_.channelGrouping().isLinked(channel_)) return false;
  // Of a linked bus only the first channel takes the key; other linked
  // channels obey only a key change passed on to the link partners.
  if (isOutputSolo()) return &firstOfChain(channel_, system_.chainLimit()) != &channel_;
  return context != kLinkedKey;
}

void SoloControl::keyChanged(std::int32_t value, std::int32_t context) {
  if (ignoresKeyOfLinkedChannel(context)) return;
  switch (value) {
    case 1:
      press();
      request(toggled());
      break;
    case -1:
      // A key that sends -1 on release acts as a momentary solo. Its release
      // also lets go of the key, or the next press of any key would count as
      // an interlock.
      if (system_.isInterlocked() && system_.heldKey() == this) {
        release();
      } else {
        request(toggled());
        release();
      }
      break;
    case 2:
      break;
    default:
      release();
  }
}

void SoloControl::press() {
  if (system_.heldKey() != nullptr && system_.heldKey() != this)
    system_.setInterlock(1);
  else
    system_.setHeldKey(this);
}

void SoloControl::release() {
  if (system_.heldKey() != this) return;
  system_.setInterlock(0);
  system_.setHeldKey(nullptr);
}

}  // namespace miraksolo
