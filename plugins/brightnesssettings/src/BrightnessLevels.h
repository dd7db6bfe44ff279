#pragma once

// The moves between the seven outputs and the three levels' presets of
// "Desk" / "Brightness Settings". Main thread only.

#include <array>
#include <vector>

#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace brightnesssettings {

class BrightnessLevels final : public zelk::AttributeEventSink {
 public:
  // settings: the attributes of "Brightness Settings"; isLoading: "IsLoading"
  // of "Show" / "Current Show". Subscribes and applies the current level.
  BrightnessLevels(zelk::Attributes& settings, zelk::Attribute& isLoading);
  ~BrightnessLevels();
  BrightnessLevels(const BrightnessLevels&) = delete;
  BrightnessLevels& operator=(const BrightnessLevels&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void applyCurrentLevel();

 private:
  struct Part {
    zelk::Attribute* output;
    std::array<zelk::Attribute*, 3> presets;     // High, Mid, Low
    std::array<zelk::Attribute*, 3> alsoStored;  // the LED meters beside the LEDs; else null
  };

  // The level 0 to 2, or -1 for any other Current Setting.
  int level() const;

  zelk::Attribute* currentSetting_;
  zelk::Attribute* settingsButton_;
  zelk::Attribute* isLoading_;
  std::vector<Part> parts_;
  std::vector<zelk::Attribute*> subscribed_;
};

}  // namespace brightnesssettings
