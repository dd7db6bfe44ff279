// The plug-in "ShowManagement" on a Di6's and a Ke1's shipped trees, every
// plug-in of the program folder started by the host on a fresh data folder
// and a fake machine with one USB stick: it starts after its neighbours
// with nothing logged, "Empty Show" is the current show and listed, and the
// show menu's page polls the stick while it is shown.

#include <gtest/gtest.h>

#include <algorithm>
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
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "showmanagement/ExtShowListMaintainer.h"
#include "showmanagement/LocalShowListMaintainer.h"
#include "showmanagement/ShowList.h"
#include "zelk/Plugins.h"
#include "zelktest/fake_volumes.h"
#include "zelktest/message_pump.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/started_host.h"

namespace {

namespace stdfs = std::filesystem;
namespace sm = showmanagement;

// Starts the real host for one model at a time and watches the plug-in from outside, through its
// attributes, the log and the load order. The stick and its shows are made first, then the host,
// then the neighbours through which the tests reach the attributes. Listing after the start needs
// messages to be pumped, while the stick is polled by firing the timer by hand. This helper writes
// a show folder whose show file is the given age old.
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

// The parameter is the product name the host is started with.
class ShowMenuOnAModel : public testing::TestWithParam<const wchar_t*> {
 protected:
  void SetUp() override {
    // The stick is plugged in before the host starts, so it is there from the first look at the
    // machine.
    stick_ = machine_.plugNew("stick", {.label = "TOUR 2027"});
    writeShow(stick_ / "Shows", "Festival", std::chrono::hours(24));
    // "Club" is the older show, so the name order expected later differs from newest first.
    writeShow(stick_ / "Shows", "Club", std::chrono::hours(48));
    host_ = zelktest::startedHost(plat::fromUtf8(std::getenv("ZELK_OUT_DIR")), GetParam(), scratch_.path());
    // Without a loaded plug-in the tests would have nothing to look at, so a failure here ends the
    // set-up.
    ASSERT_EQ(host_->stateOf(L"ShowManagement"), zelkhost::PluginState::loaded);
    neighbours_ = std::make_unique<sm::ShowListNeighbours>(sm::ShowListNeighbours::of(plugins()));
  }
  void TearDown() override {
    // TearDown runs after a failed SetUp as well, when there may be no host. Messages are pumped
    // during the stop for work that still waits on them.
    if (host_) host_->stop([] { zelktest::pumpMessages(); });
  }
  zelk::Plugins& plugins() { return host_->plugins(); }
  zelk::Attribute& show(const char* item, const char* attribute = "Value") {
    return neighbours_->statusAttribute("Show", item, attribute);
  }

  // The machine and the scratch folder are declared before the host and so outlive it.
  zelktest::FakeVolumes machine_;
  zelktest::ScratchFolder scratch_{"showmenu-host"};
  stdfs::path stick_;
  std::unique_ptr<zelkhost::InProcessHost> host_;
  std::unique_ptr<sm::ShowListNeighbours> neighbours_;
};

TEST_P(ShowMenuOnAModel, StartsAfterItsNeighboursWithNothingLogged) {
  const std::vector<std::wstring> order = host_->loadedPlugins();
  // A name that isn't found gets the position past the end. A needed plug-in that was never loaded
  // therefore fails the comparison too, as "ShowManagement" itself is known to be loaded.
  const auto at = [&](const wchar_t* name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
  for (const wchar_t* needed :
       {L"Status", L"VirtualDesk", L"GraphicalUI", L"StaticAutomation", L"Events", L"MessageLog", L"Files", L"Mixer"}) {
    EXPECT_LT(at(needed), at(L"ShowManagement")) << plat::toUtf8(needed);
  }
  messagelog::MessageLog& log = *messagelog::findMessageLog(plugins());
  EXPECT_TRUE(log.getLogmessages({L"ShowManagement"}).empty());
  // Looks through the other categories as well, for messages by someone else that mention the
  // plug-in.
  for (const auto& message : log.getLogmessages({messagelog::kAllCategories})) {
    EXPECT_EQ(message.text.find(L"ShowManagement"), std::wstring::npos) << plat::toUtf8(message.text);
  }
}

TEST_P(ShowMenuOnAModel, AFreshDataFolderHasEmptyShowCurrentAndListed) {
  // The list is filled some time after the start, so messages are pumped until the entry appears,
  // for at most 20 seconds.
  ASSERT_TRUE(zelktest::pumpUntil(
      [&] {
        const std::vector<std::wstring> listed = names(show("Shows"));
        return std::find(listed.begin(), listed.end(), sm::LocalShowListMaintainer::kEmptyShow) != listed.end();
      },
      std::chrono::seconds(20)))
      << "listed: " << names(show("Shows")).size();
  // The attribute holds the full path, so just its last part is compared.
  EXPECT_EQ(sm::lastComponent(show("Current Show").getValueAsString()), sm::LocalShowListMaintainer::kEmptyShow);
  EXPECT_EQ(show("Current Show", "IsReadOnly").getValueAsLong(), 0);
}

TEST_P(ShowMenuOnAModel, TheShowMenuPagePollsTheStickWhileItIsShown) {
  zelk::Attribute& page = neighbours_->controlBayAttribute("VirtualStripTouchMappingMode_MenuScreen");
  // The timer may not exist until the page is first shown, so a null here is no failure; the
  // lookup is repeated after the page change.
  events::TimerEvent* poll = events::findEvents(plugins())->timerEvents().lookup(sm::ExtShowListMaintainer::kPollTimer);
  page.setValue(std::wstring(L"MainMenu_Show"));
  if (poll == nullptr)
    poll = events::findEvents(plugins())->timerEvents().lookup(sm::ExtShowListMaintainer::kPollTimer);
  ASSERT_NE(poll, nullptr);
  // Fired by hand, so the test doesn't depend on the timer's period.
  poll->fire();
  EXPECT_EQ(names(neighbours_->showOverview("ShowsExternal")), (std::vector<std::wstring>{L"Club", L"Festival"}));
  EXPECT_EQ(neighbours_->showOverview("NumberOfUsbVolumes").getValueAsLong(), 1);
  EXPECT_EQ(neighbours_->controlBayAttribute("Display Ext Storage").getValueAsString(), L"true");
  EXPECT_EQ(neighbours_->showOverview("CurrentlySelectedUsbVolumeName").getValueAsString(), L"TOUR 2027");

  // Another page: the stick is no longer looked at.
  page.setValue(std::wstring(L"MainMenu_Home"));
  machine_.unplug(stick_);
  // The stick is already gone, but the count stays at 1: on the home page a tick must not lead to
  // a new look at the machine.
  poll->fire();
  EXPECT_EQ(neighbours_->showOverview("NumberOfUsbVolumes").getValueAsLong(), 1);
  // This page counts as the show menu too. The next tick notices the missing stick, the count
  // drops to 0 and the display of external storage goes off.
  page.setValue(std::wstring(L"MainMenu_ShowExternal"));
  poll->fire();
  EXPECT_EQ(neighbours_->showOverview("NumberOfUsbVolumes").getValueAsLong(), 0);
  EXPECT_EQ(neighbours_->controlBayAttribute("Display Ext Storage").getValueAsString(), L"false");
}

// Runs each test once per model and ends its name in "Di6" or "Ke1", so a failure tells which tree
// it came from.
INSTANTIATE_TEST_SUITE_P(Models, ShowMenuOnAModel, testing::Values(L"Di6", L"Ke1"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) { return plat::toUtf8(info.param); });

}  // namespace
