#pragma once

// The plug-in "StripAssignment": the editor of the user pages of the fader
// bays ("Input Fader Page USER 1" to "USER 5") and of the control bay's
// output fader pages A to E. While a bay's strip-assignment setup screen is
// open, a strip's page key picks that page's source of the strip, and the
// bay's tab and source buttons (or None) write the source chosen into the
// strip-logic bank's strip mapping ("VirtualStrip", with the context 104 so
// the surface strip keeps its controls). Read from
// system\stripassignment\stripassigns.xml; it keeps no tree and offers no
// service. It writes the setup screen's attributes of the plug-in
// "GraphicalUI", a strong dependency.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace stripassignment {

class ZELK_EXPORT ZelkStripAssignment : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"StripAssignment";

 protected:
  ~ZelkStripAssignment() override = default;
};

}  // namespace stripassignment
