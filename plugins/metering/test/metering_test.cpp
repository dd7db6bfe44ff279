// The metering service as a whole: the stereo partners of buses, the rebuild
// when the bus mode changes, the "Mix" links of masters, stop and start, and
// the self-test.

#include "metering_fixture.h"
#include "zelktest/recording_output.h"

namespace meteringtest {
namespace {

using MeteringService = MeteringFixture;

// One row of the partner table: with the bus mode at expanded on the given product, bus must pair
// with partner.
struct PartnerCase {
  const wchar_t* product;
  std::int32_t expanded;
  std::int32_t bus;
  std::int32_t partner;
};

class PartnerNumbers : public MeteringFixture, public testing::WithParamInterface<PartnerCase> {
 protected:
  // Each row picks its own product, because the distance between partners in expanded mode differs
  // from one product to the other.
  std::wstring product() const override { return GetParam().product; }
};

TEST_P(PartnerNumbers, FollowTheBusMode) {
  const PartnerCase& c = GetParam();
  writeConfiguration("", "");
  // The mode is set before start, so these cases check that start takes up the mode it finds; the
  // reaction to a later change is tested separately below.
  status("System Information", "Core", "Expanded Stereo Busses Mode").setValue(c.expanded);
  ASSERT_TRUE(metering->start(host));
  EXPECT_EQ(metering->partnerNumber(c.bus), c.partner);
}

// Mode 0 pairs neighbours, odd with the next even: 63 with 64, and 2 back with 1. Mode 1 pairs
// across halves of the bus range: 32 apart on Ta2 (1 with 33, 32 with 64), 24 apart on Ke1M2 (24
// with 48, 25 with 1).
INSTANTIATE_TEST_SUITE_P(Buses, PartnerNumbers,
                         testing::Values(PartnerCase{L"Ta2", 0, 1, 2}, PartnerCase{L"Ta2", 0, 2, 1},
                                         PartnerCase{L"Ta2", 0, 63, 64}, PartnerCase{L"Ta2", 1, 1, 33},
                                         PartnerCase{L"Ta2", 1, 33, 1}, PartnerCase{L"Ta2", 1, 32, 64},
                                         PartnerCase{L"Ke1M2", 1, 24, 48}, PartnerCase{L"Ke1M2", 1, 25, 1}));

// "3 Bus" has no "4 Bus": it pairs with the first channel, an input, whose
// level then shows on its other side.
TEST_F(MeteringService, ABusWithoutItsPartnerPairsWithTheFirstChannel) {
  // Links are configured for the type "Bus" alone, so what appears on the strip of "3 Bus" comes
  // from that bus's own links.
  writeConfiguration(
      linkType("StereoSimpleMeter", "Meter19Elements6HeadRoom"),
      channelType("Bus", meterLink("Desk", "Stereo Meter", "StereoSimpleMeter", "Fader", "After Fader Meter")));
  // Made before the bus, so that this input is the first channel of the mixer.
  mixer::Channel& first = channel("1", L"Input");
  zelk::Attribute& firstLevel = parameter(first, "Fader", "After Fader Meter");
  strip("1");
  shippedBus("3 Bus");
  mixer->channels().find("3 Bus").getAttributes().find("Width").setValue(std::int32_t{0});
  ASSERT_TRUE(metering->start(host));
  firstLevel.setValue(-3.0);
  // The test sets no level on the bus itself, so 18 on its left meter can come only from the
  // input's -3.0.
  EXPECT_EQ(meter(strip("3 Bus"), "Stereo Meter Left").getValueAsLong(), 18) << "the first channel, lower: left";
}

TEST_F(MeteringService, ToggledTwiceTheBusModeGivesTheSameLinks) {
  shippedInput("1");
  // Three buses are enough for both modes: 1 pairs with 2 in mode 0 and with 33 in mode 1.
  for (const char* bus : {"1 Bus", "2 Bus", "33 Bus"})
    shippedBus(bus);
  ASSERT_TRUE(metering->start(host));
  // Keeps the attribute addresses as well as the names, so two equal descriptions mean the same
  // sources tied to the same targets in the same order.
  const auto describe = [this] {
    std::vector<std::tuple<std::string, std::string, const zelk::Attribute*, const zelk::Attribute*>> links;
    for (const auto& link : metering->boundLinks())
      links.emplace_back(link.owner, link.name, link.source, link.target);
    return links;
  };
  const auto before = describe();
  zelk::Attribute& mode = status("System Information", "Core", "Expanded Stereo Busses Mode");
  mode.setValue(std::int32_t{1});
  // Just the number is compared here, since in expanded mode the partner's source is a different
  // attribute.
  EXPECT_EQ(describe().size(), before.size());
  mixer::Channel& one = mixer->channels().find("1 Bus");
  one.getAttributes().find("Width").setValue(std::int32_t{0});
  parameter(mixer->channels().find("33 Bus"), "Fader", "After Fader Meter").setValue(-30.0);
  // The level was set on "33 Bus" but is read on the strip of "1 Bus"; 33 is the higher of the
  // pair and so shows on the right.
  EXPECT_EQ(meter(strip("1 Bus"), "Stereo Meter Right").getValueAsLong(), 9) << "expanded: 1 pairs with 33";
  mode.setValue(std::int32_t{0});
  EXPECT_EQ(describe(), before);
  // 5 for the input and 3 for each of the three buses, 14 in all. Two rebuilds have run by now, so
  // a higher number would point to links left over from an earlier build.
  EXPECT_EQ(metering->tickingCount(), 5U + 3U * 3U) << "the decaying meters and overload lamps";
}

TEST_F(MeteringService, AMasterTakesTheMixLinks) {
  mixer::Channel& master = channel("Master", L"Master");
  parameter(master, "Fader", "After Fader Meter");
  parameter(master, "Compressor/Limiter", "Meter", 0.0);
  virtualdesk::Strip& made = strip("Master");
  meter(made, "MeterBridge Meter", true);
  for (const char* m : {"Mono Meter", "Grm Meter", "Overload Meter"})
    meter(made, m);
  ASSERT_TRUE(metering->start(host));
  std::vector<std::string> names;
  for (const auto& link : metering->boundLinks())
    names.push_back(link.name);
  // Whole vectors are compared, so the order of the links counts and an additional link fails the
  // test too.
  EXPECT_EQ(names, (std::vector<std::string>{"Master Desk Meter", "Input Grm Meter", "Input Overload Meter",
                                             "Input MeterBridge Meter"}));
}

TEST_F(MeteringService, StopLeavesNoLinkSubscribedAndAStartBuildsThemAnew) {
  shippedInput("1");
  ASSERT_TRUE(metering->start(host));
  const std::size_t count = metering->boundLinks().size();
  // Both references are used across stop and the second start, which works because the attributes
  // belong to the mixer and the strip and not to the links.
  zelk::Attribute& level = parameter(mixer->channels().find("1"), "Input", "Input Meter");
  zelk::Attribute& mono = meter(strip("1"), "Mono Meter");
  metering->stop();
  EXPECT_TRUE(metering->boundLinks().empty());
  level.setValue(-3.0);
  EXPECT_EQ(mono.getValueAsLong(), 0) << "nothing follows the level after stop";
  status("System Information", "Core", "Expanded Stereo Busses Mode").setValue(std::int32_t{1});
  EXPECT_TRUE(metering->boundLinks().empty()) << "no rebuild after stop";
  ASSERT_TRUE(metering->start(host));
  // The mode is still 1 at this start, but the count can be the same because the only channel is
  // an input, which has no bus partner.
  EXPECT_EQ(metering->boundLinks().size(), count);
  level.setValue(-6.0);
  EXPECT_EQ(mono.getValueAsLong(), 17);
}

// The self-test on the shipped tables, its clock moving a millisecond with
// every reading, so the decay check runs without waiting.
TEST_F(MeteringService, TheSelfTestPasses) {
  clock.step = 1;
  zelktest::RecordingOutput output;
  metering->selfTest(output, host, true);
  // The first five lines are the checks that need no passing time; the other five are the decay
  // check, which runs because the last argument of selfTest is true.
  const std::vector<std::wstring> expected = {L"Meter link types: ok",
                                              L"DeskMeter test at 0.0 dB: ok",
                                              L"Meter test at -130.0 dB: ok",
                                              L"Meter test at 16.0 dB: ok",
                                              L"Meter test at 4.0 dB: ok",
                                              L"Input Meter test after 1 second(s): ok",
                                              L"Input Meter test after 1.9 second(s): ok",
                                              L"Input Meter test after 2.1 second(s): ok",
                                              L"Input Meter test after 3 second(s): ok",
                                              L"Input Meter test after 4 second(s): ok"};
  EXPECT_EQ(output.lines, expected);
}

TEST_F(MeteringService, TheSelfTestLeavesTheDecayCheckToTheHostsSelfTestMode) {
  zelktest::RecordingOutput output;
  metering->selfTest(output, host, false);
  // The same five lines that open the list of the full run; the decay lines are left out.
  EXPECT_EQ(output.lines.size(), 5U);
  for (const std::wstring& line : output.lines)
    EXPECT_NE(line.find(L": ok"), std::wstring::npos) << line;
}

TEST_F(MeteringService, TheSelfTestReportsAMissingKind) {
  // The link type names a table that does not exist, so its kind is not available and the first
  // line must name it instead of ending in "ok".
  writeConfiguration(linkType("GrmMeter", "NoSuchTable"), "");
  zelktest::RecordingOutput output;
  metering->selfTest(output, host, false);
  // Stops the test before lines[0] would be read from an empty vector.
  ASSERT_FALSE(output.lines.empty());
  EXPECT_EQ(output.lines[0], L"Meter link types: no link type GrmMeter");
}

}  // namespace
}  // namespace meteringtest
