/*
 * Binds one mixer channel to its attributes and turns their changes into reports to ChannelLogic.
 * The constructor registers the object as sink of nine attributes, attributeChanged tells them
 * apart by address, and the destructor removes the same sinks. refresh writes several watched
 * attributes itself, so its own writes can come back through attributeChanged while it is still
 * running.
 */
#include "InputChannel.h"

#include "ChannelLogic.h"
#include "zelk/HandlerGuard.h"

namespace zazo {

namespace {

zelk::Attribute& attribute(mixer::Channel& channel, const char* function, const char* parameter,
                           const char* name = "AudioValue") {
  return channel.functions().find(function).parameters().find(parameter).getAttributes().find(name);
}

}  // namespace

ChannelAttributes channelAttributes(mixer::Channel& channel) {
  // The initialisers must keep the order of the struct's fields: they are all references of one
  // type, so two swapped lines would still compile and bind the wrong attributes.
  return ChannelAttributes{
      channel.getAttributes().find("Width"),
      attribute(channel, "ZAZO", "On/Off"),
      attribute(channel, "ZAZO", "Valid"),
      attribute(channel, "ZAZO", "Assign"),
      attribute(channel, "ZAZO", "ShowAssignBut"),
      attribute(channel, "ZAZO", "Selected ZAZO Group"),
      attribute(channel, "ZAZO", "Assigned ZAZO Group"),
      attribute(channel, "ZAZO", "Calibration"),
      attribute(channel, "ZAZO", "Weight"),
      attribute(channel, "ZAZO", "GainMeter"),
      attribute(channel, "Insert", "Trim"),
      attribute(channel, "Insert", "Insert1 On/Off"),
      attribute(channel, "Insert", "Insert2 On/Off"),
      attribute(channel, "Insert", "Insert3 On/Off"),
      attribute(channel, "Channel Sources", "Insert3 Send"),
      attribute(channel, "Insert", "Insert Return"),
      attribute(channel, "Insert", "Insert3 On/Off Audio"),
      attribute(channel, "Insert", "Insert3 Return Audio"),
      attribute(channel, "Insert", "Trim3 Audio"),
      attribute(channel, "Labels", "User", "Text"),
      attribute(channel, "Labels", "Fixed", "Text"),
  };
}

namespace {

// The attributes a channel watches.
template <class Visit>
void forWatched(const ChannelAttributes& a, Visit&& visit) {
  // Constructor and destructor share this list, so whatever sink is added is also removed. An
  // attribute handled in attributeChanged but absent here would never be reported.
  for (zelk::Attribute* watched : {&a.userLabel, &a.selectedGroup, &a.assignedGroup, &a.width, &a.onOff, &a.assign,
                                   &a.insert1, &a.insert2, &a.insert3})
    visit(*watched);
}

}  // namespace

InputChannel::InputChannel(mixer::Channel* channel, const ChannelAttributes& attributes, ChannelLogic& logic)
    : channel_(channel), attributes_(attributes), logic_(logic), fixedName_(attributes.fixedLabel.getValueAsString()) {
  forWatched(attributes_, [this](zelk::Attribute& watched) { watched.addEventSink(this); });
}

InputChannel::~InputChannel() {
  forWatched(attributes_, [this](zelk::Attribute& watched) { watched.removeEventSink(this); });
}

void InputChannel::attributeChanged(zelk::Attribute& changed, const zelk::Attribute&) {
  zelk::runGuarded(L"ZAZO", L"an input channel's change was not followed", [&] {
    const ChannelAttributes& a = attributes_;
    // With group 3 selected and group 1 assigned the key is shown (1); selecting group 1 again
    // hides it (0).
    if (&changed == &a.selectedGroup) {
      a.showAssignBut.setValue(
          std::int32_t{a.selectedGroup.getValueAsLong() != a.assignedGroup.getValueAsLong() ? 1 : 0});
    } else if (&changed == &a.assign) {
      // Press and release both arrive here; confirmAssignment acts on the value 1 alone.
      logic_.confirmAssignment(*this);
    } else if (&changed == &a.assignedGroup) {
      logic_.assignedGroupChanged(*this);
    } else if (&changed == &a.insert1 || &changed == &a.insert2 || &changed == &a.insert3) {
      logic_.insertSwitchChanged(*this);
    } else if (&changed == &a.userLabel) {
      logic_.userLabelChanged(*this);
    } else if (&changed == &a.onOff) {
      logic_.onOffChanged(*this);
    } else if (&changed == &a.width) {
      // A channel linked to stereo leaves its group.
      if (a.width.getValueAsLong() == 1) return;
      a.assignedGroup.setValue(std::int32_t{0});
      // Reported directly too, so the slot is given up even if the write itself raises no event.
      logic_.assignedGroupChanged(*this);
    }
  });
}

void InputChannel::refresh() {
  const ChannelAttributes& a = attributes_;
  // The key is hidden and released before the selected group is touched, so events raised by these
  // writes fail the test in confirmAssignment.
  a.showAssignBut.setValue(std::int32_t{0});
  a.assign.setValue(std::int32_t{0});
  const std::int32_t assigned = a.assignedGroup.getValueAsLong();
  if (a.selectedGroup.getValueAsLong() != assigned) a.selectedGroup.setValue(assigned);
  if (assigned != 0) {
    a.valid.setValue(std::int32_t{1});
  } else {
    a.valid.setValue(std::int32_t{0});
    // The switch may still be linked to the slot the channel has left; this 0 is then forwarded
    // and switches that slot off as well.
    a.onOff.setValue(std::int32_t{0});
  }
}

}  // namespace zazo
