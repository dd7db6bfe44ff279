#pragma once

// A test double of the plug-in "GraphicalUI", the touch screens' model: bays
// "Bay 1", "Bay 2", ... (add one per virtual-desk bay, in the same order),
// each with the screens the plug-ins' pages write, by name, and their
// attributes as the screen files declare them:
//   "Keyboard"               "Long Label", "Short Label", "Keyboard Update Mode" ("Automatic")
//   "Patch"                  "Patch Names", "Menu Names", "Submenu Names" (string arrays),
//                            "Patch Numbers", "Selected Patches", "Used Patches" (long arrays),
//                            "Active LR Patch" (-1), "Current Menu", "Current Submenu",
//                            "Patch Direction" (longs, 0)
//   "Tielines"               "Start Index", "IsolateAll Active" (0), "Labels", "Inputs", "Outputs"
//   "Insert"                 "Start Index", "Current Selection", "Current Menu Selection",
//                            "Setup Mode", "Labels FX Offset", "Labels DEQ Offset" (0),
//                            "Labels", "Sends", "Returns" (string arrays), "Links", "Used"
//   "ConfirmPatchOverride",
//   "ConfirmInsertOverride"  "Confirmation Message"
// and the bay control "ChannelLink" ("Labels", "Possible", "Current",
// "LinkType" (arrays), "Direction" (0), "CurrentIndex" (-1)), and the bay's
// item reference "physicaldesk::Bay" (none until the test sets it).
// Strip assignment: the screen "StripAssignmentSourceSelection" ("Source
// Names", "Tab Names", "Colour Schemes"), the bay's "Selected Strip
// Assignment ..." values (0, "User" empty) and sixteen strips "Strip 1" ..
// "Strip 16" with their assignment button labels ("NONE") and colour
// schemes (-1): five for the strip, two for each encoder.
// An equal value set again does not notify (the screens' change policy).
// The test owns the object: add it to a zelktest::TestHost with add(), or use
// the bays alone. A test using it links zelk_door_GraphicalUI.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

namespace screens {

class Screen final : public GenericItemImpl<ItemImpl<graphicalui::Screen, graphicalui::ScreenReference, 1>, 0, 0> {
 public:
  explicit Screen(const std::string& name) : GenericItemImpl(name) {}

  void addLongs(std::initializer_list<const char*> names, std::int32_t initial = 0) {
    for (const char* name : names)
      getAttributes().add(name, initial);
  }
  void addStrings(std::initializer_list<const char*> names) {
    for (const char* name : names)
      getAttributes().add(name, std::wstring());
  }
  void addStringArrays(std::initializer_list<const char*> names) {
    for (const char* name : names)
      getAttributes().add(name, zelk::StringArray{});
  }
  void addLongArrays(std::initializer_list<const char*> names) {
    for (const char* name : names)
      getAttributes().add(name, zelk::LongArray{});
  }
};

class Screens final : public GenericCollectionImpl<CollectionImpl<graphicalui::Screens, graphicalui::Screen, Screen>> {
 public:
  Screens() {
    Screen& keyboard = add("Keyboard");
    keyboard.addStrings({"Long Label", "Short Label"});
    keyboard.getAttributes().add("Keyboard Update Mode", std::wstring(L"Automatic"));

    Screen& patch = add("Patch");
    patch.addStringArrays({"Patch Names", "Menu Names", "Submenu Names"});
    patch.addLongArrays({"Patch Numbers", "Selected Patches", "Used Patches"});
    patch.addLongs({"Active LR Patch"}, -1);
    patch.addLongs({"Current Menu", "Current Submenu", "Patch Direction"});

    Screen& tielines = add("Tielines");
    tielines.addLongs({"Start Index", "IsolateAll Active"});
    tielines.addStringArrays({"Labels", "Inputs", "Outputs"});

    Screen& insert = add("Insert");
    insert.addLongs({"Start Index", "Current Selection", "Current Menu Selection", "Setup Mode", "Labels FX Offset",
                     "Labels DEQ Offset"});
    insert.addStringArrays({"Labels", "Sends", "Returns"});
    insert.addLongArrays({"Links", "Used"});

    for (const char* name : {"ConfirmPatchOverride", "ConfirmInsertOverride"})
      add(name).addStrings({"Confirmation Message"});

    Screen& sources = add("StripAssignmentSourceSelection");
    sources.addStringArrays({"Source Names", "Tab Names"});
    sources.addLongArrays({"Colour Schemes"});
  }
  const std::string& getName() const override { return name_; }

 private:
  Screen& add(const std::string& name) {
    auto screen = std::make_unique<Screen>(name);
    Screen& added = *screen;
    append(std::move(screen));
    return added;
  }
  std::string name_ = "Screens";
};

class Control final : public GenericItemImpl<ItemImpl<graphicalui::Control, graphicalui::ControlReference, 1>, 0, 0> {
 public:
  explicit Control(const std::string& name) : GenericItemImpl(name) {}
};

class Controls final
    : public GenericCollectionImpl<CollectionImpl<graphicalui::Controls, graphicalui::Control, Control>> {
 public:
  Controls() {
    auto link = std::make_unique<Control>("ChannelLink");
    zelk::Attributes& attributes = link->getAttributes();
    attributes.add("Labels", zelk::StringArray{});
    for (const char* name : {"Possible", "Current", "LinkType"})
      attributes.add(name, zelk::LongArray{});
    attributes.add("Direction", std::int32_t{0});
    attributes.add("CurrentIndex", std::int32_t{-1});
    append(std::move(link));
  }
  const std::string& getName() const override { return name_; }

 private:
  std::string name_ = "Controls";
};

// A strip of a bay, with what strip assignment shows on it.
class Strip final : public GenericItemImpl<ItemImpl<graphicalui::Strip, graphicalui::StripReference, 1>, 0, 0> {
 public:
  explicit Strip(const std::string& name) : GenericItemImpl(name) {
    zelk::Attributes& attributes = getAttributes();
    attributes.add("User Strip Assignment Button Labels", zelk::StringArray(5, L"NONE"));
    attributes.add("User Strip Assignment Button Colour Schemes", zelk::LongArray(5, -1));
    for (const std::string encoder : {"User Encoder1", "User Encoder2"}) {
      attributes.add(encoder + " Assignment Button Labels", zelk::StringArray(2, L"NONE"));
      attributes.add(encoder + " Assignment Button Colour Schemes", zelk::LongArray(2, -1));
    }
    attributes.add("Strip in Bay", std::int32_t{0});
  }
};

class Strips final : public GenericCollectionImpl<CollectionImpl<graphicalui::Strips, graphicalui::Strip, Strip>> {
 public:
  static constexpr std::size_t kCount = 16;
  Strips() {
    for (std::size_t i = 1; i <= kCount; ++i)
      append(std::make_unique<Strip>("Strip " + std::to_string(i)));
  }
  const std::string& getName() const override { return name_; }

 private:
  std::string name_ = "Strips";
};

class Bay final : public GenericItemImpl<ItemImpl<graphicalui::Bay, graphicalui::BayReference, 1>, 3, 0> {
 public:
  explicit Bay(const std::string& name) : GenericItemImpl(name) {
    getAttributes().add("physicaldesk::Bay", zelk::ItemReference());
    for (const char* value :
         {"Selected Strip Assignment Source Button", "Selected Strip Assignment Source Tab",
          "Selected Strip Assignment Number Of Sources For Tab",
          "Selected Strip Assignment Index Of First Source For Tab", "Selected Strip Number Of First Source"})
      getAttributes().add(value, std::int32_t{0});
    getAttributes().add("Selected Strip Assignment User", std::wstring());
  }
  const graphicalui::Screens& screens() const override { return screens_; }
  graphicalui::Screens& screens() override { return screens_; }
  const graphicalui::Controls& controls() const override { return controls_; }
  graphicalui::Controls& controls() override { return controls_; }
  const graphicalui::Strips& strips() const override { return strips_; }
  graphicalui::Strips& strips() override { return strips_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    if (index == 2) return strips_;
    return index == 0 ? static_cast<const zelk::GenericCollection&>(screens_) : controls_;
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    if (index == 2) return strips_;
    return index == 0 ? static_cast<zelk::GenericCollection&>(screens_) : controls_;
  }

 private:
  Screens screens_;
  Controls controls_;
  Strips strips_;
};

class Bays final : public GenericCollectionImpl<CollectionImpl<graphicalui::Bays, graphicalui::Bay, Bay>> {
 public:
  // Appends "Bay <count + 1>".
  graphicalui::Bay& add() {
    auto bay = std::make_unique<Bay>("Bay " + std::to_string(getCount() + 1));
    graphicalui::Bay& added = *bay;
    append(std::move(bay));
    return added;
  }
  const std::string& getName() const override { return name_; }

 private:
  std::string name_ = "Bays";
};

class Root final
    : public GenericItemImpl<ItemImpl<graphicalui::GraphicalUI, graphicalui::GraphicalUIReference, 1>, 1, 0> {
 public:
  Root() : GenericItemImpl("GraphicalUI") {}
  const graphicalui::Bays& bays() const override { return bays_; }
  Bays& bays() override { return bays_; }
  const zelk::GenericCollection& getCollection(std::size_t) const override { return bays_; }
  zelk::GenericCollection& getCollection(std::size_t) override { return bays_; }

 private:
  Bays bays_;
};

}  // namespace screens

class GraphicalUIDouble final : public PluginStub<graphicalui::ZelkGraphicalUI> {
 public:
  // bayCount bays at once; more with addBay.
  explicit GraphicalUIDouble(std::size_t bayCount = 0) : PluginStub(graphicalui::ZelkGraphicalUI::pluginName) {
    for (std::size_t i = 0; i < bayCount; ++i)
      addBay();
  }

  graphicalui::GraphicalUI& graphicalUI() override { return root_; }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }

  graphicalui::Bay& addBay() { return root_.bays().add(); }
  graphicalui::Bays& bays() { return root_.bays(); }
  // The attribute of bay i's screen; zelk::NotFoundException when absent.
  zelk::Attribute& screenAttribute(std::size_t bay, const std::string& screen, const std::string& name) {
    return root_.bays().getAt(bay).screens().find(screen).getAttributes().find(name);
  }
  // The attribute of bay i's control; zelk::NotFoundException when absent.
  zelk::Attribute& controlAttribute(std::size_t bay, const std::string& control, const std::string& name) {
    return root_.bays().getAt(bay).controls().find(control).getAttributes().find(name);
  }

 private:
  screens::Root root_;
};

}  // namespace zelktest
