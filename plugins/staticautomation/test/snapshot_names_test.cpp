// The names the snapshot control gives new and renamed snapshots, and the
// folder form "Current Show" is checked in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "staticautomation/SnapshotControlImpl.h"

namespace {

using Names = std::vector<std::wstring>;

// The number may stand anywhere in a name: "pots  41x" counts as 41 and gives 42. A name without
// digits counts as nothing, so a list of only such names starts at 1, as the empty list does.
TEST(SnapshotNames, ANewNameCountsOnFromTheLargestNumberOfTheList) {
  struct Case {
    Names names;
    std::wstring next;
  };
  // Numbers are right-aligned in six places after the eight letters of "Snapshot", so 13 gets four
  // spaces. A seventh digit widens the name instead of being cut: 999999 gives "Snapshot1000000".
  const std::vector<Case> cases = {
      {{}, L"Snapshot     1"},
      {{L"Snapshot     7"}, L"Snapshot     8"},
      {{L"Snapshot     7", L"snap12", L"Take"}, L"Snapshot    13"},
      {{L"Take", L"notAvailable"}, L"Snapshot     1"},
      {{L"Snapshot     3", L"Snapshot     1"}, L"Snapshot     4"},
      {{L"pots  41x"}, L"Snapshot    42"},
      {{L"Snapshot999999"}, L"Snapshot1000000"},
  };
  for (const Case& test : cases) {
    std::wstring joined;
    for (const std::wstring& name : test.names)
      joined += L"[" + name + L"]";
    EXPECT_EQ(staticautomation::nextSnapshotName(test.names), test.next) << std::string(joined.begin(), joined.end());
  }
  EXPECT_EQ(staticautomation::nextSnapshotName({}).size(), 14u) << "the word and six places";
}

TEST(SnapshotNames, ARenamedSnapshotIsMadeUniqueByADigit) {
  struct Case {
    std::wstring name;
    Names taken;
    std::wstring unique;
  };
  // A last digit is counted up in place (Take1, Take2, Take3), but a name without one gets digits
  // added: with Song and Song1 both taken the result is Song12, not Song2.
  const std::vector<Case> cases = {
      {L"Song", {}, L"Song"},
      {L"Song", {L"Song"}, L"Song1"},
      {L"Song", {L"Song", L"Song1"}, L"Song12"},
      {L"Take1", {L"Take1"}, L"Take2"},
      {L"Take1", {L"Take1", L"Take2"}, L"Take3"},
      {L"", {L""}, L"1"},
  };
  for (const Case& test : cases)
    EXPECT_EQ(staticautomation::makeUniqueName(test.name, test.taken), test.unique)
        << std::string(test.name.begin(), test.name.end());
}

TEST(SnapshotNames, FoldersResolveDotsAndRefuseToClimbAboveTheirRoot) {
  struct Case {
    std::wstring folder;
    bool resolves;
    std::wstring normal;
  };
  // Two ".." after Shows\Gala end at D:\, but two after Shows alone would climb past it.
  const std::vector<Case> cases = {
      {L"D:\\Shows\\Gala", true, L"D:\\Shows\\Gala"},
      {L"D:\\Shows\\.\\Gala\\", true, L"D:\\Shows\\Gala"},
      {L"D:\\Shows\\Gala\\..\\..\\etc", true, L"D:\\etc"},
      {L"D:\\Shows\\..\\..\\etc", false, L""},
      {L"/home/user/Shows//Gala", true, L"home\\user\\Shows\\Gala"},
  };
  for (const Case& test : cases) {
    std::wstring normal;
    EXPECT_EQ(staticautomation::normalFolder(test.folder, normal), test.resolves)
        << std::string(test.folder.begin(), test.folder.end());
    // A refused folder promises no text, so its normal form is not compared.
    if (test.resolves) {
      EXPECT_EQ(normal, test.normal);
    }
  }
}

}  // namespace
