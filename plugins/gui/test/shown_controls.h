// The placed controls of the screens each bay's areas show ("Visible
// Screens"), and whether the control definitions have their type: the
// control factory hosts those whose type is defined and leaves the others
// out. Shared by the host tests on the shipped trees.

#pragma once

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphicalui/GraphicalUI.h"
#include "guicontrols/GuiControls.h"
#include "platform/text.h"

namespace guitest {

struct ShownControl {
  std::size_t bay = 0;
  std::string area;
  std::string screen;
  const graphicalui::Control* placed = nullptr;
  std::wstring type;
  bool defined = false;

  // As "bay/screen/control (type)".
  std::string describe(const graphicalui::GraphicalUI& screens) const {
    return screens.bays().getAt(bay).getName() + "/" + screen + "/" + placed->getName() + " (" + plat::toUtf8(type) +
           ")";
  }
};

inline std::vector<ShownControl> shownControls(zelk::Plugins& host, graphicalui::GraphicalUI& screens) {
  std::set<std::wstring> types;
  guicontrols::GuiControls* definitions = guicontrols::findGuiControls(host);
  for (std::size_t t = 0; definitions != nullptr && t < definitions->controlTypes().getCount(); ++t)
    types.insert(plat::fromUtf8(definitions->controlTypes().getAt(t).getName()));
  std::vector<ShownControl> found;
  for (std::size_t b = 0; b < screens.bays().getCount(); ++b) {
    graphicalui::Bay& bay = screens.bays().getAt(b);
    for (std::size_t a = 0; a < bay.areas().getCount(); ++a)
      for (const std::wstring& name :
           bay.areas().getAt(a).getAttributes().find("Visible Screens").getValueAsStringArray()) {
        const std::string area = bay.areas().getAt(a).getName();
        graphicalui::Screen* screen = nullptr;
        for (std::size_t s = 0; s < bay.screens().getCount(); ++s)
          if (bay.screens().getAt(s).getName() == plat::toUtf8(name)) screen = &bay.screens().getAt(s);
        if (screen == nullptr) continue;
        std::unique_ptr<zelk::DynamicCollectionIterator<graphicalui::Control>> each(screen->controls().iterator());
        for (; !each->atEnd(); each->next()) {
          const graphicalui::Control& control = *each->current();
          const std::wstring type = control.getAttributes().find("ControlName").getValueAsString();
          found.push_back({b, area, plat::toUtf8(name), &control, type, types.contains(type)});
        }
      }
  }
  return found;
}

}  // namespace guitest
