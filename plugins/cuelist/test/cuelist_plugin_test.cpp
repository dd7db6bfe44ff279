// The module "CueList" loaded as the host loads it and started after the
// real Xml and Status on a status of the test's own and the shipped
// descriptions (which a case may break), with the recording message log.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "cuelist/CueList.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace {

// Holds a program folder, a recording log and a host for each test. Nothing is started during the
// set-up, so a test can still change the status rows or the description files before it calls
// start().
class CueListPlugin : public testing::Test {
 protected:
  // The status table has to be on disk before Status starts. The log joins the host here as well,
  // so that messages posted during the start are recorded.
  void SetUp() override {
    zelktest::writeStatusTable(program.path(), rows);
    host.mainDirectory = program.mainDirectory();
    host.add(log);
  }
  // Releases the plug-ins while the host, the log and the program folder still exist, since
  // members are destroyed only after this body has run.
  ~CueListPlugin() override { host.releaseAll(); }

  // Starts Xml, Status and CueList; the names started.
  std::vector<std::wstring> start() {
    started = host.startTestPlugins();
    // Stays null when "CueList" did not start, which the case without "Stored Cues" relies on.
    plugin = dynamic_cast<cuelist::ZelkCueList*>(host.getPlugin(cuelist::ZelkCueList::pluginName));
    return started;
  }
  // Reaches the module's object directly, without a start by the fixture's host, for a test that
  // starts it on a host of its own.
  cuelist::ZelkCueList& object() {
    return *dynamic_cast<cuelist::ZelkCueList*>(
        zelktest::moduleAt(zelktest::testPluginModule(L"CueList").c_str()).plugin());
  }
  // For use after start() only: the path leads into Status, and the pointer found is dereferenced
  // unchecked.
  zelk::Attribute& storedCues() { return *host.getAttribute(kStoredCues); }
  // A file that cannot be opened reads as an empty text, which replace() then reports as the old
  // text not being found.
  std::string text(const std::string& file) const {
    std::ifstream in(program.system("cuelist") / file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Changes the first occurrence only and writes the whole file back. The ASSERT ends this helper
  // but not the calling test, which goes on with the file unchanged.
  void replace(const std::string& file, const std::string& old, const std::string& text) {
    std::string content = this->text(file);
    const std::size_t at = content.find(old);
    ASSERT_NE(at, std::string::npos) << old;
    program.write(std::filesystem::path("system") / "cuelist" / file, content.replace(at, old.size(), text));
  }
  std::vector<std::wstring> errors() const { return log.texts(messagelog::kSysError); }

  static constexpr const char* kStoredCues =
      "Status\\Categories\\Snapshot\\Parameters\\Cue List\\Attributes\\Stored Cues";
  // "Stored Cues" has to stay the last row, because one test drops it with pop_back.
  std::vector<zelktest::StatusRow> rows{{"Snapshot", "Cue List", "Current Index", "Long", {"-1"}},
                                        {"Snapshot", "Cue List", "Stored Cues", "Long", {"0"}}};
  zelktest::ProgramFolder program;
  zelktest::RecordingMessageLog log;
  // Declared after the folder and the log and therefore destroyed before them.
  zelktest::TestHost host;
  std::vector<std::wstring> started;
  // Not owned; null until start() has found the plug-in.
  cuelist::ZelkCueList* plugin = nullptr;
};

TEST_F(CueListPlugin, StartsAfterStatusAndXmlAndFollowsStoredCues) {
  EXPECT_EQ(start(), (std::vector<std::wstring>{L"Xml", L"Status", L"CueList"}));
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->name(), L"CueList");
  EXPECT_TRUE(errors().empty());
  cuelist::CueList* root = cuelist::findCueList(host);
  ASSERT_EQ(root, &plugin->cueList());
  EXPECT_EQ(root->cues().size(), 0u) << "empty after start";
  EXPECT_NE(plugin->eventDescription("SnapshotScope"), nullptr);
  EXPECT_NE(plugin->cueDescription("Cue"), nullptr);
  // "Snapshot" is a kind of event, not a cue: the two lookups do not answer for each other's
  // names.
  EXPECT_EQ(plugin->cueDescription("Snapshot"), nullptr);

  storedCues().setValue(std::int32_t{3});
  EXPECT_EQ(root->cues().size(), 3u);
  EXPECT_EQ(host.getAttribute("CueList\\Cues\\3\\Attributes\\Name")->getValueAsString(), L"Cue 3");
  root->addCue(7, L"Encore");
  // The cue numbered 7 is the fourth in the list, so the count becomes 4 and the path below
  // reaches it as "4", not as "7".
  EXPECT_EQ(storedCues().getValueAsLong(), 4);
  EXPECT_EQ(host.getAttribute("CueList\\Cues\\4\\Events\\Snapshot\\Attributes\\Snapshot")->getValueAsString(),
            L"Encore");
}

TEST_F(CueListPlugin, OneObjectForEveryGetPluginAndAnExactFirstElement) {
  const auto getPlugin = zelktest::moduleAt(zelktest::testPluginModule(L"CueList").c_str()).getPluginFunction();
  ASSERT_NE(getPlugin, nullptr);
  zelk::Plugin* first = nullptr;
  zelk::Plugin* second = nullptr;
  getPlugin(&first);
  getPlugin(&second);
  EXPECT_EQ(first, second);
  const auto dependencies = first->dependencies().dependencies;
  std::vector<std::wstring> strong;
  // Weak dependencies are left out of the comparison; the others must match in order as well.
  for (const auto& dependency : dependencies)
    if (dependency.kind != PluginDependency::kWeak) strong.push_back(dependency.name);
  EXPECT_EQ(strong, (std::vector<std::wstring>{L"Status", L"Xml"}));

  start();
  // Differs from the right path only in the small "l" of "Cuelist". The first element is compared
  // by case and a mismatch throws, while the right path on an empty list simply finds nothing.
  SearchImpl search("Cuelist\\Cues\\*\\Attributes\\#");
  EXPECT_THROW(plugin->search(search), zelk::InvalidSearchString);
  SearchImpl right("CueList\\Cues\\*\\Attributes\\#");
  plugin->search(right);
  EXPECT_TRUE(right.getResults().empty());
}

TEST_F(CueListPlugin, WithoutXmlTheStartReadsNothing) {
  zelktest::TestHost bare;
  // The folder with the descriptions is given, so the start fails for want of the service and not
  // of the files. It fails quietly, without a message.
  bare.mainDirectory = program.mainDirectory();
  bare.add(log);
  cuelist::ZelkCueList& cueList = object();
  EXPECT_FALSE(cueList.start(bare));
  EXPECT_EQ(cueList.cueDescription("Cue"), nullptr);
  EXPECT_TRUE(log.messages().empty());
  cueList.stop();  // nothing to remove
}

// What the model cannot copy and a file that does not load fail the start
// with a SYSERROR naming the file and the name; the root then follows
// nothing, and a start on mended files links it again.
TEST_F(CueListPlugin, AStartThatCannotReadFailsWithAMessage) {
  // Each case swaps one piece of text in one file. The words must all occur in the message, with
  // the quotation marks around the name; the broken file has no name to tell, so only the file is
  // asked for.
  const struct {
    const char* what;
    const char* file;
    const char* old;
    const char* text;
    std::vector<std::wstring> words;
  } cases[] = {
      {"no Cue", "Cues.xml", "<Name>Cue</Name>", "<Name>Cue 1</Name>", {L"Cues.xml", L"\"Cue\""}},
      {"an unknown kind", "Cues.xml", "<Type>GPO</Type>", "<Type>GPOut</Type>", {L"Cues.xml", L"\"GPOut\""}},
      {"no number", "Cues.xml", "<Name>#</Name>", "<Name>Number</Name>", {L"Cues.xml", L"\"#\""}},
      {"a broken file", "Events.xml", "</Events>", "</Event>", {L"Events.xml"}},
  };
  // A normal start first brings up Xml and Status and finds the plug-in. After the stop, only the
  // plug-in itself is started by hand.
  start();
  ASSERT_NE(plugin, nullptr);
  plugin->stop();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Kept and written back at the end of the round, so that each start meets one fault only and
    // the last one meets none.
    const std::string kept = text(c.file);
    replace(c.file, c.old, c.text);
    // The log gathers messages over all rounds, so each round compares with the count before it:
    // exactly one message more.
    const std::size_t before = errors().size();
    EXPECT_FALSE(plugin->start(host));
    const std::vector<std::wstring> said = errors();
    ASSERT_EQ(said.size(), before + 1);
    // Searching backwards from position 0 can match only there, so this checks that the message
    // begins with the plug-in's name.
    EXPECT_EQ(said.back().rfind(L"CueList: ", 0), 0u) << plat::toUtf8(said.back());
    for (const std::wstring& word : c.words)
      EXPECT_NE(said.back().find(word), std::wstring::npos) << plat::toUtf8(said.back());
    storedCues().setValue(std::int32_t{2});
    EXPECT_EQ(plugin->cueList().cues().size(), 0u) << "a failed start follows nothing";
    // Set back to 0, so that the next round and the final start begin from an empty count and the
    // 2 set afterwards is a real change.
    storedCues().setValue(std::int32_t{0});
    plugin->stop();  // removes nothing
    program.write(std::filesystem::path("system") / "cuelist" / c.file, kept);
  }
  EXPECT_TRUE(plugin->start(host));
  storedCues().setValue(std::int32_t{2});
  EXPECT_EQ(plugin->cueList().cues().size(), 2u);
}

TEST_F(CueListPlugin, AStatusWithoutStoredCuesFailsTheStart) {
  rows.pop_back();
  // SetUp has already written the table with both rows, so it is written again before the start.
  zelktest::writeStatusTable(program.path(), rows);
  start();
  EXPECT_EQ(plugin, nullptr);
  const std::vector<std::wstring> said = errors();
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find(L"Stored Cues"), std::wstring::npos) << plat::toUtf8(said[0]);
}

// Stop leaves the cues and the descriptions but follows "Stored Cues" no
// more; a start subscribes again and reads the descriptions anew.
TEST_F(CueListPlugin, StopUnlinksAndASecondStartLinksAndReadsAgain) {
  start();
  ASSERT_NE(plugin, nullptr);
  storedCues().setValue(std::int32_t{2});
  plugin->stop();
  // Leaves the attribute at 5 while the list stays at two cues.
  storedCues().setValue(std::int32_t{5});
  EXPECT_EQ(plugin->cueList().cues().size(), 2u);
  EXPECT_NE(plugin->cueDescription("Cue"), nullptr);
  // The new text closes the attribute it replaces and opens "Extra" without closing it: the end
  // tag that already follows the old text in the file does that.
  replace("Events.xml", "<Name>UA Device Identity</Name><Type>string</Type>",
          "<Name>UA Device Identity</Name><Type>string</Type></Attribute><Attribute><Name>Extra</Name>"
          "<Type>long</Type><InitialValue>4</InitialValue>");
  ASSERT_TRUE(plugin->start(host));
  EXPECT_TRUE(plugin->eventDescription("Snapshot")->getAttributes().contains("Extra"));
  storedCues().setValue(std::int32_t{3});
  ASSERT_EQ(plugin->cueList().cues().size(), 3u);
  // Cue 3 was made after the second read and has "Extra" with its initial value 4; cue 1 dates
  // from the first start and lacks it, so its path gives null.
  EXPECT_EQ(host.getAttribute("CueList\\Cues\\3\\Events\\Snapshot\\Attributes\\Extra")->getValueAsLong(), 4);
  EXPECT_EQ(host.getAttribute("CueList\\Cues\\1\\Events\\Snapshot\\Attributes\\Extra"), nullptr)
      << "cues made before keep what they were copied from";
  EXPECT_TRUE(errors().empty());
}

}  // namespace
