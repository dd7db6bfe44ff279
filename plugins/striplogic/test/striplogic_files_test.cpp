// "StripLogic" started by the host on small files of the test's own (a Di6
// with its surface bays): how the readers take banks, groups and modes, bank
// order, duplicates, unresolved triggers, the bank stack, and a start without
// a mode "Default".

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "status/Status.h"
#include "striplogic/StripLogic.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelkhost/InProcessHost.h"
#include "zelktest/host_log.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"

namespace {

const std::string kDazedazo = "Status\\Categories\\Desk\\Parameters\\Current Dazedazo Bank\\Attributes\\Value";
const std::string kLayer = "VirtualDesk\\Bays\\Rovudivado 1\\Attributes\\TemporaryLayer";

// A bank whose one bay mapping puts the virtual strip on "Strip 1" of
// "Dazedazo 1"; trigger and stack as given (empty: none).
std::string bank(const std::string& name, const std::string& trigger, const std::string& stack, const char* strip) {
  std::string text = "<Bank><Name>" + name + "</Name>" + trigger + stack;
  if (strip != nullptr)
    text +=
        "<BayMapping><PhysicalBay>Dazedazo 1</PhysicalBay><VirtualBay>Dazedazo 1</VirtualBay>"
        "<StripMapping><PhysicalStrip>Strip 1</PhysicalStrip><VirtualStrip>" +
        std::string(strip) + "</VirtualStrip></StripMapping></BayMapping>";
  return text + "</Bank>\n";
}

std::string trigger(const std::string& path, const std::string& value) {
  return "<Trigger><AttributePath>" + path + "</AttributePath><Value>" + value + "</Value></Trigger>";
}

std::string stack(const std::string& operation, const std::string& level = "") {
  return "<Stack><Operation>" + operation + "</Operation>" + (level.empty() ? "" : "<Level>" + level + "</Level>") +
         "</Stack>";
}

const std::string kBanks =
    "<Banks>\n" + bank("One", trigger(kDazedazo, "One"), "", "1") +
    bank("One", trigger(kDazedazo, "One again"), "", "2") +  // a second "One": the first one holds
    bank("Two", trigger(kDazedazo, "Two"), "", "2") + bank("Layer", trigger(kLayer, "L1"), stack("PUSH", "1"), "3") +
    bank("Always", trigger(kLayer, "L2"), stack("PUSH"), "4") +
    bank("Never", trigger(kLayer, "L0"), stack("PUSH", "0"), "5") +
    bank("Lower", trigger(kLayer, "LP"), stack("push"), "6") + bank("Off", trigger(kLayer, ""), stack("POP"), nullptr) +
    // A path that finds nothing: the Value is never read, so its absence is no fault.
    bank("Unresolved",
         "<Trigger><AttributePath>Status\\Categories\\Desk\\Parameters\\No Such\\Attributes\\Value</AttributePath>"
         "</Trigger>",
         "", "7") +
    bank("Page A", "", "", nullptr) + bank("Page B", "", "", nullptr) + "</Banks>\n";

const std::string kGroups =
    "<Groups>\n<Group><Name>Main</Name><Default>One</Default>"
    "<Bank><Name>Two</Name><Type>Two</Type></Bank><Bank><Name>One</Name><Type>One</Type></Bank>"
    "<Bank><Name>One</Name><Type>Two</Type></Bank>"  // a second "One" in the group: the first Type holds
    "<Bank><Name>Layer</Name><Type>Layer</Type></Bank><Bank><Name>Always</Name><Type>Always</Type></Bank>"
    "<Bank><Name>Never</Name><Type>Never</Type></Bank><Bank><Name>Lower</Name><Type>Lower</Type></Bank>"
    "<Bank><Name>Off</Name><Type>Off</Type></Bank><Bank><Name>Unresolved</Name><Type>Unresolved</Type></Bank>"
    "<Bank><Name>Missing</Name><Type>No such bank</Type></Bank></Group>\n"
    "<Group><Name>Pages</Name><Default>Page A</Default>"
    "<Bank><Name>Page B</Name><Type>Page B</Type></Bank><Bank><Name>Page A</Name><Type>Page A</Type></Bank></Group>\n"
    "</Groups>\n";

const std::string kModes =
    "<Modes><Mode><Name>Default</Name><Group><Name>Main</Name><Type>Main</Type></Group>"
    "<Group><Name>Pages</Name><Type>Pages</Type></Group><Group><Name>Left out</Name><Type>No such group</Type></Group>"
    "</Mode>"
    // A trigger value that does not fit the long attribute never matches.
    "<Mode><Name>Unconvertible</Name><Trigger><AttributePath>Status\\Categories\\System Information\\Parameters\\"
    "Core\\Attributes\\Enabled channels</AttributePath><Value>many</Value></Trigger></Mode></Modes>\n";

class StripLogicFiles : public testing::Test {
 protected:
  void start(const std::string& banks, const std::string& groups, const std::string& modes) {
    for (const char* variant : {"banks_Ke1.xml", "groups_Ke1.xml", "modes_Ke1.xml"})
      std::filesystem::remove(folder_.system("striplogic") / variant);
    folder_.write("system/striplogic/banks.xml", banks);
    folder_.write("system/striplogic/groups.xml", groups);
    folder_.write("system/striplogic/modes.xml", modes);
    host_ = std::make_unique<zelkhost::InProcessHost>(folder_.mainDirectory(), L"Di6", folder_.appDataFolder(),
                                                      zelktest::testHostLog());
  }
  void TearDown() override {
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }
  zelk::GenericItem& group(const std::string& name) {
    return striplogic::findStripLogic(host_->plugins())->modes().find("Default").getCollection(0).find(name);
  }
  std::wstring current(const std::string& name) {
    return group(name).getAttributes().find("Current Bank").getValueAsString();
  }
  std::string shown() {
    const zelk::GenericItem* item = physicaldesk::findPhysicalDesk(host_->plugins())
                                        ->bays()
                                        .find("Dazedazo 1")
                                        .strips()
                                        .find("Strip 1")
                                        .getAttributes()
                                        .find("AssignedVirtualStrip")
                                        .getValueAsItemReference()
                                        .getItem();
    return item != nullptr ? item->getName() : std::string();
  }
  void layer(const std::wstring& value) {
    virtualdesk::findVirtualDesk(host_->plugins())
        ->bays()
        .find("Rovudivado 1")
        .getAttributes()
        .find("TemporaryLayer")
        .setValue(value);
  }

  zelktest::ProgramFolder folder_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
};

TEST_F(StripLogicFiles, ReadsBanksGroupsAndModesAsTheyStand) {
  start(kBanks, kGroups, kModes);
  ASSERT_EQ(host_->stateOf(L"StripLogic"), zelkhost::PluginState::loaded);
  striplogic::StripLogic& logic = *striplogic::findStripLogic(host_->plugins());
  EXPECT_EQ(logic.getAttributes().find("Current Mode").getValueAsString(), L"Default");
  EXPECT_EQ(logic.modes().getCount(), 2u);
  // Groups of types the table lacks and banks of types the bank table lacks
  // are left out; banks come in name order.
  EXPECT_EQ(logic.modes().find("Default").getCollection(0).getCount(), 2u);
  const zelk::GenericCollection& pages = group("Pages").getCollection(0);
  ASSERT_EQ(pages.getCount(), 2u);
  EXPECT_EQ(pages.getAt(0).getName(), "Page A");
  EXPECT_EQ(pages.getAt(1).getName(), "Page B");
  const zelk::GenericCollection& main = group("Main").getCollection(0);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < main.getCount(); ++i)
    names.push_back(main.getAt(i).getName());
  EXPECT_EQ(names, (std::vector<std::string>{"Always", "Layer", "Lower", "Never", "Off", "One", "Two", "Unresolved"}));
  // The first of two banks named "One" (and the first Type of two group
  // entries "One") is the one applied at activation.
  EXPECT_EQ(current("Main"), L"One");
  EXPECT_EQ(shown(), "1");
  // A search through the plug-in's name finds the root's attribute; another
  // first element throws.
  EXPECT_NE(host_->plugins().getAttribute("StripLogic\\Attributes\\Current Mode"), nullptr);
  SearchImpl search("Other\\Attributes\\Current Mode");
  EXPECT_THROW(host_->getPlugin(L"StripLogic")->search(search), zelk::InvalidSearchString);
}

TEST_F(StripLogicFiles, BankStackPushesWithinItsLevelAndPops) {
  start(kBanks, kGroups, kModes);
  ASSERT_EQ(host_->stateOf(L"StripLogic"), zelkhost::PluginState::loaded);
  zelk::Attribute& bankValue = status::findStatus(host_->plugins())
                                   ->categories()
                                   .find("Desk")
                                   .parameters()
                                   .find("Current Dazedazo Bank")
                                   .getAttributes()
                                   .find("Value");
  bankValue.setValue(std::wstring(L"Two"));
  EXPECT_EQ(current("Main"), L"Two");
  EXPECT_EQ(shown(), "2");

  layer(L"L1");  // push "Two" (level 1, empty stack)
  EXPECT_EQ(current("Main"), L"Layer");
  EXPECT_EQ(shown(), "3");
  layer(L"L2");  // no level: always pushes "Layer"
  EXPECT_EQ(current("Main"), L"Always");
  layer(L"");  // pop: back to "Layer", applied again
  EXPECT_EQ(current("Main"), L"Layer");
  EXPECT_EQ(shown(), "3");
  layer(L"L1");  // level 1 with one name on the stack: nothing pushed
  layer(L"");    // pop: "Two"
  EXPECT_EQ(current("Main"), L"Two");
  EXPECT_EQ(shown(), "2");
  layer(L"L0");  // level 0: never pushes
  EXPECT_EQ(current("Main"), L"Never");
  layer(L"");  // an empty pop changes nothing
  EXPECT_EQ(current("Main"), L"Never");
  EXPECT_EQ(shown(), "5");

  // Lower-case "push" is no stack operation: the bank empties the stack.
  layer(L"L2");
  layer(L"LP");
  EXPECT_EQ(current("Main"), L"Lower");
  layer(L"");
  EXPECT_EQ(current("Main"), L"Lower");
  EXPECT_EQ(shown(), "6");
}

TEST_F(StripLogicFiles, StartFailsWithoutModeDefault) {
  start(kBanks, kGroups, "<Modes><Mode><Name>Other</Name></Mode></Modes>\n");
  EXPECT_NE(host_->stateOf(L"StripLogic"), zelkhost::PluginState::loaded);
  EXPECT_EQ(host_->stateOf(L"RizeDuzuvu"), zelkhost::PluginState::loaded);
}

TEST_F(StripLogicFiles, StartFailsOnABayMappingWithoutPhysicalBayAndOnAFileThatIsNoXml) {
  start("<Banks><Bank><Name>X</Name><BayMapping><VirtualBay>Dazedazo 1</VirtualBay></BayMapping></Bank></Banks>\n",
        kGroups, kModes);
  EXPECT_NE(host_->stateOf(L"StripLogic"), zelkhost::PluginState::loaded);
  host_->stop([] { zelktest::pumpMessages(); });
  host_.reset();
  start("<Banks>", kGroups, kModes);
  EXPECT_NE(host_->stateOf(L"StripLogic"), zelkhost::PluginState::loaded);
}

// The self test works on objects of its own: five cases pass, and the
// running console keeps its mode and banks.
TEST_F(StripLogicFiles, SelfTestLeavesTheRunningTreeAlone) {
  start(kBanks, kGroups, kModes);
  ASSERT_EQ(host_->stateOf(L"StripLogic"), zelkhost::PluginState::loaded);
  const zelkhost::SelfTestRun run = host_->testAll();
  ASSERT_EQ(run.counts.count(L"StripLogic"), 1u);
  EXPECT_EQ(run.counts.at(L"StripLogic").succeeded, 5);
  EXPECT_EQ(run.counts.at(L"StripLogic").failed, 0);
  striplogic::StripLogic& logic = *striplogic::findStripLogic(host_->plugins());
  EXPECT_EQ(logic.getAttributes().find("Current Mode").getValueAsString(), L"Default");
  EXPECT_EQ(logic.modes().getCount(), 2u);
  EXPECT_EQ(current("Main"), L"One");
}

}  // namespace
