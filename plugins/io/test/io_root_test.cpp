// The root: card names, adding and removing cards as the sinks see it, the
// show-loading reaction, and the start on a host.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "io_fixture.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/SearchImpl.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"
#include "zelktest/xml_plugin.h"

namespace {

using iotest::IOFixture;

// Records what the card collection tells, with the card's ports at the time.
struct CardSink : zelk::DynamicCollectionEventSink<io::IOCard> {
  // The port count and first port name are taken inside the callback, which proves the card is
  // already complete when it is announced. A card without ports leaves the last part empty.
  void added(io::IOCard* card) override {
    events.push_back("added " + card->getName() + " " + std::to_string(card->ports().getCount()) + " " +
                     (card->ports().getCount() ? card->ports().getAt(0).getName() : std::string()));
  }
  void removing(io::IOCard* card) override { events.push_back("removing " + card->getName()); }
  void renamed(io::IOCard*) override {}
  std::vector<std::string> events;
};

class IORoot : public IOFixture {};

// A name is label, unit and slot. Unit 0 is "LOC"; others are "R" with at least two digits, so 3
// gives "R03" and 100 gives "R100". The slot becomes a letter counted from A, so 7 gives "H". An
// unknown type has an empty label, and its name starts with the colon.
TEST_F(IORoot, CardNamesFollowTheTypeLabelUnitAndSlot) {
  EXPECT_EQ(root_.cardName("MIC EVEN", 0, 0), "MIC:LOC:A");
  EXPECT_EQ(root_.cardName("MIC EVEN", 3, 2), "MIC:R03:C");
  EXPECT_EQ(root_.cardName("MIC EVEN", 100, 2), "MIC:R100:C");
  EXPECT_EQ(root_.cardName("ANALOG LINE OUT", 2, 3), "LINE OUT:R02:D");
  EXPECT_EQ(root_.cardName("PLKX ABB", 0, 7), "AES/LINE I/O:LOC:H");
  EXPECT_EQ(root_.cardName("NO SUCH CARD", 0, 0), ":LOC:A");
}

TEST_F(IORoot, SinksSeeEachCardOnceCompleteAndBeforeItGoes) {
  CardSink sink;
  root_.cards().addEventSink(&sink);
  plat::DebugOutputCapture trace;
  // An unknown type adds nothing and reaches no sink; the only sign besides the null is a line in
  // the debug output.
  EXPECT_EQ(add("NO SUCH CARD", 0, 0, 1, 1), nullptr);
  EXPECT_NE(trace.text().find(L"'NO SUCH CARD'"), std::wstring::npos);
  add("MIC EVEN", 0, 0, 2, 0);
  // "MIC EVEN" and "MIC ODD" share the label "MIC", so both cards are called "MIC:LOC:A". The
  // collection accepts the duplicate.
  add("MIC ODD", 0, 0, 1, 0);
  root_.removeCard("ANALOG LINE OUT", 0, 0);  // never added
  EXPECT_EQ(root_.cards().size(), 2U);
  root_.removeCard("MIC ODD", 0, 0);  // same name: the first card goes
  EXPECT_EQ(root_.cards().size(), 1U);
  // The one port left shows that "MIC ODD" survived and the two-port "MIC EVEN" went, although the
  // removal asked for "MIC ODD".
  EXPECT_EQ(root_.cards().get("MIC:LOC:A").ports().getCount(), 1U);
  EXPECT_EQ(sink.events, (std::vector<std::string>{"added MIC:LOC:A 2 IP:LOC:MIC:A01",
                                                   "added MIC:LOC:A 1 IP:LOC:MIC:A01", "removing MIC:LOC:A"}));
  // The sink is a local and root_ outlives it, so it has to be taken out before the test returns.
  root_.cards().removeEventSink(&sink);
}

TEST_F(IORoot, ItemPathsReachPortsAndControls) {
  add("MIC EVEN", 0, 0, 1, 0);
  // The path starts with the root's own name and then alternates between collections and item
  // names.
  SearchImpl search("IO\\Cards\\MIC:LOC:A\\Ports\\IP:LOC:MIC:A01\\Controls\\Mic Gain\\Attributes\\AudioValue");
  static_cast<zelk::GenericItem&>(root_).search(search);
  ASSERT_EQ(search.getResults().size(), 1U);
  EXPECT_EQ(search.getResults()[0]->getType(), zelk::kTypeDouble);
}

TEST_F(IORoot, AutoModeFollowsShowLoadingOnOutputsToTheMonitor) {
  AttributesImpl<1> show;
  zelk::Attribute& isLoading = show.add("IsLoading", std::int32_t{0});
  zelk::Attribute& copyShow = show.add("Value", std::wstring());
  root_.watchShowLoading(&isLoading, &copyShow);
  // One input and three outputs: port 0 is the input, ports 1 to 3 are the outputs. Ports 1 and 2
  // go to "Monitor" and port 3 to "Stage", with AutoMode starting as 0, 1, 1.
  io::IOCard* card = add("MIC LINE OUT EVEN", 0, 0, 1, 3);
  io::IOPorts& ports = card->ports();
  auto set = [&](std::size_t port, const char* name, auto value) {
    ports.getAt(port).getAttributes().find(name).setValue(value);
  };
  set(0, "Connected Device Name", std::wstring(L"Monitor"));
  set(1, "Connected Device Name", std::wstring(L"Monitor"));
  set(2, "Connected Device Name", std::wstring(L"Monitor"));
  set(3, "Connected Device Name", std::wstring(L"Stage"));
  set(2, "AutoMode", std::int32_t{1});
  set(3, "AutoMode", std::int32_t{1});
  // Starts at port 1 because the input has no AutoMode to look up.
  auto autoModes = [&] {
    std::vector<std::int32_t> modes;
    for (std::size_t i = 1; i < ports.getCount(); ++i)
      modes.push_back(ports.getAt(i).getAttributes().find("AutoMode").getValueAsLong());
    return modes;
  };
  struct Step {
    std::int32_t isLoading;
    const wchar_t* copy;
    std::vector<std::int32_t> modes;
  };
  // While IsLoading is 1 and no show is being copied, the Monitor outputs go to 0 and "Stage"
  // keeps its 1. Any other value tried sets them to 1, not back to what they were: port 1 began at
  // 0 and ends the second step at 1. With "Show B" as the copy, IsLoading 1 changes nothing.
  const Step steps[] = {{1, L"", {0, 0, 1}}, {0, L"", {1, 1, 1}},       {1, L"", {0, 0, 1}},
                        {2, L"", {1, 1, 1}}, {1, L"Show B", {1, 1, 1}}, {0, L"Show B", {1, 1, 1}}};
  for (const Step& step : steps) {
    // The copy name is set first so that it is in place when the change of IsLoading is handled.
    copyShow.setValue(std::wstring(step.copy));
    isLoading.setValue(step.isLoading);
    EXPECT_EQ(autoModes(), step.modes) << "IsLoading " << step.isLoading;
  }
  // Port 0 is also connected to "Monitor", so this shows that the reaction does not create the
  // attribute on an input.
  EXPECT_FALSE(ports.getAt(0).getAttributes().contains("AutoMode"));
  // The watched attributes are locals that go before root_, so the root must let go of them here.
  root_.watchShowLoading(nullptr, nullptr);
}

// "Tables" for a host of the test: the shipped tables.
class TablesPlugin final : public zelktest::PluginStub<tables::ZelkTables> {
 public:
  // The stub registers under the real plug-in's name and hands out the shared tables, which it
  // does not own.
  TablesPlugin() : PluginStub(tables::ZelkTables::pluginName) {}
  tables::Tables& tables() override { return *iotest::shippedServices().tables; }
};

// A host with XML and tables but no "Status". The definition files are copied to a scratch folder,
// so a test can overwrite one without touching the built program.
class IOStart : public testing::Test {
 protected:
  IOStart() {
    host_.mainDirectory = plat::fromUtf8(scratch_.path().string());
    host_.add(xml_);
    host_.add(tables_);
    std::filesystem::create_directories(scratch_.path() / "system" / "io");
    for (const char* name : {"IOControls.xml", "IOPorts.xml", "IOCards.xml"}) {
      std::filesystem::copy_file(std::filesystem::path(std::getenv("ZELK_OUT_DIR")) / "system" / "io" / name,
                                 scratch_.path() / "system" / "io" / name);
    }
  }

  zelktest::ScratchFolder scratch_{"io-start"};
  zelktest::TestHost host_;
  zelktest::XmlPlugin xml_;
  TablesPlugin tables_;
};

TEST_F(IOStart, FailsWithTheReasonAndStopUndoesOnlyWhatItRegistered) {
  // Opening the stream truncates the copied file, leaving this single faulty port as its whole
  // content.
  std::ofstream(scratch_.path() / "system" / "io" / "IOPorts.xml")
      << "<Ports><Port><Name>OUT</Name><Type>LINE</Type><TypeLabel>LINE</TypeLabel>"
         "<Direction>Target</Direction><Width>1</Width><Controls/></Port></Ports>";
  io::IOImpl root;
  plat::DebugOutputCapture trace;
  // The reader's exception does not leave start: it becomes a false result, with its text in the
  // debug output.
  EXPECT_FALSE(root.start(host_));
  EXPECT_NE(trace.text().find(L"IOPorts.xml: the Target port 'OUT' has no control 'Gain'"), std::wstring::npos)
      << plat::toUtf8(trace.text());
  // A failed read leaves no half-filled definitions behind, and shutdown must still work after
  // such a start.
  EXPECT_EQ(root.definitions(), nullptr);
  root.shutdown();
}

TEST_F(IOStart, ReadsTheDefinitionsAndWatchesTheShow) {
  zelktest::writeStatusTable(scratch_.path(), {{"Show", "Current Show", "IsLoading", "Long", {"0"}},
                                               {"Show", "Copy Show", "Value", "String", {""}}});
  plat::DebugOutputCapture trace;
  io::IOImpl root;
  // Without "Status" the definitions are read but the start fails.
  EXPECT_FALSE(root.start(host_));
  EXPECT_NE(trace.text().find(L"\"Status\""), std::wstring::npos);
  // Here the reading itself succeeded, so the definitions stay available after the failed start
  // until shutdown drops them.
  ASSERT_NE(root.definitions(), nullptr);
  EXPECT_EQ(root.definitions()->cards.all().size(), 55U);
  root.shutdown();
  EXPECT_EQ(root.definitions(), nullptr);
}

}  // namespace
