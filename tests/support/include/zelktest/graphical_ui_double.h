#pragma once

// A test double of the plug-in "GraphicalUI", the touch screens' model: bays
// "Bay 1", "Bay 2", ... (add one per virtual-desk bay, in the same order),
// built from the screen table (zelktest/gui_screen_table.h: the files
// plugins/graphicalui/config/screens.tsv, bays.tsv, attributes.tsv). A bay of a type
// gets that type's screens, strips ("Strip 1", ...) and attributes; a bay
// without type every screen of the table, the bay attributes of the first
// row and as many strips as the largest type. Among the screens, with their attributes:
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
//   "ChannelLink"            "Labels" (string array), "Possible", "Current", "LinkType"
//                            (long arrays), "Direction" (0), "CurrentIndex" (-1)
// Every bay has the item reference "physicaldesk::Bay" (none until the test
// sets it) and no areas until the screen logic (or the test) creates them. A
// screen has no groups or placed controls until the test adds them (a
// group's alternatives: create on its controls()).
// An equal value set again does not notify (the screens' change policy).
// Paths resolve as the door's header describes ("GraphicalUI\Bays\Bay 1\...").
// The test owns the object: add it to a zelktest::TestHost with add(), or use
// the bays alone. A test using it links zelk_door_GraphicalUI.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "graphicalui/GraphicalUI.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/ModelTreeItem.h"
#include "zelktest/gui_screen_table.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

namespace screens {

// A collection of fixed name whose add appends.
template <class C, class T, class TImpl, CollectionName Name>
class Named : public GenericCollectionImpl<CollectionImpl<C, T, TImpl>> {
 public:
  const std::string& getName() const override {
    static const std::string name(Name.text);
    return name;
  }
  TImpl& add(const std::string& name) { return this->append(std::make_unique<TImpl>(name)); }
  TImpl& add(std::unique_ptr<TImpl> item) { return this->append(std::move(item)); }
};

class TouchField final : public LeafItemImpl<graphicalui::TouchField, graphicalui::TouchFieldReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};
using TouchFields = Named<graphicalui::TouchFields, graphicalui::TouchField, TouchField, "TouchFields">;

class Button final : public TreeItemImpl<graphicalui::Button, graphicalui::ButtonReference, 1, TouchFields> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const graphicalui::TouchFields& touchFields() const override { return child<0>(); }
  TouchFields& touchFields() override { return child<0>(); }
};
using Buttons = Named<graphicalui::Buttons, graphicalui::Button, Button, "Buttons">;

class Control final : public TreeItemImpl<graphicalui::Control, graphicalui::ControlReference, 1, Buttons> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const graphicalui::Buttons& buttons() const override { return child<0>(); }
  Buttons& buttons() override { return child<0>(); }
};

class Controls final : public GenericDynamicCollectionImpl<graphicalui::Controls, graphicalui::Control, Control,
                                                           DontSort<graphicalui::Control>, CompareCaseSensitive> {
 public:
  const std::string& name() const override {
    static const std::string name = "Controls";
    return name;
  }
  graphicalui::Control& createCopy(const std::string& name, const graphicalui::Buttons& buttons,
                                   const zelk::Attributes& attributes) override {
    auto control = std::make_unique<Control>(name);
    for (std::size_t b = 0; b < buttons.getCount(); ++b) {
      Button& button = control->buttons().add(buttons.getAt(b).getName());
      const graphicalui::TouchFields& fields = buttons.getAt(b).touchFields();
      for (std::size_t f = 0; f < fields.getCount(); ++f)
        button.touchFields().add(fields.getAt(f).getName());
    }
    for (std::size_t i = 0; i < attributes.getCount(); ++i)
      control->getAttributes().add(attributes.getAt(i).getName(), attributes.getAt(i));
    Control* placed = control.release();
    add(placed);
    return *placed;
  }
};

class ConditionalControlGroup final
    : public GenericItemImpl<
          ItemImpl<graphicalui::ConditionalControlGroup, graphicalui::ConditionalControlGroupReference, 1>, 0, 1> {
 public:
  explicit ConditionalControlGroup(const std::string& name) : GenericItemImpl(name) {
    getAttributes().add("ConditionAttributes", zelk::StringArray{});
  }
  const graphicalui::Controls& controls() const override { return controls_; }
  Controls& controls() override { return controls_; }

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) const override { return controls_; }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) override { return controls_; }
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { controls_.search(controls_.name(), search); }
  void searchCollections(zelk::Search& search) override { controls_.search(controls_.name(), search); }

 private:
  Controls controls_;
};
using ConditionalControlGroups = Named<graphicalui::ConditionalControlGroups, graphicalui::ConditionalControlGroup,
                                       ConditionalControlGroup, "Conditional Controls">;

class Screen final : public GenericItemImpl<ItemImpl<graphicalui::Screen, graphicalui::ScreenReference, 1>, 1, 1> {
 public:
  explicit Screen(const std::string& name) : GenericItemImpl(name) {}

  const graphicalui::Controls& controls() const override { return placed_; }
  Controls& controls() override { return placed_; }
  const graphicalui::ConditionalControlGroups& conditionalControlGroups() const override { return groups_; }
  ConditionalControlGroups& conditionalControlGroups() override { return groups_; }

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

  const zelk::GenericCollection& getCollection(std::size_t) const override { return groups_; }
  zelk::GenericCollection& getCollection(std::size_t) override { return groups_; }
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) const override { return placed_; }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t) override { return placed_; }
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { offer(*this, search); }
  void searchCollections(zelk::Search& search) override { offer(*this, search); }

 private:
  template <class Self, class S>
  static void offer(Self& self, S& search) {
    self.groups_.searchCollection(self.groups_.getName(), search);
    self.placed_.search(self.placed_.name(), search);
  }

  ConditionalControlGroups groups_;
  Controls placed_;
};
using Screens = Named<graphicalui::Screens, graphicalui::Screen, Screen, "Screens">;

class Area final : public LeafItemImpl<graphicalui::Area, graphicalui::AreaReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

class Areas final : public GenericCollectionImpl<CollectionImpl<graphicalui::Areas, graphicalui::Area, Area>> {
 public:
  const std::string& getName() const override {
    static const std::string name = "Areas";
    return name;
  }
  graphicalui::Area& create(const std::string& name) override { return append(std::make_unique<Area>(name)); }
};

class Strip final : public LeafItemImpl<graphicalui::Strip, graphicalui::StripReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};
using Strips = Named<graphicalui::Strips, graphicalui::Strip, Strip, "Strips">;

class Bay final : public TreeItemImpl<graphicalui::Bay, graphicalui::BayReference, 1, Screens, Areas, Strips> {
 public:
  // The screens, strips and attributes of the bay type ("": every screen).
  Bay(const std::string& name, const std::string& bayType) : TreeItemImpl(name), bayType_(bayType) {
    getAttributes().add("physicaldesk::Bay", zelk::ItemReference());
    const gui::ScreenTable& table = gui::screenTable();
    for (const gui::ScreenSpec* described : table.screensOf(bayType)) {
      Screen& screen = child<Screens>().add(described->name);
      for (const gui::AttributeSpec& attribute : described->attributes)
        gui::addAttribute(screen.getAttributes(), attribute);
    }
    const gui::BaySpec* bay =
        bayType.empty() ? (table.bays.empty() ? nullptr : &table.bays.front()) : table.bayOf(bayType);
    if (bay != nullptr) {
      for (const gui::AttributeSpec& attribute : bay->bayAttributes)
        gui::addAttribute(getAttributes(), attribute);
      // A bay without type has as many strips as the largest bay type.
      int strips = bay->strips;
      for (const gui::BaySpec& other : table.bays)
        strips = bayType.empty() ? std::max(strips, other.strips) : strips;
      for (int i = 1; i <= strips; ++i) {
        Strip& strip = child<Strips>().add("Strip " + std::to_string(i));
        for (const gui::AttributeSpec& attribute : bay->stripAttributes)
          gui::addAttribute(strip.getAttributes(), attribute);
      }
    }
  }
  const std::string& bayType() const { return bayType_; }

  const graphicalui::Screens& screens() const override { return child<Screens>(); }
  Screens& screens() override { return child<Screens>(); }
  const graphicalui::Areas& areas() const override { return child<Areas>(); }
  Areas& areas() override { return child<Areas>(); }
  const graphicalui::Strips& strips() const override { return child<Strips>(); }
  Strips& strips() override { return child<Strips>(); }

 private:
  std::string bayType_;
};

class Bays final : public GenericCollectionImpl<CollectionImpl<graphicalui::Bays, graphicalui::Bay, Bay>> {
 public:
  // Appends "Bay <count + 1>" of that bay type.
  Bay& add(const std::string& bayType = {}) {
    return append(std::make_unique<Bay>("Bay " + std::to_string(getCount() + 1), bayType));
  }
  const std::string& getName() const override {
    static const std::string name = "Bays";
    return name;
  }
};

class Root final : public TreeItemImpl<graphicalui::GraphicalUI, graphicalui::GraphicalUIReference, 1, Bays> {
 public:
  Root() : TreeItemImpl("GraphicalUI") {}
  const graphicalui::Bays& bays() const override { return child<0>(); }
  Bays& bays() override { return child<0>(); }
};

}  // namespace screens

class GraphicalUIDouble final : public PluginStub<graphicalui::ZelkGraphicalUI> {
 public:
  // bayCount bays without type at once; more with addBay.
  explicit GraphicalUIDouble(std::size_t bayCount = 0) : PluginStub(graphicalui::ZelkGraphicalUI::pluginName) {
    for (std::size_t i = 0; i < bayCount; ++i)
      addBay();
  }

  graphicalui::GraphicalUI& graphicalUI() override { return root_; }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }
  // Paths below "GraphicalUI" resolve in the bays.
  void search(zelk::ConstSearch& search) const override { static_cast<const zelk::GenericItem&>(root_).search(search); }
  void search(zelk::Search& search) override { static_cast<zelk::GenericItem&>(root_).search(search); }

  // A bay of that bay type (the table's screens, strips and attributes); a
  // bay without type has every screen.
  screens::Bay& addBay(const std::string& bayType = {}) { return root_.bays().add(bayType); }
  screens::Bays& bays() { return root_.bays(); }
  screens::Bay& bay(std::size_t index) { return static_cast<screens::Bay&>(root_.bays().getAt(index)); }
  // The attribute of bay i's screen; zelk::NotFoundException when absent.
  zelk::Attribute& screenAttribute(std::size_t bay, const std::string& screen, const std::string& name) {
    return root_.bays().getAt(bay).screens().find(screen).getAttributes().find(name);
  }
  // The attribute of bay i's area; zelk::NotFoundException when absent.
  zelk::Attribute& areaAttribute(std::size_t bay, const std::string& area, const std::string& name) {
    return root_.bays().getAt(bay).areas().find(area).getAttributes().find(name);
  }

 private:
  screens::Root root_;
};

}  // namespace zelktest
