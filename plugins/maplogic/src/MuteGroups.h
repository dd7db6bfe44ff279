#pragma once

// The console's mute groups. Each group has a master key on the control bay
// and a switch in the mixer (system module "Mute Groups", parameter "Mute
// Group Master N", its "AudioValue" the group's on state); a channel belongs
// to the groups of the bits of its "Mute Group Assign" (bit i: group i+1).
// A group that is on mutes its members through their external mute "Mute
// Group Mute", the mask of the groups that mute them.
//
// On the setup screen "VCA Mute Group" the master keys choose the groups
// being edited (a held key and a second one edit both) and the select keys
// add channels to them or take them out, as the selection service's mode
// "Mute Group Assign". After a snapshot recall the members' masks are built
// again from the masters' lamps.
//
// Main thread only; a reaction never lets an error reach the setter.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Links.h"
#include "MuteAllOutputs.h"
#include "Services.h"
#include "VcaControls.h"
#include "selection/Selection.h"

namespace mixer {
class Channel;
class Channels;
class Mixer;
}  // namespace mixer
namespace status {
class Status;
}
namespace virtualdesk {
class Strip;
class VirtualDesk;
}  // namespace virtualdesk

namespace maplogic {

class MuteGroupInterface {
 public:
  virtual void assignChanged(std::uint32_t mask, mixer::Channel& channel) = 0;
  virtual void selectMaster(std::uint32_t index) = 0;
  virtual void toggleMaster(std::uint32_t index) = 0;

 protected:
  ~MuteGroupInterface() = default;
};

class MuteGroups;

// A group's master key: a press toggles the group's switch; in assign mode
// it chooses the edited groups instead. As a bit master it writes the
// switch into its members' "Mute Group Mute".
class MuteGroupMaster final : public ButtonLink<AttributeLink>, public MasterControl {
 public:
  MuteGroupMaster(zelk::Attribute& button, zelk::Attribute& groupOn, zelk::Attribute& led, std::uint32_t index,
                  const SlaveKey& key, MuteGroups& groups);
  ~MuteGroupMaster() override;

  void enterAssignMode();
  void leaveAssignMode();
  zelk::Attribute& led() const { return led_; }
  zelk::Attribute& groupOn() const { return target(); }

 protected:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  zelk::Attribute& led_;
  bool assignMode_ = false;
  MuteGroups& groups_;
};

// A channel's membership: its "Mute Group Assign" shown on the strip's
// "Mute Group Assign N" LEDs and handed to the groups.
class MuteGroupSlave final : public zelk::AttributeEventSink {
 public:
  MuteGroupSlave(mixer::Channel& channel, zelk::Attribute& assign, virtualdesk::Strip* strip,
                 MuteGroupInterface& groups);
  ~MuteGroupSlave();
  MuteGroupSlave(const MuteGroupSlave&) = delete;
  MuteGroupSlave& operator=(const MuteGroupSlave&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  mixer::Channel& channel_;
  zelk::Attribute& assign_;
  std::unique_ptr<GroupLeds> leds_;
  MuteGroupInterface& groups_;
};

class MuteGroups final : public MuteGroupInterface,
                         public zelk::AttributeEventSink,
                         public selection::SelectionMediator {
 public:
  static constexpr wchar_t kMode[] = L"Mute Group Assign";
  static constexpr wchar_t kScreen[] = L"VCA Mute Group";

  // A model without the system module "Mute Groups", a master key without
  // its switch or LED, or a status value or bay attribute that is missing
  // leaves out what needs it; the rest works.
  MuteGroups(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer, status::Status& status, const Services& services);
  ~MuteGroups();
  MuteGroups(const MuteGroups&) = delete;
  MuteGroups& operator=(const MuteGroups&) = delete;

  // After the mappings are read: the channels whose mute links made "Mute
  // Group Mute".
  void collectGroupMutedChannels(mixer::Channels& channels);
  void createMuteAllOutputs(events::Events& events, virtualdesk::VirtualDesk& desk, status::Status& status);

  void assignChanged(std::uint32_t mask, mixer::Channel& channel) override;
  void selectMaster(std::uint32_t index) override;
  void toggleMaster(std::uint32_t index) override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const selection::SelectedChannels& selectedItems() const override { return selected_; }
  void clear(mixer::Channel* pressed) override;
  bool select(mixer::Channel& channel) override;
  bool deselect(mixer::Channel& channel) override;
  void modeSwitched(const std::wstring& mode) override;
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

  // The master whose key is held in assign mode, or null.
  MuteGroupMaster* heldMaster() const { return held_; }
  void setHeldMaster(MuteGroupMaster* master) { held_ = master; }
  const std::vector<std::unique_ptr<MuteGroupMaster>>& masters() const { return masters_; }
  std::uint32_t editMask() const { return editMask_; }
  const MuteAllOutputs* muteAllOutputs() const { return muteAll_.get(); }

 private:
  void changed(zelk::Attribute& attribute, const zelk::Attribute& context);
  void activate(const wchar_t* mode);
  void showEditMask();
  void updateMasterStatus();
  void recomputeSelection();
  void leaveAssignMode();
  void refreshAfterRecall();
  void addToAllInputs(bool add);
  static zelk::Attribute* assignOf(mixer::Channel& channel);

  const Services& services_;
  zelk::Attribute* snapshotRecall_ = nullptr;
  SlaveKeys keys_;
  SlaveChannels slaveChannels_;
  std::vector<std::unique_ptr<MuteGroupMaster>> masters_;
  std::vector<std::unique_ptr<MuteGroupSlave>> slaves_;
  std::vector<std::pair<mixer::Channel*, zelk::Attribute*>> groupMuted_;
  std::set<mixer::Channel*> selected_;
  std::unique_ptr<MuteAllOutputs> muteAll_;
  zelk::Attribute* setupScreen_ = nullptr;
  zelk::Attribute* displayMode_ = nullptr;
  std::uint32_t editMask_ = 0;
  zelk::Attribute* selectedMaster_ = nullptr;
  zelk::Attribute* baySelectedMaster_ = nullptr;
  zelk::Attribute* masterSelected_ = nullptr;
  bool assignMode_ = false;
  std::vector<zelk::Attribute*> selectAll_;
  std::vector<zelk::Attribute*> deselectAll_;
  std::vector<mixer::Channel*> inputs_;
  MuteGroupMaster* held_ = nullptr;
  bool handingOn_ = false;  // a VCA's press on its way to the VCA setup
};

}  // namespace maplogic
