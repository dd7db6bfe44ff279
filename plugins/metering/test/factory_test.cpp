// Reading the meter configuration and binding the links: the shipped files
// on the Ke1 and another model, the source selection, refused and dropped
// links, and copies independent of each other.

#include <algorithm>

#include "MeterLinkFactory.h"
#include "metering_fixture.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "xml/Xml.h"
#include "xml/ZelkXml.h"

namespace meteringtest {
namespace {

using MeterFactory = MeteringFixture;

// SetUp asks product() through the virtual call, so this override alone puts Ke1 into both the
// status table and the host before the plug-ins start.
class Ke1Fixture : public MeteringFixture {
 protected:
  std::wstring product() const override { return L"Ke1"; }
};

// Keeps the order of boundLinks, which the tests compare along with the names; an owner without
// links gives an empty list.
std::vector<std::string> namesOf(const std::vector<metering::BoundMeterLink>& links, const std::string& owner) {
  std::vector<std::string> names;
  for (const auto& link : links) {
    if (link.owner == owner) names.push_back(link.name);
  }
  return names;
}

// The shipped files on a model other than the Ke1: the input desk meter on
// the 20-entry scale, the control-bay meters, the bus pair's stereo meter.
TEST_F(MeterFactory, TheShippedFilesGiveAnInputItsThirteenMetersOnOtherModels) {
  // Channels, functions and strips have to stand before start, which binds the links to them. The
  // second bus is the partner for the first one's stereo meters.
  shippedInput("1");
  shippedBus("1 Bus");
  shippedBus("2 Bus");
  ASSERT_TRUE(metering->start(host));
  const auto links = metering->boundLinks();
  EXPECT_EQ(namesOf(links, "1").size(), 13U);
  EXPECT_EQ(namesOf(links, "1 Bus"),
            (std::vector<std::string>{"Bus Gui Meter", "Bus MeterBridge Meter", "Bus Desk Meter", "Bus Grm Meter",
                                      "Bus Overload Meter"}));
  // shippedInput already made this parameter, so the call just finds its AudioValue. Setting it
  // moves the meters at once, without a tick: -3 reads 18 on this scale.
  parameter(mixer->channels().find("1"), "Input", "Input Meter").setValue(-3.0);
  EXPECT_EQ(meter(strip("1"), "Mono Meter").getValueAsLong(), 18) << "SimpleMeter, Meter19Elements6HeadRoom";
  EXPECT_EQ(meter(strip("1"), "Stereo Meter Left").getValueAsLong(), 18);
}

// On the Ke1 its own Type elements count: "SimpleMeterSmall" on the 11-entry
// scale, no control-bay meters, and the bus pair's "StereoGrmDeskMeter",
// a stereo gain-reduction link through its MeterType, on "MeterGrm4Elems".
TEST_F(Ke1Fixture, TheKe1ReadsItsOwnKindsAndScales) {
  // The input is built exactly as for the other model, so 7 links instead of 13 come from the
  // configuration read for the product, not from meters the strip lacks.
  shippedInput("1");
  shippedBus("1 Bus");
  shippedBus("2 Bus");
  ASSERT_TRUE(metering->start(host));
  const auto links = metering->boundLinks();
  EXPECT_EQ(namesOf(links, "1").size(), 7U);
  EXPECT_EQ(namesOf(links, "1 Bus"),
            (std::vector<std::string>{"Bus Gui Meter", "Bus MeterBridge Meter", "Bus Desk Meter", "Bus Grm Meter",
                                      "Bus Grm Desk Meter", "Bus Overload Meter", "Bus Overload Desk Meter"}));
  parameter(mixer->channels().find("1"), "Input", "Input Meter").setValue(-3.0);
  EXPECT_EQ(meter(strip("1"), "Mono Meter").getValueAsLong(), 10) << "SimpleMeterSmall, Meter10Elements3HeadRoom";
  // One source feeds both links checked below: -6 reads 3 on the one table and 5 on the other, so
  // each link keeps its own scale.
  parameter(mixer->channels().find("1 Bus"), "Compressor/Limiter", "Meter").setValue(-6.0);
  EXPECT_EQ(meter(strip("1 Bus"), "Grm Desk Meter Left").getValueAsLong(), 3) << "MeterGrm4Elems";
  EXPECT_EQ(meter(strip("1 Bus"), "Grm Meter Left").getValueAsLong(), 5) << "MeterGrm9Elems";
}

TEST_F(MeterFactory, AStereoOverloadKindMakesNoLink) {
  // Table, source parameter and meter are all there, so the kind alone is why no link is made.
  // Without a MeterType the Name stands for the kind.
  writeConfiguration(linkType("StereoOvlMeter", "MeterOvl1Elem"),
                     channelType("Input", meterLink("Ovl", "M", "StereoOvlMeter", "Input", "Input Meter")));
  parameter(channel("1", L"Input"), "Input", "Input Meter");
  meter(strip("1"), "M");
  ASSERT_TRUE(metering->start(host));
  EXPECT_TRUE(metering->boundLinks().empty());
}

// The input meters follow the source the selection setting names, moving
// without a rebuild; a selection outside the sources keeps the current one.
TEST_F(MeterFactory, TheInputMetersFollowTheSelectedSource) {
  shippedInput("1");
  // Set before start, so the links come up on source 2, Pre Fader Meter, and not on the fixture's
  // selection 0.
  status("Settings", "Input Meter Selection").setValue(std::int32_t{2});
  ASSERT_TRUE(metering->start(host));
  mixer::Channel& one = mixer->channels().find("1");
  zelk::Attribute& mono = meter(strip("1"), "Mono Meter");
  parameter(one, "Fader", "Pre Fader Meter").setValue(-3.0);
  EXPECT_EQ(mono.getValueAsLong(), 18) << "Pre Fader Meter";
  const auto before = metering->boundLinks();
  status("Settings", "Input Meter Selection").setValue(std::int32_t{3});
  // -30 reads 9 where -3 read 18, so the meter can reach 9 only through the new source.
  parameter(one, "Fader", "After Fader Meter").setValue(-30.0);
  EXPECT_EQ(mono.getValueAsLong(), 9) << "After Fader Meter";
  // A subscription left on the old source would write this reading over the 9.
  parameter(one, "Fader", "Pre Fader Meter").setValue(-6.0);
  EXPECT_EQ(mono.getValueAsLong(), 9) << "the old source no longer reaches it";
  const auto after = metering->boundLinks();
  ASSERT_EQ(before.size(), after.size());
  EXPECT_EQ(before[0].target, after[0].target) << "the same links";

  // Opened only now, so the text searched below comes from the selection 7 and not from start or
  // the switch to 3.
  plat::DebugOutputCapture trace;
  status("Settings", "Input Meter Selection").setValue(std::int32_t{7});
  // The meter still shows 9, so reaching 18 takes a live subscription to After Fader Meter; a link
  // that had dropped its source would stay at 9.
  parameter(one, "Fader", "After Fader Meter").setValue(-3.0);
  EXPECT_EQ(mono.getValueAsLong(), 18) << "a selection outside the list keeps the current source";
  EXPECT_NE(trace.text().find(L"keeps its source"), std::wstring::npos) << plat::toUtf8(trace.text());
}

// One refusal: types and links are put ahead of the good ones in the two files, and traced is a
// part of the expected debug output. types is empty where the case needs no link type of its own.
struct RefusedCase {
  const char* what;
  std::string types;
  std::string links;
  const wchar_t* traced;
};

class RefusedLinks : public MeterFactory, public testing::WithParamInterface<RefusedCase> {};

// Refused at reading and traced; the links after it are read on.
TEST_P(RefusedLinks, AreTracedAndTheOthersRead) {
  const RefusedCase& c = GetParam();
  // Bad stands before Good, so finding Good proves that reading went on past the refusal.
  // SimpleMeter is added for every case, as Good needs it and the missing-target case uses it too.
  writeConfiguration(c.types + linkType("SimpleMeter", "Meter19Elements6HeadRoom"),
                     channelType("Input", c.links + meterLink("Good", "M", "SimpleMeter", "Input", "Input Meter")));
  parameter(channel("1", L"Input"), "Input", "Input Meter");
  // M exists, with a Peak, so the cases that aim at it cannot be refused for want of a meter.
  meter(strip("1"), "M", true);
  plat::DebugOutputCapture trace;
  ASSERT_TRUE(metering->start(host));
  EXPECT_EQ(namesOf(metering->boundLinks(), "1"), std::vector<std::string>{"Good"}) << c.what;
  EXPECT_NE(trace.text().find(c.traced), std::wstring::npos) << c.what << ": " << plat::toUtf8(trace.text());
}

// The values are built outside any test object, which is why the helpers are public statics. Each
// case breaks one thing: an empty table or an absent decay leaves its element out of the file,
// while NoSuchTable is written but unknown to the tables service.
INSTANTIATE_TEST_SUITE_P(
    Configuration, RefusedLinks,
    testing::Values(
        RefusedCase{"an unknown type", "", MeteringFixture::meterLink("Bad", "M", "NoSuchKind", "Input", "Input Meter"),
                    L"no link type \"NoSuchKind\""},
        RefusedCase{"a kind without its table", MeteringFixture::linkType("Grm", ""),
                    MeteringFixture::meterLink("Bad", "M", "Grm", "Input", "Input Meter"), L"names no table"},
        RefusedCase{"a table the service lacks", MeteringFixture::linkType("Grm", "NoSuchTable", {}, "GrmMeter"),
                    MeteringFixture::meterLink("Bad", "M", "Grm", "Input", "Input Meter"), L"no table \"NoSuchTable\""},
        RefusedCase{"a decaying kind without its rate", MeteringFixture::linkType("DecayMeter", "MeterOvl1Elem"),
                    MeteringFixture::meterLink("Bad", "M", "DecayMeter", "Input", "Input Meter"), L"has no decay rate"},
        RefusedCase{"a target the strip lacks", "",
                    MeteringFixture::meterLink("Bad", "Missing", "SimpleMeter", "Input", "Input Meter"),
                    L"lacks the meter \"Missing\""}));

TEST_F(MeterFactory, AChannelWithoutAStripGetsNoLinksAndTheOthersStart) {
  writeConfiguration(linkType("SimpleMeter", "Meter19Elements6HeadRoom"),
                     channelType("Input", meterLink("Desk", "M", "SimpleMeter", "Input", "Input Meter")));
  parameter(channel("1", L"Input"), "Input", "Input Meter");
  // Channel 2 has its function and source, so the strip is all it lacks; start traces that and
  // still returns true.
  parameter(channel("2", L"Input"), "Input", "Input Meter");
  meter(strip("1"), "M");
  plat::DebugOutputCapture trace;
  ASSERT_TRUE(metering->start(host));
  EXPECT_EQ(metering->boundLinks().size(), 1U);
  EXPECT_NE(trace.text().find(L"\"2\" has no strip"), std::wstring::npos) << plat::toUtf8(trace.text());
}

TEST_F(MeterFactory, AMissingFunctionEndsTheBuild) {
  writeConfiguration(linkType("SimpleMeter", "Meter19Elements6HeadRoom"),
                     channelType("Input", meterLink("Desk", "M", "SimpleMeter", "Input", "Input Meter")));
  parameter(channel("1", L"Input"), "Input", "Input Meter");
  // Has a strip below but no Input function. Without the strip it would be passed over as in the
  // test above; with it, the missing function makes start return false.
  channel("2", L"Input");
  meter(strip("1"), "M");
  meter(strip("2"), "M");
  EXPECT_FALSE(metering->start(host));
  EXPECT_EQ(metering->boundLinks().size(), 1U) << "the links bound until then stay";
}

// Two channels of one type get copies of their own: deleting one channel's
// links leaves the prototypes and the other channel's links working.
TEST_F(MeterFactory, CopiesOfAPrototypeAreIndependent) {
  writeConfiguration(linkType("SimpleMeter", "Meter19Elements6HeadRoom"),
                     channelType("Input", meterLink("Desk", "M", "SimpleMeter", "Input", "Input Meter")));
  mixer::Channel& one = channel("1", L"Input");
  mixer::Channel& two = channel("2", L"Input");
  zelk::Attribute& oneLevel = parameter(one, "Input", "Input Meter");
  zelk::Attribute& twoLevel = parameter(two, "Input", "Input Meter");
  zelk::Attribute& oneMeter = meter(strip("1"), "M");
  zelk::Attribute& twoMeter = meter(strip("2"), "M");
  // The factory is driven directly and metering is never started, so only the links in first and
  // second can write the two meters.
  auto* xmlService = xml::findXml(host);
  ASSERT_NE(xmlService, nullptr);
  // Both documents are declared before the factory, which is handed bare pointers to them, and so
  // are destroyed after it.
  auto meters = xmlService->createDocument();
  meters->load(program.mainDirectory() + L"\\system\\Metering\\meters.xml");
  auto types = xmlService->createDocument();
  types->load(program.mainDirectory() + L"\\system\\Metering\\meterlinks.xml");
  const metering::MeterLinkFactory factory(*tables, nullptr, clock, meters.get(), types.get());
  metering::MeterLinks first;
  metering::MeterLinks second;
  std::vector<metering::MeterLink*> ticking;
  factory.instantiateForChannel(host, first, one, strip("1"), one, strip("1"), ticking);
  factory.instantiateForChannel(host, second, two, strip("2"), two, strip("2"), ticking);
  ASSERT_EQ(first.size(), 1U);
  ASSERT_EQ(second.size(), 1U);
  // Drops channel 1's link before its source is set. A link still subscribed would show 18 for -3;
  // the meter keeps the 0 it was made with.
  first.clear();
  oneLevel.setValue(-3.0);
  twoLevel.setValue(-30.0);
  EXPECT_EQ(oneMeter.getValueAsLong(), 0) << "its link is gone";
  EXPECT_EQ(twoMeter.getValueAsLong(), 9);
  EXPECT_EQ(factory.prototypes("Input").size(), 1U);
}

}  // namespace
}  // namespace meteringtest
