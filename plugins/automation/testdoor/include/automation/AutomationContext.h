#pragma once

// What the automated attributes of one automation root share at a recall:
// the two status switches the rules read, the crossfade clock list while
// the plug-in runs, and the long tables of every automation tree (a target
// patch asks them about the guard attribute of its points). The root owns
// it and keeps it until its last automated attribute is gone. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "automation/CrossfadeAttributeList.h"
#include "zelk/Attribute.h"

namespace events {
class Events;
}

namespace automation {

class AutomationAttribute;
class LongAutomationAttributeTableImpl;

class AutomationContext {
 public:
  AutomationContext();
  ~AutomationContext();
  AutomationContext(const AutomationContext&) = delete;
  AutomationContext& operator=(const AutomationContext&) = delete;

  // The status attributes "Value" of "Snapshot"/"Protection Enabled" and
  // "IsLoading" of "Show"/"Current Show"; null where the tree lacks one,
  // which then reads as 0.
  void setStatus(zelk::Attribute* protectionEnabled, zelk::Attribute* showLoading) {
    protectionEnabled_ = protectionEnabled;
    showLoading_ = showLoading;
  }
  bool protectionEnabled() const { return protectionEnabled_ != nullptr && protectionEnabled_->getValueAsLong() != 0; }
  bool showLoading() const { return showLoading_ != nullptr && showLoading_->getValueAsLong() != 0; }

  // The clock list from the plug-in's start to its stop; null outside them,
  // when a crossfaded value is set at once.
  void startCrossfades(events::Events& events,
                       CrossfadeAttributeList::Tick tick = CrossfadeAttributeList::monotonicTick);
  void stopCrossfades() { crossfades_.reset(); }
  CrossfadeAttributeList* crossfades() const { return crossfades_.get(); }

  // The long table of each automation tree, in the trees' order.
  void addLongTable(const LongAutomationAttributeTableImpl& table) { longTables_.push_back(&table); }
  // The automated attribute over this attribute in the first long table
  // that holds one; null when none does.
  AutomationAttribute* automatedAttributeOf(const zelk::Attribute& attribute) const;

 private:
  zelk::Attribute* protectionEnabled_ = nullptr;
  zelk::Attribute* showLoading_ = nullptr;
  std::unique_ptr<CrossfadeAttributeList> crossfades_;
  std::vector<const LongAutomationAttributeTableImpl*> longTables_;
};

}  // namespace automation
