/*
 * Holds the level after a mono input's gain stage steady by answering each gain or pad move with
 * an opposite move elsewhere. Construction finds the attributes, copies the current gains and
 * switch values, then subscribes. From there each change enters attributeChanged, which refreshes
 * a copy or passes the change to compensate. That method measures the step from the remembered
 * gain and writes the trim or the direct-output gain; neither is subscribed, so the write does not
 * come back here.
 */
#include "InputChannel.h"

#include <algorithm>

#include "zelk/HandlerGuard.h"

namespace vazi {

namespace {

// The context of a change the system makes itself: it is not compensated.
constexpr std::int32_t kSystemChange = 100;
// A pad switched on lowers the input by this much.
constexpr double kPadStep = 20.0;
// The ranges of the compensating parameters.
constexpr double kTrimMax = 18.0;
constexpr double kTrimMin = -36.0;
constexpr double kDirectOutMax = 10.0;
constexpr double kDirectOutMin = -90.0;

zelk::Attribute& parameterValue(mixer::Channel& channel, const char* function, const char* parameter) {
  return channel.functions().find(function).parameters().find(parameter).getAttributes().find("AudioValue");
}

}  // namespace

// Members are initialised in the header's order, references before the values read through them,
// so widthAttribute_ must stay declared ahead of width_, and likewise for the rest.
InputChannel::InputChannel(mixer::Channel& channel, const Switches& switches)
    : widthAttribute_(channel.getAttributes().find("Width")),
      micGain_(parameterValue(channel, "Input", "Mic Gain")),
      corvelGain_(parameterValue(channel, "Input", "Corvel Gain")),
      pad_(parameterValue(channel, "Input", "Pad")),
      trim_(parameterValue(channel, "Input", "Trim")),
      directOutGain_(parameterValue(channel, "Direct Out", "Gain")),
      onOff_(switches.onOff),
      mode_(switches.mode),
      recalling_(switches.recalling),
      width_(widthAttribute_.getValueAsLong()),
      lastMicGain_(micGain_.getValueAsDouble()),
      lastCorvelGain_(corvelGain_.getValueAsDouble()),
      on_(onOff_.getValueAsLong()),
      modeValue_(mode_.getValueAsLong()),
      recallingValue_(recalling_.getValueAsLong()) {
  for (zelk::Attribute* attribute : {&widthAttribute_, &micGain_, &corvelGain_, &pad_, &onOff_, &mode_, &recalling_})
    attribute->addEventSink(this);
}

InputChannel::~InputChannel() {
  // Must list the same attributes as the constructor, or one would keep a pointer to a destroyed
  // sink.
  for (zelk::Attribute* attribute : {&widthAttribute_, &micGain_, &corvelGain_, &pad_, &onOff_, &mode_, &recalling_})
    attribute->removeEventSink(this);
}

void InputChannel::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  zelk::runGuarded(L"VAZI", L"an input channel's change was not followed", [&] {
    if (&attribute == &onOff_) {
      on_ = attribute.getValueAsLong();
    } else if (&attribute == &mode_) {
      modeValue_ = attribute.getValueAsLong();
    } else if (&attribute == &recalling_) {
      // A recall flag set with a long context is the recall's own bookkeeping.
      if (context.getType() != zelk::kTypeLong) recallingValue_ = attribute.getValueAsLong();
    } else if (&attribute == &widthAttribute_) {
      width_ = attribute.getValueAsLong();
    } else {
      compensate(attribute, context);
    }
  });
}

void InputChannel::compensate(zelk::Attribute& attribute, const zelk::Attribute& context) {
  double newGain = 0.0;
  double oldGain = 0.0;
  double padOffset = 0.0;
  if (&attribute == &micGain_) {
    oldGain = lastMicGain_;
    newGain = lastMicGain_ = attribute.getValueAsDouble();
  } else if (&attribute == &corvelGain_) {
    oldGain = lastCorvelGain_;
    newGain = lastCorvelGain_ = attribute.getValueAsDouble();
  } else if (&attribute == &pad_) {
    padOffset = attribute.getValueAsLong() != 0 ? kPadStep : -kPadStep;
  }
  // The gain was still remembered, so the next change is measured from it.
  if (context.getType() == zelk::kTypeLong && context.getValueAsLong() == kSystemChange) return;
  // Width is tested at each change, so an input made stereo drops out without a new start.
  if (on_ == 0 || recallingValue_ != 0 || width_ != 1) return;
  // Mic gain 20 to 30 gives 10 and lowers the trim by 10. A pad switched on gives 0 - 0 - 20 = -20
  // and raises it by 20.
  const double delta = newGain - oldGain - padOffset;
  // A mode other than 0 or 1 matches neither branch and writes nothing.
  if (modeValue_ == 0) {
    trim_.setValue(std::clamp(trim_.getValueAsDouble() - delta, kTrimMin, kTrimMax));
  } else if (modeValue_ == 1) {
    directOutGain_.setValue(std::clamp(directOutGain_.getValueAsDouble() - delta, kDirectOutMin, kDirectOutMax));
  }
}

}  // namespace vazi
