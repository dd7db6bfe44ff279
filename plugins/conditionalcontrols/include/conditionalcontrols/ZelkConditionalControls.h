#pragma once

// The plug-in "ConditionalControls": in each slot of a visible touch screen
// (a conditional control group of the screen) it places the one control that
// fits the current state, by the values of the attributes the group names
// for the bay (or for the channel the group's strip shows), and takes the
// others out of the screen's placed controls. It follows each area's
// "Visible Screens", the groups' condition attributes and the strip each
// strip group follows. No tree and no service of its own.

#include "zelk/Plugin.h"

namespace conditionalcontrols {

class ZelkConditionalControls : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ConditionalControls";

 protected:
  ~ZelkConditionalControls() override = default;
};

}  // namespace conditionalcontrols
