// Cards built from the shipped definitions: how their ports are named, typed
// and paired, and how they mirror values into the I/O system's attributes.

#include <gtest/gtest.h>

#include <utility>

#include "io_fixture.h"

namespace {

using iotest::IOFixture;
using Names = std::vector<std::string>;

std::int32_t longOf(const zelk::GenericItem& item, const char* attribute) {
  return item.getAttributes().find(attribute).getValueAsLong();
}

// The code sits in a control, not in an attribute of the port, and is written by finishSetup when
// the card names its ports.
std::int32_t portType(const io::IOPort& port) {
  return port.controls().find("Port Type").getAttributes().find("AudioValue").getValueAsLong();
}

// Counts the notifications of one attribute.
struct CountingSink : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  int count = 0;
};

class IOCards : public IOFixture {};

TEST_F(IOCards, PortNamesFollowThePositionOfTheCard) {
  struct Case {
    const char* type;
    std::int32_t unit, slot;
    std::size_t inputs, outputs;
    bool plus;
    Names names;
  };
  // Several rows stand on both sides of a limit: slots 5 and 6 for "LOC+", slots 7 and 6 for the
  // extra "1" of PLK. "MIC EVEN" with plus set shows that only "LINE" ports get the "+", and unit
  // 100 shows that the unit may grow past two digits.
  const Case cases[] = {
      {"MIC EVEN", 0, 1, 3, 0, false, {"IP:LOC:MIC:B01", "IP:LOC:MIC:B02", "IP:LOC:MIC:B03"}},
      {"ANALOG LINE OUT", 0, 5, 0, 1, true, {"OP:LOC+:LINE:F01"}},
      {"ANALOG LINE OUT", 0, 6, 0, 1, true, {"OP:LOC:LINE:G01"}},
      {"ANALOG LINE OUT", 0, 5, 0, 1, false, {"OP:LOC:LINE:F01"}},
      {"ANALOG LINE IN", 0, 0, 1, 0, true, {"IP:LOC+:LINE:A01"}},
      {"MIC EVEN", 0, 0, 1, 0, true, {"IP:LOC:MIC:A01"}},
      {"PLKX", 0, 7, 1, 1, false, {"IP:LOC:PLK:1H01", "OP:LOC:PLK:1H01"}},
      {"PLKX", 0, 6, 1, 1, false, {"IP:LOC:PLK:G01", "OP:LOC:PLK:G01"}},
      {"MIC LINE OUT EVEN", 0, 0, 2, 1, false, {"IP:LOC:MIC:A01", "IP:LOC:MIC:A02", "OP:LOC:LINE:A01"}},
      {"STAGEBOX LINE OUT", 2, 2, 0, 1, false, {"OP:R02:LINE:C01"}},
      {"STAGEBOX MIC", 1, 0, 1, 0, false, {"IP:R01:MIC:A01"}},
      {"ANALOG LINE OUT", 100, 3, 0, 1, false, {"OP:R100:LINE:D01"}},
      {"ETHERSOUND", 3, 4, 1, 1, false, {"IP:R03:ES:E01", "OP:R03:ES:E01"}},
      {"KE1 LINE OUT AES", 0, 0, 0, 2, false, {"OP:LOC:LINE:A01", "OP:LOC:LINE:A02"}},
  };
  for (const Case& c : cases) {
    io::IOCard* card = add(c.type, c.unit, c.slot, c.inputs, c.outputs, c.plus);
    ASSERT_NE(card, nullptr) << c.type;
    EXPECT_EQ(portNames(*card), c.names) << c.type << " unit " << c.unit << " slot " << c.slot;
    for (std::size_t i = 0; i < card->ports().getCount(); ++i) {
      const io::IOPort& port = card->ports().getAt(i);
      // "Label" has to carry the final name, which holds only if the port is renamed before
      // finishSetup runs. The names are plain ASCII, so widening them character by character is
      // enough.
      EXPECT_EQ(port.getAttributes().find("Label").getValueAsString(),
                std::wstring(port.getName().begin(), port.getName().end()));
    }
  }
}

TEST_F(IOCards, TheHundredthOutputWritesThreeDigits) {
  io::IOCard* card = add("MADI", 0, 0, 0, 100);
  ASSERT_EQ(card->ports().getCount(), 100U);
  // The name counts from 1 and the position from 0: position 98 is channel 99, position 99 is
  // channel 100.
  EXPECT_EQ(card->ports().getAt(98).getName(), "OP:LOC:MADI:A99");
  EXPECT_EQ(card->ports().getAt(99).getName(), "OP:LOC:MADI:A100");
}

TEST_F(IOCards, PortTypeCodesComeFromTheTypeName) {
  // The code follows the port's "TypeName" and not the card's type: "KE3K MIC" gives 5, the code
  // of "MIC KE1". "MADI" gives 0 because its type name is not in the table of codes.
  const std::pair<const char*, std::int32_t> cases[] = {{"ANALOG LINE IN", 1}, {"STAGEBOX MIC", 2}, {"KE3K HQ MIC", 2},
                                                        {"MIC EVEN", 4},       {"KE1 MIC", 5},      {"KE3K MIC", 5},
                                                        {"FULL RANGE MIC", 8}, {"MADI", 0}};
  for (const auto& [type, code] : cases) {
    io::IOCard* card = add(type, 0, 0, 1, 0);
    ASSERT_EQ(card->ports().getCount(), 1U) << type;
    EXPECT_EQ(portType(card->ports().getAt(0)), code) << type;
  }
  // The codes 3, 6 and 7 do not occur among the cards above, so the function is asked directly.
  // The last line shows that case matters.
  EXPECT_EQ(io::portTypeCode(L"MIC HQ KE3K"), 7);
  EXPECT_EQ(io::portTypeCode(L"MIC KE3K"), 6);
  EXPECT_EQ(io::portTypeCode(L"MIC LINE"), 3);
  EXPECT_EQ(io::portTypeCode(L"mic"), 0);
}

TEST_F(IOCards, AesPortsPairUp) {
  io::IOCard* card = add("AES", 0, 0, 4, 0);
  std::vector<std::int32_t> widths;
  for (std::size_t i = 0; i < card->ports().getCount(); ++i)
    widths.push_back(longOf(card->ports().getAt(i), "Width"));
  // The width of 2 stays on indexes 0 and 2, the first of each pair, and becomes 0 on their
  // partners.
  EXPECT_EQ(widths, (std::vector<std::int32_t>{2, 0, 2, 0}));
}

TEST_F(IOCards, CountedEntriesSplitTheOutputsAndTheLastKindServesTheRest) {
  io::IOCard* card = add("KE1 LINE OUT AES", 0, 0, 0, 20);
  ASSERT_EQ(card->ports().getCount(), 20U);
  // The first eight outputs are "LINE", the other twelve "AES". The channel number runs on across
  // the change of kind, so the first AES port is 09 and not 01.
  EXPECT_EQ(card->ports().getAt(7).getName(), "OP:LOC:LINE:A08");
  EXPECT_EQ(card->ports().getAt(8).getName(), "OP:LOC:AES:A09");
  EXPECT_EQ(card->ports().getAt(19).getName(), "OP:LOC:AES:A20");
  // Pairing uses the index among all outputs: 8 % 2 is 0 and keeps the width, 9 % 2 is 1 and
  // clears it.
  EXPECT_EQ(longOf(card->ports().getAt(8), "Width"), 2);
  EXPECT_EQ(longOf(card->ports().getAt(9), "Width"), 0);
}

TEST_F(IOCards, ListsThatDoNotFitGiveNoPorts) {
  // Eight outputs with seven gains: no output port, the inputs as usual.
  io::IOCard* mismatched =
      root_.addCard("MIC LINE OUT EVEN", 0, 0, system_.longs(2), system_.longs(8), system_.longs(7), 8, false);
  // The differing sizes drop only the outputs, because inputs are expanded in a call of their own.
  EXPECT_EQ(portNames(*mismatched), (Names{"IP:LOC:MIC:A01", "IP:LOC:MIC:A02"}));
  // Four outputs are offered, but this type has no output entries to serve them.
  EXPECT_EQ(add("MIC EVEN", 0, 1, 0, 4)->ports().getCount(), 0U);
  // A defined type without entries still gives a card, only one without ports; addCard returns
  // null just for an undefined type.
  EXPECT_EQ(add("EMPTY SLOT", 0, 2, 8, 8)->ports().getCount(), 0U);
}

TEST_F(IOCards, AnInputTakesTheSystemValueOnce) {
  std::vector<zelk::Attribute*> inputs = system_.longs(2, 17);
  // A null entry still gets its port, which stays unbound and keeps the -1 of its prototype.
  inputs[1] = nullptr;
  io::IOCard* card = root_.addCard("ANALOG LINE IN", 0, 0, inputs, {}, {}, 0, false);
  EXPECT_EQ(longOf(card->ports().getAt(0), "AudioValue"), 17);
  EXPECT_EQ(longOf(card->ports().getAt(1), "AudioValue"), -1);
  // The port copied 17 when it was bound and does not listen to the system attribute, so the later
  // 18 does not reach it.
  inputs[0]->setValue(std::int32_t{18});
  EXPECT_EQ(longOf(card->ports().getAt(0), "AudioValue"), 17);
  // An input does not pass its own changes back.
  card->ports().getAt(0).getAttributes().find("AudioValue").setValue(std::int32_t{3});
  EXPECT_EQ(inputs[0]->getValueAsLong(), 18);
  // Inputs are expanded without gains, and only the branch for gains marks a surplus; the
  // outputCount of 0 does not matter here.
  EXPECT_FALSE(card->ports().getAt(0).isSurplus());
}

TEST_F(IOCards, AnOutputMirrorsItsValueAndItsGainIndex) {
  std::vector<zelk::Attribute*> values = system_.longs(3, 99);
  std::vector<zelk::Attribute*> gains = system_.longs(3, 99);
  values[2] = nullptr;
  gains[2] = nullptr;
  io::IOCard* card = root_.addCard("ANALOG LINE OUT", 0, 0, {}, values, gains, 1, false);
  ASSERT_EQ(card->ports().getCount(), 3U);
  // Binding writes the new port's -1 and the index of its 0 dB gain.
  EXPECT_EQ(values[0]->getValueAsLong(), -1);
  // The system attribute held 99 before, so 901 proves that binding alone writes, without any
  // change of the gain.
  EXPECT_EQ(gains[0]->getValueAsLong(), 901);
  CountingSink writes;
  // Subscribed after the binding, so the first write of -1 is not counted.
  values[0]->addEventSink(&writes);
  io::IOPort& port = card->ports().getAt(0);
  port.getAttributes().find("AudioValue").setValue(std::int32_t{5});
  // Sets the same value again: the count has to stay at 1.
  port.getAttributes().find("AudioValue").setValue(std::int32_t{5});
  EXPECT_EQ(values[0]->getValueAsLong(), 5);
  EXPECT_EQ(writes.count, 1);
  // The sink is a local object and the attribute belongs to the fixture, which outlives it, so the
  // subscription must end here.
  values[0]->removeEventSink(&writes);
  zelk::Attribute& gain = port.controls().find("Gain").getAttributes().find("AudioValue");
  // The expected indexes fit 901 + 10 * gain: 10.0 gives 1001, -90.1 gives 0 and 0.0 gives 901
  // again.
  gain.setValue(10.0);
  EXPECT_EQ(gains[0]->getValueAsLong(), 1001);
  gain.setValue(-90.1);
  EXPECT_EQ(gains[0]->getValueAsLong(), 0);
  gain.setValue(0.0);
  EXPECT_EQ(gains[0]->getValueAsLong(), 901);
  // Unbound and surplus ports.
  card->ports().getAt(2).getAttributes().find("AudioValue").setValue(std::int32_t{7});
  EXPECT_FALSE(card->ports().getAt(0).isSurplus());
  EXPECT_TRUE(card->ports().getAt(1).isSurplus());
  EXPECT_TRUE(card->ports().getAt(2).isSurplus());
}

TEST_F(IOCards, AWrongTypedSystemAttributeRefusesTheCard) {
  AttributesImpl<1> system;
  std::vector<zelk::Attribute*> values{&system.add("text", std::wstring(L"x"))};
  std::vector<zelk::Attribute*> gains{&system.add("gain", std::int32_t{0})};
  // Binding writes a long into a text attribute, which throws inside the card's constructor. The
  // card has not been passed to the collection by then, so the collection stays empty.
  EXPECT_THROW(root_.addCard("ANALOG LINE OUT", 0, 0, {}, values, gains, 1, false), zelk::BadType);
  EXPECT_EQ(root_.cards().size(), 0U);
}

}  // namespace
