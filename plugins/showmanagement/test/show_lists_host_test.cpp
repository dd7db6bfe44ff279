// The two show list keepers on a Di6's and a Ke1's shipped trees, every
// plug-in of the program folder started by the host on a fresh data folder
// (the real Files, Status, GraphicalUI and StaticAutomation among them) and
// a fake machine with one USB stick: the local list shows the data folder's
// shows newest first, the USB list fills on the first poll and empties on
// the poll after the stick is pulled.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "showmanagement/ExtShowListMaintainer.h"
#include "showmanagement/LocalShowListMaintainer.h"
#include "showmanagement/ShowList.h"
#include "staticautomation/StaticAutomation.h"
#include "xml/ZelkXml.h"
#include "zelk/Plugins.h"
#include "zelktest/fake_volumes.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace {

namespace stdfs = std::filesystem;
namespace sm = showmanagement;

void writeShow(const stdfs::path& root, const std::string& name, std::chrono::hours age) {
  stdfs::create_directories(root / name / "Snapshots");
  std::ofstream(root / name / "Show.snp_v3", std::ios::binary) << "show " << name;
  stdfs::last_write_time(root / name / "Show.snp_v3", stdfs::file_time_type::clock::now() - age);
}

std::vector<std::wstring> names(const zelk::Attribute& list) {
  std::vector<std::wstring> shown;
  for (const std::wstring& entry : list.getValueAsStringArray())
    shown.emplace_back(sm::entryName(entry));
  return shown;
}

class ShowListsOnAModel : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    stick_ = machine_.plugNew("stick", {.label = "TOUR 2027"});
    writeShow(stick_ / "Shows", "Festival", std::chrono::hours(24));
    writeShow(stick_ / "Shows", "Club", std::chrono::hours(48));
    host_ = zelktest::startedHost(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), GetParam(), scratch_.path());
    ASSERT_NE(staticautomation::findStaticAutomation(plugins()), nullptr) << "the show service did not start";
    neighbours_ = std::make_unique<sm::ShowListNeighbours>(sm::ShowListNeighbours::of(plugins()));
  }
  void TearDown() override {
    external_.reset();
    local_.reset();
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }
  zelk::Plugins& plugins() { return host_->plugins(); }
  stdfs::path localRoot() {
    return stdfs::path(plat::toUtf8(plat::fs::mapPath(sm::appendPath(plugins().getValue(L"DataDirectory"), L"Shows"))));
  }
  zelk::Attribute& show(const char* item, const char* attribute = "Value") {
    return neighbours_->statusAttribute("Show", item, attribute);
  }

  zelktest::FakeVolumes machine_;
  zelktest::ScratchFolder scratch_{"showlists-host"};
  stdfs::path stick_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  std::unique_ptr<sm::ShowListNeighbours> neighbours_;
  std::unique_ptr<sm::LocalShowListMaintainer> local_;
  std::unique_ptr<sm::ExtShowListMaintainer> external_;
};

TEST_P(ShowListsOnAModel, TheLocalListShowsTheDataFoldersShowsNewestFirst) {
  writeShow(localRoot(), "Monday", std::chrono::hours(72));
  writeShow(localRoot(), "Tuesday", std::chrono::hours(48));
  writeShow(localRoot(), "Wednesday", std::chrono::hours(24));
  local_ = std::make_unique<sm::LocalShowListMaintainer>(*neighbours_, *xml::findXml(plugins()),
                                                         *staticautomation::findStaticAutomation(plugins()));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return show("Show Save In Progress").getValueAsLong() == 0; },
                                  std::chrono::seconds(20)));
  // The sorting mode is the show's: set once the show is loaded.
  show("Local Show List Sorting Mode").setValue(sm::kSortByTime);
  local_->refreshList();
  std::vector<std::wstring> listed = names(show("Shows"));
  // A console without a default show saved its state as "Empty Show" just now.
  if (!listed.empty() && listed.front() == sm::LocalShowListMaintainer::kEmptyShow) listed.erase(listed.begin());
  EXPECT_EQ(listed, (std::vector<std::wstring>{L"Wednesday", L"Tuesday", L"Monday"}));
  EXPECT_GT(neighbours_->showOverview("LocalFreeSpace").getValueAsDouble(), 0.0);
}

TEST_P(ShowListsOnAModel, TheUsbListFillsOnTheFirstPollAndEmptiesOnceTheStickIsPulled) {
  external_ = std::make_unique<sm::ExtShowListMaintainer>(*neighbours_);
  external_->startPolling();
  events::TimerEvent* poll = events::findEvents(plugins())->timerEvents().lookup(sm::ExtShowListMaintainer::kPollTimer);
  ASSERT_NE(poll, nullptr);
  zelk::Attribute& storage = neighbours_->controlBayAttribute("Display Ext Storage");
  poll->fire();
  EXPECT_EQ(names(neighbours_->showOverview("ShowsExternal")).size(), 2U);
  EXPECT_EQ(neighbours_->showOverview("NumberOfUsbVolumes").getValueAsLong(), 1);
  EXPECT_EQ(storage.getValueAsString(), L"true");
  EXPECT_EQ(neighbours_->showOverview("CurrentlySelectedUsbVolumeName").getValueAsString(), L"TOUR 2027");
  machine_.unplug(stick_);
  poll->fire();
  EXPECT_EQ(neighbours_->showOverview("NumberOfUsbVolumes").getValueAsLong(), 0);
  EXPECT_EQ(storage.getValueAsString(), L"false");
}

INSTANTIATE_TEST_SUITE_P(Models, ShowListsOnAModel, testing::Values(L"Di6", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
