#pragma once

// The plug-in "TactronixMapLogic": it points the virtual-desk controls below
// the touch screens at what the visible touch-screen controls stand for. For
// every control of a visible screen of a GUI bay it writes the bay's element
// of the "Destination" array of each element control of the strip (or
// effect) the control stands for, and the "RemapTo" of the strip's
// touch-field buttons for controls with buttons; the control-mapping client
// and map logic's dynamic links act on both. It follows each area's "Visible
// Screens", each screen's placed controls and the strip assigned to each
// control's position. No tree and no service of its own.

#include "zelk/Plugin.h"

namespace tactronixmaplogic {

class ZelkTactronixMapLogic : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"TactronixMapLogic";

 protected:
  ~ZelkTactronixMapLogic() override = default;
};

}  // namespace tactronixmaplogic
