// The module as the host loads it: an empty tree at start, collection order
// and counts, add with a name already there, searches, typed references and
// the always-notify policy of its attributes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/library.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/test_host.h"

namespace {

zelktest::PluginModule& virtualDeskModule() {
  return zelktest::moduleAt(zelktest::declared("ZELK_VIRTUALDESK_PLUGIN"));
}

// Written in index order, because the tests compare it element by element with what namesOf
// returns.
const std::vector<std::string> kControlCollections = {"Buttons", "Leds", "LedRings",
                                                      "Knobs",   "Faders", "Motors", "Touches", "FaderHalos",
                                                      "Meters",  "Displays"};

// Walks the collections by index, so a change of order shows up as well as a missing name.
std::vector<std::string> namesOf(const zelk::GenericItem& item) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i) {
    names.push_back(item.getCollection(i).getName());
  }
  return names;
}

class VirtualDeskPlugin : public testing::Test {
 protected:
  void SetUp() override {
    // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a null
    // plugin_.
    ASSERT_TRUE(virtualDeskModule().isLoaded()) << plat::toUtf8(plat::Library::lastError());
    plugin_ = virtualDeskModule().plugin();
    ASSERT_TRUE(host_.start(plugin_));
  }
  // Releasing destroys the plug-in together with its tree, so the next test begins with an empty
  // one.
  void TearDown() override { host_.releaseAll(); }

  // Reads plugin_ at each call, so it reaches the new tree after a test has released and reloaded
  // the plug-in. A plug-in of another type makes the reference cast throw.
  virtualdesk::VirtualDesk& root() { return dynamic_cast<virtualdesk::ZelkVirtualDesk&>(*plugin_).virtualDesk(); }

  // Two bays with their "Bay Type", a strip and a button "Menu" with a "Value".
  void addBays() {
    // The order counts: "Dazedazo 1" becomes bay 0 and "Rovudivado 1" bay 1, and the search tests
    // expect their hits at getAt(1).
    for (const auto& [name, type] : {std::pair{"Dazedazo 1", L"Dazedazo"}, {"Rovudivado 1", L"Rovudivado"}}) {
      virtualdesk::Bay& bay = root().bays().add(name);
      // Item names are narrow, but the text value is stored wide, hence the explicit std::wstring.
      bay.getAttributes().add("Bay Type", std::wstring(type));
      bay.strips().add("Strip 1").faders().add("Fader").getAttributes().add("Value", std::int32_t{0});
      bay.buttons().add("Menu").getAttributes().add("Value", std::int32_t{0});
    }
  }

  zelktest::TestHost host_;
  zelk::Plugin* plugin_ = nullptr;
};

TEST_F(VirtualDeskPlugin, StartsEmptyAndIsOneObjectUntilRelease) {
  EXPECT_EQ(plugin_->name(), L"VirtualDesk");
  EXPECT_TRUE(plugin_->dependencies().dependencies.empty());
  EXPECT_EQ(virtualDeskModule().plugin(), plugin_);
  EXPECT_EQ(plugin_->getRoot(), static_cast<zelk::GenericItem*>(&root()));
  EXPECT_EQ(root().getName(), "VirtualDesk");
  EXPECT_EQ(root().strips().getCount() + root().bays().getCount() + root().effects().getCount(), 0u);

  // Leaves a mark in the old tree: a count of 0 after the reload then shows that the tree is new
  // and was not carried over.
  root().strips().add("1");
  host_.releaseAll();
  // The release destroyed the object plugin_ pointed to, so the pointer must be fetched again
  // before any use.
  plugin_ = virtualDeskModule().plugin();
  ASSERT_TRUE(host_.start(plugin_));
  EXPECT_EQ(root().strips().getCount(), 0u);
}

TEST_F(VirtualDeskPlugin, CollectionsInIndexOrderAndIndexesBeyondThrow) {
  virtualdesk::Bay& bay = root().bays().add("Rovudivado 1");
  virtualdesk::Strip& strip = bay.strips().add("Strip 1");
  virtualdesk::Effect& effect = root().effects().add("1");
  virtualdesk::Button& button = strip.buttons().add("Select");

  EXPECT_THAT(namesOf(root()), testing::ElementsAre("Strips", "Bays", "Effects"));
  std::vector<std::string> bayCollections = kControlCollections;
  bayCollections.push_back("Strips");
  EXPECT_EQ(namesOf(bay), bayCollections);
  EXPECT_EQ(namesOf(strip), kControlCollections);
  EXPECT_EQ(namesOf(effect), kControlCollections);
  EXPECT_EQ(button.getCollectionCount(), 0u);

  // Both sides are brought to the GenericCollection base, so the comparison is about the identity
  // of one object, reached once by index and once by getter.
  EXPECT_EQ(&bay.getCollection(10), &static_cast<zelk::GenericCollection&>(bay.strips()));
  // Counting from 0 "Buttons", index 6 is "Touches"; together with index 9 this checks that
  // getters and indexes agree in the middle and at the end.
  EXPECT_EQ(&strip.getCollection(6), &static_cast<zelk::GenericCollection&>(strip.touches()));
  EXPECT_EQ(&strip.getCollection(9), &static_cast<zelk::GenericCollection&>(strip.displays()));
  // Each index here is the first one past the end: 3 for the root, 11 for a bay, 10 for a strip or
  // an effect, and 0 for a button, which has no collections.
  EXPECT_THROW(root().getCollection(3), zelk::InvalidIndexException);
  EXPECT_THROW(bay.getCollection(11), zelk::InvalidIndexException);
  EXPECT_THROW(strip.getCollection(10), zelk::InvalidIndexException);
  EXPECT_THROW(effect.getCollection(10), zelk::InvalidIndexException);
  EXPECT_THROW(button.getCollection(0), zelk::InvalidIndexException);
  // Dynamic collections are counted apart: a bay has none, so even index 0 throws although it has
  // eleven ordinary collections.
  EXPECT_THROW(bay.getDynamicCollection(0), zelk::InvalidIndexException);
  EXPECT_THROW(strip.buttons().getAt(1), zelk::InvalidIndexException);
  EXPECT_EQ(button.getAttributes().getCount(), 0u);
}

TEST_F(VirtualDeskPlugin, AddWithANameAlreadyThereKeepsBothAndFindsTheFirst) {
  virtualdesk::Knobs& knobs = root().effects().add("1").knobs();
  virtualdesk::Knob& first = knobs.add("Gain");
  virtualdesk::Knob& second = knobs.add("Gain");
  ASSERT_EQ(knobs.getCount(), 2u);
  // Access by index still reaches the second "Gain", while both lookups by name stop at the first.
  EXPECT_EQ(&knobs.getAt(1), &second);
  EXPECT_EQ(&knobs.find("Gain"), &first);
  EXPECT_EQ(knobs.lookup("Gain"), &first);
  EXPECT_THROW(knobs.find("Pan"), zelk::NotFoundException);
}

TEST_F(VirtualDeskPlugin, SearchesFindBaysByTypeAndControlsByPath) {
  addBays();
  // The part after the equals sign filters by value, and the hit is the attribute itself, not the
  // bay that carries it.
  SearchImpl control("VirtualDesk\\Bays\\*\\Attributes\\Bay Type=Rovudivado");
  plugin_->search(control);
  EXPECT_THAT(control.getResults(), testing::ElementsAre(&root().bays().getAt(1).getAttributes().find("Bay Type")));

  // With nothing after the equals sign the value does not filter, so the "Bay Type" of both bays
  // is found.
  SearchImpl all("VirtualDesk\\Bays\\*\\Attributes\\Bay Type=");
  plugin_->search(all);
  EXPECT_EQ(all.getResults().size(), 2u);

  ConstSearchImpl menu("VirtualDesk\\Bays\\Rovudivado 1\\Buttons\\Menu\\Attributes\\Value");
  // The cast to const selects the const overload of search, which takes the const search object.
  static_cast<const zelk::Plugin&>(*plugin_).search(menu);
  EXPECT_THAT(menu.getResults(),
              testing::ElementsAre(&root().bays().getAt(1).buttons().find("Menu").getAttributes().find("Value")));

  // Each wildcard spans one level: 2 bays with 1 strip and 1 fader each give 2 values.
  SearchImpl faders("VirtualDesk\\Bays\\*\\Strips\\*\\Faders\\*\\Attributes\\Value");
  plugin_->search(faders);
  EXPECT_EQ(faders.getResults().size(), 2u);

  // Differs from the root's name only in the small "d", so this shows that the first path element
  // is compared case-sensitively.
  SearchImpl lowerCase("Virtualdesk\\Bays\\*\\Attributes\\Bay Type=Rovudivado");
  // A try block instead of EXPECT_THROW, because the exception's element is checked too; FAIL is
  // reached only when search returns normally.
  try {
    plugin_->search(lowerCase);
    FAIL() << "a search below another name went through";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "Virtualdesk");
  }
}

TEST_F(VirtualDeskPlugin, TypedReferencesPointAtTheirItems) {
  virtualdesk::Bay& bay = root().bays().add("Dazedazo 1");
  virtualdesk::Display& display = bay.strips().add("Strip 1").displays().add("Name");
  const virtualdesk::DisplayReference reference = display.getReference();
  EXPECT_EQ(reference.getItem(), static_cast<zelk::GenericItem*>(&display));
  const virtualdesk::BayReference bayReference = bay.getReference();
  // The reference hands back a generic item, so it is cast down again before its address is
  // compared with the bay.
  EXPECT_EQ(dynamic_cast<virtualdesk::Bay*>(bayReference.getItem()), &bay);
  EXPECT_EQ(root().getReference().getItem(), plugin_->getRoot());
}

// Counts notifications without looking at the value, so that sets of an equal value show up.
class CountingSink : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++calls; }
  int calls = 0;
};

TEST_F(VirtualDeskPlugin, EverySetTellsTheListenersAlsoWithTheStoredValue) {
  addBays();
  zelk::Attribute& value = root().bays().getAt(0).buttons().find("Menu").getAttributes().find("Value");
  CountingSink sink;
  value.addEventSink(&sink);
  // The value is already 0 from addBays. Of the three sets only the second changes it, so a policy
  // that skips equal values would give 1 call instead of 3.
  value.setValue(std::int32_t{0});
  value.setValue(std::int32_t{1});
  value.setValue(std::int32_t{1});
  EXPECT_EQ(sink.calls, 3);
  // The attribute outlives the local sink until TearDown, so the sink must be taken off before it
  // goes out of scope.
  value.removeEventSink(&sink);
}

}  // namespace
