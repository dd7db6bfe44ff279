/*
 * Turns presses of a bay's numbered keys into algorithm names for its selected effect, using fixed
 * tables that are read both ways: category and key to name, and name back to category. Touch mode
 * events set active_, and opening the screen also writes the category that fits the current
 * algorithm. Key events pass only while active_ is set; they combine the category shown at that
 * moment with the key's number. fits tests with lookup what the constructor takes with find, so it
 * has to be asked first if a bay may lack parts.
 */
#include "FxTypeSelectionScreen.h"

#include <algorithm>
#include <utility>

#include "MenuParts.h"
#include "graphicalui/GraphicalUI.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/HandlerGuard.h"

namespace menulogic {

namespace {

// length counts the key positions a table covers, keys lists only the named ones. "Delays" covers
// 10 positions with 7 names, so its keys 4 to 6 are empty.
struct Category {
  const wchar_t* name;
  std::size_t length;
  std::vector<std::pair<std::size_t, const wchar_t*>> keys;
};

const std::array<Category, 3>& categories() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The order matters: fxCategoryOf takes the first table that matches.
  static const std::array<Category, 3> tables{{
      {L"Reverbs",
       25,
       {{1, L"Small Hall"},
        {2, L"Large Hall"},
        {3, L"Drum Hall"},
        {4, L"Vocal Hall"},
        {7, L"Small Plate"},
        {8, L"Large Plate"},
        {9, L"Drum Plate"},
        {10, L"Vocal Plate"},
        {13, L"Chamber"},
        {14, L"Room"},
        {15, L"Ambience"},
        {19, L"Gated"},
        {20, L"Reverse"},
        {25, L"Spring"}}},
      {L"Delays",
       10,
       {{1, L"Studio Delay"},
        {2, L"2-Tap Delay"},
        {3, L"Modulated Delay"},
        {7, L"Mono Delay"},
        {8, L"Pong Delay"},
        {9, L"Tape Delay"},
        {10, L"Reverse Delay"}}},
      {L"Misc",
       14,
       {{1, L"Chorus"},
        {2, L"Flanger"},
        {3, L"Phaser"},
        {4, L"Tremolo / Pan"},
        {5, L"Vibrato"},
        {7, L"Rotary"},
        {13, L"Pitch Shift"},
        {14, L"Detune"}}},
  }};
  return tables;
}

// True when the table holds the name at one of its keys, counting the empty
// names of its unlisted keys.
bool holds(const Category& category, const std::wstring& algorithm) {
  // An empty name counts as held when there are fewer names than positions, as in "Reverbs" with
  // 14 names for 25.
  if (algorithm.empty()) return category.keys.size() < category.length;
  return std::any_of(category.keys.begin(), category.keys.end(),
                     [&](const auto& key) { return algorithm == key.second; });
}

zelk::Attribute& touchModeOf(virtualdesk::Bay& bay) {
  zelk::Attribute* topLeft = bay.getAttributes().lookup("TouchTopLeftMode");
  return topLeft != nullptr ? *topLeft : bay.getAttributes().find("TouchMode");
}

}  // namespace

std::string fxTypeKey(std::size_t n) { return "FX Type Selection K" + std::to_string(n) + " 42"; }

std::wstring fxAlgorithm(const std::wstring& category, std::size_t n) {
  for (const Category& table : categories()) {
    if (category != table.name) continue;
    // Keys are compared by number, not used as an index: key 7 of "Delays" is the fourth entry,
    // "Mono Delay", while key 5 matches nothing and ends in the empty result.
    for (const auto& key : table.keys) {
      if (key.first == n) return key.second;
    }
  }
  return {};
}

// An empty algorithm gives "Reverbs", the first table with unnamed keys.
std::wstring fxCategoryOf(const std::wstring& algorithm) {
  for (const Category& table : categories()) {
    if (holds(table, algorithm)) return table.name;
  }
  return {};
}

// Must cover each part the constructor looks up. A part missed here makes the constructor throw,
// and the plug-in's start then fails as a whole instead of leaving out this one bay.
bool FxTypeSelectionScreen::fits(virtualdesk::Bay& bay, graphicalui::Bay& screens) {
  const graphicalui::Screen* screen = screens.screens().lookup(kFxTypeScreen);
  if (screen == nullptr || screen->getAttributes().lookup("Selected FX Category") == nullptr) return false;
  if (bay.getAttributes().lookup("SelectedVirtualEffect") == nullptr) return false;
  if (bay.getAttributes().lookup("TouchTopLeftMode") == nullptr && bay.getAttributes().lookup("TouchMode") == nullptr)
    return false;
  for (std::size_t n = 1; n <= kFxTypeKeys; ++n) {
    const virtualdesk::Button* key = bay.buttons().lookup(fxTypeKey(n));
    if (key == nullptr || key->getAttributes().lookup("Value") == nullptr) return false;
  }
  return true;
}

FxTypeSelectionScreen::FxTypeSelectionScreen(mixer::Effects& effects, virtualdesk::Bay& bay, graphicalui::Bay& screens)
    : effects_(effects),
      touchMode_(touchModeOf(bay)),
      category_(screens.screens().find(kFxTypeScreen).getAttributes().find("Selected FX Category")),
      selectedEffect_(bay.getAttributes().find("SelectedVirtualEffect")) {
  // Filled in key order, because changed derives the key number from the position in keys_.
  for (std::size_t n = 1; n <= kFxTypeKeys; ++n)
    keys_.push_back(&buttonValue(bay, fxTypeKey(n)));
  // Subscribing comes after the last lookup: the destructor does not run for a constructor that
  // throws, so an earlier subscription would never be removed.
  touchMode_.addEventSink(this);
  for (zelk::Attribute* key : keys_)
    key->addEventSink(this);
}

FxTypeSelectionScreen::~FxTypeSelectionScreen() {
  touchMode_.removeEventSink(this);
  for (zelk::Attribute* key : keys_)
    key->removeEventSink(this);
}

void FxTypeSelectionScreen::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"an FX type selection was not applied", [&] { changed(attribute); });
}

void FxTypeSelectionScreen::changed(zelk::Attribute& attribute) {
  if (&attribute == &touchMode_) {
    active_ = touchMode_.getValueAsString() == L"Configure FX Type";
    if (active_) synchronise();
    return;
  }
  if (!active_) return;
  // The attribute's address identifies the key: position 9 in keys_ is key 10.
  const auto key = std::find(keys_.begin(), keys_.end(), &attribute);
  if (key != keys_.end()) keyChanged(static_cast<std::size_t>(key - keys_.begin()) + 1);
}

// The virtual effect supplies only its name; the attribute returned belongs to the mixer effect
// found under that name.
zelk::Attribute* FxTypeSelectionScreen::selectedAlgorithm() {
  const zelk::GenericItem* virtualEffect = selectedEffect_.getValueAsItemReference().getItem();
  if (virtualEffect == nullptr) {
    plat::debugOutput(L"MenuLogic: the FX type screen has no selected effect; the key does nothing\n");
    return nullptr;
  }
  return &effects_.find(virtualEffect->getName()).getAttributes().find("Algorithm");
}

void FxTypeSelectionScreen::synchronise() {
  zelk::Attribute* algorithm = selectedAlgorithm();
  if (algorithm == nullptr) return;
  // "Chorus" gives "Misc"; an algorithm in none of the tables leaves the shown category as it was.
  const std::wstring category = fxCategoryOf(algorithm->getValueAsString());
  if (!category.empty()) category_.setValue(category);
}

void FxTypeSelectionScreen::keyChanged(std::size_t n) {
  // The name is resolved first, so an unnamed key returns without looking for an effect or writing
  // a trace.
  const std::wstring name = fxAlgorithm(category_.getValueAsString(), n);
  if (name.empty()) return;
  zelk::Attribute* algorithm = selectedAlgorithm();
  if (algorithm != nullptr) algorithm->setValue(name);
}

}  // namespace menulogic
