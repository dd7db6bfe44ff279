#pragma once

// An area of a GUI bay as the conditional controls see it: it follows the
// area's "Visible Screens" and keeps one conditional control group object
// per conditional control group of each visible screen, in order. Every
// change of "Visible Screens" builds them anew (the controls the old groups
// placed stay as they are). A visible screen the bay lacks ends the build
// there, keeping the groups built before it, and is traced once per name.
// Main thread only.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ConditionPaths.h"
#include "ConditionalControlGroup.h"
#include "graphicalui/GraphicalUI.h"
#include "physicaldesk/PhysicalDesk.h"
#include "zelk/Attribute.h"

namespace conditionalcontrols {

// What the areas of all bays share: the path resolver with its channel-path
// cache, the physical desk, and the screen names already traced as missing.
struct AreaServices {
  PathResolver& resolver;
  physicaldesk::PhysicalDesk& desk;
  std::set<std::string> missingScreens;
};

class ConditionalArea final : public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when the area has no "Visible Screens".
  ConditionalArea(graphicalui::Area& area, graphicalui::Bay& bay, const BayValues& values, AreaServices& services);
  ~ConditionalArea();
  ConditionalArea(const ConditionalArea&) = delete;
  ConditionalArea& operator=(const ConditionalArea&) = delete;

  const std::vector<std::unique_ptr<ConditionalControlGroup>>& groups() const { return groups_; }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void rebuild();

  zelk::Attribute& visibleScreens_;
  graphicalui::Bay& bay_;
  const BayValues& values_;
  AreaServices& services_;
  std::vector<std::unique_ptr<ConditionalControlGroup>> groups_;
};

}  // namespace conditionalcontrols
