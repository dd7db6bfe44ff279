/*
 * Moves values between input channels and group slots through three tables of one-way links, each
 * from a source attribute to one destination. A change of a linked source enters at
 * attributeChanged, and forward copies it to the destination. A slot is taken when its owner text
 * holds a channel's fixed name; attaching, detaching and the published status all go by that text.
 * routeInsert3 picks the insert links from "Valid" and the insert 3 switch, so those must be up to
 * date before it is called. addGroups has to run before a channel can be attached.
 */
#include "ZAZOGroupLogic.h"

#include <algorithm>
#include <string>
#include <vector>

#include "zelk/HandlerGuard.h"

namespace zazo {

namespace {

constexpr std::int32_t kSlots = 16;
// Written to a slot's input when its channel is routed back to its own insert 3.
constexpr std::int32_t kNoSource = -1;
constexpr double kShowResponseTime = 0.3;

zelk::Attribute& value(mixer::Function& function, const std::string& parameter, const char* name = "AudioValue") {
  return function.parameters().find(parameter).getAttributes().find(name);
}

// Names the status parameter and is also compared with an effect's name: group 2 gives "2 ZAZO
// Group".
std::string groupName(std::int32_t group) { return std::to_string(group) + " ZAZO Group"; }

// Copies a long or double source into the destination in the source's type;
// other types are not copied.
void copyValue(const zelk::Attribute& source, zelk::Attribute& destination) {
  if (source.getType() == zelk::kTypeDouble) {
    destination.setValue(source.getValueAsDouble());
  } else if (source.getType() == zelk::kTypeLong) {
    destination.setValue(source.getValueAsLong());
  }
}

// One row of a group's status before sorting: the owner's 1-based place among the inputs, its
// fixed name as key, its user label as name, and the slot's on/off.
struct Attendee {
  std::size_t position;
  std::wstring key;
  std::wstring name;
  std::int32_t onOff;
};

}  // namespace

ZAZOGroupLogic::ZAZOGroupLogic(const ShowAttributes& show, ChannelLogic& channels) : show_(show), channels_(channels) {
  show_.isLoading.addEventSink(this);
  // The hooks capture this object, so the destructor must take them back, and the ChannelLogic
  // must outlive it. A new label republishes everything, an on/off change only patches one entry.
  channels_.setHooks([this](InputChannel& channel) { routeInsert3(channel); },
                     [this](InputChannel&) { publishStatus(); },
                     [this](InputChannel& channel) { updateAttendeeOnOff(channel); });
}

ZAZOGroupLogic::~ZAZOGroupLogic() {
  channels_.setHooks({}, {}, {});
  show_.isLoading.removeEventSink(this);
  for (const auto& [source, count] : watched_)
    source->removeEventSink(this);
}

void ZAZOGroupLogic::addGroups(mixer::Effects& effects, status::Categories& status) {
  status::Parameters* published = nullptr;
  // Counts groups, not effects: if just the 2nd and 5th effects are of the type, they become
  // groups 1 and 2.
  std::int32_t counter = 1;
  for (std::size_t i = 0; i < effects.getCount(); ++i) {
    mixer::Effect& effect = effects.getAt(i);
    const zelk::Attribute* type = effect.getAttributes().lookup("Type");
    if (type == nullptr || type->getType() != zelk::kTypeString || type->getValueAsString() != L"ZAZO Group") continue;
    // Looked up at the first group found, so a mixer without groups does not need the status
    // category.
    if (published == nullptr) published = &status.find("ZAZO").parameters();
    mixer::Function& main = effect.functions().find("ZAZO Group");
    mixer::Function& sources = effect.functions().find("Effect Sources");
    mixer::Function& inputs = effect.functions().find("Effect Inputs");
    zelk::Attributes& shown = published->find(groupName(counter)).getAttributes();
    auto group = std::make_shared<ZAZOGroup>(ZAZOGroup{
        counter,
        effect,
        value(main, "ResponseTime"),
        value(main, "On/Off"),
        GroupStatus{shown.find("AttendeesKeys"), shown.find("Attendees"), shown.find("OnOff"), shown.find("InfoText")},
        {}});
    for (std::int32_t n = 1; n <= kSlots; ++n) {
      const std::string slot = std::to_string(n) + " ";
      group->slots.emplace(
          n, std::make_shared<ZAZOGroupChannel>(ZAZOGroupChannel{
                 value(main, slot + "Owner", "Text"), value(main, slot + "On/Off"), value(main, slot + "Weight"),
                 value(main, slot + "Cal"), value(main, slot + "zAzo Gain"), value(sources, slot + "Out"),
                 value(inputs, slot + "Inp")}));
    }
    // Stored only once all its attributes were found: a lookup that throws leaves the groups
    // before it in place and no partial one.
    groups_.emplace(counter, std::move(group));
    ++counter;
  }
}

void ZAZOGroupLogic::watch(zelk::Attribute& source) {
  // The sink is added for the first use only, so a source named by two tables (count 2) still
  // reports each change once.
  if (watched_[&source]++ == 0) source.addEventSink(this);
}

void ZAZOGroupLogic::unwatch(zelk::Attribute& source) {
  const auto found = watched_.find(&source);
  if (found == watched_.end()) return;
  // The sink goes with the last use. Erasing the entry as well keeps the destructor from removing
  // it a second time.
  if (--found->second == 0) {
    source.removeEventSink(this);
    watched_.erase(found);
  }
}

void ZAZOGroupLogic::link(LinkTable& table, zelk::Attribute& source, zelk::Attribute& destination) {
  // Copied at once, so the destination is right before the source next changes.
  copyValue(source, destination);
  // A source has one destination per table. Relinking a weight from slot 2 to slot 5 replaces the
  // entry and leaves the watch count at 1, so a single unlink still balances it.
  const auto [entry, added] = table.insert_or_assign(&source, &destination);
  if (added) watch(source);
}

void ZAZOGroupLogic::unlink(LinkTable& table, zelk::Attribute& source) {
  // Does nothing for a source that is not linked. The destination keeps the last value copied to
  // it, so a caller that needs another value must write it.
  if (table.erase(&source) != 0) unwatch(source);
}

// A former owner's ZAZO on/off stays linked to its slot after it left, so
// that leaving switches the slot off; once the slot has a new owner, only the
// new owner's switch may reach it.
void ZAZOGroupLogic::dropLinksInto(LinkTable& table, zelk::Attribute& destination) {
  for (auto entry = table.begin(); entry != table.end();) {
    if (entry->second != &destination) {
      ++entry;
      continue;
    }
    // Taken before the erase, which ends the entry; unwatch still needs the source.
    zelk::Attribute& source = *entry->first;
    entry = table.erase(entry);
    unwatch(source);
  }
}

void ZAZOGroupLogic::forward(zelk::Attribute& source) {
  // Only the first table naming the source is served. A source left in toGroup_ would therefore
  // hide its own link in passThrough_, which is why the routing unlinks before it links.
  for (LinkTable* table : {&fromGroup_, &toGroup_, &passThrough_}) {
    const auto found = table->find(&source);
    if (found == table->end()) continue;
    copyValue(source, *found->second);
    return;
  }
}

void ZAZOGroupLogic::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"ZAZO", L"a group's change was not followed", [&] {
    // This sink is registered by the constructor and not counted in watched_, so it is told apart
    // before the link tables are searched.
    if (&attribute == &show_.isLoading) {
      showLoading();
    } else {
      forward(attribute);
    }
  });
}

std::int32_t ZAZOGroupLogic::findFreeSlot(std::int32_t group) const {
  // Slots are numbered from 1, so 0 can stand for a missing group as well as a full one.
  if (group < 1) return 0;
  const std::string name = groupName(group);
  for (const auto& [number, found] : groups_) {
    if (found->effect.getName() != name) continue;
    // The map is ordered by slot number, so the first empty owner is the lowest free slot.
    for (const auto& [n, slot] : found->slots)
      if (slot->owner.getValueAsString().empty()) return n;
    return 0;
  }
  return 0;
}

bool ZAZOGroupLogic::attachChannel(InputChannel& channel) {
  // Done before the checks, so a channel that is then turned down has still left its old slot. It
  // also makes that slot available again: a channel reattached to the same group can get its own
  // slot back.
  detachChannel(channel);
  const ChannelAttributes& a = channel.attributes();
  const std::int32_t group = a.assignedGroup.getValueAsLong();
  if (a.width.getValueAsLong() != 1 || group <= 0 || !channels_.isGroupAllowed(group)) return false;
  const std::int32_t free = findFreeSlot(group);
  if (free == 0) return false;
  // The free slot was found by the effect's name, the group is fetched by its number; both must
  // exist for the channel to be attached.
  const auto found = groups_.find(group);
  if (found == groups_.end()) return false;
  std::shared_ptr<ZAZOGroupChannel> slot = found->second->slots.at(free);
  // The slot and "Valid" 1 must both be set before routeInsert3 below, which returns without a
  // slot and chooses the channel's own insert without "Valid".
  channel.slot = slot;
  a.selectedGroup.setValue(group);
  a.valid.setValue(std::int32_t{1});
  slot->owner.setValue(channel.fixedName());
  link(toGroup_, a.weight, slot->weight);
  link(toGroup_, a.calibration, slot->calibration);
  // Clears the way for the new owner's switch: a channel that left this slot earlier may still be
  // linked to it.
  dropLinksInto(toGroup_, slot->onOff);
  link(toGroup_, a.onOff, slot->onOff);
  // Runs the other way round: the slot's gain is the source and the channel's meter follows it.
  link(fromGroup_, slot->gain, a.gainMeter);
  routeInsert3(channel);
  publishStatus();
  return true;
}

void ZAZOGroupLogic::detachChannel(InputChannel& channel) {
  const ChannelAttributes& a = channel.attributes();
  for (const auto& [number, group] : groups_) {
    for (const auto& [n, slot] : group->slots) {
      // Goes by the owner text and not by channel.slot, so a slot bearing the channel's name is
      // freed even if the channel does not know that it holds it.
      if (slot->owner.getValueAsString() != channel.fixedName()) continue;
      slot->owner.setValue(std::wstring());
      unlink(toGroup_, a.weight);
      unlink(toGroup_, a.calibration);
      unlink(fromGroup_, slot->gain);
      // Has to be 0 before routeInsert3, which then restores the channel's own insert instead of
      // routing through the group.
      a.valid.setValue(std::int32_t{0});
      // The channel owns the slot again for the routing back to its own
      // insert 3 (the slot's input is let go).
      if (channel.slot == nullptr) channel.slot = slot;
      routeInsert3(channel);
      channel.slot.reset();
      a.selectedGroup.setValue(std::int32_t{0});
      publishStatus();
    }
  }
}

void ZAZOGroupLogic::routeInsert3(InputChannel& channel) {
  if (channel.slot == nullptr) return;
  const ChannelAttributes& a = channel.attributes();
  ZAZOGroupChannel& slot = *channel.slot;
  if (a.valid.getValueAsLong() == 1) {
    if (a.insert3.getValueAsLong() == 1) {
      // The group takes the channel's insert return, and the DSP's insert 3
      // returns from the group with the user's trim.
      unlink(passThrough_, a.insertReturn);
      // The insert return and the insert 3 send both feed the slot's input in turn; if both links
      // stayed, a change of either would overwrite the other.
      unlink(toGroup_, a.insert3Send);
      link(toGroup_, a.insertReturn, slot.input);
      link(fromGroup_, slot.output, a.insert3ReturnAudio);
      link(passThrough_, a.trim, a.trim3Audio);
    } else {
      // The group takes the channel's insert-3 send point.
      unlink(toGroup_, a.insertReturn);
      unlink(passThrough_, a.insertReturn);
      link(toGroup_, a.insert3Send, slot.input);
      link(fromGroup_, slot.output, a.insert3ReturnAudio);
      unlink(passThrough_, a.trim);
      // Unlinking leaves the last trim in place, so it is set to 0 here; otherwise the user's trim
      // would still act on the group's return.
      a.trim3Audio.setValue(0.0);
    }
    // While the channel is in a group the DSP's insert 3 stays on, because the group's output
    // returns through it. The user's switch then only selects which signal feeds the group.
    unlink(passThrough_, a.insert3);
    a.insert3OnOffAudio.setValue(std::int32_t{1});
  } else {
    unlinkInsertRouting(a);
    linkPassThrough(a);
    // Comes after the unlinking, so a later change of the insert return or the send cannot
    // overwrite it.
    slot.input.setValue(kNoSource);
  }
}

// Drops the links whose source is a signal or trim of the channel. The insert 3 switch's link is
// left; linkPassThrough replaces it and routeInsert3 removes it for an attached channel.
void ZAZOGroupLogic::unlinkInsertRouting(const ChannelAttributes& a) {
  unlink(toGroup_, a.insert3Send);
  unlink(toGroup_, a.insertReturn);
  unlink(passThrough_, a.insertReturn);
  unlink(passThrough_, a.trim);
}

void ZAZOGroupLogic::linkPassThrough(const ChannelAttributes& a) {
  // Each link also copies its value now, which replaces the trim of 0 and the forced on of the
  // group routing with the user's own settings.
  link(passThrough_, a.trim, a.trim3Audio);
  link(passThrough_, a.insertReturn, a.insert3ReturnAudio);
  link(passThrough_, a.insert3, a.insert3OnOffAudio);
}

void ZAZOGroupLogic::publishStatus() {
  const auto& inputs = channels_.inputChannels();
  for (const auto& [number, group] : groups_) {
    std::vector<Attendee> attendees;
    for (const auto& [n, slot] : group->slots) {
      const std::wstring& owner = slot->owner.getValueAsString();
      if (owner.empty()) continue;
      // An owner that matches no input gets the place after the last one and an empty name: with
      // 48 inputs it is 49, so it sorts to the end.
      Attendee attendee{inputs.size() + 1, owner, std::wstring(), slot->onOff.getValueAsLong()};
      for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (inputs[i]->fixedName() != owner) continue;
        attendee.position = i + 1;
        attendee.name = inputs[i]->attributes().userLabel.getValueAsString();
        break;
      }
      attendees.push_back(std::move(attendee));
    }
    // Stable, so owners that share that last place stay in slot order.
    std::stable_sort(attendees.begin(), attendees.end(),
                     [](const Attendee& x, const Attendee& y) { return x.position < y.position; });
    zelk::StringArray keys;
    zelk::StringArray names;
    zelk::LongArray onOff;
    for (const Attendee& attendee : attendees) {
      keys.push_back(attendee.key);
      names.push_back(attendee.name);
      onOff.push_back(attendee.onOff);
    }
    // The three arrays share one index per attendee; updateAttendeeOnOff relies on it. With 2
    // attendees the text below reads "Free : 14".
    group->status.attendeesKeys.setValue(keys);
    group->status.attendees.setValue(names);
    group->status.onOff.setValue(onOff);
    group->status.infoText.setValue(L"Free : " + std::to_wstring(kSlots - static_cast<std::int32_t>(attendees.size())));
  }
}

void ZAZOGroupLogic::updateAttendeeOnOff(InputChannel& channel) {
  const std::int32_t group = channel.assignedGroup();
  if (group <= 0 || !channels_.isGroupAllowed(group)) return;
  const auto found = groups_.find(group);
  if (found == groups_.end()) return;
  const GroupStatus& status = found->second->status;
  const zelk::StringArray& keys = status.attendeesKeys.getValueAsStringArray();
  const auto key = std::find(keys.begin(), keys.end(), channel.fixedName());
  if (key == keys.end()) return;
  zelk::LongArray onOff = status.onOff.getValueAsLongArray();
  const auto index = static_cast<std::size_t>(key - keys.begin());
  // Keys and on/off are separate attributes, so their lengths are compared before the index is
  // used.
  if (index >= onOff.size()) return;
  // Taken from the channel and not from the slot, so it does not matter whether the link has
  // already forwarded the change.
  onOff[index] = channel.attributes().onOff.getValueAsLong();
  status.onOff.setValue(onOff);
}

void ZAZOGroupLogic::clearAll() {
  channels_.clearAllAssignments();
  // By now the channels have left through their assigned-group events. This pass also empties
  // owners that match no channel, which detachChannel would not find.
  for (const auto& [number, group] : groups_) {
    for (const auto& [n, slot] : group->slots)
      slot->owner.setValue(std::wstring());
    group->status.attendeesKeys.setValue(zelk::StringArray{});
    group->status.attendees.setValue(zelk::StringArray{});
    group->status.onOff.setValue(zelk::LongArray{});
  }
}

void ZAZOGroupLogic::showLoading() {
  // A show being copied is not loaded: nothing changes here.
  if (show_.isLoading.getValueAsLong() != 1 || !show_.copyShow.getValueAsString().empty()) return;
  // A first pass over all channels that changes links only: those with insert 3 on get their own
  // insert back before any channel is detached or reset.
  for (const auto& channel : channels_.inputChannels()) {
    const ChannelAttributes& a = channel->attributes();
    unlinkInsertRouting(a);
    if (a.insert3.getValueAsLong() == 1) linkPassThrough(a);
  }
  for (const auto& channel : channels_.inputChannels()) {
    const ChannelAttributes& a = channel->attributes();
    // Detaching first drops the weight and calibration links, so the zeros below stay on the
    // channel. The on/off link survives it, so that 0 also reaches the slot.
    detachChannel(*channel);
    a.weight.setValue(0.0);
    a.calibration.setValue(0.0);
    a.onOff.setValue(std::int32_t{0});
    // Detaching reroutes only a channel that owned a slot; repeated here so that the others end
    // with their own insert linked too.
    unlinkInsertRouting(a);
    linkPassThrough(a);
  }
  clearAll();
  show_.inputMiscZazo.setValue(std::int32_t{1});
  for (const auto& [number, group] : groups_) {
    group->onOff.setValue(std::int32_t{1});
    group->responseTime.setValue(kShowResponseTime);
  }
}

}  // namespace zazo
