// The screen logic on small trees and files of each test's own: the real Xml,
// PhysicalDesk and VirtualDesk plug-ins, the screens' double built from the
// screen table, and screen-mode files written by the test. Start, selection,
// activation with strips and indications, the reading of the files and their
// faults.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ScreenLogicTree.h"
#include "graphicalui/GraphicalUI.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Exceptions.h"
#include "zelk/Attribute.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

std::string tag(const std::string& name, const std::string& body) {
  return body.empty() ? "<" + name + "/>" : "<" + name + ">" + body + "</" + name + ">";
}

struct Mode {
  std::string name;
  std::string bayTypes = "Rovudivado";
  std::string area = "Touch";
  std::vector<std::pair<std::string, std::string>> conditions{};  // path, value
  std::vector<std::string> screens = {"Keyboard"};
  bool withConditions = true;
  std::vector<std::vector<std::string>> indications{};  // path[, set, reset]
  bool dontUpdate = false;

  std::string render() const {
    std::string body = tag("Name", name) + tag("BayType", bayTypes) + tag("Area", area);
    if (withConditions && !conditions.empty()) {
      std::string list;
      for (const auto& [path, value] : conditions)
        list += tag("Condition", tag("Attribute", path) + tag("Value", value));
      body += tag("Conditions", list);
    }
    if (!indications.empty()) {
      std::string list;
      for (const auto& row : indications) {
        std::string one = tag("Attribute", row[0]);
        if (row.size() == 3) one += tag("SetValue", row[1]) + tag("ResetValue", row[2]);
        list += tag("Indication", one);
      }
      body += tag("Indications", list);
    }
    std::string shown;
    for (const std::string& screen : screens)
      shown += tag("Screen", screen);
    body += shown.empty() ? "<Screens/>" : tag("Screens", shown);
    if (dontUpdate) body += "<DontUpdateScreensIfEqual/>";
    return tag("ScreenMode", body);
  }
};

std::string file(const std::vector<Mode>& modes, const std::string& root = "ScreenModes") {
  std::string body;
  for (const Mode& mode : modes)
    body += mode.render();
  return "<?xml version=\"1.0\"?>" + tag(root, body);
}

const std::string kMode = "VirtualDesk\\Bays\\%bayname%\\Attributes\\TouchMode";
const std::string kNote = "VirtualDesk\\Bays\\%bayname%\\Attributes\\Note";
const std::string kCounter = "VirtualDesk\\Bays\\%bayname%\\Attributes\\Counter";
const std::string kStripSelected = "GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\Strip Selected";

class ScreenLogicTest : public testing::Test {
 protected:
  void SetUp() override {
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    host.add(screens);
    desk = virtualdesk::findVirtualDesk(host);
    physical = physicaldesk::findPhysicalDesk(host);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(physical, nullptr);
    addBay("Rovudivado 1", "Rovudivado");
    addBay("Dazedazo 1", "Dazedazo");
    addBay("Dazedazo 2", "DazedazoKe1");
  }
  void TearDown() override {
    root.reset();
    host.releaseAll();
  }

  void addBay(const std::string& name, const std::string& type) {
    virtualdesk::Bay& bay = desk->bays().add(name);
    zelk::Attributes& attributes = bay.getAttributes();
    attributes.add("Bay Type", plat::fromUtf8(type));
    for (const char* text : {"TouchMode", "Note", "SelectedItem"})
      attributes.add(text, std::wstring());
    attributes.add("Counter", std::int32_t{0});
    attributes.add("SelectedStripIndex", std::int32_t{-1});
    attributes.add("SelectedVirtualEffect", zelk::ItemReference());
    physicaldesk::Bay& physicalBay = physical->bays().add(name);
    physicalBay.getAttributes().add("Bay Type", plat::fromUtf8(type));
    physicalBay.getAttributes().add("AssignedVirtualBay", bay.getReference());
    screens.addBay(type).getAttributes().find("physicaldesk::Bay").setValue(physicalBay.getReference());
  }

  void write(const std::string& name, const std::string& text) {
    program.write(std::filesystem::path("system") / "ScreenLogic" / name, text);
  }
  void start() {
    root = std::make_unique<screenlogic::ScreenLogicImpl>();
    context = std::make_unique<screenlogic::ScreenLogicContext>(host);
    screenlogic::buildScreenLogic(*root, *context, screens.graphicalUI(),
                                  program.mainDirectory() + L"\\system\\ScreenLogic");
  }

  zelk::Attribute& vb(const std::string& bay, const std::string& name) {
    return desk->bays().find(bay).getAttributes().find(name);
  }
  std::vector<std::string> visible(std::size_t bay, const std::string& area) {
    std::vector<std::string> names;
    for (const std::wstring& name : screens.areaAttribute(bay, area, "Visible Screens").getValueAsStringArray())
      names.push_back(plat::toUtf8(name));
    return names;
  }
  std::vector<std::string> areas(std::size_t bay) {
    std::vector<std::string> names;
    const graphicalui::Areas& all = screens.bay(bay).areas();
    for (std::size_t i = 0; i < all.getCount(); ++i)
      names.push_back(all.getAt(i).getName());
    return names;
  }
  std::string active(std::size_t bay, const std::string& area) {
    const screenlogic::ScreenMode* mode = root->bays().getAt(bay).activeMode(area);
    return mode != nullptr ? mode->getName() : "";
  }
  std::vector<std::string> modes(std::size_t bay) {
    std::vector<std::string> names;
    const screenlogic::ScreenModes& all = root->bays().getAt(bay).screenModes();
    for (std::size_t i = 0; i < all.getCount(); ++i)
      names.push_back(all.getAt(i).getName());
    return names;
  }

  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::GraphicalUIDouble screens;
  virtualdesk::VirtualDesk* desk = nullptr;
  physicaldesk::PhysicalDesk* physical = nullptr;
  std::unique_ptr<screenlogic::ScreenLogicContext> context;
  std::unique_ptr<screenlogic::ScreenLogicImpl> root;
};

// Counts the notifications of one attribute.
class Counting : public zelk::AttributeEventSink {
 public:
  explicit Counting(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Counting() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  int count = 0;

 private:
  zelk::Attribute& attribute_;
};

// Bays, modes per bay and bay type, areas per bay type in ascending names,
// the initial selection in file order (ascending file names).
TEST_F(ScreenLogicTest, StartsWithAModePerBayOfItsTypesAndTheAreasOfEachType) {
  write("B.xml", file({Mode{.name = "Fader Touch", .bayTypes = "Dazedazo|DazedazoKe1", .area = "Touch"},
                       Mode{.name = "Strays", .bayTypes = "||Dazedazo||", .area = "LabelControls", .screens = {}},
                       Mode{.name = "Nobody", .bayTypes = "Zobozo", .area = "FaderEmulation"}}));
  write("A.xml", file({Mode{.name = "Control Tactronix", .area = "Tactronix", .screens = {"Patch", "Insert"}}}));
  write("C.xml", file({Mode{.name = "Ignored"}}, "Other"));
  start();
  ASSERT_EQ(root->bays().getCount(), 3u);
  EXPECT_EQ(root->bays().getAt(1).getName(), "Bay 2");
  EXPECT_EQ(modes(0), (std::vector<std::string>{"Control Tactronix"}));
  EXPECT_EQ(modes(1), (std::vector<std::string>{"Fader Touch", "Strays"}));
  EXPECT_EQ(modes(2), (std::vector<std::string>{"Fader Touch"}));
  EXPECT_EQ(areas(0), (std::vector<std::string>{"Tactronix"}));
  EXPECT_EQ(areas(1), (std::vector<std::string>{"LabelControls", "Touch"}));
  EXPECT_EQ(areas(2), (std::vector<std::string>{"Touch"}));
  EXPECT_EQ(visible(0, "Tactronix"), (std::vector<std::string>{"Patch", "Insert"}));
  EXPECT_EQ(visible(1, "Touch"), (std::vector<std::string>{"Keyboard"}));
  EXPECT_TRUE(visible(1, "LabelControls").empty());
  EXPECT_EQ(active(1, "LabelControls"), "Strays");
}

// A bay type no mode names: its GUI bays get no areas.
TEST_F(ScreenLogicTest, ABayTypeNoModeNamesGetsNoAreas) {
  write("A.xml", file({Mode{.name = "Only Fader", .bayTypes = "Dazedazo"}}));
  start();
  EXPECT_TRUE(areas(0).empty());
  EXPECT_TRUE(areas(2).empty());
  EXPECT_EQ(areas(1), (std::vector<std::string>{"Touch"}));
}

// The selection: a met condition activates its mode; an unmet change changes
// nothing; a mode without conditions shows once, at start; two fulfilled at
// start leave the later active with the earlier's indications set and reset.
TEST_F(ScreenLogicTest, ConditionsChooseTheModeOfEachArea) {
  write("A.xml", file({Mode{.name = "Always",
                            .screens = {"Keyboard"},
                            .withConditions = false,
                            .indications = {{kCounter}, {kNote, "always", "was always"}}},
                       Mode{.name = "Patch", .conditions = {{kMode, "Patch"}}, .screens = {"Patch"}},
                       Mode{.name = "Empty Mode",
                            .conditions = {{kMode, ""}},
                            .screens = {"Insert"},
                            .indications = {{kCounter}}}}));
  start();
  // Both fulfilled at start: "Empty Mode" (later) wins; "Always" set and reset its indications.
  EXPECT_EQ(active(0, "Touch"), "Empty Mode");
  EXPECT_EQ(visible(0, "Touch"), (std::vector<std::string>{"Insert"}));
  EXPECT_EQ(vb("Rovudivado 1", "Counter").getValueAsLong(), 1);
  EXPECT_EQ(vb("Rovudivado 1", "Note").getValueAsString(), L"was always");

  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Other"));  // unmet: nothing
  EXPECT_EQ(active(0, "Touch"), "Empty Mode");
  EXPECT_EQ(vb("Rovudivado 1", "Counter").getValueAsLong(), 1);

  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Patch"));
  EXPECT_EQ(active(0, "Touch"), "Patch");
  EXPECT_EQ(visible(0, "Touch"), (std::vector<std::string>{"Patch"}));
  EXPECT_EQ(vb("Rovudivado 1", "Counter").getValueAsLong(), 0);

  vb("Rovudivado 1", "TouchMode").setValue(std::wstring());
  EXPECT_EQ(active(0, "Touch"), "Empty Mode");
  // The mode without conditions never comes back.
  EXPECT_EQ(vb("Rovudivado 1", "Note").getValueAsString(), L"was always");
}

// A change that meets the active mode's condition again re-activates it:
// counters end as they were, "Visible Screens" is set again unless the mode
// skips an equal list. With two conditions, both must hold.
TEST_F(ScreenLogicTest, ReactivationResetsAndSetsIndicationsAgain) {
  write("A.xml", file({Mode{.name = "Any", .conditions = {{kMode, "*"}}, .indications = {{kCounter}}},
                       Mode{.name = "Any Skip", .area = "Tactronix", .conditions = {{kMode, "*"}}, .dontUpdate = true},
                       Mode{.name = "Both", .area = "TouchTopLeft", .conditions = {{kMode, "Two"}, {kNote, "yes"}}}}));
  start();
  EXPECT_EQ(active(0, "Touch"), "");
  Counting touch(screens.areaAttribute(0, "Touch", "Visible Screens"));
  Counting tactronix(screens.areaAttribute(0, "Tactronix", "Visible Screens"));
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"One"));
  EXPECT_EQ(vb("Rovudivado 1", "Counter").getValueAsLong(), 1);
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Two"));
  EXPECT_EQ(vb("Rovudivado 1", "Counter").getValueAsLong(), 1);
  EXPECT_EQ(active(0, "Touch"), "Any");
  EXPECT_EQ(touch.count, 1);  // an equal list set again does not notify
  EXPECT_EQ(tactronix.count, 1);
  EXPECT_EQ(active(0, "TouchTopLeft"), "");  // "Note" is not yet "yes"
  vb("Rovudivado 1", "Note").setValue(std::wstring(L"yes"));
  EXPECT_EQ(active(0, "TouchTopLeft"), "Both");
}

// The strip: controls with "Strip Index" show that strip, the others the
// selected strip; "%strip%" of indications is the selected strip from 1, and
// nothing without a selection or without a virtual bay.
TEST_F(ScreenLogicTest, ActivationGivesTheControlsAndIndicationsTheSelectedStrip) {
  graphicalui::Screen& patch = screens.bay(0).screens().find("Patch");
  auto& fixed = *patch.controls().create("Fixed 1");
  fixed.getAttributes().add("Strip Index", std::wstring(L"7"));
  fixed.getAttributes().add("Current Strip Index", std::wstring(L"x"));
  graphicalui::Control* follows = patch.controls().create("Follows");
  follows->getAttributes().add("Current Strip Index", std::wstring(L"x"));
  patch.controls().create("Plain");
  // The alternatives of a strip's conditional group are given their strip
  // as the screen's own controls are.
  auto& group =
      dynamic_cast<zelktest::screens::Screen&>(patch).conditionalControlGroups().add("Conditional Controls 1");
  graphicalui::Control& alternative = *group.controls().create("Alternative 2");
  alternative.getAttributes().add("Strip Index", std::wstring(L"2"));
  alternative.getAttributes().add("Current Strip Index", std::wstring(L"x"));
  write("A.xml", file({Mode{.name = "Patch",
                            .conditions = {{kMode, "Patch"}},
                            .screens = {"Patch"},
                            .indications = {{kStripSelected}}},
                       Mode{.name = "Other", .conditions = {{kMode, "Other"}}}}));
  start();
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Patch"));
  EXPECT_EQ(fixed.getAttributes().find("Current Strip Index").getValueAsString(), L"7");
  EXPECT_EQ(follows->getAttributes().find("Current Strip Index").getValueAsString(), L"");
  EXPECT_EQ(alternative.getAttributes().find("Current Strip Index").getValueAsString(), L"2");
  EXPECT_EQ(root->bays().getAt(0).activeMode("Touch")->stripText(), "");

  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Other"));
  vb("Rovudivado 1", "SelectedStripIndex").setValue(std::int32_t{2});
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Patch"));
  EXPECT_EQ(follows->getAttributes().find("Current Strip Index").getValueAsString(), L"3");
  zelk::Attribute& selected = screens.bay(0).strips().find("Strip 3").getAttributes().find("Strip Selected");
  EXPECT_EQ(selected.getValueAsLong(), 1);
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Other"));
  EXPECT_EQ(selected.getValueAsLong(), 0);

  // Without a virtual bay the strip text is empty again.
  physical->bays().find("Rovudivado 1").getAttributes().find("AssignedVirtualBay").setValue(zelk::ItemReference());
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Patch"));
  EXPECT_EQ(follows->getAttributes().find("Current Strip Index").getValueAsString(), L"");
  EXPECT_EQ(selected.getValueAsLong(), 0);
}

// A screen or area the GUI bay lacks: the activation stops there, the
// screens already shown stay, the mode is not entered; traced once per name.
TEST_F(ScreenLogicTest, AMissingScreenOrAreaStopsTheActivationAndKeepsTheScreensShown) {
  write("A.xml", file({Mode{.name = "Good", .conditions = {{kMode, ""}}, .screens = {"Patch"}},
                       Mode{.name = "Lacks Screen",
                            .conditions = {{kMode, "Bad"}},
                            .screens = {"Insert", "No Such Screen"},
                            .indications = {{kCounter}}}}));
  start();
  EXPECT_EQ(visible(0, "Touch"), (std::vector<std::string>{"Patch"}));
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Bad"));
  EXPECT_EQ(visible(0, "Touch"), (std::vector<std::string>{"Patch"}));
  EXPECT_EQ(active(0, "Touch"), "");
  EXPECT_EQ(vb("Rovudivado 1", "Counter").getValueAsLong(), 0);
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Worse"));
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Bad"));
  EXPECT_EQ(context->traced.size(), 1u);
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring());
  EXPECT_EQ(active(0, "Touch"), "Good");
}

// An area without "Visible Screens" (another's of the same name, found
// first): no mode of it is shown or entered, the name traced once.
TEST_F(ScreenLogicTest, AnAreaWithoutVisibleScreensShowsNothing) {
  screens.bay(0).areas().create("Touch");
  write("A.xml",
        file({Mode{.name = "Good", .conditions = {{kMode, ""}}, .screens = {"Patch"}, .indications = {{kCounter}}},
              Mode{.name = "Other", .conditions = {{kMode, "Other"}}}}));
  start();
  vb("Rovudivado 1", "TouchMode").setValue(std::wstring(L"Other"));
  EXPECT_EQ(active(0, "Touch"), "");
  EXPECT_EQ(vb("Rovudivado 1", "Counter").getValueAsLong(), 0);
  EXPECT_EQ(context->traced, (std::set<std::string>{"area\nTouch"}));
}

// Reading: placeholders at their first occurrence, "<Value/>" and "*" on
// strings, a condition path that does not resolve drops the mode for that bay
// only, and a missing required element or a file that does not parse ends
// the start.
TEST_F(ScreenLogicTest, ReadingReplacesPlaceholdersAndDropsModesWhosePathsDoNotResolve) {
  desk->bays().find("Dazedazo 1").getAttributes().find("SelectedItem").setValue(std::wstring(L"Note"));
  write(
      "A.xml",
      file({Mode{.name = "Twice",
                 .bayTypes = "Dazedazo|DazedazoKe1",
                 .conditions = {{"VirtualDesk\\Bays\\%bayname%\\Attributes\\%selecteditem%", "*"}},
                 .indications = {{"X %bayname% %bayname% %bay%"}}},
            Mode{.name = "Empty Text", .bayTypes = "DazedazoKe1", .area = "Tactronix", .conditions = {{kMode, ""}}}}));
  start();
  // "Dazedazo 2" has no selected item: its path names no attribute, its mode is dropped.
  EXPECT_EQ(modes(1), (std::vector<std::string>{"Twice"}));
  EXPECT_EQ(modes(2), (std::vector<std::string>{"Empty Text"}));
  const screenlogic::ScreenMode& twice = root->bays().getAt(1).screenModes().getAt(0);
  EXPECT_EQ(twice.indications().getAt(0).getAttributes().find("Attribute").getValueAsString(),
            L"X Dazedazo 1 %bayname% 2");
  EXPECT_EQ(active(1, "Touch"), "");  // "Note" is empty
  vb("Dazedazo 1", "Note").setValue(std::wstring(L"any"));
  EXPECT_EQ(active(1, "Touch"), "Twice");
  EXPECT_EQ(active(2, "Tactronix"), "Empty Text");

  write("B.xml",
        "<?xml version=\"1.0\"?><ScreenModes><ScreenMode><Name>No Area</Name><BayType>Rovudivado</BayType>"
        "<Screens/></ScreenMode></ScreenModes>");
  // A missing element names the file it is missing in.
  try {
    start();
    ADD_FAILURE() << "a mode without an area was taken";
  } catch (const zelk::Exception& error) {
    EXPECT_NE(error.getMessage().find(L"B.xml"), std::wstring::npos) << plat::toUtf8(error.getMessage());
  }
  write("B.xml", "<?xml version=\"1.0\"?><ScreenModes><ScreenMode>");
  EXPECT_THROW(start(), xml::OpenFailedException);
}

}  // namespace
