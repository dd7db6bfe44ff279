// The module as the host loads it: an empty tree at start, collection order
// and counts, add with a name already there, a search that finds nothing
// below the plug-in's name, typed references and the change-only policy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controlmapping/ControlMapping.h"
#include "platform/library.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/test_host.h"

namespace {

zelktest::PluginModule& controlMappingModule() {
  return zelktest::moduleAt(zelktest::declared("ZELK_CONTROLMAPPING_PLUGIN"));
}

// Collects the names in index order, so a comparison with ElementsAre checks the number of
// collections, their names and their order at once.
std::vector<std::string> namesOf(const zelk::GenericItem& item) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i) {
    names.push_back(item.getCollection(i).getName());
  }
  return names;
}

// Every test gets a freshly started plug-in and so an empty tree; what one test adds is gone
// before the next one begins.
class ControlMappingPlugin : public testing::Test {
 protected:
  // A failed ASSERT here keeps the test body from running, so the tests may use plugin_ without
  // checking it for null.
  void SetUp() override {
    ASSERT_TRUE(controlMappingModule().isLoaded()) << plat::toUtf8(plat::Library::lastError());
    plugin_ = controlMappingModule().plugin();
    ASSERT_TRUE(host_.start(plugin_));
  }
  void TearDown() override { host_.releaseAll(); }

  // Fetched anew through plugin_ on each call, so it follows the pointer when a test replaces the
  // plug-in object.
  controlmapping::ControlMapping& root() {
    return dynamic_cast<controlmapping::ZelkControlMapping&>(*plugin_).controlMapping();
  }

  zelktest::TestHost host_;
  // Not owned: the object goes away with releaseAll, after which the pointer must be fetched again
  // from the module before any use.
  zelk::Plugin* plugin_ = nullptr;
};

// Checks the identity of the plug-in and its root, then that a release drops the whole tree.
TEST_F(ControlMappingPlugin, StartsEmptyAndIsOneObjectUntilRelease) {
  EXPECT_EQ(plugin_->name(), L"ControlMapping");
  EXPECT_TRUE(plugin_->dependencies().dependencies.empty());
  EXPECT_EQ(controlMappingModule().plugin(), plugin_);
  EXPECT_EQ(plugin_->getRoot(), static_cast<zelk::GenericItem*>(&root()));
  EXPECT_EQ(root().getName(), "ControlMapping");
  EXPECT_EQ(root().bays().getCount(), 0u);

  // The bay makes the tree non-empty, so the count of 0 after the restart shows a new tree and not
  // one that was never filled.
  root().bays().add("Dazedazo");
  host_.releaseAll();
  plugin_ = controlMappingModule().plugin();
  ASSERT_TRUE(host_.start(plugin_));
  EXPECT_EQ(root().bays().getCount(), 0u);
}

// Puts one item on each level, so that the collections of every item type can be listed and its
// first invalid index tried.
TEST_F(ControlMappingPlugin, CollectionsInIndexOrderAndIndexesBeyondThrow) {
  controlmapping::Bay& bay = root().bays().add("Rovudivado");
  controlmapping::MappingGroup& group = bay.mappingGroups().add("Fader Group");
  controlmapping::Strip& strip = bay.strips().add("Strip 1");
  controlmapping::Control& control = group.faders().add("Fader");
  controlmapping::Mapping& mapping = control.mappings().add("Static");
  controlmapping::MappingMode& mode = group.mappingModes().add("Static");

  EXPECT_THAT(namesOf(root()), testing::ElementsAre("Bays"));
  EXPECT_THAT(namesOf(bay), testing::ElementsAre("MappingGroups", "Strips"));
  EXPECT_THAT(namesOf(strip), testing::ElementsAre("MappingGroups"));
  EXPECT_THAT(namesOf(group), testing::ElementsAre("MappingModes", "Buttons", "Leds", "Knobs", "Faders", "Meters",
                                                   "Motors", "Touches", "Displays", "LedRings", "FaderHalos"));
  EXPECT_THAT(namesOf(control), testing::ElementsAre("Mappings"));
  // Compares addresses, as matching names alone would not show that the named getter and the index
  // lead to the same object.
  EXPECT_EQ(&group.getCollection(4), &static_cast<zelk::GenericCollection&>(group.faders()));
  EXPECT_EQ(&group.getCollection(10), &static_cast<zelk::GenericCollection&>(group.faderHalos()));
  EXPECT_EQ(&group.getCollection(0), &static_cast<zelk::GenericCollection&>(group.mappingModes()));
  EXPECT_EQ(&bay.getCollection(1), &static_cast<zelk::GenericCollection&>(bay.strips()));
  // The control added through faders() is counted through index 4.
  EXPECT_EQ(group.getCollection(4).getCount(), 1u);

  // Each index here is one past the last collection of its item: a group has 11, so 10 is valid
  // and 11 is not; a leaf has none, so 0 already throws.
  EXPECT_THROW(group.getCollection(11), zelk::InvalidIndexException);
  EXPECT_THROW(bay.getCollection(2), zelk::InvalidIndexException);
  EXPECT_THROW(root().getCollection(1), zelk::InvalidIndexException);
  EXPECT_THROW(control.getCollection(1), zelk::InvalidIndexException);
  EXPECT_THROW(mapping.getCollection(0), zelk::InvalidIndexException);
  EXPECT_THROW(mode.getCollection(0), zelk::InvalidIndexException);
  EXPECT_THROW(group.getDynamicCollection(0), zelk::InvalidIndexException);
  // No knob was added, so even position 0 is out of range in the empty collection.
  EXPECT_THROW(group.knobs().getAt(0), zelk::InvalidIndexException);
}

// A duplicate name is neither refused nor merged. The second item is reachable only by its
// position, since find stops at the first match.
TEST_F(ControlMappingPlugin, AddWithANameAlreadyThereKeepsBothAndFindsTheFirst) {
  controlmapping::Controls& buttons = root().bays().add("Dazedazo").mappingGroups().add("Group").buttons();
  controlmapping::Control& first = buttons.add("Select");
  controlmapping::Control& second = buttons.add("Select");
  ASSERT_EQ(buttons.getCount(), 2u);
  EXPECT_EQ(&buttons.getAt(1), &second);
  EXPECT_EQ(&buttons.find("Select"), &first);
  EXPECT_THROW(root().bays().find("Rovudivado"), zelk::NotFoundException);
}

// Covers both search overloads: the plain name through the non-const one, a longer path through
// the const one.
TEST_F(ControlMappingPlugin, TheSearchFindsNothingBelowThePluginName) {
  // Creates the very attribute that the longer path below describes, so the exception can't come
  // from a path without a match.
  root().bays().add("Dazedazo").getAttributes().add("Name", std::wstring(L"x"));
  SearchImpl alone("ControlMapping");
  plugin_->search(alone);
  EXPECT_TRUE(alone.getResults().empty());

  ConstSearchImpl further("ControlMapping\\Bays\\*\\Attributes\\Name");
  try {
    // The cast to const selects the overload that takes a ConstSearch.
    static_cast<const zelk::Plugin&>(*plugin_).search(further);
    FAIL() << "a path below the plug-in's name went through";
  } catch (const zelk::InvalidSearchString& error) {
    // The exception carries the first element after the plug-in's name, not the last one or the
    // whole path.
    EXPECT_EQ(error.element, "Bays");
  }
}

// Counts the notifications, which tells a set that was passed over from one that took effect.
class CountingSink : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++calls; }
  int calls = 0;
};

// Checks that a reference leads back to the item it came from, and that only a real change of
// value reaches a sink.
TEST_F(ControlMappingPlugin, TypedReferencesAndTheChangeOnlyPolicy) {
  controlmapping::MappingGroup& group = root().bays().add("Dazedazo").mappingGroups().add("Group");
  controlmapping::Mapping& mapping = group.knobs().add("Gain").mappings().add("Static");
  const controlmapping::MappingReference reference = mapping.getReference();
  EXPECT_EQ(reference.getItem(), static_cast<zelk::GenericItem*>(&mapping));
  const controlmapping::MappingGroupReference groupReference = group.getReference();
  EXPECT_EQ(dynamic_cast<controlmapping::MappingGroup*>(groupReference.getItem()), &group);

  zelk::Attribute& to = mapping.getAttributes().add("To", std::wstring(L"Knob 1"));
  CountingSink sink;
  to.addEventSink(&sink);
  // The attribute already holds "Knob 1", so the count stays at 0; the later set to "Knob 2"
  // raises it to 1.
  to.setValue(std::wstring(L"Knob 1"));
  EXPECT_EQ(sink.calls, 0);
  to.setValue(std::wstring(L"Knob 2"));
  EXPECT_EQ(sink.calls, 1);
  // The sink is a local object while the attribute lives on in the tree until TearDown, so it has
  // to be unregistered before the test returns.
  to.removeEventSink(&sink);
}

}  // namespace
