#pragma once

// One conditional control group of a visible screen of one bay: a slot of
// the screen whose control depends on the values of the attributes the group
// names ("ConditionAttributes"), for the bay, or for the channel the group's
// strip shows when its controls name a "Current Strip Index" (a strip group:
// the physical strip's "AssignedVirtualStrip", or the bay's
// "SelectedVirtualStrip" when the index is empty). Each conditional control
// is shown for its "ConditionValues", one per condition attribute, compared
// with the attribute's type ("*" matches any non-empty text). Whenever a
// condition attribute changes, the matching controls are placed on the
// screen and the others taken off; a change of the followed strip or of
// "ConditionAttributes", or of the bay's "SelectedItem" or
// "SelectedVirtualEffect" where a path holds "%selecteditem%" or "%effect%"
// (a path of a strip group that names neither the strip's channel nor the
// strip resolves as the bay's, with or without a followed strip)
// (the effects page's algorithm of the unit chosen), resolves the paths and
// builds the entries again. A
// path that resolves to nothing leaves the group without conditions: it then
// places and removes nothing. Going, the group leaves the placed controls as
// they are. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "ConditionPaths.h"
#include "graphicalui/GraphicalUI.h"
#include "physicaldesk/PhysicalDesk.h"
#include "util/AttributeValue.h"
#include "zelk/Attribute.h"

namespace conditionalcontrols {

class ConditionalControlGroup final : public zelk::AttributeEventSink {
 public:
  // zelk::NotFoundException when the group lacks "ConditionAttributes" or a
  // strip group names a physical strip the bay does not have.
  ConditionalControlGroup(graphicalui::ConditionalControlGroup& group, graphicalui::Screen& screen,
                          const BayValues& bay, PathResolver& resolver, physicaldesk::PhysicalDesk& desk);
  ~ConditionalControlGroup();
  ConditionalControlGroup(const ConditionalControlGroup&) = delete;
  ConditionalControlGroup& operator=(const ConditionalControlGroup&) = delete;

  const std::vector<zelk::Attribute*>& conditions() const { return conditions_; }
  std::size_t entryCount() const { return entries_.size(); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  struct Entry {
    const graphicalui::Control* control;
    std::vector<std::unique_ptr<util::AttributeValue>> values;
  };

  zelk::GenericItem* followedStrip() const;
  void resolveConditions();
  // Listens to the bay state attributes the paths' placeholders read.
  void followPlaceholders();
  void unfollowPlaceholders();
  void dropConditions();
  void buildEntries();
  bool matches(const Entry& entry) const;
  void evaluate();

  graphicalui::ConditionalControlGroup& group_;
  zelk::Attribute& conditionAttributes_;
  std::vector<zelk::Attribute*> conditions_;
  graphicalui::Screen& screen_;
  std::string stripIndex_;
  bool stripGroup_ = false;
  zelk::Attribute* stripAttribute_ = nullptr;
  std::vector<zelk::Attribute*> placeholderSources_;
  const BayValues& bay_;
  PathResolver& resolver_;
  std::vector<Entry> entries_;
};

}  // namespace conditionalcontrols
