#pragma once

// The plug-in "Talkback": the console-wide talkback and oscillator settings
// of the mixer's system modules "Talkback" (the selected destination
// "Selection": "Internal", "External", "Preset1" .. "Preset3"; three preset
// bus selections; the external talkback switch) and "Generator" ("Route to
// Busses", "Assigned Busses") turned into each bus's and master's switches
// "Talkback On/Off" and "Osc On/Off" of its function "Talkback/Osc", which
// the DSP core reads. The bus-selection arrays have one element per bus, in
// mixer order, then one per master.
//
// It also serves the talkback and oscillator page of every control bay: the
// bay's "SelectedTalkbackMode" points the patch page at the oscillator's
// output or a talkback point, or turns the keys "K1 80" .. into bus and
// master selectors that edit the oscillator's or a preset's bus selection,
// shown in "Current Selection" of the screen "BusSelection".
//
// It owns no tree and offers no service. Main thread only.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace talkback {

class ZELK_EXPORT ZelkTalkback : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Talkback";

 protected:
  ~ZelkTalkback() override = default;
};

}  // namespace talkback
