#pragma once

// The plug-in "ModeSelection": groups of surface keys as mutually exclusive
// mode selectors (encoder modes, the bank keys of the fader and control bays,
// talkback, Tactronix modifiers and pages, follow solo, temporary layers).
// A key writes its mode name into the selection's destinations (mostly
// "Current ..." parameters of the status tree), and the keys' LEDs follow the
// selection's trigger attribute, whoever sets it. The control-bay bank
// follows the fader-bay bank through the selection link. The plug-in keeps
// no tree and offers no service; everything runs on the main thread inside
// attribute notifications and the timer event
// "ZelkModeSelection:PeriodicUpdate".

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace modeselection {

// What the running plug-in bound at its start, for the checks of a started
// system; the plug-in object offers it (reach it with dynamic_cast).
struct BaySelectionSummary {
  std::string bay;    // the virtual bay's name
  std::wstring type;  // the BaySelection's Type text
  std::size_t selections = 0;
  std::size_t selectors = 0;     // every selector, repeated names included
  std::size_t boundButtons = 0;  // selectors with a button attribute
  std::size_t boundLeds = 0;     // selectors with an LED attribute
  bool link = false;             // an active selection link
};

class ZELK_EXPORT ModeSelectionView {
 public:
  // Empty before start and after stop.
  virtual std::vector<BaySelectionSummary> baySelections() const = 0;

 protected:
  ~ModeSelectionView() = default;
};

class ZELK_EXPORT ZelkModeSelection : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ModeSelection";

 protected:
  ~ZelkModeSelection() override = default;
};

}  // namespace modeselection
