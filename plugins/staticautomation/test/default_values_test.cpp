// The default values of the levels over a small mixer of the test's own and
// the recording clipboard: the shipped file, files of the test's own, and a
// console without the clipboard.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer/MixerService.h"
#include "staticautomation/DefaultValueSets.h"
#include "xml/XmlService.h"
#include "zelk/Exception.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_clipboard.h"
#include "zelktest/test_host.h"

namespace {

using staticautomation::DefaultValueSets;
using Journal = std::vector<std::string>;

class DefaultValuesTest : public ::testing::Test {
 protected:
  DefaultValuesTest() {
    host.mainDirectory = program.mainDirectory();
    host.add(*mixer);
    // Channels of each kind, one spelled in lower case, one without a type.
    for (const auto& [name, type] : std::initializer_list<std::pair<const char*, const wchar_t*>>{
             {"1", L"Input"}, {"2", L"input"}, {"Aux 1", L"Aux"}, {"3", L"Input"}}) {
      mixer->mixer().channels().add(name).getAttributes().add("Type", std::wstring(type));
    }
    mixer->mixer().channels().add("Talkback");
    clipboard.addEntry("InputChannelDefaultValues");
    clipboard.addEntry("Flat");
    clipboard.addEntry("Quiet");
  }

  // A file of the test's own in place of the shipped one.
  void writeLevels(const std::string& levels) const {
    program.write("system/staticautomation/DefaultValues.xml",
                  "<DefaultValues><Levels>" + levels + "</Levels></DefaultValues>");
  }
  static std::string set(const std::string& entry, const std::string& type = {}) {
    return "<DefaultValueSet><ClipboardEntryName>" + entry + "</ClipboardEntryName>" +
           (type.empty() ? "" : "<ChannelType>" + type + "</ChannelType>") + "</DefaultValueSet>";
  }
  static std::string level(const std::string& name, const std::string& sets) {
    return "<Level><Name>" + name + "</Name><Mixer>" + sets + "</Mixer></Level>";
  }

  zelktest::ProgramFolder program;
  mixer::OwnedZelkMixer mixer = mixer::createMixerPlugin();
  zelktest::RecordingClipboard clipboard;
  zelktest::TestHost host;
  std::unique_ptr<xml::XmlService> xml = xml::createXmlService();
};

// The shipped file: only "Show" has a set, the input defaults onto the
// channels typed exactly "Input".
TEST_F(DefaultValuesTest, TheShippedShowLevelPastesTheInputDefaultsOntoTheInputs) {
  host.add(clipboard);
  DefaultValueSets sets(host, *xml);
  for (const char* quiet : {"Config", "Snapshot", "SnapshotScope", "Cue"}) {
    sets.applyLevel(quiet);
    EXPECT_EQ(clipboard.journal, Journal{}) << quiet;
  }
  sets.applyLevel("Show");
  EXPECT_EQ(clipboard.journal,
            (Journal{"pasteChannel InputChannelDefaultValues 1", "pasteChannel InputChannelDefaultValues 3"}));
}

TEST_F(DefaultValuesTest, SetsOfAFileOfItsOwn) {
  host.add(clipboard);
  // A set without a type goes onto every channel; two elements of one
  // level add to its list; a level without sets has none.
  writeLevels(level("Show", set("Flat")) + level("Snapshot", "") + level("Show", set("Quiet", "Aux")) +
              "<Level><Name>Config</Name></Level>");
  DefaultValueSets sets(host, *xml);
  EXPECT_EQ(sets.levels().size(), 1u);
  sets.applyLevel("Snapshot");
  sets.applyLevel("Config");
  EXPECT_EQ(clipboard.journal, Journal{});
  sets.applyLevel("Show");
  EXPECT_EQ(clipboard.journal,
            (Journal{"pasteChannel Flat 1", "pasteChannel Flat 2", "pasteChannel Flat Aux 1", "pasteChannel Flat 3",
                     "pasteChannel Flat Talkback", "pasteChannel Quiet Aux 1"}));

  // An entry the clipboard lacks stops the level there, the sets before it applied.
  clipboard.journal.clear();
  writeLevels(level("Show", set("Quiet", "Aux") + set("Gone", "Input") + set("Flat")));
  DefaultValueSets missing(host, *xml);
  try {
    missing.applyLevel("Show");
    ADD_FAILURE() << "a missing entry was applied";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"'Gone' not found");
  }
  EXPECT_EQ(clipboard.journal, Journal{"pasteChannel Quiet Aux 1"});

  // A level without its name, a set without its entry: the file is refused.
  writeLevels("<Level><Mixer>" + set("Flat") + "</Mixer></Level>");
  EXPECT_THROW(DefaultValueSets(host, *xml), zelk::Exception);
  writeLevels(level("Show", "<DefaultValueSet><ChannelType>Input</ChannelType></DefaultValueSet>"));
  EXPECT_THROW(DefaultValueSets(host, *xml), zelk::Exception);
}

// Until the clipboard is there, the defaults are read and nothing is applied.
TEST_F(DefaultValuesTest, WithoutTheClipboardNothingIsApplied) {
  DefaultValueSets sets(host, *xml);
  EXPECT_EQ(sets.levels().count("Show"), 1u);
  sets.applyLevel("Show");
  sets.applyLevel("Show");
  EXPECT_EQ(clipboard.journal, Journal{});
}

}  // namespace
