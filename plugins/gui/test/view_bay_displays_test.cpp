// Which display belongs to which bay, on the fake display provider.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "guiview/BayDisplays.h"
#include "zelktest/fake_display_provider.h"

namespace guitest {
namespace {

using guiview::BayDisplays;
using guiview::BayDisplayTable;
using guiview::MappingMethod;
using plat::gui::Monitor;
using zelktest::FakeDisplayProvider;

Monitor edidMonitor(const std::wstring& name, int left, std::optional<std::uint32_t> serial) {
  Monitor m;
  m.name = name;
  m.bounds = {left, 0, left + 800, 600};
  m.attached = true;
  if (serial) m.edid = FakeDisplayProvider::edidWithSerial(*serial);
  return m;
}

Monitor connectorMonitor(const std::wstring& name, int left, std::uint32_t connector) {
  Monitor m = edidMonitor(name, left, std::nullopt);
  m.connectorId = connector;
  return m;
}

struct Posted {
  std::vector<std::wstring> texts;
  messagelog::MessagePoster poster() {
    return [this](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      EXPECT_EQ(type, messagelog::kInfo);
      EXPECT_EQ(category, L"Gui");
      texts.push_back(text);
    };
  }
};

BayDisplayTable map(FakeDisplayProvider& provider, const std::wstring& model) {
  BayDisplays displays(provider, model, {}, {});
  BayDisplayTable table;
  displays.mapBaysToDisplays(guiview::mappingMethodFor(model), table);
  return table;
}

TEST(BayDisplays, TheEdidSerialGivesTheBayAndTheMonitorAtTheLeftEdgeIsTheControlBays) {
  FakeDisplayProvider provider;
  provider.attached = {edidMonitor(L"DP-1", 800, 0x11), edidMonitor(L"DP-2", 1600, 0x12),
                       edidMonitor(L"DP-3", 2400, 0x13), edidMonitor(L"DP-4", 0, std::nullopt)};
  EXPECT_EQ(map(provider, L"Ke5k"), (BayDisplayTable{{1, L"DP-1"}, {2, L"DP-2"}, {3, L"DP-4"}, {4, L"DP-3"}}));

  // On a Ke7k the serial 0x13 at x = 0 is the control bay (4), not bay 3.
  provider.attached = {edidMonitor(L"DP-1", 800, 0x11), edidMonitor(L"DP-3", 0, 0x13)};
  EXPECT_EQ(map(provider, L"Ke7k"), (BayDisplayTable{{1, L"DP-1"}, {4, L"DP-3"}}));

  // A model without tables maps nothing but the control bay it does not have.
  EXPECT_TRUE(map(provider, L"Di6").empty());
  EXPECT_EQ(guiview::edidSerial(FakeDisplayProvider::edidWithSerial(0x11)), std::wstring(L"00011"));
  EXPECT_EQ(guiview::edidSerial(std::vector<std::uint8_t>(15, 1)), std::nullopt);
}

TEST(BayDisplays, TheConnectorIdInHexGivesTheBayAndTheFirstUnknownMonitorCanBeTheControlBays) {
  FakeDisplayProvider provider;
  // 335873 is 0x52001: bay 3 of a De2d.
  provider.attached = {connectorMonitor(L"HDMI-1", 0, 335873), connectorMonitor(L"HDMI-2", 800, 0x52000),
                       connectorMonitor(L"HDMI-3", 1600, 0x77), connectorMonitor(L"HDMI-4", 2400, 0x78)};
  BayDisplays displays(provider, L"De2d", {}, {});
  std::int32_t bay = 0;
  EXPECT_TRUE(displays.lookupOutputId(L"52001", bay));
  EXPECT_EQ(bay, 3);
  EXPECT_FALSE(displays.lookupOutputId(L"77", bay));
  EXPECT_EQ(bay, -1);
  // Two monitors in no table: only the first is the free display, which takes the control bay 2.
  EXPECT_EQ(map(provider, L"De2d"), (BayDisplayTable{{1, L"HDMI-2"}, {2, L"HDMI-3"}, {3, L"HDMI-1"}}));
  // With the control bay's own identifier present, the free display stays free.
  provider.attached.push_back(connectorMonitor(L"HDMI-5", 3200, 0x40f04));
  EXPECT_EQ(map(provider, L"De2d"), (BayDisplayTable{{1, L"HDMI-2"}, {2, L"HDMI-5"}, {3, L"HDMI-1"}}));
  // A monitor without a connector id is left out.
  provider.attached = {connectorMonitor(L"X", 0, 0)};
  EXPECT_TRUE(map(provider, L"Ke1k").empty());
}

TEST(BayDisplays, TwoAssignmentsForOneBayKeepTheDisplayWhoseSerialSortsFirst) {
  FakeDisplayProvider provider;
  // 0x40f04 and 0x4070400 both mean bay 3 on a Ke3k; "40f04" sorts after "4070400".
  provider.attached = {connectorMonitor(L"A", 800, 0x40f04), connectorMonitor(L"B", 1600, 0x4070400)};
  EXPECT_EQ(map(provider, L"Ke3k"), (BayDisplayTable{{3, L"B"}}));
}

// Each count of displays is told once, not at every look.
TEST(BayDisplays, TooFewDisplaysAreWaitedForTenTimesTwoSecondsAndThenReported) {
  FakeDisplayProvider provider;
  provider.attached = {edidMonitor(L"A", 1600, 1), edidMonitor(L"B", 0, 2), edidMonitor(L"C", 800, 3)};
  provider.attached[1].primary = true;
  Posted posted;
  std::chrono::milliseconds slept{0};
  BayDisplays displays(provider, L"Ke7k", posted.poster(), [&](std::chrono::milliseconds d) { slept += d; });
  const auto found = displays.waitForDisplays(4);
  EXPECT_EQ(slept, std::chrono::seconds(20));
  ASSERT_EQ(posted.texts.size(), 2u);
  EXPECT_EQ(posted.texts.front(), L"EnumDisplayDevices: only 3 connected displays found\n");
  EXPECT_EQ(posted.texts.back(), L"There are not enough displays (3) available to display all bays (4)\n");
  ASSERT_EQ(found.size(), 3u);  // sorted by left edge
  EXPECT_EQ(found[0].name, L"B");
  EXPECT_TRUE(found[0].primary);
  EXPECT_EQ(BayDisplays::findMonitorAt(found, 800)->name, L"B");  // the first whose edges hold x
  EXPECT_EQ(BayDisplays::findMonitorAt(found, 2400)->name, L"A");
  EXPECT_FALSE(BayDisplays::findMonitorAt(found, 2401));

  // The fourth display arrives during the wait: no second message.
  posted.texts.clear();
  slept = {};
  BayDisplays arriving(provider, L"Ke7k", posted.poster(), [&](std::chrono::milliseconds d) {
    slept += d;
    if (slept == std::chrono::seconds(4)) provider.attached.push_back(edidMonitor(L"D", 2400, 4));
  });
  EXPECT_EQ(arriving.waitForDisplays(4).size(), 4u);
  EXPECT_EQ(slept, std::chrono::seconds(4));
  EXPECT_EQ(posted.texts, std::vector<std::wstring>{L"EnumDisplayDevices: only 3 connected displays found\n"});

  // A count that changes is told again.
  posted.texts.clear();
  slept = {};
  provider.attached.resize(2);
  BayDisplays changing(provider, L"Ke7k", posted.poster(), [&](std::chrono::milliseconds d) {
    slept += d;
    if (slept == std::chrono::seconds(2)) provider.attached.push_back(edidMonitor(L"C", 800, 3));
  });
  EXPECT_EQ(changing.waitForDisplays(4).size(), 3u);
  EXPECT_EQ(posted.texts, (std::vector<std::wstring>{L"EnumDisplayDevices: only 2 connected displays found\n",
                                                     L"EnumDisplayDevices: only 3 connected displays found\n",
                                                     L"There are not enough displays (3) available to display all "
                                                     L"bays (4)\n"}));
}

}  // namespace
}  // namespace guitest
