/*
 * Keeps a channel's derived attributes in step with the ones they depend on, and holds the small
 * lookup helpers the other links share. ActiveParameterLink listens to a parameter's "Text" and
 * writes the matching parameter name into the strip's knob, LED ring and touch arrays.
 * BusOnOffLink turns key presses into "Value" and "External Value", and from these two works out
 * the audio value and both lamps. Both listen from construction to destruction, and their
 * reactions catch every error and trace it.
 */
#include "ChannelParameterLinks.h"

#include "Links.h"
#include "channelgrouping/ChannelGrouping.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"

namespace maplogic {

// An attribute already there keeps its value; the given value is used only when a new one is
// added.
zelk::Attribute& ensureAttribute(zelk::Attributes& attributes, const std::string& name, std::int32_t value) {
  if (zelk::Attribute* found = attributes.lookup(name)) return *found;
  return attributes.add(name, value);
}

zelk::Attribute& ensureAttribute(zelk::Attributes& attributes, const std::string& name, double value) {
  if (zelk::Attribute* found = attributes.lookup(name)) return *found;
  return attributes.add(name, value);
}

// Gives an empty text for a channel without "Type", which matches none of the types the links
// compare with.
std::wstring channelType(const mixer::Channel& channel) {
  const zelk::Attribute* type = channel.getAttributes().lookup("Type");
  return type != nullptr ? type->getValueAsString() : std::wstring();
}

// Null when the function "Fader" or its parameter "Mute" is missing.
zelk::Attributes* lookupMuteParameter(mixer::Channel& channel) {
  mixer::Function* fader = channel.functions().lookup("Fader");
  mixer::Parameter* mute = fader != nullptr ? fader->parameters().lookup("Mute") : nullptr;
  return mute != nullptr ? &mute->getAttributes() : nullptr;
}

// Null as soon as the category, the parameter or its "Value" is missing, so callers must test the
// result before use.
zelk::Attribute* lookupStatusValue(status::Status& status, const std::string& category, const std::string& parameter) {
  status::Category* found = status.categories().lookup(category);
  status::Parameter* value = found != nullptr ? found->parameters().lookup(parameter) : nullptr;
  return value != nullptr ? value->getAttributes().lookup("Value") : nullptr;
}

void setText(zelk::Attribute* attribute, const std::wstring& text) {
  if (attribute != nullptr) attribute->setValue(text);
}

// Meant for use inside a catch block, as the text describes the error being handled there.
void traceReactionError(const std::string& attribute) {
  plat::debugOutput(L"MapLogic: the reaction to a change of \"" + plat::fromUtf8(attribute) + L"\" ended early: " +
                    describeCurrentError() + L"\n");
}

// The text "Pan" puts the name "PanLR" into the strip's arrays, and "Balance" puts "Balance".
const ActiveParameterLink::Kind PanBalLink::kKind{
    "PanBal", "Pan", "Active Pan", {{"Pan", "PanLR"}, {"Balance", "Balance"}}};

// Several texts may lead to one name: "Digital" and "Line" both give "Input Trim". The texts must
// match exactly, case included.
const ActiveParameterLink::Kind InputGainLink::kKind{"Input Gain",
                                                     "Input",
                                                     "Active Gain",
                                                     {{"Digital", "Input Trim"},
                                                      {"Line", "Input Trim"},
                                                      {"Mic", "Mic Gain"},
                                                      {"Local Mic", "Local Mic Gain"},
                                                      {"Ke1 Mic", "Ke1 Mic Gain"},
                                                      {"Corvel Mic", "Input Trim"},
                                                      {"SHURE Mic", "Mic Gain SHURE"},
                                                      {"SENNHEISER Mic", "Mic Gain SENNHEISER"}}};

// Looks up all four attributes before storing any, so the link is either complete or inert. Once
// subscribed it applies the current text, so the strip is right without waiting for a first
// change.
ActiveParameterLink::ActiveParameterLink(const Kind& kind, mixer::Channel& channel, virtualdesk::Strip& strip)
    : kind_(kind) {
  try {
    zelk::Attribute& knob = strip.knobs().find(kind.control).getAttributes().find("Destination");
    zelk::Attribute& ring = strip.ledRings().find(kind.control).getAttributes().find("Source");
    zelk::Attribute& touch = strip.touches().find(kind.control).getAttributes().find("Destination");
    zelk::Attribute& source =
        channel.functions().find(kind.function).parameters().find(kind.parameter).getAttributes().find("Text");
    knob_ = &knob;
    ring_ = &ring;
    touch_ = &touch;
    source_ = &source;
  } catch (const zelk::NotFoundException&) {
    return;  // inert
  }
  source_->addEventSink(this);
  apply();
}

ActiveParameterLink::~ActiveParameterLink() {
  // A null source_ marks the inert link, which never subscribed.
  if (source_ != nullptr) source_->removeEventSink(this);
}

void ActiveParameterLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    apply();
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

// A text the table doesn't know leaves the arrays as they are, with the last known name.
void ActiveParameterLink::apply() {
  const auto found = kind_.names.find(plat::toUtf8(source_->getValueAsString()));
  if (found == kind_.names.end()) return;
  const std::wstring name = plat::fromUtf8(found->second);
  for (zelk::Attribute* array : {knob_, ring_, touch_}) {
    // Keeps the array's length and gives every element the same name: three elements and the text
    // "Mic" become three times "Mic Gain". The dynamic links, which follow these arrays, then move
    // to that parameter.
    zelk::StringArray filled(array->getValueAsStringArray().size(), name);
    array->setValue(filled);
  }
}

// "Value" and "AudioValue" must exist, otherwise find() throws and no link is made; the other four
// are added as 0 when missing. update() brings the audio value and lamps into line before the
// first change arrives.
BusOnOffLink::BusOnOffLink(mixer::Channel& channel, const std::string& parameter, zelk::Attributes& attributes,
                           const Services& services)
    : channel_(channel),
      parameter_(parameter),
      services_(services),
      control_(ensureAttribute(attributes, "Control", std::int32_t{0})),
      value_(attributes.find("Value")),
      audioValue_(attributes.find("AudioValue")),
      externalValue_(ensureAttribute(attributes, "External Value", std::int32_t{0})),
      ledState_(ensureAttribute(attributes, "Led State", std::int32_t{0})),
      externalLedState_(ensureAttribute(attributes, "External Led State", std::int32_t{0})) {
  update();
  control_.addEventSink(this);
  value_.addEventSink(this);
  externalValue_.addEventSink(this);
}

BusOnOffLink::~BusOnOffLink() {
  externalValue_.removeEventSink(this);
  value_.removeEventSink(this);
  control_.removeEventSink(this);
}

// Told apart by address: "Control" is a key press, while a change of "Value" or "External Value"
// only needs the outputs worked out again.
void BusOnOffLink::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    if (&attribute == &control_) {
      press();
    } else {
      update();
    }
  } catch (...) {
    traceReactionError(attribute.getName());
  }
}

// The bus is audible when it is on and not held off by "External Value". Value 1 with external 0
// gives audio 1, lamp 1, external lamp 0; value 1 with external 1 gives 0, 0, 1; value 0 gives 0
// for all three.
void BusOnOffLink::update() {
  const bool on = value_.getValueAsLong() != 0;
  const bool audible = on && externalValue_.getValueAsLong() == 0;
  audioValue_.setValue(std::int32_t{audible ? 1 : 0});
  ledState_.setValue(std::int32_t{audible ? 1 : 0});
  externalLedState_.setValue(std::int32_t{!audible && on ? 1 : 0});
}

void BusOnOffLink::press() {
  const std::int32_t control = control_.getValueAsLong();
  // Both 1 and -1 count as a press; other values, such as the 0 of a release, do nothing.
  if (control != 1 && control != -1) return;
  // A bus that is on but held off externally is not toggled: the press keeps "Value" at 1 and only
  // clears "External Value" below, which makes it audible again. In all other cases "Value" flips
  // between 0 and 1.
  if (value_.getValueAsLong() == 0 || externalValue_.getValueAsLong() != 1) {
    value_.setValue(std::int32_t{value_.getValueAsLong() == 0 ? 1 : 0});
  }
  externalValue_.setValue(std::int32_t{0});
  // Comes last, so the linked channels are given "Value" as the press left it.
  if (services_.channelGrouping != nullptr) {
    services_.channelGrouping->assignToLinked(channel_, value_, "Assign", parameter_, "Value");
  }
}

}  // namespace maplogic
