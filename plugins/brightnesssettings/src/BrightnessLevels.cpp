/*
 * Keeps brightness outputs and the presets of the level in force in step, in both directions. The
 * constructor looks up the attributes, subscribes and applies the level; after that
 * attributeChanged sends an output's new value into its preset and answers the other triggers with
 * applyCurrentLevel. The level is not cached but read from Current Setting each time, so both
 * directions agree on it.
 */
#include "BrightnessLevels.h"

#include "zelk/HandlerGuard.h"

namespace brightnesssettings {

namespace levels {

struct PartNames {
  const char* output;
  const char* presets[3];
};

// The parts in the order their outputs are applied.
constexpr PartNames kParts[] = {
    {"BRT LEDs", {"High Led", "Mid Led", "Low Led"}},
    {"BRT Desk Illumination", {"High Illumination", "Mid Illumination", "Low Illumination"}},
    {"BRT TFTs", {"High TFT", "Mid TFT", "Low TFT"}},
    {"BRT Channel Label", {"High LCD", "Mid LCD", "Low LCD"}},
    {"BRT Side Logos", {"High Sideframe", "Mid Sideframe", "Low Sideframe"}},
    {"BRT Side Logos 5k7k", {"BRT Side Logos 5k7k High", "BRT Side Logos 5k7k Mid", "BRT Side Logos 5k7k Low"}},
    {"BRT Rear Lamps", {"BRT Rear Lamps High", "BRT Rear Lamps Mid", "BRT Rear Lamps Low"}},
};
// Indexed by level like the presets, and stored beside the first part only, so the LED row has to
// stay first in kParts.
constexpr const char* kLedMeters[] = {"High Led Meter", "Mid Led Meter", "Low Led Meter"};

}  // namespace levels

BrightnessLevels::BrightnessLevels(zelk::Attributes& settings, zelk::Attribute& isLoading)
    : currentSetting_(&settings.find("Current Setting")),
      settingsButton_(&settings.find("SettingsButton")),
      isLoading_(&isLoading) {
  subscribed_.push_back(currentSetting_);
  for (const levels::PartNames& names : levels::kParts) {
    Part part{&settings.find(names.output), {}, {}};
    for (int l = 0; l < 3; ++l)
      part.presets[l] = &settings.find(names.presets[l]);
    parts_.push_back(part);
  }
  for (int l = 0; l < 3; ++l)
    parts_.front().alsoStored[l] = &settings.find(levels::kLedMeters[l]);
  for (const Part& part : parts_)
    subscribed_.push_back(part.output);
  subscribed_.push_back(settingsButton_);
  subscribed_.push_back(isLoading_);
  // Subscribing waits for the last lookup: if find throws, the destructor does not run, and no
  // sink of the unfinished object may stay registered.
  for (zelk::Attribute* attribute : subscribed_)
    attribute->addEventSink(this);
  applyCurrentLevel();
}

BrightnessLevels::~BrightnessLevels() {
  for (zelk::Attribute* attribute : subscribed_)
    attribute->removeEventSink(this);
}

int BrightnessLevels::level() const {
  const std::int32_t setting = currentSetting_->getValueAsLong();
  return setting >= 0 && setting <= 2 ? static_cast<int>(setting) : -1;
}

void BrightnessLevels::applyCurrentLevel() {
  const int l = level();
  if (l < 0) return;
  // The outputs are subscribed too, so a notification raised by this write stores the value back
  // into the preset it came from.
  for (const Part& part : parts_)
    part.output->setValue(part.presets[l]->getValueAsLong());
}

void BrightnessLevels::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"BrightnessSettings", L"a change was not handled", [&] {
    for (const Part& part : parts_) {
      if (part.output == &attribute) {
        const int l = level();
        if (l < 0) return;
        const std::int32_t value = attribute.getValueAsLong();
        part.presets[l]->setValue(value);
        if (part.alsoStored[l] != nullptr) part.alsoStored[l]->setValue(value);
        return;
      }
    }
    // IsLoading applies the level on a change to 1 and to 0 alike, the button only when it reads
    // 1.
    if (&attribute == currentSetting_ || &attribute == isLoading_ ||
        (&attribute == settingsButton_ && settingsButton_->getValueAsLong() == 1)) {
      applyCurrentLevel();
    }
  });
}

}  // namespace brightnesssettings
