/*
 * Owns the crossfade clock list and finds the automated attribute that wraps a given one.
 */
#include "automation/AutomationContext.h"

#include "automation/AutomationAttributeTableImpl.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"

namespace automation {

AutomationContext::AutomationContext() = default;

AutomationContext::~AutomationContext() = default;

void AutomationContext::startCrossfades(events::Events& events, CrossfadeAttributeList::Tick tick) {
  // The old list goes first, so its timer subscription ends before the new one begins; assignment
  // alone would overlap them.
  crossfades_.reset();
  crossfades_ = std::make_unique<CrossfadeAttributeList>(events, std::move(tick));
}

AutomationAttribute* AutomationContext::automatedAttributeOf(const zelk::Attribute& attribute) const {
  // The first table with a match wins. A table that throws NotFoundException counts as having
  // none, and the search goes on.
  for (const LongAutomationAttributeTableImpl* table : longTables_) {
    try {
      if (AutomationAttribute* found = table->lookup(attribute)) {
        return found;
      }
    } catch (const zelk::NotFoundException&) {
    }
  }
  return nullptr;
}

}  // namespace automation
