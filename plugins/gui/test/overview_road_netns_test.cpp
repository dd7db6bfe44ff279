// The status overview in the top right of the control bay's touch screen with
// every plug-in and the racks answering, in the private network namespace of
// scripts/netns (control_bay_road.h). On a Di6 and a Ke1 its text line reads
// what the message log lists: nothing once the log is cleared, nor for a
// system error (written to the log file, not listed); the text of the one
// unread error in red; the number of unread messages in red once there are
// two or more. On a Ke5k the status and cue list overviews take their reduced
// height while the core enables 128 channels and their full height once it
// enables 64 (both ways without a core: gui_models_test).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "control_bay_road.h"
#include "messagelog/MessageLog.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelktest/message_pump.h"

namespace {

using namespace std::chrono_literals;
using namespace guitest;

constexpr char kLog[] = "Status\\Categories\\System Information\\Parameters\\MessageLog\\Attributes\\";

class OverviewRoad : public ControlBayRoad {
 protected:
  // The overview's left edge on the touch screens' window.
  int left() const { return ke1() ? 1400 : 600; }
  // Its text line: (7, 24) to (w - 8, h - 8) of the 200 x 45 field.
  draw::Rect line() const { return {left() + 7, 24, left() + 192, 37}; }
};

TEST_P(OverviewRoad, TheLineReadsTheUnreadErrorInRedThenHowManyAreUnread) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/ke1()));
  messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
  ASSERT_NE(log, nullptr);
  zelk::Attribute& unread = at(std::string(kLog) + "Unread Messages");
  const auto newest = [&] {
    const zelk::StringList listed = at(std::string(kLog) + "Messages").getValueAsStringList();
    return listed.empty() ? std::string("none") : plat::toUtf8(listed.back());
  };
  // Past the start's own messages, then none unread: the line is empty.
  zelktest::pumpFor(3s);
  log->clear();
  zelktest::pumpFor(2s);
  ASSERT_EQ(unread.getValueAsLong(), 0) << "a message came after the log was cleared: " << newest();
  const draw::Surface cleared = pictureWhen([&](const draw::Surface& p) { return redPixels(p, line()) == 0; });
  keep(cleared, "cleared");
  ASSERT_EQ(redPixels(cleared, line()), 0) << "the line stays red with no message unread";

  // A system error goes to the log file only: nothing unread, the line as it was.
  log->postMessage(messagelog::kSysError, L"OverviewRoad", L"Socket closed");
  zelktest::pumpFor(2s);
  EXPECT_EQ(unread.getValueAsLong(), 0);
  EXPECT_TRUE(guitest::same(pictureWhen([](const draw::Surface&) { return true; }), cleared, line()));

  // One error: its text in red.
  log->postMessage(messagelog::kError, L"OverviewRoad", L"Fan failure");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return unread.getValueAsLong() == 1; }, 10s)) << unread.getValueAsLong();
  const draw::Surface one = pictureWhen([&](const draw::Surface& p) { return redPixels(p, line()) > 20; });
  keep(one, "one_unread");
  EXPECT_GT(redPixels(one, line()), 20) << "the unread error is not shown in red";

  // Two, then three: the count in red, its figure the only change between
  // them; the first message's text is gone.
  log->postMessage(messagelog::kError, L"OverviewRoad", L"Power supply 2 lost");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return unread.getValueAsLong() == 2; }, 10s)) << unread.getValueAsLong();
  const draw::Rect afterFigure{line().left + 12, line().top, line().right, line().bottom};
  const draw::Surface two = pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, one, line()); });
  keep(two, "two_unread");
  EXPECT_GT(redPixels(two, line()), 20) << "the count is not red";
  EXPECT_FALSE(guitest::same(two, one, afterFigure)) << "the line still reads the first message";
  log->postMessage(messagelog::kError, L"OverviewRoad", L"Power supply 1 lost");
  ASSERT_TRUE(zelktest::pumpUntil([&] { return unread.getValueAsLong() == 3; }, 10s)) << unread.getValueAsLong();
  const draw::Surface three = pictureWhen([&](const draw::Surface& p) { return !guitest::same(p, two, line()); });
  keep(three, "three_unread");
  EXPECT_FALSE(guitest::same(three, two, line())) << "the count did not change";
  EXPECT_TRUE(guitest::same(three, two, afterFigure)) << "more than the figure changed: the newest message is shown";
}

INSTANTIATE_TEST_SUITE_P(Models, OverviewRoad, testing::Values("di6", "ke1"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The Ke5k's two heights, chosen by the core's enabled channels.
class OverviewHeightRoad : public ControlBayRoad {};

TEST_P(OverviewHeightRoad, BothOverviewsTakeTheirReducedHeightAt128ChannelsAndTheirFullHeightAt64) {
  ASSERT_NO_FATAL_FAILURE(start(/*surface=*/false));
  zelk::Attribute& channels =
      at("Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\Enabled channels");
  // The status overview's frame: its left edge at x 601 from the top; at full
  // height it runs past row 22 down to row 43, where the reduced field has
  // ended and the cue list overview below it begins at 47.
  const auto fullHeight = [](const draw::Surface& p) { return p.pixel(601, 40) == p.pixel(601, 10); };
  // Below the status overview (whose boxes follow the racks as they come).
  const draw::Rect below{600, 22, 800, 150};
  channels.setValue(std::int32_t{128});
  const draw::Surface reduced = pictureWhen([&](const draw::Surface& p) { return !fullHeight(p); });
  keep(reduced, "reduced");
  EXPECT_FALSE(fullHeight(reduced)) << "the status overview is full height at 128 channels";

  channels.setValue(std::int32_t{64});
  const draw::Surface full = pictureWhen([&](const draw::Surface& p) { return fullHeight(p); });
  keep(full, "full");
  EXPECT_TRUE(fullHeight(full)) << "the status overview is not full height at 64 channels";
  // The cue list overview moved down and grew: the column below the status
  // overview is another picture.
  EXPECT_FALSE(guitest::same(full, reduced, below)) << "the cue list overview stayed where it was";
}

INSTANTIATE_TEST_SUITE_P(Models, OverviewHeightRoad, testing::Values("ke5k"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
