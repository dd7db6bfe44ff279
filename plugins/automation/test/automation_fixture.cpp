/*
 * Builds the console tree that tests wrap in automated attributes and drives its time by hand. The
 * strips and points answer both indexed access and path searches, and the context reads status,
 * events and clock from the fixture that owns them.
 */
#include "automation_fixture.h"

namespace automationtest {

StripImpl::StripImpl(const std::string& name, bool fader) : GenericItemImpl(name) {
  getAttributes().add("Level", 0.0);
  getAttributes().add("Count", std::int32_t{0});
  getAttributes().add("Name", std::wstring());
  getAttributes().add("Gains", zelk::DoubleArray{0.0, 0.0});
  getAttributes().add("Source", zelk::ItemReference());
  // With fader false the strip ends with five attributes, with true eight.
  if (fader) {
    getAttributes().add("Touch", std::int32_t{0});
    getAttributes().add("Mute", std::int32_t{0});
    getAttributes().add("Safe", std::int32_t{0});
  }
}

// Indexes 0 and 1 must mean the same here as in the non-const overload; others go to the base.
const zelk::GenericCollection& ConsoleImpl::getCollection(std::size_t index) const {
  if (index == 0) return strips;
  if (index == 1) return points;
  return GenericItemImpl::getCollection(index);
}

zelk::GenericCollection& ConsoleImpl::getCollection(std::size_t index) {
  if (index == 0) return strips;
  if (index == 1) return points;
  return GenericItemImpl::getCollection(index);
}

void ConsoleImpl::searchCollections(zelk::ConstSearch& search) const {
  strips.searchCollection("Strips", search);
  points.searchCollection("Points", search);
}

void ConsoleImpl::searchCollections(zelk::Search& search) {
  strips.searchCollection("Strips", search);
  points.searchCollection("Points", search);
}

AutomationFixture::AutomationFixture() {
  status.getAttributes().add("Protection", std::int32_t{0});
  status.getAttributes().add("IsLoading", std::int32_t{0});
  // The context takes pointers, so both attributes must be added first; protect() and loading()
  // later write to these same two.
  context.setStatus(&status["Protection"], &status["IsLoading"]);
  // The lambda reads now at each call, so later clock changes are seen without starting again.
  context.startCrossfades(events.events(), [this] { return now; });
}

std::unique_ptr<automation::AutomationAttribute> AutomationFixture::make(zelk::GenericItem& item,
                                                                         const std::string& name,
                                                                         const std::string& type,
                                                                         const std::string& crossfade, bool stored,
                                                                         bool recallable) {
  return automation::makeAutomatedAttribute(context, item.getAttributes(), name, type, crossfade, stored, recallable);
}

void AutomationFixture::tickAfter(std::uint32_t milliseconds) {
  // The clock moves before the tick, so handlers see the new time: from 1000, tickAfter(40) ticks
  // at 1040.
  now += milliseconds;
  ASSERT_TRUE(events.tick("40ms"));
}

}  // namespace automationtest
