// The run's decisions: model groups, the commit, the final texts, suffixes.

#include "upgrader/UpdateRules.h"

#include <gtest/gtest.h>

namespace {

using namespace updaterules;

const std::wstring M1 = L"Update succeeded. REMOVE STICK, STAGEBOX, KEYBOARD and LUMNET connection and press RECALL to continue.\nDo not touch console again until it has restarted and then switched itself OFF!";
const std::wstring M2 = L"Update succeeded. REMOVE STICK, STAGEBOX, KEYBOARD and LUMNET connection and press RECALL to shut down the console.\nSwitch on console and do not touch console again until it has restarted and then switched itself OFF!";
const std::wstring M3 = L"Update succeeded. REMOVE STICK, KEYBOARD and LUMNET connection and press RECALL to shut down the console.\nSwitch on console and do not touch console again until it has restarted and then switched itself OFF!";
const std::wstring M4 = L"Update succeeded. REMOVE STICK and press RECALL to shut down the console (update will be completed during boot up).";
const std::wstring M5 = L"Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to shut down the console (update will be completed during boot up).";
const std::wstring M6 = L"Update succeeded. REMOVE STICK and press RECALL to restart the console.";
const std::wstring M7 = L"Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to restart the console.";
const std::wstring kConsoleDone = L"Update succeeded. REMOVE STICK, POWERCYCLE core and press RECALL to continue.";
const std::wstring kOfflineDone = L"Installation succeeded. Press 'Proceed' to continue.";
const std::wstring kUpgraderDone = L"Installing new Desk Updater succeeded. Press RECALL to continue.";

TEST(UpdateRules, ModelGroupsAreExact) {
  const std::pair<const wchar_t*, int> cases[] = {{L"Ke1", 1},  {L"Ke1k", 2}, {L"De2d", 2}, {L"Ke3k", 2}, {L"Ru2r", 3},
                                                  {L"Ze4v", 3}, {L"Ke5k", 3}, {L"Ta6r", 3}, {L"Ke7k", 3}, {L"Ta2", 4},
                                                  {L"Zo4", 4},  {L"Di6", 4},  {L"ke1", 0},  {L"Ke1 ", 0}, {L"", 0}};
  for (const auto& [model, group] : cases) {
    EXPECT_EQ(modelGroup(model), group) << model;
  }
  EXPECT_FALSE(hasNetworkCore(L"Ke1"));
  EXPECT_FALSE(hasNetworkCore(L"Ke3k"));
  EXPECT_TRUE(hasNetworkCore(L"Ke5k"));
  EXPECT_TRUE(hasNetworkCore(L"Di6"));
}

TEST(UpdateRules, CommitDecision) {
  struct Case {
    const wchar_t* model;
    PackageContent content;
    bool commit;
  };
  const Case cases[] = {
      {L"Di6", {}, false},
      {L"Di6", {.deskSoftware = true}, true},
      {L"Ke1", {.defaultShows = true}, true},
      {L"Ke1", {.clipboardLibraries = true}, true},
      {L"Ke1", {.coreSoftware = true}, false},        // core over USB: no core step
      {L"Ke3k", {.coreSoftware = true}, false},
      {L"Ke5k", {.coreSoftware = true}, true},
      {L"Zo4", {.coreSoftware = true}, true},
      {L"Ke1", {.deskFirmware = true}, false},
      {L"De2d", {.deskFirmware = true}, true},
      {L"Ta6r", {.deskFirmware = true}, true},
      {L"Ta2", {.deskFirmware = true}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(commitWanted(c.model, c.content), c.commit) << c.model;
  }
}

TEST(UpdateRules, FinalMessages) {
  struct Case {
    RunOutcome outcome;
    std::vector<std::wstring> texts;
  };
  const Case cases[] = {
      // F: firmware cleared.
      {{L"Ke1", true, true}, {M1}},
      {{L"Ke1", true, false}, {}},
      {{L"Ke1k", true, true}, {M2}},
      {{L"Ke1k", true, false}, {M4}},
      {{L"Ke5k", true, true}, {M3}},
      {{L"Ke5k", true, false}, {M4}},
      {{L"Di6", true, true}, {M5}},
      {{L"Di6", true, false, false, false, true}, {M5}},
      // Only the upgrader.
      {{L"Ke5k", false, true, true, true}, {kUpgraderDone}},
      // A write-filter volume.
      {{L"Ke1", false, true, false, true}, {M1}},
      {{L"Ke3k", false, true, false, true}, {M1}},
      {{L"Ke3k", false, false, false, true}, {M6}},
      {{L"Ke5k", false, true, false, true}, {M3}},
      {{L"Ke5k", false, false, false, true}, {M6}},
      {{L"Ta2", false, false, false, true}, {M7}},
      {{L"Ke1", false, false, false, true}, {}},
      // Neither.
      {{L"Di6", false, false, false, false, false}, {kConsoleDone}},
      {{L"Di6", false, false, false, false, true}, {kOfflineDone}},
      {{L"Ke1", false, true, false, false, true}, {kOfflineDone}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(finalMessages(c.outcome), c.texts)
        << c.outcome.model << " F" << c.outcome.firmwareCleared << " C" << c.outcome.committed << " U"
        << c.outcome.onlyUpgrader << " W" << c.outcome.writeFilterVolume << " O" << c.outcome.offline;
  }
}

TEST(UpdateRules, SuffixesAndModelLists) {
  EXPECT_EQ(continueSuffix(false), L". Press RECALL to continue.");
  EXPECT_EQ(continueSuffix(true), L". Press 'Proceed' to continue.");
  EXPECT_EQ(secondContinueSuffix(false), L" Press RECALL to continue.");
  EXPECT_EQ(secondContinueSuffix(true), L" Press 'Proceed' to continue.");
  EXPECT_EQ(modelList(L"Di6", false), std::vector<std::wstring>{L"Di6"});
  EXPECT_EQ(modelList(L"Di6", true),
            (std::vector<std::wstring>{L"Ke1k", L"De2d", L"Ru2r", L"Ke3k", L"Ze4v", L"Ke5k", L"Ta6r", L"Ke7k"}));
}

}  // namespace
