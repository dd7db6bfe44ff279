// The date-and-time page over the real Status and the bay "Rovudivado 1" made
// by the tree factory, with "100ms" ticked by hand and a fake clock; and the
// machine clock's setting through the time tool of a fake console.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "DateTimeSettings.h"
#include "LocalClock.h"
#include "events/Events.h"
#include "platform/registry.h"
#include "status/Status.h"
#include "treefactory/TreeFactory.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelktest/manual_events.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/reset_hooks.h"
#include "zelktest/scratch_folder.h"
#include "zelktest/test_host.h"

namespace {

using datetime::LocalTime;

class FakeClock final : public datetime::LocalClock {
 public:
  explicit FakeClock(LocalTime* now, std::vector<LocalTime>* sets) : now_(now), sets_(sets) {}
  LocalTime now() override { return *now_; }
  bool set(const LocalTime& time) override {
    sets_->push_back(time);
    return true;
  }

 private:
  LocalTime* now_;
  std::vector<LocalTime>* sets_;
};

class DateTimeTest : public testing::Test {
 protected:
  DateTimeTest() {
    host_.product = L"Di6";
    host_.mainDirectory = program_.mainDirectory();
    host_.add(events_);
    tick_ = events_.events().timerEvents().create("100ms", 100);
    EXPECT_EQ(
        host_.startInHostOrder({module(L"Xml"), module(L"Status"), module(L"VirtualDesk"), module(L"TreeFactory")})
            .size(),
        4u);
    treefactory::findTreeFactory(host_)->createVirtualBay(L"Rovudivado 1", L"Rovudivado");
  }
  ~DateTimeTest() override {
    settings_.reset();
    host_.releaseAll();
  }
  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }
  void make() {
    settings_ = std::make_unique<datetime::DateTimeSettings>(values(), *tick_, bay(),
                                                             std::make_unique<FakeClock>(&now_, &sets_));
  }
  zelk::Attributes& values() {
    return status::findStatus(host_)
        ->categories()
        .find("System Information")
        .parameters()
        .find("Date Time")
        .getAttributes();
  }
  virtualdesk::Bay& bay() { return virtualdesk::findVirtualDesk(host_)->bays().find("Rovudivado 1"); }
  zelk::Attribute& value(const char* name) { return values().find(name); }
  std::int32_t number(const char* name) { return value(name).getValueAsLong(); }
  std::wstring text(const char* name) { return value(name).getValueAsString(); }
  zelk::Attribute& knob(const char* name) { return bay().knobs().find(name).getAttributes().find("Value"); }
  zelk::Attribute& button(const char* name) { return bay().buttons().find(name).getAttributes().find("Value"); }

  zelktest::ProgramFolder program_;
  zelktest::TestHost host_;
  zelktest::ManualEvents events_;
  events::TimerEvent* tick_ = nullptr;
  LocalTime now_{2018, 3, 7, 0, 30, 0};
  std::vector<LocalTime> sets_;
  std::unique_ptr<datetime::DateTimeSettings> settings_;
};

TEST(DateTimeTexts, DateAndTimeByTheirFormats) {
  EXPECT_EQ(datetime::dateText(7, 3, 2018, 0), L"7/3/2018");
  EXPECT_EQ(datetime::dateText(7, 3, 2018, 1), L"3/7/2018");
  EXPECT_EQ(datetime::dateText(7, 3, 2018, 2), L"2018/3/7");
  EXPECT_EQ(datetime::dateText(7, 3, 2018, 3), L"");
  EXPECT_EQ(datetime::timeText(0, 5, 9, 0, 0), L"12:05:09 AM");
  EXPECT_EQ(datetime::timeText(1, 5, 9, 1, 0), L"01:05:09 PM");
  EXPECT_EQ(datetime::timeText(0, 5, 9, 0, 1), L"00:05:09");
}

TEST(DateTimeValidity, OnlyExistingDatesAndTimes) {
  EXPECT_TRUE(datetime::isValid({2020, 2, 29, 23, 59, 59}));
  EXPECT_FALSE(datetime::isValid({2019, 2, 29, 0, 0, 0}));
  EXPECT_FALSE(datetime::isValid({2100, 2, 29, 0, 0, 0}));
  EXPECT_FALSE(datetime::isValid({2020, 4, 31, 0, 0, 0}));
  EXPECT_FALSE(datetime::isValid({2020, 1, 1, 24, 0, 0}));
  EXPECT_EQ(datetime::serviceText({2020, 2, 9, 3, 4, 5}), "2020-02-09 03:04:05");
}

TEST_F(DateTimeTest, TheClockIsCopiedEveryTickInTwelveHourForm) {
  make();
  EXPECT_EQ(number("Hours"), 0);
  EXPECT_EQ(number("AM PM"), 0);
  EXPECT_EQ(text("Text Time"), L"12:30:00 AM");
  EXPECT_EQ(text("Text Date"), L"7/3/2018");
  now_ = {2018, 3, 7, 13, 5, 9};
  events_.tick("100ms");
  EXPECT_EQ(number("Hours"), 1);
  EXPECT_EQ(number("AM PM"), 1);
  EXPECT_EQ(text("Text Time"), L"01:05:09 PM");
  value("Date Format").setValue(3);
  EXPECT_EQ(text("Text Date"), L"");
}

TEST_F(DateTimeTest, SwitchingTheTimeFormatConvertsTheHours) {
  make();
  knob("Date Time - Hours").setValue(1);  // editing: the ticks leave the values
  value("Hours").setValue(3);
  value("AM PM").setValue(1);
  value("Time Format").setValue(1);
  EXPECT_EQ(number("Hours"), 15);
  EXPECT_EQ(text("Text Time"), L"15:30:00");
  value("Time Format").setValue(0);
  EXPECT_EQ(number("Hours"), 3);
  value("Hours").setValue(15);
  EXPECT_EQ(number("Hours"), 11) << "at most 11 in 12-hour form";
}

TEST_F(DateTimeTest, DaysAreKeptWithinTheirMonth) {
  make();
  knob("Date Time - Day").setValue(1);
  const struct {
    std::int32_t year, month, day, kept;
  } cases[] = {{2020, 2, 31, 29}, {2019, 2, 31, 28}, {2019, 4, 31, 30}, {2019, 5, 31, 31}, {2019, 2, 28, 28}};
  for (const auto& c : cases) {
    value("Year").setValue(c.year);
    value("Month").setValue(c.month);
    value("Day").setValue(c.day);
    EXPECT_EQ(number("Day"), c.kept) << c.year << "-" << c.month << "-" << c.day;
  }
  value("Month").setValue(2);
  value("Year").setValue(2020);
  value("Day").setValue(29);
  value("Year").setValue(2019);
  EXPECT_EQ(number("Day"), 29) << "a year change alone checks nothing";
  button("Date Time - Apply").setValue(1);
  EXPECT_EQ(sets_.size(), 1u) << "the clock decides about 29 February 2019";
}

TEST_F(DateTimeTest, KnobsFreezeCancelAndSetupActiveFollowAgain) {
  make();
  knob("Date Time - Day").setValue(5);
  value("Day").setValue(20);
  now_.minute = 31;
  events_.tick("100ms");
  EXPECT_EQ(number("Day"), 20);
  EXPECT_FALSE(settings_->isFollowing());
  button("Date Time - Cancel").setValue(1);
  events_.tick("100ms");
  EXPECT_EQ(number("Day"), 7);
  EXPECT_EQ(number("Minutes"), 31);
  bay().getAttributes().find("ConfirmedAction").setValue(std::wstring(L"PowerOff"));
  EXPECT_FALSE(settings_->isFollowing());
  value("Setup Active").setValue(1);
  EXPECT_TRUE(settings_->isFollowing());
}

TEST_F(DateTimeTest, ApplySetsTheClockOnPressAndReleaseFromTheValues) {
  make();
  knob("Date Time - Hours").setValue(1);
  value("Year").setValue(2020);
  value("Month").setValue(2);
  value("Day").setValue(29);
  value("Hours").setValue(1);
  value("Minutes").setValue(5);
  value("Seconds").setValue(9);
  value("AM PM").setValue(1);
  button("Date Time - Apply").setValue(1);
  button("Date Time - Apply").setValue(0);
  ASSERT_EQ(sets_.size(), 2u);
  for (const LocalTime& set : sets_)
    EXPECT_EQ(datetime::serviceText(set), "2020-02-29 13:05:09");
  EXPECT_TRUE(settings_->isFollowing());
}

// The machine clock: a fake console's time tool records its arguments.
class MachineClockTest : public testing::Test {
 protected:
  MachineClockTest() {
    zelktest::setEnvironmentForTest("ZELK_REGISTRY_ROOT", (folder_.path() / "registry").c_str());
    tool_ = folder_.path() / "time-tool";
    std::ofstream(tool_) << "#!/bin/sh\necho \"$@\" >> " << (folder_.path() / "calls").string() << "\n";
    std::filesystem::permissions(tool_, std::filesystem::perms::owner_all);
    zelktest::setEnvironmentForTest("ZELK_TIME_TOOL", tool_.c_str());
  }
  std::string calls() const {
    std::ifstream in(folder_.path() / "calls");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  zelktest::ScratchFolder folder_{"datetime-clock"};
  std::filesystem::path tool_;
  std::vector<std::wstring> traces_;
  std::unique_ptr<datetime::LocalClock> clock_ =
      datetime::makeMachineClock([this](const std::wstring& text) { traces_.push_back(text); });
};

TEST_F(MachineClockTest, APcNeverSetsTheClock) {
  EXPECT_FALSE(clock_->set({2020, 2, 29, 13, 5, 9}));
  EXPECT_EQ(calls(), "");
  ASSERT_FALSE(traces_.empty());
}

TEST_F(MachineClockTest, AConsoleSetsItThroughTheTimeToolAndRefusesDatesThatDoNotExist) {
  ASSERT_TRUE(plat::registry::createKey(plat::registry::kConsoleKey));
  EXPECT_TRUE(clock_->set({2020, 2, 29, 13, 5, 9}));
  EXPECT_EQ(calls(), "set-time 2020-02-29 13:05:09\n");
  EXPECT_FALSE(clock_->set({2019, 2, 29, 13, 5, 9}));
  EXPECT_EQ(calls(), "set-time 2020-02-29 13:05:09\n") << "never moved into March";
}

}  // namespace
