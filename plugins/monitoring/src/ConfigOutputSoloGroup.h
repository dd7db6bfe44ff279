#pragma once

// The output-solo-group page of a control bay. While the bay's
// "SelectedMonitorMode" reads "OUTPUTSOLO <studio>", the numbered keys "K1
// 80" .. "Kn 80" add buses to the studio's "OUT Solo Group" or take them out
// and "None" empties it; "Current Selection" of the screen "BusSelection"
// shows the keys. Outside the Ke1 a key stands for a bus of the first half
// and the bus at the same place of the second half; there are 24 keys on
// Ke1k, De2d and Ke3k, one per bus on the Ke1 and half the buses elsewhere.
//
// A missing item ends the building quietly. Main thread only.

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "virtualdesk/TouchScreen.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace monitoring {

class ConfigOutputSoloGroup final : public util::TouchScreen<80> {
 public:
  ConfigOutputSoloGroup(virtualdesk::Bay& bay, graphicalui::Bay& screens, mixer::Mixer& mixer,
                        const std::wstring& product);
  ~ConfigOutputSoloGroup() override;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  std::size_t keyCount() const { return keys_; }
  std::size_t busCount() const { return buses_; }

 protected:
  void buttonPressed(std::int32_t id) override;

 private:
  void build(virtualdesk::Bay& bay, graphicalui::Bay& screens, mixer::Mixer& mixer);
  void modeChanged(const std::wstring& mode);
  void showGroup();

  zelk::Attribute* mode_ = nullptr;
  zelk::Attribute* display_ = nullptr;
  zelk::Attribute* group_ = nullptr;
  mixer::Channel* monitor_ = nullptr;
  std::size_t buses_ = 0;
  std::size_t keys_ = 0;
  bool ke1_ = false;
  std::wstring product_;
};

}  // namespace monitoring
