#pragma once

// The setup mode "VCA Assign Setup": on the control bay's screen "VCA Mute
// Group" the select keys of the VCAs choose the VCA masters whose members
// the mode "VCA Assign" (the channel links) then edits. It shows the master
// last chosen (its user label and name) and the VCA bank of the lowest
// chosen VCA ("VCA 1-8" or "VCA 9-16").
//
// Main thread only; a reaction never lets an error reach the setter.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Services.h"
#include "selection/Selection.h"
#include "zelk/Attribute.h"

namespace mixer {
class Channel;
}
namespace status {
class Status;
}
namespace virtualdesk {
class VirtualDesk;
}

namespace maplogic {

// What the setup asks of the mode "VCA Assign".
class VCASetupMediator {
 public:
  virtual bool isVCA(const mixer::Channel& channel) const = 0;
  // The VCA index of the channel; 0 when it is no VCA.
  virtual std::uint32_t vcaIndex(const mixer::Channel& channel) const = 0;
  // Recomputes the selection of "VCA Assign" and activates that mode.
  virtual void refresh() = 0;
  // Leaves the active mode.
  virtual void leave() = 0;

 protected:
  ~VCASetupMediator() = default;
};

class VCAAssignSetup final : public zelk::AttributeEventSink, public selection::SelectionMediator {
 public:
  static constexpr wchar_t kMode[] = L"VCA Assign Setup";

  // Without the bay "Rovudivado 1" the setup never starts by itself; a
  // status value it writes that is missing is left out.
  VCAAssignSetup(VCASetupMediator& mediator, virtualdesk::VirtualDesk& desk, status::Status& status,
                 const Services& services);
  ~VCAAssignSetup();
  VCAAssignSetup(const VCAAssignSetup&) = delete;
  VCAAssignSetup& operator=(const VCAAssignSetup&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const selection::SelectedChannels& selectedItems() const override { return selected_; }
  void clear(mixer::Channel* pressed) override;
  bool select(mixer::Channel& channel) override;
  bool deselect(mixer::Channel& channel) override;
  void modeSwitched(const std::wstring& mode) override;
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return false; }
  void allReleased() override {}
  void cancel() override;
  bool acceptsKeyState(std::int32_t) const override { return true; }

  std::uint32_t mask() const { return mask_; }
  const std::set<mixer::Channel*>& selected() const { return selected_; }
  // Empties the chosen set; the mask stays.
  void emptySelected() { selected_.clear(); }
  void setHeld(mixer::Channel* vca) { held_ = vca; }
  // Deselects a VCA from the mode "VCA Assign".
  void deselectFromAssign(mixer::Channel& vca);
  // "Current VCA Mute Display Mode" shows the bank of the lowest chosen VCA.
  void updateDisplayMode();

 private:
  void changed(zelk::Attribute& attribute);
  void publishShownMaster();
  void follow(zelk::Attribute* label);
  void end();
  void activate(const wchar_t* mode);

  VCASetupMediator& mediator_;
  const Services& services_;
  std::set<mixer::Channel*> selected_;
  std::uint32_t mask_ = 0;
  mixer::Channel* held_ = nullptr;
  bool active_ = false;
  zelk::Attribute* label_ = nullptr;
  zelk::Attribute* setupScreen_ = nullptr;
  zelk::Attribute* baySelectedMaster_ = nullptr;
  zelk::Attribute* masterSelected_ = nullptr;
  zelk::Attribute* selectedMaster_ = nullptr;
  zelk::Attribute* displayMode_ = nullptr;
};

}  // namespace maplogic
