#pragma once

// One input channel as ZAZO sees it: the attributes of its "ZAZO", "Insert",
// "Channel Sources" and "Labels" functions, its width, the slot of a ZAZO
// group it holds, and the watching of the attributes the user changes. What
// a change means is decided by the ChannelLogic the channel reports to.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace zazo {

class ChannelLogic;
class ZAZOGroupChannel;

// The attributes of one channel, by role.
struct ChannelAttributes {
  zelk::Attribute& width;               // channel "Width", 1 = mono (watched)
  zelk::Attribute& onOff;               // "ZAZO" / "On/Off" (watched)
  zelk::Attribute& valid;               // "ZAZO" / "Valid"
  zelk::Attribute& assign;              // "ZAZO" / "Assign", the key (watched)
  zelk::Attribute& showAssignBut;       // "ZAZO" / "ShowAssignBut"
  zelk::Attribute& selectedGroup;       // "ZAZO" / "Selected ZAZO Group" (watched)
  zelk::Attribute& assignedGroup;       // "ZAZO" / "Assigned ZAZO Group" (watched)
  zelk::Attribute& calibration;         // "ZAZO" / "Calibration"
  zelk::Attribute& weight;              // "ZAZO" / "Weight"
  zelk::Attribute& gainMeter;           // "ZAZO" / "GainMeter"
  zelk::Attribute& trim;                // "Insert" / "Trim"
  zelk::Attribute& insert1;             // "Insert" / "Insert1 On/Off" (watched)
  zelk::Attribute& insert2;             // "Insert" / "Insert2 On/Off" (watched)
  zelk::Attribute& insert3;             // "Insert" / "Insert3 On/Off" (watched)
  zelk::Attribute& insert3Send;         // "Channel Sources" / "Insert3 Send"
  zelk::Attribute& insertReturn;        // "Insert" / "Insert Return"
  zelk::Attribute& insert3OnOffAudio;   // "Insert" / "Insert3 On/Off Audio"
  zelk::Attribute& insert3ReturnAudio;  // "Insert" / "Insert3 Return Audio"
  zelk::Attribute& trim3Audio;          // "Insert" / "Trim3 Audio"
  zelk::Attribute& userLabel;           // "Labels" / "User" "Text" (watched)
  zelk::Attribute& fixedLabel;          // "Labels" / "Fixed" "Text"
};

// The attributes of a mixer input channel; zelk::NotFoundException names the
// first function, parameter or attribute it lacks.
ChannelAttributes channelAttributes(mixer::Channel& channel);

class InputChannel final : public zelk::AttributeEventSink {
 public:
  // Copies the fixed name and watches the channel; channel may be null for a
  // channel that lives outside a mixer tree. Does not refresh.
  InputChannel(mixer::Channel* channel, const ChannelAttributes& attributes, ChannelLogic& logic);
  ~InputChannel();
  InputChannel(const InputChannel&) = delete;
  InputChannel& operator=(const InputChannel&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const ChannelAttributes& attributes() const { return attributes_; }
  mixer::Channel* mixerChannel() const { return channel_; }
  // The fixed label as it was at start: what a slot records as its owner.
  const std::wstring& fixedName() const { return fixedName_; }
  std::int32_t assignedGroup() const { return attributes_.assignedGroup.getValueAsLong(); }

  // Drops a pending group selection and shows the assignment: the assign key
  // off and hidden, the selected group back at the assigned one, "Valid" 1
  // while assigned, else "Valid" and the ZAZO on/off 0.
  void refresh();

  // The slot the channel holds; null while it holds none.
  std::shared_ptr<ZAZOGroupChannel> slot;

 private:
  mixer::Channel* channel_;
  ChannelAttributes attributes_;
  ChannelLogic& logic_;
  std::wstring fixedName_;
};

}  // namespace zazo
