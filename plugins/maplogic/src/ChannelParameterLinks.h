#pragma once

// The standing links of one channel's own parameters (made by the channel
// links of the VCA logic, not by the mappings file):
// - PanBalLink and InputGainLink point a strip's shared pan knob and gain
//   knob (with their ring and touch) at whichever parameter is active on the
//   channel, by writing its name into the controls' "Destination" and
//   "Source" arrays, which the dynamic links follow;
// - BusOnOffLink turns presses of a bus-assign key into the assign state,
//   resolves it against a state forced from outside ("External Value") and
//   derives the two LED states of the key.
//
// Reactions never let an error reach the setter: it is traced.

#include <cstdint>
#include <map>
#include <string>

#include "Services.h"
#include "zelk/Attribute.h"

namespace mixer {
class Channel;
}
namespace virtualdesk {
class Strip;
}
namespace zelk {
class Attributes;
}
namespace status {
class Status;
}

namespace maplogic {

// The attribute of that name, added with the value when the collection has
// none yet (so a second start reuses what the first one added).
zelk::Attribute& ensureAttribute(zelk::Attributes& attributes, const std::string& name, std::int32_t value);
zelk::Attribute& ensureAttribute(zelk::Attributes& attributes, const std::string& name, double value);
// A channel's "Type"; empty without one.
std::wstring channelType(const mixer::Channel& channel);
// The attributes of a channel's "Fader"/"Mute" parameter; null without it.
zelk::Attributes* lookupMuteParameter(mixer::Channel& channel);
// The "Value" of a status parameter; null when the status tree lacks it.
zelk::Attribute* lookupStatusValue(status::Status& status, const std::string& category, const std::string& parameter);
// Sets a text attribute that may be missing.
void setText(zelk::Attribute* attribute, const std::wstring& text);
// Traces an error of a reaction to a change of that attribute; called in a
// catch block only.
void traceReactionError(const std::string& attribute);

// Writes the parameter named by the channel's active-source text into the
// knob's, ring's and touch's arrays of one control name. Without any of them
// (or the source text) the link stays inert.
class ActiveParameterLink : public zelk::AttributeEventSink {
 public:
  struct Kind {
    const char* control;   // the knob, LED ring and touch of the strip
    const char* function;  // the channel's source text: function, parameter, "Text"
    const char* parameter;
    std::map<std::string, std::string> names;  // source text to parameter name
  };
  ActiveParameterLink(const Kind& kind, mixer::Channel& channel, virtualdesk::Strip& strip);
  ~ActiveParameterLink();
  ActiveParameterLink(const ActiveParameterLink&) = delete;
  ActiveParameterLink& operator=(const ActiveParameterLink&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  bool inert() const { return source_ == nullptr; }

 private:
  void apply();

  const Kind& kind_;
  zelk::Attribute* source_ = nullptr;
  zelk::Attribute* knob_ = nullptr;
  zelk::Attribute* ring_ = nullptr;
  zelk::Attribute* touch_ = nullptr;
};

class PanBalLink final : public ActiveParameterLink {
 public:
  static const Kind kKind;
  PanBalLink(mixer::Channel& channel, virtualdesk::Strip& strip) : ActiveParameterLink(kKind, channel, strip) {}
};

class InputGainLink final : public ActiveParameterLink {
 public:
  static const Kind kKind;
  InputGainLink(mixer::Channel& channel, virtualdesk::Strip& strip) : ActiveParameterLink(kKind, channel, strip) {}
};

// One "... Bus On/Off" parameter of a channel's "Assign" function. It adds
// "Control", "External Value", "Led State" and "External Led State" to the
// parameter; throws zelk::NotFoundException when "Value" or "AudioValue" is
// missing.
class BusOnOffLink final : public zelk::AttributeEventSink {
 public:
  BusOnOffLink(mixer::Channel& channel, const std::string& parameter, zelk::Attributes& attributes,
               const Services& services);
  ~BusOnOffLink();
  BusOnOffLink(const BusOnOffLink&) = delete;
  BusOnOffLink& operator=(const BusOnOffLink&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void update();
  void press();

  mixer::Channel& channel_;
  std::string parameter_;
  const Services& services_;
  zelk::Attribute& control_;
  zelk::Attribute& value_;
  zelk::Attribute& audioValue_;
  zelk::Attribute& externalValue_;
  zelk::Attribute& ledState_;
  zelk::Attribute& externalLedState_;
};

}  // namespace maplogic
