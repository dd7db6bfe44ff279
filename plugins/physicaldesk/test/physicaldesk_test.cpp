// The module as the host loads it: an empty tree at start, a new bay's twelve
// collections and a new strip's ten in order, add with a name already there,
// searches, typed references, the providers and the always-notify policy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physicaldesk/PhysicalDesk.h"
#include "platform/library.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/test_host.h"

namespace {

zelktest::PluginModule& physicalDeskModule() {
  return zelktest::moduleAt(zelktest::declared("ZELK_PHYSICALDESK_PLUGIN"));
}

// Kept in index order, because the tests compare it element by element with what a strip and the
// middle of a bay report.
const std::vector<std::string> kControlCollections = {"Buttons", "Leds",    "LedRings",   "Knobs",  "Faders",
                                                      "Motors",  "Touches", "FaderHalos", "Meters", "Displays"};

// Walks the indices upwards, so the result shows order as well as content.
std::vector<std::string> namesOf(const zelk::GenericItem& item) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i) {
    names.push_back(item.getCollection(i).getName());
  }
  return names;
}

// Runs each test on a freshly started plug-in and releases it afterwards, so no test sees the bays
// of another.
class PhysicalDeskPlugin : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so root() is not reached with
    // a null plugin_.
    ASSERT_TRUE(physicalDeskModule().isLoaded()) << plat::toUtf8(plat::Library::lastError());
    plugin_ = physicalDeskModule().plugin();
    ASSERT_TRUE(host_.start(plugin_));
  }
  void TearDown() override { host_.releaseAll(); }

  physicaldesk::PhysicalDesk& root() {
    // Casting to a reference throws std::bad_cast when the loaded object is of another plug-in
    // class, which fails the test at once.
    return dynamic_cast<physicaldesk::ZelkPhysicalDesk&>(*plugin_).physicalDesk();
  }

  // Two bays of two strips each; every strip has its "AssignedVirtualStrip".
  void addBays() {
    for (const char* name : {"Dazedazo 1", "Rovudivado 1"}) {
      physicaldesk::Bay& bay = root().bays().add(name);
      for (const char* strip : {"Strip 1", "Strip 2"}) {
        bay.strips().add(strip).getAttributes().add("AssignedVirtualStrip", zelk::ItemReference());
      }
      // The value 7 is what the search test later filters on.
      bay.settings().add("Led Brightness").getAttributes().add("Value", std::int32_t{7});
    }
  }

  zelktest::TestHost host_;
  zelk::Plugin* plugin_ = nullptr;
};

TEST_F(PhysicalDeskPlugin, StartsEmptyAndIsOneObjectUntilRelease) {
  EXPECT_EQ(plugin_->name(), L"PhysicalDesk");
  EXPECT_TRUE(plugin_->dependencies().dependencies.empty());
  EXPECT_EQ(physicalDeskModule().plugin(), plugin_);
  // Both sides are compared as GenericItem pointers, because an address can differ between the
  // base classes of one object.
  EXPECT_EQ(plugin_->getRoot(), static_cast<zelk::GenericItem*>(&root()));
  EXPECT_EQ(root().getName(), "PhysicalDesk");
  EXPECT_EQ(root().bays().getCount(), 0u);

  // This bay must be gone after the release, which shows that the tree dies with the plug-in. The
  // old pointer is dead by then, so plugin_ is fetched and started again before root() uses it.
  root().bays().add("Dazedazo 1");
  host_.releaseAll();
  plugin_ = physicalDeskModule().plugin();
  ASSERT_TRUE(host_.start(plugin_));
  EXPECT_EQ(root().bays().getCount(), 0u);
}

TEST_F(PhysicalDeskPlugin, ANewBayHasTwelveEmptyCollectionsAndAStripTen) {
  physicaldesk::Bay& bay = root().bays().add("Rovudivado 1");
  // Strips, the ten control collections and Settings make 1 + 10 + 1 = 12.
  std::vector<std::string> bayCollections = {"Strips"};
  bayCollections.insert(bayCollections.end(), kControlCollections.begin(), kControlCollections.end());
  bayCollections.push_back("Settings");
  EXPECT_EQ(namesOf(bay), bayCollections);
  for (std::size_t i = 0; i < bay.getCollectionCount(); ++i) {
    EXPECT_EQ(bay.getCollection(i).getCount(), 0u) << i;
  }
  physicaldesk::Strip& strip = bay.strips().add("Strip 1");
  EXPECT_EQ(namesOf(strip), kControlCollections);
  physicaldesk::Setting& setting = bay.settings().add("Configuration");
  physicaldesk::Knob& knob = strip.knobs().add("Gain");

  EXPECT_THAT(namesOf(root()), testing::ElementsAre("Bays"));
  // The generic index access and the typed getter must give the same object, not just equal names;
  // checking the first and last index also pins the order.
  EXPECT_EQ(&bay.getCollection(0), &static_cast<zelk::GenericCollection&>(bay.strips()));
  EXPECT_EQ(&bay.getCollection(11), &static_cast<zelk::GenericCollection&>(bay.settings()));
  EXPECT_EQ(&strip.getCollection(9), &static_cast<zelk::GenericCollection&>(strip.displays()));
  // Each index is the first one past the end: 12 for a bay, 10 for a strip, 1 for the root, and 0
  // for leaf items, which have no collections.
  EXPECT_THROW(bay.getCollection(12), zelk::InvalidIndexException);
  EXPECT_THROW(strip.getCollection(10), zelk::InvalidIndexException);
  EXPECT_THROW(root().getCollection(1), zelk::InvalidIndexException);
  EXPECT_THROW(setting.getCollection(0), zelk::InvalidIndexException);
  EXPECT_THROW(knob.getCollection(0), zelk::InvalidIndexException);
  EXPECT_THROW(bay.getDynamicCollection(0), zelk::InvalidIndexException);
  // Settings holds only "Configuration" at index 0, so 1 is out of range.
  EXPECT_THROW(bay.settings().getAt(1), zelk::InvalidIndexException);
}

// A name is no unique key here: add appends a second bay, and find returns the one with the lower
// index. For a missing name lookup gives null while find throws.
TEST_F(PhysicalDeskPlugin, AddWithANameAlreadyThereKeepsBothAndFindsTheFirst) {
  physicaldesk::Bay& first = root().bays().add("Dazedazo 1");
  physicaldesk::Bay& second = root().bays().add("Dazedazo 1");
  ASSERT_EQ(root().bays().getCount(), 2u);
  EXPECT_EQ(&root().bays().getAt(1), &second);
  EXPECT_EQ(&root().bays().find("Dazedazo 1"), &first);
  EXPECT_EQ(root().bays().lookup("Dazedazo 2"), nullptr);
  EXPECT_THROW(root().bays().find("Dazedazo 2"), zelk::NotFoundException);
}

TEST_F(PhysicalDeskPlugin, SearchesReachStripsOfEveryBayInOrder) {
  addBays();
  SearchImpl assigned("PhysicalDesk\\Bays\\*\\Strips\\*\\Attributes\\AssignedVirtualStrip");
  plugin_->search(assigned);
  std::vector<zelk::Attribute*> expected;
  // Bays outside and strips inside give the expected order: both strips of the first bay, then
  // both of the second.
  for (std::size_t b = 0; b < 2; ++b) {
    for (std::size_t s = 0; s < 2; ++s) {
      expected.push_back(&root().bays().getAt(b).strips().getAt(s).getAttributes().find("AssignedVirtualStrip"));
    }
  }
  EXPECT_EQ(assigned.getResults(), expected);

  // Only the second bay is named and the text "=7" has to match the stored integer 7, so one
  // result remains. The const search needs the const plug-in.
  ConstSearchImpl setting("PhysicalDesk\\Bays\\Rovudivado 1\\Settings\\Led Brightness\\Attributes\\Value=7");
  static_cast<const zelk::Plugin&>(*plugin_).search(setting);
  EXPECT_EQ(setting.getResults().size(), 1u);

  // Differs from the root's name only in the case of one letter, so this shows that names are
  // matched case-sensitively and that the error carries the failing element.
  SearchImpl otherCase("Physicaldesk\\Bays\\*\\Strips\\*\\Attributes\\AssignedVirtualStrip");
  try {
    plugin_->search(otherCase);
    FAIL() << "a search below another name went through";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "Physicaldesk");
  }
}

TEST_F(PhysicalDeskPlugin, TypedReferencesAndProvidersReachTheirItems) {
  physicaldesk::Bay& bay = root().bays().add("Rovudivado 1");
  physicaldesk::Strip& strip = bay.strips().add("Strip 1");
  // Adding through the provider and reading through the strip shows that both reach the same
  // collection.
  physicaldesk::Touch& touch = physicaldesk::TouchesProvider::get(strip).add("Touch");
  EXPECT_EQ(&strip.touches().getAt(0), &touch);
  EXPECT_EQ(&physicaldesk::BayButtonsProvider::get(bay), &bay.buttons());
  EXPECT_EQ(&physicaldesk::DisplaysProvider::get(strip), &strip.displays());

  const physicaldesk::TouchReference reference = touch.getReference();
  EXPECT_EQ(reference.getItem(), static_cast<zelk::GenericItem*>(&touch));
  const physicaldesk::StripReference stripReference = strip.getReference();
  // getItem hands back the generic item, so the strip has to be recovered with a dynamic_cast.
  EXPECT_EQ(dynamic_cast<physicaldesk::Strip*>(stripReference.getItem()), &strip);
}

class CountingSink : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++calls; }
  int calls = 0;
};

// Both sets write the 0 already stored. A policy that tells only of changes would leave the count
// at 0; two calls are expected.
TEST_F(PhysicalDeskPlugin, EverySetTellsTheListenersAlsoWithTheStoredValue) {
  zelk::Attribute& value =
      root().bays().add("Dazedazo 1").buttons().add("Select").getAttributes().add("Value", std::int32_t{0});
  CountingSink sink;
  value.addEventSink(&sink);
  value.setValue(std::int32_t{0});
  value.setValue(std::int32_t{0});
  EXPECT_EQ(sink.calls, 2);
  // The sink is a local that dies before TearDown releases the tree, so the attribute must forget
  // it first.
  value.removeEventSink(&sink);
}

}  // namespace
