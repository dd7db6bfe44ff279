#pragma once

// The talkback and oscillator page of a control bay, driven by the bay's
// "SelectedTalkbackMode". The patch modes ("OSC OUT PATCH", "TALK IN
// PATCH", "TALK EXT PATCH", "TALK RET PATCH") point "SelectedPatchPoint L"
// at the oscillator's or a talkback point and empty "R"; the bus-assignment
// modes ("OSC BUS ASSIGN", "TALK PRESET1 BUS ASSIGN" .. 3) turn the keys "K1
// 80" .. "KK 80" into bus keys and the next free keys after them into master
// keys that edit the bus selection ("Assigned Busses", "Preset1 Selection",
// ...), "None" empties it, and "Current Selection" of the screen
// "BusSelection" shows each key: 0 off, 1 on, and in the expanded bus mode
// for a stereo bus 2 (its first half only) and 3 (its second half only),
// which a bus key cycles through. Any other mode forgets the edited array
// and empties L and R.
//
// K is 24 on Ke1k, De2d and Ke3k, the bus count on the Ke1 and half of it
// elsewhere. A missing item ends the building quietly. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "patch/Patch.h"
#include "virtualdesk/TouchScreen.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace talkback {

class ConfigTalkbackOsc final : public util::TouchScreen<80> {
 public:
  ConfigTalkbackOsc(virtualdesk::Bay& bay, graphicalui::Bay& screens, mixer::Mixer& mixer, patch::Patch& patch,
                    zelk::Attribute* expanded, const std::wstring& product);
  ~ConfigTalkbackOsc() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  std::size_t busKeys() const { return keys_; }

 protected:
  void buttonPressed(std::int32_t id) override;

 private:
  void build(virtualdesk::Bay& bay, graphicalui::Bay& screens, mixer::Mixer& mixer);
  void modeChanged(const std::wstring& mode);
  void selectPoint(const char* type, const char* point);
  void openBusAssignment(mixer::SystemModule* module, const char* parameter);
  void showBusKey(std::size_t key);
  void pressBusKey(std::size_t key);
  void setEdited(std::size_t element, std::int32_t value);
  void setShown(std::size_t element, std::int32_t value);
  std::int32_t edited(std::size_t element) const;
  std::int32_t shown(std::size_t element) const;
  // The bus channel of key i ("i Bus"), or null.
  mixer::Channel* busOf(std::size_t key) const;
  bool isStereo(mixer::Channel& bus) const;
  bool isExpanded() const { return expanded_ != nullptr && expanded_->getValueAsLong() == 1; }
  std::size_t masterElement(std::size_t master) const;

  patch::Patch& patch_;
  mixer::Channels* channels_ = nullptr;
  zelk::Attribute* mode_ = nullptr;
  zelk::Attribute* display_ = nullptr;
  zelk::Attribute* editedArray_ = nullptr;
  zelk::Attribute* pointLeft_ = nullptr;
  zelk::Attribute* pointRight_ = nullptr;
  zelk::Attribute* expanded_ = nullptr;
  mixer::SystemModule* generator_ = nullptr;
  mixer::SystemModule* talkback_ = nullptr;
  std::size_t buses_ = 0;
  std::size_t masters_ = 0;
  std::size_t keys_ = 0;
  std::size_t offset_ = 0;
  bool ke1_ = false;
  std::wstring product_;
};

}  // namespace talkback
