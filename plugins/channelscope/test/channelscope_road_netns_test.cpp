// The channel scope page and the messages page on a Di6 as StartZelk runs
// it, inside the private network namespace of scripts/netns: ZelkSurfaceSim
// plays the bays, the simulated core listens, every plug-in of the program
// folder runs in this process. The snapshot section's SETUP key opens the
// channel scope page over the control bay's touch screen with the scope
// field in its Tactronix row; touches on the page's keys (the bay's touch
// cells, pointed at the page's keys) choose bay 2 and toggle its channel 3,
// which the page's and the field's lists show; the key again closes the page.
// On the LOG tab's page a message logged is the list's newest row and
// the page's arrows move the current row.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"
#include "zelktest/message_pump.h"
#include "zelktest/road_test.h"

namespace {

using namespace std::chrono_literals;

const std::string kBay = "VirtualDesk\\Bays\\Rovudivado 1\\";
const std::string kScope = "Status\\Categories\\Snapshot\\Parameters\\ChannelScope\\Attributes\\";
const std::string kLog = "Status\\Categories\\System Information\\Parameters\\MessageLog\\Attributes\\";

class ChannelScopeRoad : public zelktest::RoadTest {
 protected:
  ChannelScopeRoad() : RoadTest("channelscope-road") {}

  // The control mapping drops a key's press that follows its last change
  // within its debounce time: each key waits a second.
  static void settle() {
    zelktest::pumpUntil([] { return false; }, 1s);
  }
  // A key of the control bay (the simulator's fourth bay), or one of its
  // touch cells ("3/TACTRONIX TOUCH 105": strip 3's), pressed and released.
  bool tap(const std::string& key) {
    settle();
    return surface_->type("press 4 " + key) && surface_->type("release 4 " + key);
  }
  // The touch cell of strip s, column and row crr, once the page has pointed
  // it at the key.
  bool touch(int strip, const std::string& cell, const std::wstring& key) {
    zelk::Attribute& remap =
        at(kBay + "Buttons\\TACTRONIX TOUCH " + std::to_string(strip) + " " + cell + "\\Attributes\\RemapTo");
    if (!zelktest::pumpUntil([&] { return remap.getValueAsString() == key; }, 10s)) {
      ADD_FAILURE() << "the cell " << strip << " " << cell << " presses '" << plat::toUtf8(remap.getValueAsString())
                    << "', not '" << plat::toUtf8(key) << "'";
      return false;
    }
    return tap(std::to_string(strip) + "/TACTRONIX TOUCH " + cell);
  }
  // The graphical UI's area of the control bay's touch screen.
  zelk::Attribute& area(const std::string& name) {
    for (int k = 1; k <= 8; ++k) {
      const std::string bay = "GraphicalUI\\Bays\\Bay " + std::to_string(k);
      const zelk::Attribute* physical = host_->getAttribute(bay + "\\Attributes\\physicaldesk::Bay");
      if (physical != nullptr && physical->getValueAsItemReference().getItem() != nullptr &&
          physical->getValueAsItemReference().getItem()->getName() == "Rovudivado 1")
        return at(bay + "\\Areas\\" + name + "\\Attributes\\Visible Screens");
    }
    throw std::runtime_error("no touch screen of the control bay");
  }
  static bool shows(zelk::Attribute& area, const wchar_t* screen) {
    const zelk::StringArray shown = area.getValueAsStringArray();
    return std::find(shown.begin(), shown.end(), screen) != shown.end();
  }
  std::int32_t entry(const std::string& list, std::size_t i) {
    const zelk::LongArray values = at(kScope + list).getValueAsLongArray();
    return i < values.size() ? values[i] : -1;
  }
};

TEST_F(ChannelScopeRoad, TheSetupKeyOpensThePageWhoseTouchesChooseTheBayAndItsChannels) {
  ASSERT_NO_FATAL_FAILURE(start());
  zelk::Attribute& machine = at(kBay + "Attributes\\TactronixStateMachine");
  zelk::Attribute& topLeft = area("TouchTopLeft");
  zelk::Attribute& tactronix = area("Tactronix");
  ASSERT_TRUE(shows(tactronix, L"TactronixRovudivadoControls"));

  ASSERT_TRUE(tap("SETUP snapshot control"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"ChannelScope"; }, 10s))
      << "the machine is in " << plat::toUtf8(machine.getValueAsString());
  EXPECT_TRUE(shows(topLeft, L"ChannelScope"));
  EXPECT_TRUE(shows(tactronix, L"ChannelScope - Tactronix"));
  EXPECT_FALSE(shows(tactronix, L"TactronixRovudivadoControls"));
  EXPECT_EQ(at(kScope + "ConfigActive").getValueAsLong(), 1);

  // BAY 2 (600, 100)-(650, 150): strip 7's first two cells of rows 5 and 6.
  ASSERT_TRUE(touch(7, "105", L"ChannelScope Select Bay 2"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return at(kScope + "SelectedBay").getValueAsLong() == 2; }, 10s));
  const std::int32_t before = entry("CurrentBaySelectedChannels", 2);
  ASSERT_GE(before, 0) << "bay 2 shows no third channel";
  // Channel 3 (100, 0)-(150, 50): strip 2's first two cells of rows 1 and 2.
  ASSERT_TRUE(touch(2, "101", L"ChannelScope Select Channel 3"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return entry("CurrentBaySelectedChannels", 2) == 1 - before; }, 10s))
      << "channel 3 of bay 2 stayed " << before;
  // The field's column of bay 2 shows it too; bay 1's third channel is not touched.
  EXPECT_EQ(entry("Bay2ChannelSelections", 2), 1 - before);
  ASSERT_TRUE(touch(2, "101", L"ChannelScope Select Channel 3"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return entry("CurrentBaySelectedChannels", 2) == before; }, 10s));

  // The key again: back to the default page, the encoders' controls in the row.
  ASSERT_TRUE(tap("SETUP snapshot control"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Default Rovudivado"; }, 10s))
      << "the machine is in " << plat::toUtf8(machine.getValueAsString());
  EXPECT_TRUE(zelktest::pumpUntil([&] { return shows(tactronix, L"TactronixRovudivadoControls"); }, 10s));
  EXPECT_EQ(at(kScope + "ConfigActive").getValueAsLong(), 0);
}

TEST_F(ChannelScopeRoad, TheMessagesTabShowsTheNewestMessageAndItsArrowsMoveTheCurrentRow) {
  ASSERT_NO_FATAL_FAILURE(start());
  zelk::Attribute& machine = at(kBay + "Attributes\\TactronixStateMachine");
  zelk::Attribute& topLeft = area("TouchTopLeft");
  messagelog::MessageLog* log = messagelog::findMessageLog(host_->plugins());
  ASSERT_NE(log, nullptr);
  // Past the start's own messages.
  zelktest::pumpUntil([] { return false; }, 3s);
  for (int n = 1; n <= 3; ++n)
    log->postMessage(messagelog::kError, L"ChannelScopeRoad", L"road message " + std::to_wstring(n));
  zelk::Attribute& messages = at(kLog + "Messages");
  ASSERT_TRUE(zelktest::pumpUntil(
      [&] {
        const zelk::StringList listed = messages.getValueAsStringList();
        return !listed.empty() && listed.back().find(L"road message 3") != std::wstring::npos;
      },
      10s))
      << messages.getValueAsStringList().size() << " listed, the newest '"
      << (messages.getValueAsStringList().empty() ? "" : plat::toUtf8(messages.getValueAsStringList().back())) << "'";

  ASSERT_TRUE(tap("MENU"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Menu"; }, 10s));
  // The LOG tab (526, 14)-(601, 52): strip 6's cells 2 to 4 of rows 1 and 2.
  ASSERT_TRUE(touch(6, "201", L"Menu Tab LOG"));
  ASSERT_TRUE(zelktest::pumpUntil([&] { return machine.getValueAsString() == L"Menu - Messages"; }, 10s))
      << "the machine is in " << plat::toUtf8(machine.getValueAsString());
  EXPECT_TRUE(shows(topLeft, L"Menu - Messages"));
  EXPECT_TRUE(shows(topLeft, L"Menu - Tabs"));
  EXPECT_EQ(at(kBay + "Attributes\\CurrentMenu").getValueAsString(), L"LOG");

  zelk::Attribute& current = at(kLog + "Current Index");
  zelk::Attribute& newest = at(kLog + "Draw Most Recent");
  newest.setValue(std::int32_t{1});
  // The arrows (619, 16)-(666, 63) and (619, 190)-(666, 237) of the page at (0, 55): strip 7's cells 2 and 3 of
  // rows 4 and 5, and of rows 11 and 12.
  ASSERT_TRUE(touch(7, "204", L"Messages Up"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return newest.getValueAsLong() == 0; }, 10s)) << "still drawing the newest";
  const std::int32_t first = current.getValueAsLong();
  ASSERT_TRUE(touch(7, "211", L"Messages Down"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return current.getValueAsLong() == first + 1; }, 10s))
      << "Current Index " << current.getValueAsLong() << " after " << first;
  ASSERT_TRUE(touch(7, "204", L"Messages Up"));
  EXPECT_TRUE(zelktest::pumpUntil([&] { return current.getValueAsLong() == first; }, 10s))
      << "Current Index " << current.getValueAsLong() << " after " << first + 1;
}

}  // namespace
