// The signaling functions and ports on the test's small tables and targets:
// what a definition gives for a function, parameter, edge and polarity; how
// cards are sorted into the lists; the GPI and GPO rules of edge, polarity
// and pulse; and what a start takes in of the GPIO tree it finds.

#include <gtest/gtest.h>

#include <algorithm>

#include "SignalingDefinition.h"
#include "signaling_fixture.h"
#include "tables/Tables.h"

namespace signalingtest {
namespace {

using Texts = std::vector<std::string>;

class SignalingDefinitions : public SignalingFixture {};
class SignalingPorts : public SignalingFixture {};

TEST_F(SignalingDefinitions, NamesTargetsAndStatesFollowTheTablesAndTheFile) {
  startSignaling();
  // "CH MUTE" and "FDR START" are read; "BAD TYPE" has a type other than Long or Double.
  EXPECT_EQ(signaling->summary().gpiFunctions, 1u);
  EXPECT_EQ(signaling->summary().gpoFunctions, 2u);
  zelktest::TestHost& h = host;
  signaling::SignalingDefinition gpi("GPI", nullptr, *tables::findTables(h), h);
  EXPECT_EQ(gpi.functionCount(), 0u);

  addCard(0, 0, 1, 1);
  configure("IP:LOC:GPI:A01", kChMute, 4, kRising);
  // Parameter 4 is the fifth text of the parameter table: "Channel 5".
  contact("IP:LOC:GPI:A01").setValue(std::int32_t{1});
  EXPECT_EQ(mute(5).getValueAsLong(), 1);
  EXPECT_EQ(mute(4).getValueAsLong(), 0);
  EXPECT_EQ(texts("GPI Local I/O", "Function"), Texts{"CH MUTE"});
  EXPECT_EQ(texts("GPI Local I/O", "Parameter"), Texts{"5"});
  EXPECT_EQ(texts("GPI Local I/O", "Edge"), Texts{"Rising"});
  // The polarity shows only for edge "Both".
  EXPECT_EQ(texts("GPI Local I/O", "Polarity"), Texts{""});
  control("IP:LOC:GPI:A01", "Edge").setValue(kBoth);
  EXPECT_EQ(texts("GPI Local I/O", "Polarity"), Texts{"Negative"});
  control("IP:LOC:GPI:A01", "Polarity").setValue(kPositive);
  EXPECT_EQ(texts("GPI Local I/O", "Polarity"), Texts{"Positive"});
  // A function value the file lacks, or of a skipped type, has no parameter text and no target.
  for (std::int32_t function : {2, 3, 7}) {
    control("IP:LOC:GPI:A01", "Function").setValue(function);
    EXPECT_EQ(texts("GPI Local I/O", "Parameter"), Texts{""}) << function;
    mute(1).setValue(std::int32_t{0});
    contact("IP:LOC:GPI:A01").setValue(std::int32_t{0});
    contact("IP:LOC:GPI:A01").setValue(std::int32_t{1});
    EXPECT_EQ(mute(1).getValueAsLong(), 0) << function;
  }
  EXPECT_EQ(texts("GPI Local I/O", "Function"), Texts{""});
}

TEST_F(SignalingDefinitions, OnAndOffFollowTheOrderOfTheValues) {
  startSignaling();
  addCard(0, 0, 0, 2);
  // FDR START: on -85, off -88, so on from -85 upwards; the inverted mute: on 0, off 1, on at 0 and below.
  configure("OP:LOC:GPO:A01", kFaderStart, 0, kBoth, kPositive);
  configure("OP:LOC:GPO:A02", kInvertedMute, 1, kBoth, kPositive);
  struct Case {
    double level;
    std::int32_t contact;
  };
  for (const Case& c : {Case{-84.0, 1}, Case{-86.5, 0}, Case{-85.0, 1}, Case{-88.0, 0}, Case{0.0, 1}}) {
    level(1).setValue(c.level);
    EXPECT_EQ(contact("OP:LOC:GPO:A01").getValueAsLong(), c.contact) << c.level;
  }
  for (const auto& [mute2, expected] :
       std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}, {-1, 1}, {2, 0}, {0, 1}}) {
    mute(2).setValue(mute2);
    EXPECT_EQ(contact("OP:LOC:GPO:A02").getValueAsLong(), expected) << mute2;
  }
}

TEST_F(SignalingPorts, CardsAreSortedByLocationAndDirection) {
  startSignaling();
  addCard(0, 0, 1, 1);
  addCard(2, 12, 2, 1);
  EXPECT_EQ(texts("GPI Local I/O", "Pin"), Texts{"IP:LOC:GPI:A01"});
  EXPECT_EQ(texts("GPO Local I/O", "Pin"), Texts{"OP:LOC:GPO:A01"});
  EXPECT_EQ(texts("GPI Stagebox", "Pin"), (Texts{"IP:R02:GPI:01", "IP:R02:GPI:02"}));
  EXPECT_EQ(texts("GPO Stagebox", "Pin"), Texts{"OP:R02:GPO:01"});
  gpio->gpio().removeCard("GPIO", 2, 12);
  EXPECT_EQ(texts("GPI Stagebox", "Pin"), Texts{});
  EXPECT_EQ(texts("GPO Stagebox", "Pin"), Texts{});
  EXPECT_EQ(texts("GPI Local I/O", "Pin"), Texts{"IP:LOC:GPI:A01"});
}

TEST_F(SignalingPorts, AnInputSwitchesItsTargetByEdgeAndPolarity) {
  startSignaling();
  addCard(0, 0, 1, 0);
  const std::string pin = "IP:LOC:GPI:A01";
  struct Case {
    const char* what;
    std::int32_t edge, polarity;
    std::vector<std::int32_t> contacts;  // from an open contact
    std::vector<std::int32_t> mutes;     // the target after each
  };
  const Case cases[] = {
      {"rising: every closure toggles", kRising, kPositive, {1, 0, 1, 0}, {1, 1, 0, 0}},
      {"falling: every opening toggles", kFalling, kPositive, {1, 0, 1, 0}, {0, 1, 1, 0}},
      {"both, positive: closed on, open off", kBoth, kPositive, {1, 0, 1}, {1, 0, 1}},
      {"both, negative: open on, closed off", kBoth, kNegative, {1, 0, 1}, {0, 1, 0}},
      {"an unknown edge does nothing", 3, kPositive, {1, 0}, {0, 0}},
      {"an unknown polarity does nothing", kBoth, 5, {1, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    contact(pin).setValue(std::int32_t{0});
    configure(pin, kChMute, 0, c.edge, c.polarity);
    mute(1).setValue(std::int32_t{0});
    std::vector<std::int32_t> seen;
    for (std::int32_t value : c.contacts) {
      contact(pin).setValue(value);
      seen.push_back(mute(1).getValueAsLong());
    }
    EXPECT_EQ(seen, c.mutes);
  }
  // "On/Off" 0: the contact changes nothing.
  control(pin, "Edge").setValue(kRising);
  control(pin, "On/Off").setValue(std::int32_t{0});
  contact(pin).setValue(std::int32_t{1});
  EXPECT_EQ(mute(1).getValueAsLong(), 0);
  EXPECT_EQ(column("GPI Local I/O", "Status").getValueAsLongArray(), zelk::LongArray{1});
}

// Counts the sets of an attribute.
class Sets final : public zelk::AttributeEventSink {
 public:
  explicit Sets(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Sets() { attribute_.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
    values.push_back(attribute.getValueAsLong());
  }
  std::vector<std::int32_t> values;

 private:
  zelk::Attribute& attribute_;
};

TEST_F(SignalingPorts, AFaderStartOutputFollowsTheLevelOnlyAcrossItsThreshold) {
  startSignaling();
  addCard(0, 0, 0, 1);
  const std::string pin = "OP:LOC:GPO:A01";
  configure(pin, kFaderStart, 4, kBoth, kPositive);
  Sets sets(contact(pin));
  for (double value : {-80.0, -60.0, 0.0, -85.0, -86.0, -89.0, -70.0})
    level(5).setValue(value);
  // On at -80 and staying on while the fader moves within the on range; off at -86; on again at -70.
  EXPECT_EQ(sets.values, (std::vector<std::int32_t>{1, 0, 1}));
  // "On/Off" 0: the level changes nothing.
  control(pin, "On/Off").setValue(std::int32_t{0});
  level(5).setValue(-90.0);
  EXPECT_EQ(contact(pin).getValueAsLong(), 1);
}

TEST_F(SignalingPorts, ARisingOutputWithATimeGivesAPulse) {
  startSignaling();
  addCard(0, 0, 0, 1);
  const std::string pin = "OP:LOC:GPO:A01";
  configure(pin, kFaderStart, 0, kRising, kPositive, 100);
  level(1).setValue(-80.0);
  EXPECT_EQ(contact(pin).getValueAsLong(), 1);
  events.advance(99);
  EXPECT_EQ(contact(pin).getValueAsLong(), 1);
  events.advance(1);
  EXPECT_EQ(contact(pin).getValueAsLong(), 0);
  // Turning off does nothing; the next turn on gives the next pulse.
  level(1).setValue(-90.0);
  events.advance(200);
  EXPECT_EQ(contact(pin).getValueAsLong(), 0);
  level(1).setValue(-10.0);
  EXPECT_EQ(contact(pin).getValueAsLong(), 1);
  // A port that goes before its pulse ends leaves nothing behind.
  gpio->gpio().removeCard("GPIO", 0, 0);
  events.advance(100);
  EXPECT_EQ(std::count(events.journal.begin(), events.journal.end(), "standard SignalingTimeoutEvent"), 1);
}

TEST_F(SignalingPorts, AStartTakesInTheCardsThereAndTheTargetsTheirPortsName) {
  // Cards reported before the start, with ports configured (a restart of the plug-in).
  startSignaling();
  addCard(0, 0, 1, 1);
  addCard(1, 0, 1, 0);
  configure("IP:LOC:GPI:A01", kChMute, 2, kRising);
  configure("OP:LOC:GPO:A01", kFaderStart, 3, kBoth, kPositive);
  level(4).setValue(-50.0);
  ASSERT_EQ(contact("OP:LOC:GPO:A01").getValueAsLong(), 1);
  signaling->stop();
  level(4).setValue(-90.0);
  ASSERT_EQ(contact("OP:LOC:GPO:A01").getValueAsLong(), 1);

  startSignaling();
  const signaling::SignalingSummary summary = signaling->summary();
  EXPECT_EQ((std::vector<std::size_t>(summary.ports, summary.ports + 4)), (std::vector<std::size_t>{1, 1, 1, 0}));
  // The level-following output is brought to its target's state, the input acts on its first closure.
  EXPECT_EQ(contact("OP:LOC:GPO:A01").getValueAsLong(), 0);
  contact("IP:LOC:GPI:A01").setValue(std::int32_t{1});
  EXPECT_EQ(mute(3).getValueAsLong(), 1);
  level(4).setValue(-20.0);
  EXPECT_EQ(contact("OP:LOC:GPO:A01").getValueAsLong(), 1);
}

}  // namespace
}  // namespace signalingtest
