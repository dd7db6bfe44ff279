#pragma once

// The group side of ZAZO: the mixer's ZAZO groups and their 16 slots,
// attaching an input channel to the lowest free slot of its assigned group
// and detaching it, the one-way links that keep channel and slot in step,
// the routing of the channel's insert 3 through its slot, the reset when a
// show starts loading, and each group's members in the status category
// "ZAZO". Main thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "ChannelLogic.h"
#include "InputChannel.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "zelk/Attribute.h"

namespace zazo {

// One slot n of a group: "n Owner" ("Text", the owner's fixed name, empty
// while free), "n On/Off", "n Weight", "n Cal", "n zAzo Gain", and "n Out" of
// "Effect Sources" and "n Inp" of "Effect Inputs".
struct ZAZOGroupChannel {
  zelk::Attribute& owner;
  zelk::Attribute& onOff;
  zelk::Attribute& weight;
  zelk::Attribute& calibration;
  zelk::Attribute& gain;
  zelk::Attribute& output;
  zelk::Attribute& input;
};

// Where a group's members are shown: "ZAZO" / "<n> ZAZO Group".
struct GroupStatus {
  zelk::Attribute& attendeesKeys;
  zelk::Attribute& attendees;
  zelk::Attribute& onOff;
  zelk::Attribute& infoText;
};

struct ZAZOGroup {
  std::int32_t number;
  mixer::Effect& effect;
  zelk::Attribute& responseTime;
  zelk::Attribute& onOff;
  GroupStatus status;
  std::map<std::int32_t, std::shared_ptr<ZAZOGroupChannel>> slots;  // 1 to 16
};

// The status attributes of show handling the engine reads and writes.
struct ShowAttributes {
  zelk::Attribute& isLoading;      // "Show" / "Current Show" / "IsLoading" (watched)
  zelk::Attribute& copyShow;       // "Show" / "Copy Show" / "Value"
  zelk::Attribute& inputMiscZazo;  // "Snapshot" / "Snapshot Scope" / "Input MISC ZAZO"
};

class ZAZOGroupLogic final : public zelk::AttributeEventSink {
 public:
  // Watches "IsLoading" and installs the channel hooks; finds no group yet.
  ZAZOGroupLogic(const ShowAttributes& show, ChannelLogic& channels);
  // Stops watching every attribute and takes the hooks back.
  ~ZAZOGroupLogic();
  ZAZOGroupLogic(const ZAZOGroupLogic&) = delete;
  ZAZOGroupLogic& operator=(const ZAZOGroupLogic&) = delete;

  // Numbers the effects of "Type" "ZAZO Group" from 1 in mixer order; a
  // group's function, slot parameter or status parameter that is missing
  // throws zelk::NotFoundException.
  void addGroups(mixer::Effects& effects, status::Categories& status);

  // Detaches the channel, then gives it the lowest free slot of its assigned
  // group; false (the channel holding no slot) for a channel that is not
  // mono, a group below 1 or beyond the model's limit, a missing group or a
  // full one.
  bool attachChannel(InputChannel& channel);
  // Frees every slot the channel's fixed name owns.
  void detachChannel(InputChannel& channel);
  // Routes insert 3 of a channel that holds a slot (nothing otherwise).
  void routeInsert3(InputChannel& channel);
  // Writes every group's attendees, ordered by channel position.
  void publishStatus();
  void updateAttendeeOnOff(InputChannel& channel);
  // Every channel out of its group, every slot free, every status empty.
  void clearAll();

  const std::map<std::int32_t, std::shared_ptr<ZAZOGroup>>& groups() const { return groups_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  using LinkTable = std::map<zelk::Attribute*, zelk::Attribute*>;

  void link(LinkTable& table, zelk::Attribute& source, zelk::Attribute& destination);
  void unlink(LinkTable& table, zelk::Attribute& source);
  // Removes every link of the table into that destination.
  void dropLinksInto(LinkTable& table, zelk::Attribute& destination);
  void watch(zelk::Attribute& source);
  void unwatch(zelk::Attribute& source);
  void forward(zelk::Attribute& source);
  void showLoading();
  void unlinkInsertRouting(const ChannelAttributes& a);
  void linkPassThrough(const ChannelAttributes& a);
  std::int32_t findFreeSlot(std::int32_t group) const;

  ShowAttributes show_;
  ChannelLogic& channels_;
  std::map<std::int32_t, std::shared_ptr<ZAZOGroup>> groups_;
  LinkTable toGroup_;
  LinkTable fromGroup_;
  LinkTable passThrough_;
  // How many tables name each watched source: a source is watched once.
  std::map<zelk::Attribute*, int> watched_;
};

}  // namespace zazo
