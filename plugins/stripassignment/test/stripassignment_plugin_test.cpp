// The plug-in object loaded as the host loads it, over the test's trees, a
// strip logic of the test's own registered as "StripLogic" and the screens'
// double as "GraphicalUI": its start from stripassigns.xml (one per-bay
// object per bay of the node's type, the Ke1's bay types), the faults that
// fail it, and a stop followed by a start.

#include <gtest/gtest.h>

#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "stripassign_fixture.h"
#include "zelk_test_env.h"
#include "zelktest/plugin_module.h"
#include "zelktest/plugin_stub.h"
#include "zelktest/recording_message_log.h"

namespace stripassigntest {
namespace {

// Stands in for the strip logic plug-in: stripLogic() and both getRoot() overloads hand out the
// one StripLogicRoot passed in, so whichever way the plug-in under test asks, it reaches the trees
// the test edits. The stub keeps a reference, so that root has to outlive it.
class StripLogicStub final : public zelktest::PluginStub<striplogic::ZelkStripLogic> {
 public:
  explicit StripLogicStub(StripLogicRoot& root) : PluginStub(striplogic::ZelkStripLogic::pluginName), root_(root) {}
  striplogic::StripLogic& stripLogic() override { return root_; }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }

 private:
  StripLogicRoot& root_;
};

// Builds one StripAssign element with a single page whose bank is the name plus " USER 1"; the
// tests' groups have to contain a bank of that name. In extra, the text "no mappings" is the one
// value that matters: it writes MappingsPerStrip 0, while anything else gives 1.
std::string node(const std::string& name, const std::string& type, const std::string& extra = "") {
  // The markers %baytype%, %strip% and %button% go into the file as they stand; nothing here
  // replaces them, so resolving them is part of what the start is tested for.
  const std::string bay = "VirtualDesk\\Bays\\%baytype%";
  return "<StripAssign><Name>" + name + "</Name><Baytype>" + type +
         "</Baytype><MappingType>StripMapping</MappingType><MappingsPerStrip>" + (extra == "no mappings" ? "0" : "1") +
         "</MappingsPerStrip><Trigger><Name>" + bay +
         "\\Attributes\\TouchMode</Name><Value>Strip Assignment</Value></Trigger>"
         "<StripAssignSourceButtons><Name>" +
         bay +
         "\\Buttons\\K%button% 40\\Attributes\\Value</Name>"
         "</StripAssignSourceButtons><StripAssignSelectButtons><Name>" +
         bay +
         "\\Strips\\Strip %strip%\\Buttons\\K%button% 5\\Attributes\\Value</Name></StripAssignSelectButtons>"
         "<StripAssignSoloSelectButton><Name>" +
         bay +
         "\\Strips\\Strip %strip%\\Buttons\\Select\\Attributes\\Value</Name></StripAssignSoloSelectButton>"
         "<StripAssignSoloSelectLed><Name>" +
         bay +
         "\\Strips\\Strip %strip%\\Leds\\Select\\Attributes\\Value</Name></StripAssignSoloSelectLed>"
         "<ExitButton><Name>" +
         bay +
         "\\Buttons\\Exit\\Attributes\\Value</Name></ExitButton>"
         "<NoneButton><Name>" +
         bay +
         "\\Buttons\\None\\Attributes\\Value</Name></NoneButton>"
         "<TabButtons><TabButton>" +
         bay +
         "\\Buttons\\Strip Assign Source Select VCA Tab\\Attributes\\Value"
         "</TabButton></TabButtons><Pages><Page><Name>" +
         name +
         " USER 1</Name><DisplayName>Page 1</DisplayName>"
         "</Page></Pages><StripTypes><StripType>%strip% VCA</StripType><StripType>%strip%</StripType></StripTypes>"
         "</StripAssign>";
}

// Wraps the nodes in a file with one mode. The mode's name is a parameter so that a fault case can
// ask for "Reduced", which the start refuses.
std::string file(const std::string& nodes, const std::string& mode = "Default") {
  return "<?xml version=\"1.0\"?><Modes><Mode><NameToUse>" + mode + "</NameToUse><StripAssigns>" + nodes +
         "</StripAssigns></Mode></Modes>";
}

class PluginTest : public StripAssignFixture {
 protected:
  // The strip logic and the message log have to be with the host before startPlugin() runs, since
  // the start uses the first and tells its faults to the second.
  void SetUp() override {
    StripAssignFixture::SetUp();
    host.add(stripLogicStub);
    host.add(log);
  }
  // Starts the plug-in over the file; the names of the plug-ins started.
  bool startPlugin(const std::string& text) {
    // The file comes first because the start reads it; a later call overwrites it, which lets the
    // fault cases run one after another in one test.
    program.write("system/stripassignment/stripassigns.xml", text);
    plugin = zelktest::moduleAt(zelktest::declared("ZELK_STRIPASSIGNMENT_PLUGIN")).plugin();
    // The host is given just this one plug-in, so an empty list means that its start failed.
    const std::vector<std::wstring> started = host.startInHostOrder({plugin});
    return !started.empty();
  }
  // Texts logged as system errors; messages of other kinds don't count as faults.
  std::vector<std::wstring> faults() const { return log.texts(messagelog::kSysError); }

  StripLogicStub stripLogicStub{stripLogic};
  zelktest::RecordingMessageLog log;
  // Set by startPlugin() and kept so that a test can stop and start the same object itself.
  zelk::Plugin* plugin = nullptr;
};

TEST_F(PluginTest, TwoFaderBaysOfOneNodeAndTheKe1sBayTypes) {
  makeBay({"Dazedazo 1", "Dazedazo", 2});
  makeBay({"Dazedazo 2", "Dazedazo", 2});
  const BayShape one{"Dazedazo 1", "Dazedazo", 2};
  const BayShape two{"Dazedazo 2", "Dazedazo", 2};
  // One group and one page hold the mappings of both bays, so an edit that reached the wrong bay
  // would land in the same bank under the other index.
  TreeNode& group = makeGroup("Dazedazo", {"Dazedazo USER 1"}, {one, two});
  ASSERT_TRUE(startPlugin(file(node("Dazedazo", "Dazedazo"))));
  EXPECT_TRUE(faults().empty());
  // Each bay edits its own mapping, on its own screens' bay (Di6: "Bay 1", "Bay 2").
  for (std::size_t n : {0u, 1u}) {
    const std::string bay = "Dazedazo " + std::to_string(n + 1);
    open(bay);
    pressPageKey(bay, 2, 1);
    press(bayButton(bay, "Strip Assign Source Select VCA Tab"));
    // The bays take different sources, K2 on the first and K3 on the second, so "2 VCA" and "3
    // VCA" tell them apart.
    press(bayButton(bay, "K" + std::to_string(n + 2) + " 40"));
    EXPECT_EQ(assignedName(assignment(group, "Dazedazo USER 1", n, 2)), std::to_string(n + 2) + " VCA");
    // The screens get the DisplayName from the file, not the bank's name.
    EXPECT_EQ(screensBay(n, "Selected Strip Assignment User").getValueAsString(), L"Page 1");
  }

  // Stopped while open, started again: one set, working.
  plugin->stop();
  // After the stop a source button no longer edits: strip 2 keeps the "2 VCA" from the loop.
  press(bayButton("Dazedazo 1", "K5 40"));
  EXPECT_EQ(assignedName(assignment(group, "Dazedazo USER 1", 0, 2)), "2 VCA");
  // Started directly and not through startPlugin(), so the file written earlier is read again.
  ASSERT_TRUE(plugin->start(host));
  // The loop left the setup screen open, so it is closed and opened once more to give the new
  // start an opening of its own.
  open("Dazedazo 1", false);
  open("Dazedazo 1");
  pressPageKey("Dazedazo 1", 2, 1);
  // No tab button is needed first: the strip holds a VCA, so its page key shows tab 1, where K5 is
  // source 5.
  press(bayButton("Dazedazo 1", "K5 40"));
  EXPECT_EQ(assignedName(assignment(group, "Dazedazo USER 1", 0, 2)), "5 VCA");
}

TEST_F(PluginTest, TheKe1FindsItsBaysByItsOwnTypeButNamesThemAsTheOthers) {
  makeBay({"Dazedazo 1", "DazedazoKe1", 2});
  TreeNode& group = makeGroup("Dazedazo", {"Dazedazo USER 1"}, {BayShape{"Dazedazo 1", "DazedazoKe1", 2}});
  // The product has to be set before the start. The node is still named "Dazedazo" and only its
  // Baytype is "DazedazoKe1", while the bay itself is called "Dazedazo 1".
  host.product = L"Ke1";
  ASSERT_TRUE(startPlugin(file(node("Dazedazo", "DazedazoKe1"))));
  open("Dazedazo 1");
  pressPageKey("Dazedazo 1", 1, 1);
  press(bayButton("Dazedazo 1", "Strip Assign Source Select VCA Tab"));
  press(bayButton("Dazedazo 1", "K1 40"));
  EXPECT_EQ(assignedName(assignment(group, "Dazedazo USER 1", 0, 1)), "1 VCA");
}

TEST_F(PluginTest, FaultsFailTheStartWithAMessage) {
  makeBay({"Dazedazo 1", "Dazedazo", 2});
  makeGroup("Dazedazo", {"Dazedazo USER 1"}, {BayShape{"Dazedazo 1", "Dazedazo", 2}});
  // A file and a part of the message its start has to log.
  struct Case {
    std::string file;
    const wchar_t* fault;
  };
  // In order: a bay type that no bay has, a mapping count of 0, an unknown mode, a mode without
  // its name, and XML that ends before its elements are closed.
  const std::vector<Case> cases{
      {file(node("Rovudivado", "Rovudivado")), L"no virtual bay has the Bay Type 'Rovudivado'"},
      {file(node("Dazedazo", "Dazedazo", "no mappings")), L"MappingsPerStrip"},
      {file(node("Dazedazo", "Dazedazo"), "Reduced"), L"no mode 'Reduced'"},
      {"<?xml version=\"1.0\"?><Modes><Mode><StripAssigns/></Mode></Modes>", L"NameToUse"},
      {"<?xml version=\"1.0\"?><Modes><Mode>", L"cannot start"},
  };
  for (const Case& c : cases) {
    // Cleared per case, or the count of exactly one fault would include those of the cases before.
    log.messageLog().clear();
    EXPECT_FALSE(startPlugin(c.file)) << c.file;
    // An assertion that ends the test, because the next line reads the first fault and needs it to
    // exist.
    ASSERT_EQ(faults().size(), 1u) << c.file;
    EXPECT_NE(faults()[0].find(c.fault), std::wstring::npos) << plat::toUtf8(faults()[0]);
  }
}

}  // namespace
}  // namespace stripassigntest
