#pragma once

// Two small pieces of the mute logic that work through global attributes:
// - MuteAllOutputs: holding the control bay's key "Mute All Outputs" (value
//   2) for 1300 ms switches the status "Desk" / "Mute All Outputs" on; a
//   press (1) while it is on switches it off. Its one-shot timer is stopped
//   and given back to the events service when the object goes, so no expiry
//   reaches it afterwards.
// - MuteSafeSetup: the setup mode "Mute Safe" of the select keys, active
//   while "Setup" / "Mute Safe Assign" is on: a selected channel is mute safe
//   (its "Fader"/"Mute" "Safe" is 1) and ignores external mutes.
//
// Main thread only.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "events/EventSinks.h"
#include "selection/Selection.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
class OneTimeTimerEvent;
}  // namespace events
namespace mixer {
class Channel;
class Channels;
class Mixer;
}  // namespace mixer
namespace status {
class Status;
}
namespace virtualdesk {
class VirtualDesk;
}

namespace maplogic {

class MuteAllOutputs final : public zelk::AttributeEventSink, public events::OneTimeTimerEventSink {
 public:
  static constexpr std::uint32_t kHoldMs = 1300;

  // Throws zelk::NotFoundException without the bay "Rovudivado 1", its key or
  // the status value.
  MuteAllOutputs(events::Events& events, virtualdesk::VirtualDesk& desk, status::Status& status);
  ~MuteAllOutputs();
  MuteAllOutputs(const MuteAllOutputs&) = delete;
  MuteAllOutputs& operator=(const MuteAllOutputs&) = delete;

  bool isOn() const { return status_.getValueAsLong() != 0; }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void onTimeout(events::OneTimeTimerEvent* timer) override;

 private:
  events::Events& events_;
  zelk::Attribute& button_;
  zelk::Attribute& status_;
  events::OneTimeTimerEvent* timer_ = nullptr;
  bool pending_ = false;
};

class MuteSafeSetup final : public zelk::AttributeEventSink, public selection::SelectionMediator {
 public:
  static constexpr wchar_t kMode[] = L"Mute Safe";

  // Registers the mode when selection is not null.
  MuteSafeSetup(mixer::Mixer& mixer, status::Status& status, selection::Selection* selection);
  ~MuteSafeSetup();
  MuteSafeSetup(const MuteSafeSetup&) = delete;
  MuteSafeSetup& operator=(const MuteSafeSetup&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const selection::SelectedChannels& selectedItems() const override { return safe_; }
  void clear(mixer::Channel* pressed) override;
  bool select(mixer::Channel& channel) override;
  bool deselect(mixer::Channel& channel) override;
  void modeSwitched(const std::wstring& mode) override;
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

 private:
  static zelk::Attribute* safeOf(mixer::Channel& channel);

  zelk::Attribute* assign_ = nullptr;
  mixer::Channels& channels_;
  selection::Selection* selection_;
  std::set<mixer::Channel*> safe_;
};

}  // namespace maplogic
