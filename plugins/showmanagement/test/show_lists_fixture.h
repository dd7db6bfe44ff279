#pragma once

// The show list keepers on a scratch data folder: the real "Xml", "Events",
// "Status", "MessageLog", "Files", "VirtualDesk" and "TreeFactory" (which
// makes the control bay "Rovudivado 1") in a test host over the built
// configuration, the graphical-UI double's screens (the Di6's show menu in
// "Bay 4"), the recording static automation, and sticks from the test kit's
// fake machine, made before the Files service reads it. The retry and poll
// timers never tick by themselves: the tests fire them. Show folders are
// written by the tests: a folder with a "Show.snp_v3" (or "Show.snp") of a
// given last-write time.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "events/ZelkEvents.h"
#include "files/Files.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "recording_shows.h"
#include "showmanagement/ShowList.h"
#include "showmanagement/ShowListMaintainer.h"
#include "treefactory/TreeFactory.h"
#include "zelk/Plugins.h"
#include "zelktest/fake_volumes.h"
#include "zelktest/files_drain.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/message_pump.h"
#include "zelktest/program_folder.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

namespace showstest {

namespace stdfs = std::filesystem;
namespace sm = showmanagement;

// A local time as the clock of the show files gives it.
inline std::chrono::system_clock::time_point localTime(int year, int month, int day, int hour, int minute,
                                                       int second = 0) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

class ShowListHost : public testing::Test {
 protected:
  ShowListHost() : gui_(4) {
    stdfs::create_directories(data_);
    host_.product = L"Di6";
    host_.mainDirectory = program_.mainDirectory();
    host_.dataDirectory = plat::fromUtf8(data_.string());
    host_.add(gui_);
    host_.add(shows_);
  }
  ~ShowListHost() override { host_.releaseAll(); }

  void SetUp() override {
    host_.startTestPlugins();
    ASSERT_NE(files::findFiles(host_), nullptr);
    treefactory::findTreeFactory(host_)->createVirtualBay(L"Rovudivado 1", L"Rovudivado");
    // The timers of the keepers, made here with periods that never come.
    for (const char* timer : {sm::ShowListMaintainer::kRetryTimer, "2500ms"}) {
      events().timerEvents().create(timer, 24 * 3600 * 1000);
    }
    neighbours_ = std::make_unique<sm::ShowListNeighbours>(sm::ShowListNeighbours::of(host_));
  }

  events::Events& events() { return *events::findEvents(host_); }
  files::Files& files() { return *files::findFiles(host_); }
  void tick(const char* timer) { events().timerEvents().lookup(timer)->fire(); }

  zelk::Attribute& status(const char* item, const char* attribute = "Value") {
    return neighbours_->statusAttribute("Show", item, attribute);
  }
  zelk::Attribute& screen(const char* attribute) { return neighbours_->showOverview(attribute); }
  zelk::Attribute& dateTime(const char* attribute) {
    return neighbours_->statusAttribute("System Information", "Date Time", attribute);
  }
  // Turns the control bay's knob one detent (value 1 right, 0 left).
  void turn(const char* knob, std::int32_t value) { neighbours_->knob(knob).setValue(value); }
  void press(const char* button) {
    neighbours_->button(button).setValue(std::int32_t{1});
    neighbours_->button(button).setValue(std::int32_t{0});
  }

  // The names of a list attribute's entries, in order.
  static std::vector<std::wstring> names(const zelk::Attribute& list) {
    std::vector<std::wstring> shown;
    for (const std::wstring& entry : list.getValueAsStringArray())
      shown.emplace_back(sm::entryName(entry));
    return shown;
  }

  // A show folder of the root with its show file last written at the moment.
  static void writeShow(const stdfs::path& root, const std::string& name,
                        std::chrono::system_clock::time_point written = localTime(2020, 1, 1, 12, 0),
                        const char* file = "Show.snp_v3", bool readOnly = false) {
    const stdfs::path folder = root / name;
    stdfs::create_directories(folder / "Snapshots");
    std::ofstream(folder / file, std::ios::binary) << "show " << name;
    std::ofstream(folder / "Snapshots" / "Snapshot     1.snp_v3", std::ios::binary) << "cue of " << name;
    stdfs::last_write_time(folder / file,
                           stdfs::file_time_type::clock::now() + (written - std::chrono::system_clock::now()));
    if (readOnly) (void)plat::fs::setReadOnly(plat::fromUtf8((folder / file).string()), true);
  }
  static std::wstring wide(const stdfs::path& path) { return plat::fromUtf8(path.string()); }
  static std::string read(const stdfs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Waits until the Files worker has done what it was asked so far.
  void drain() {
    ASSERT_TRUE(zelktest::drainFiles(files(), scratch_.path() / ("sentinel" + std::to_string(++sentinels_))))
        << "the Files worker did not finish";
  }

  // The texts of the show menu's errors, oldest first.
  std::vector<std::wstring> errors() {
    std::vector<std::wstring> texts;
    for (const auto& message :
         messagelog::findMessageLog(host_)->getLogmessages({L"ShowManagement", messagelog::kError})) {
      texts.push_back(message.text);
    }
    return texts;
  }

  // The fake machine comes before the Files plug-in, which reads it: no
  // stick of the machine the tests run on ever shows.
  zelktest::FakeVolumes machine_;
  zelktest::ScratchFolder scratch_{"showlists"};
  zelktest::ProgramFolder program_;
  stdfs::path data_ = scratch_.path() / "data";
  stdfs::path localRoot_ = data_ / "Shows";
  zelktest::TestHost host_;
  zelktest::GraphicalUIDouble gui_;
  RecordingShows shows_;
  std::unique_ptr<sm::ShowListNeighbours> neighbours_;
  int sentinels_ = 0;
};

}  // namespace showstest
