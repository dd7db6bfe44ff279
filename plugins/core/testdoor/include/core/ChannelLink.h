#pragma once

// The tie between a core channel and the mixer channel it carries. Core
// channels come in pairs (0 and 1, 2 and 3 ... of a processor); when the
// mixer links two mixer channels in stereo ("Next Attached Channel"), the
// core moves mixer channels between core channels so that the two sit on the
// two channels of one pair. The link also keeps the channel's input switch
// "Right" in step with the mixer channel's "Width" (mono width 0: right on).
// Main thread only: everything runs inside the mixer attributes' changes.

#include <cstddef>
#include <functional>
#include <string>

#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace core {

// True exactly while a channel handles a change of "Next Attached Channel":
// bus input fields ignore their sources meanwhile. Process-wide.
bool pairingInProgress();

class ChannelLink;

// Core channels by the mixer channel they carry, compared by identity.
class ChannelRegistry {
 public:
  // Null when no core channel took the mixer channel.
  virtual ChannelLink* find(const mixer::Channel& mixerChannel) const = 0;
  // Overwrites the entry of the mixer channel.
  virtual void record(const mixer::Channel& mixerChannel, ChannelLink& link) = 0;

 protected:
  ~ChannelRegistry() = default;
};

class ChannelLink final : public zelk::AttributeEventSink {
 public:
  // What the link asks of its core channel when it moves to a mixer channel.
  class Channel {
   public:
    // The channel's functions follow the mixer channel's functions, each
    // through the mapping table of its name.
    virtual void linkFunctions(mixer::Channel& mixerChannel) = 0;
    // The patch sources' core identifiers go into the mixer channel where
    // the mapping "ChannelPatchSources" says.
    virtual void publishPatchSourceIds(mixer::Channel& mixerChannel) = 0;
    // Every parameter recomputes its core value (and the link its switch).
    virtual void updateCoreValues() = 0;
    // "Assigned Mixer Channel" := the name.
    virtual void showAssignedName(const std::wstring& name) = 0;

   protected:
    ~Channel() = default;
  };
  // Posts an error of category "Core" to the message log.
  using ErrorLog = std::function<void(const std::wstring& text)>;

  ChannelLink(Channel& channel, ChannelRegistry& registry, ErrorLog logError);
  // Leaves "Width" and "Next Attached Channel".
  ~ChannelLink();
  ChannelLink(const ChannelLink&) = delete;
  ChannelLink& operator=(const ChannelLink&) = delete;

  // The address pass: the mixer channel the mapping names, and the other
  // channel of the pair (null for the last channel of an odd count). A mixer
  // channel with "Next Attached Channel" is taken (followed, recorded,
  // shown); "Width" is followed either way.
  void link(mixer::Channel& mixerChannel, ChannelLink* partner);
  // The channel's own "Right" switch ("AudioValue"); null for none.
  void setRightSwitch(zelk::Attribute* right) { right_ = right; }
  // "Right" := 1 for a mono "Width" of 0, else 0; nothing without both.
  void applyWidth();

  // Moves to the mixer channel: relinks functions, publishes identifiers,
  // records it and updates. Nothing when it already is the one carried.
  void assignMixerChannel(mixer::Channel& mixerChannel);
  mixer::Channel* assignedMixerChannel() const { return assigned_; }
  ChannelLink* partner() const { return partner_; }
  Channel& channel() const { return channel_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void followWidth(mixer::Channel& mixerChannel);
  void takeMixerChannel(mixer::Channel& mixerChannel);
  void pair(const zelk::Attribute& nextAttached);

  Channel& channel_;
  ChannelRegistry& registry_;
  ErrorLog logError_;
  mixer::Channel* assigned_ = nullptr;
  ChannelLink* partner_ = nullptr;
  zelk::Attribute* width_ = nullptr;
  zelk::Attribute* right_ = nullptr;
  zelk::Attribute* nextAttached_ = nullptr;
};

}  // namespace core
