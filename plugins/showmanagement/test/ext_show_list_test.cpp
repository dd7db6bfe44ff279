// The USB show list over sticks of the test kit's fake machine: the drives
// found and chosen by the poll, a stick pulled, a full stick, and a rename
// that would leave the stick's show folder.

#include <memory>

#include "show_lists_fixture.h"
#include "showmanagement/ExtShowListMaintainer.h"
#include "zelktest/cut_writes.h"

namespace showstest {
namespace {

constexpr char kUsbKnob[] = "Menu - Show - Scroll External Show List";

class UsbShowList : public ShowListHost {
 protected:
  sm::ExtShowListMaintainer& keeper() {
    keeper_ = std::make_unique<sm::ExtShowListMaintainer>(*neighbours_);
    keeper_->startPolling();
    return *keeper_;
  }
  void poll() { tick(sm::ExtShowListMaintainer::kPollTimer); }
  std::vector<std::wstring> listed() { return names(screen("ShowsExternal")); }
  std::wstring storage() { return neighbours_->controlBayAttribute("Display Ext Storage").getValueAsString(); }
  std::int32_t number(const char* attribute) { return screen(attribute).getValueAsLong(); }

  std::unique_ptr<sm::ExtShowListMaintainer> keeper_;
};

TEST_F(UsbShowList, TheFirstPollListsAStickAndMakesItsShowFolder) {
  const stdfs::path fresh = machine_.plugNew("fresh", {.label = "EMPTY"});
  const stdfs::path stick = machine_.plugNew("stick", {.label = "GIGS"});
  writeShow(stick / "Shows", "Tour", localTime(2019, 5, 5, 20, 0));
  writeShow(stick / "Shows", "Festival", localTime(2020, 7, 1, 14, 0));
  machine_.plugNew("fixed", {.label = "", .removable = false});
  machine_.plugNew("locked", {.label = "", .removable = true, .readOnly = true});
  auto& list = keeper();
  EXPECT_EQ(storage(), L"false");
  poll();
  EXPECT_TRUE(stdfs::is_directory(fresh / "Shows"));
  EXPECT_EQ(number("NumberOfUsbVolumes"), 2);
  EXPECT_EQ(storage(), L"true");
  EXPECT_EQ(screen("CurrentlySelectedUsbVolumeName").getValueAsString(), L"EMPTY");
  EXPECT_TRUE(listed().empty());
  list.chooseVolume(1);
  EXPECT_EQ(number("CurrentlySelectedUsbVolume"), 1);
  EXPECT_EQ(screen("CurrentlySelectedUsbVolumeName").getValueAsString(), L"GIGS");
  status("External Show List Sorting Mode").setValue(sm::kSortByTime);
  list.refreshList();
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"Festival", L"Tour"}));
  EXPECT_GT(screen("ExternalFreeSpace").getValueAsDouble(), 0.0);
  list.chooseVolume(2);
  EXPECT_EQ(number("CurrentlySelectedUsbVolume"), 1);

  // A show that comes onto the stick shows at the next poll.
  writeShow(stick / "Shows", "Encore", localTime(2021, 1, 1, 0, 0));
  ASSERT_TRUE(zelktest::pumpUntil([&] {
    poll();
    return listed().size() == 3;
  }));
  EXPECT_EQ(listed().front(), L"Encore");
}

TEST_F(UsbShowList, PullingTheOnlyStickEndsTheList) {
  const stdfs::path stick = machine_.plugNew("stick", {.label = "GIGS"});
  writeShow(stick / "Shows", "A");
  writeShow(stick / "Shows", "B");
  auto& list = keeper();
  poll();
  list.moveSelection(1);
  ASSERT_EQ(number("ShowIndexExternal"), 1);
  machine_.unplug(stick);
  poll();
  EXPECT_EQ(number("NumberOfUsbVolumes"), 0);
  EXPECT_EQ(number("ShowIndexExternal"), 0);
  EXPECT_EQ(storage(), L"false");
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_EQ(screen("CurrentlySelectedUsbVolumeName").getValueAsString(), L"GIGS");
  EXPECT_TRUE(list.root().empty());
  // The knob is not the USB list's while no stick is shown.
  for (int detent = 0; detent < 5; ++detent)
    turn(kUsbKnob, 1);
  EXPECT_EQ(number("ShowIndexExternal"), 0);
}

TEST_F(UsbShowList, PullingTheSecondOfTwoSticksSelectsTheFirst) {
  const stdfs::path first = machine_.plugNew("first", {.label = "ONE"});
  const stdfs::path second = machine_.plugNew("second", {.label = "TWO"});
  writeShow(first / "Shows", "One");
  writeShow(second / "Shows", "Two A");
  writeShow(second / "Shows", "Two B");
  auto& list = keeper();
  poll();
  list.chooseVolume(1);
  for (int detent = 0; detent < 5; ++detent)
    turn(kUsbKnob, 1);
  ASSERT_EQ(number("ShowIndexExternal"), 1);
  machine_.unplug(second);
  poll();
  EXPECT_EQ(number("NumberOfUsbVolumes"), 1);
  EXPECT_EQ(number("CurrentlySelectedUsbVolume"), 0);
  EXPECT_EQ(number("ShowIndexExternal"), 0);
  EXPECT_EQ(screen("CurrentlySelectedUsbVolumeName").getValueAsString(), L"ONE");
  EXPECT_EQ(listed(), std::vector<std::wstring>{L"One"});
}

TEST_F(UsbShowList, ACopyOntoAFullStickIsTriedSixTimesEachOnTheNextTickThenLoggedOnce) {
  const stdfs::path stick = machine_.plugNew("stick");
  const stdfs::path local = data_ / "Shows";
  writeShow(local, "Gig");
  std::ofstream(local / "Gig" / "Big.xml") << std::string(64 * 1024, 'x');
  auto& list = keeper();
  poll();
  {
    zelktest::WriteLimit full(16 * 1024);
    list.copyShowIn(wide(local / "Gig"), L"Gig");
    drain();
    for (int retry = 1; retry < sm::ShowListMaintainer::kCopyAttempts; ++retry) {
      EXPECT_TRUE(errors().empty()) << "after attempt " << retry;
      drain();  // no new attempt comes without a tick
      tick(sm::ShowListMaintainer::kRetryTimer);
      drain();
    }
    tick(sm::ShowListMaintainer::kRetryTimer);
    drain();
  }
  EXPECT_EQ(errors(), std::vector<std::wstring>{L"CopyDirectory from " + wide(local / "Gig") + L" to " +
                                                zelktest::FakeVolumes::drivePath(stick) + L"Shows\\Gig failed"});
  drain();
  EXPECT_TRUE(stdfs::is_empty(stick / "Shows")) << "the copy's folder is gone";
  EXPECT_TRUE(listed().empty());
}

TEST_F(UsbShowList, ARenameStaysInsideTheSticksShowFolder) {
  const stdfs::path stick = machine_.plugNew("stick");
  writeShow(stick / "Shows", "Gig");
  auto& list = keeper();
  poll();
  list.renameSelectedShow(L"..\\x");
  EXPECT_FALSE(stdfs::exists(stick / "x"));
  EXPECT_EQ(listed(), std::vector<std::wstring>{L"..!x"});
  EXPECT_TRUE(stdfs::exists(stick / "Shows" / "..!x" / "Show.snp_v3"));
}

}  // namespace
}  // namespace showstest
