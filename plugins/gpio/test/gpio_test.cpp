// Cards, pins and definitions of the GPIO tree on the shipped files and on
// small files that show one rule each.

#include <gtest/gtest.h>

#include "gpio_fixture.h"
#include "platform/debug_output.h"
#include "zelk/Attribute.h"
#include "zelk/SearchImpl.h"

namespace {

using gpiotest::GPIOFixture;
using gpiotest::portNames;
using Names = std::vector<std::string>;

// Counts calls whatever the value, which lets a test tell "on change" from "on each set".
struct CountingSink : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  int count = 0;
};

// Writes down what a listener can see at the moment of the event: name, number of ports and first
// port's name. A card announced before its ports were made or named would show up in these
// strings.
struct CardSink : zelk::DynamicCollectionEventSink<gpio::GPIOCard> {
  void added(gpio::GPIOCard* card) override {
    events.push_back("added " + card->getName() + " " + std::to_string(card->ports().getCount()) + " " +
                     (card->ports().getCount() ? card->ports().getAt(0).getName() : ""));
  }
  void removing(gpio::GPIOCard* card) override { events.push_back("removing " + card->getName()); }
  void renamed(gpio::GPIOCard*) override {}
  std::vector<std::string> events;
};

class GPIOCards : public GPIOFixture {};

// The name depends on the type only through its label: "GPIO STAGEBOX" and "GPIO" share one, so
// cardName of the first and addCard of the second must agree.
TEST_F(GPIOCards, CardNamesFollowUnitAndSlot) {
  struct Case {
    std::int32_t unit, slot;
    const char* name;
  };
  // Unit 0 is the console and gives "LOC", other units give "R" and at least two digits. Unit 3
  // with slot 1 is "R03" and 'A' + 1, hence "GPIO:R03:B"; unit 123 keeps its three digits.
  const Case cases[] = {{0, 0, "GPIO:LOC:A"}, {0, 12, "GPIO:LOC:1"},   {3, 1, "GPIO:R03:B"},    {3, 12, "GPIO:R03:"},
                        {7, 12, "GPIO:R07:"}, {123, 2, "GPIO:R123:C"}, {100, 0, "GPIO:R100:A"}, {0, 25, "GPIO:LOC:Z"}};
  for (const Case& c : cases) {
    EXPECT_EQ(root_.cardName("GPIO STAGEBOX", c.unit, c.slot), c.name);
    gpio::GPIOCard* card = root_.addCard("GPIO", c.unit, c.slot, 1, 0);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getName(), c.name);
  }
  // An unknown type still gets a name, with an empty label, while addCard refuses it with null and
  // a trace.
  EXPECT_EQ(root_.cardName("NO SUCH CARD", 0, 0), ":LOC:A");
  // The capture has to exist before the call, because the trace is written during it.
  plat::DebugOutputCapture trace;
  EXPECT_EQ(root_.addCard("NO SUCH CARD", 0, 0, 1, 1), nullptr);
  EXPECT_NE(trace.text().find(L"'NO SUCH CARD'"), std::wstring::npos);
}

// The field "at" is a position in the whole port collection, inputs first, whereas the number in
// the name restarts with the outputs.
TEST_F(GPIOCards, PortNamesCountInputsAndOutputsApart) {
  struct Case {
    std::int32_t unit, slot, inputs, outputs;
    std::size_t at;
    const char* name;
  };
  // With 16 inputs, position 16 is output index 0 and so "A01" again. With no inputs, position 99
  // is output index 99 and becomes "A100", since padding only fills up to two digits.
  const Case cases[] = {{0, 0, 16, 16, 0, "IP:LOC:GPI:A01"},  {0, 0, 16, 16, 15, "IP:LOC:GPI:A16"},
                        {0, 0, 16, 16, 16, "OP:LOC:GPO:A01"}, {0, 12, 3, 0, 2, "IP:LOC:GPI:1-03"},
                        {2, 3, 0, 16, 15, "OP:R02:GPO:D16"},  {2, 12, 1, 0, 0, "IP:R02:GPI:01"},
                        {0, 0, 0, 100, 99, "OP:LOC:GPO:A100"}};
  for (const Case& c : cases) {
    gpio::GPIOCard* card = root_.addCard("GPIO WITH SLAVE", c.unit, c.slot, c.inputs, c.outputs);
    ASSERT_EQ(card->ports().getCount(), static_cast<std::size_t>(c.inputs + c.outputs));
    const gpio::GPIOPort& port = card->ports().getAt(c.at);
    EXPECT_EQ(port.getName(), c.name);
    EXPECT_EQ(port.getAttributes().find("Label").getValueAsString(), plat::widenBytes(c.name));
    // Several cases use unit 0 and slot 0 and thus the same card name; removing the card keeps one
    // at a time in the root.
    root_.removeCard("GPIO WITH SLAVE", c.unit, c.slot);
  }
  gpio::GPIOCard* outputs = root_.addCard("GPIO", 0, 0, 0, 8);
  EXPECT_EQ(portNames(outputs->ports()),
            (Names{"OP:LOC:GPO:A01", "OP:LOC:GPO:A02", "OP:LOC:GPO:A03", "OP:LOC:GPO:A04", "OP:LOC:GPO:A05",
                   "OP:LOC:GPO:A06", "OP:LOC:GPO:A07", "OP:LOC:GPO:A08"}));
  const gpio::GPIOPort& port = outputs->ports().getAt(0);
  // The new port must carry the controls of its prototype under their own names and in the same
  // order.
  Names controls;
  for (std::size_t i = 0; i < port.controls().getCount(); ++i)
    controls.push_back(port.controls().getAt(i).getName());
  EXPECT_EQ(controls, (Names{"Port Type", "On/Off", "Function", "Parameter", "Polarity", "Time", "Edge"}));
  EXPECT_EQ(port.getAttributes().find("Type").getValueAsString(), L"GPO");
  EXPECT_EQ(port.getAttributes().find("Direction").getValueAsString(), L"Output");
}

// Card names need not be unique. Removal goes by the composed name, not by the type, so it takes
// the first card of that name even if the type given was a different one.
TEST_F(GPIOCards, SinksSeeCompleteCardsAndTheFirstOfANameGoes) {
  CardSink sink;
  root_.cards().addEventSink(&sink);
  root_.addCard("GPIO", 0, 0, 16, 16);
  root_.addCard("GPIO STAGEBOX", 0, 0, 2, 0);
  root_.removeCard("GPIO", 4, 4);  // none of that name
  // This type was never added, but it composes "GPIO:LOC:A" as well. The 32-port card was added
  // first and goes; the one with 2 ports stays.
  root_.removeCard("GPIO WITH SLAVE", 0, 0);
  ASSERT_EQ(root_.cards().size(), 1U);
  EXPECT_EQ(root_.cards().get("GPIO:LOC:A").ports().getCount(), 2U);
  EXPECT_EQ(sink.events,
            (Names{"added GPIO:LOC:A 32 IP:LOC:GPI:A01", "added GPIO:LOC:A 2 IP:LOC:GPI:A01", "removing GPIO:LOC:A"}));
  // The sink is a local object and root_ outlives it, so it must be taken off before the test
  // ends.
  root_.cards().removeEventSink(&sink);
}

// Position 0 is the input and position 1 the output, so both directions are checked.
TEST_F(GPIOCards, AContactTellsItsListenersOnlyOfAChange) {
  gpio::GPIOCard* card = root_.addCard("GPIO", 3, 0, 1, 1);
  for (std::size_t i = 0; i < 2; ++i) {
    zelk::Attribute& contact = card->ports().getAt(i).getAttributes().find("Contact");
    CountingSink sink;
    contact.addEventSink(&sink);
    contact.setValue(std::int32_t{1});
    contact.setValue(std::int32_t{1});
    contact.setValue(std::int32_t{0});
    // Of the values 1, 1 and 0 the second repeats the first: three sets, two events.
    EXPECT_EQ(sink.count, 2);
    // The sink ends with this pass of the loop while the contact lives on in the card.
    contact.removeEventSink(&sink);
  }
  // The path alternates items and their collections from the root down to one attribute of one
  // control, which shows that the final port name, not the provisional one, is searchable.
  SearchImpl search("GPIO\\Cards\\GPIO:R03:A\\Ports\\OP:R03:GPO:A01\\Controls\\Edge\\Attributes\\AudioValue");
  static_cast<zelk::GenericItem&>(root_).search(search);
  ASSERT_EQ(search.getResults().size(), 1U);
  EXPECT_EQ(search.getResults()[0]->getType(), zelk::kTypeLong);
}

class GPIOPins : public GPIOFixture {};

TEST_F(GPIOPins, TheShippedTablesGiveEightyPinsEachWay) {
  // The fixture does not run init, so the pins have to be read here.
  root_.assignablesImpl().read(gpiotest::xmlService(), gpiotest::shippedFolder("tables") + L"tables.xml");
  const gpio::GPIOAssignables& pins = root_.assignables();
  // Both tables hold 80 entries and the input table comes first in the file, so outputs start at
  // position 80.
  ASSERT_EQ(pins.getCount(), 160U);
  EXPECT_EQ(pins.getAt(0).getName(), "Pin In 1");
  EXPECT_EQ(pins.getAt(79).getName(), "Pin In 80");
  EXPECT_EQ(pins.getAt(80).getName(), "Pin Out 1");
  EXPECT_EQ(pins.getAt(159).getName(), "Pin Out 80");
  SearchImpl search("GPIO\\Assignables\\Pin Out 7\\Attributes\\Value");
  static_cast<zelk::GenericItem&>(root_).search(search);
  ASSERT_EQ(search.getResults().size(), 1U);
  // Change policy 0: every set tells the listeners.
  CountingSink sink;
  search.getResults()[0]->addEventSink(&sink);
  search.getResults()[0]->setValue(std::int32_t{1});
  search.getResults()[0]->setValue(std::int32_t{1});
  EXPECT_EQ(sink.count, 2);
  search.getResults()[0]->removeEventSink(&sink);
}

// The first two tables are skipped, one for its other name and one for its lower case. The third
// gives "Pin Out 2". The fourth gives an empty name and "5" twice, then stops at the entry holding
// only "ValueLong", so neither "6" nor the "7" of the last table is reached.
TEST_F(GPIOPins, NamesComeFromTheStringValuesOfTheTwoTablesOnly) {
  root_.assignablesImpl().read(
      gpiotest::xmlService(),
      write("tables.xml",
            "<Tables>"
            "<Table Name=\"CueList Assignable GPI Parameters\"><Entry><StringValue>9</StringValue></Entry></Table>"
            "<Table Name=\"signaling assignable gpi parameters\"><Entry><StringValue>8</StringValue></Entry></Table>"
            "<Table Name=\"Signaling Assignable GPO Parameters\"><Entry><StringValue>2</StringValue></Entry></Table>"
            "<Table Name=\"Signaling Assignable GPI Parameters\"><Entry><StringValue></StringValue></Entry>"
            "<Entry><StringValue>5</StringValue><ValueLong>70</ValueLong></Entry>"
            "<Entry><StringValue>5</StringValue></Entry><Entry><ValueLong>3</ValueLong></Entry>"
            "<Entry><StringValue>6</StringValue></Entry></Table>"
            "<Table Name=\"Signaling Assignable GPO Parameters\"><Entry><StringValue>7</StringValue></Entry></Table>"
            "</Tables>"));
  const gpio::GPIOAssignables& pins = root_.assignables();
  Names names;
  for (std::size_t i = 0; i < pins.getCount(); ++i)
    names.push_back(pins.getAt(i).getName());
  // An entry without a string value ends the reading.
  EXPECT_EQ(names, (Names{"Pin Out 2", "Pin In ", "Pin In 5", "Pin In 5"}));
  // Positions 2 and 3 share the name; find returns the earlier one.
  EXPECT_EQ(&pins.find("Pin In 5"), &pins.getAt(2));
}

class GPIODefinitionFiles : public GPIOFixture {};

TEST_F(GPIODefinitionFiles, ShippedFilesHoldTheFourPortsThreeCardsAndTheTap) {
  const gpio::GPIODefinitions* shipped = root_.definitions();
  EXPECT_EQ(shipped->controls.size(), 3U);
  EXPECT_EQ(shipped->ports.size(), 4U);
  EXPECT_EQ(shipped->cards.all().size(), 3U);
  ASSERT_NE(shipped->virtuals.find("FX Tap"), nullptr);
  EXPECT_EQ(root_.virtualName("FX Tap"), "VGPIO:FX Tap");
  // As with cards, an unknown type leaves the label empty but keeps the colon.
  EXPECT_EQ(root_.virtualName("Other"), ":Other");
}

// Each small file feeds one reader of a separate set of definitions, so the shipped ones in root_
// play no part. The card built at the end uses the ports and cards read before it.
TEST_F(GPIODefinitionFiles, ReadersFollowTheirRules) {
  gpio::GPIODefinitions definitions;
  xml::Xml& xml = gpiotest::xmlService();
  definitions.controls.read(
      xml,
      write("c.xml",
            "<Controls><Control><Name>Long</Name><Attributes><Attribute><Name>AudioValue</Name>"
            "<Type>Long</Type></Attribute></Attributes></Control>"
            "<Control><Name>Long</Name><Attributes><Attribute><Name>AudioValue</Name>"
            "<Type>long</Type></Attribute></Attributes></Control>"
            "<Control><Name>Ref</Name><Attributes><Attribute><Name>AudioValue</Name>"
            "<Type>String</Type></Attribute></Attributes></Control><Control><Name>Bare</Name></Control>"
            "</Controls>"),
      L"Controls", L"Control");
  EXPECT_EQ(definitions.controls.create("Long", "x")->getAttributes().find("AudioValue").getType(), zelk::kTypeLong);
  // The type "String" turns into an item reference, not into text.
  EXPECT_EQ(definitions.controls.create("Ref", "x")->getAttributes().find("AudioValue").getType(),
            zelk::kTypeItemReference);
  // A control without "Attributes" is still a valid definition and creates an empty control.
  EXPECT_EQ(definitions.controls.create("Bare", "x")->getAttributes().getCount(), 0U);
  // The direction is written in lower case on purpose; the card at the end of the test depends on
  // it.
  definitions.ports.read(xml,
                         write("p.xml",
                               "<Ports><Port><Name>IN</Name><Type>GPI</Type><TypeLabel>GPI</TypeLabel>"
                               "<Direction>input</Direction><Controls/></Port></Ports>"),
                         L"Ports", L"Port");
  // The card describes outputs only, and its output kind refers to the port "IN" defined just
  // above.
  definitions.cards.read(xml, write("k.xml",
                                    "<Cards><Card><Type>OUTS</Type><TypeLabel>G</TypeLabel><Ports><Output>"
                                    "<Name>IN</Name></Output></Ports></Card></Cards>"));
  ASSERT_NE(definitions.cards.find("OUTS"), nullptr);
  EXPECT_EQ(definitions.cards.find("OUTS")->inputPort, "");
  // "B" has an input with nothing but a name. It is rejected and ends the reading, so the
  // well-formed "C" after it is missing too, while "A" before it stays.
  definitions.virtuals.read(xml, write("v.xml",
                                       "<Virtuals><Virtual><Type>A</Type><TypeLabel>V</TypeLabel><Ports/></Virtual>"
                                       "<Virtual><Type>B</Type><TypeLabel>V</TypeLabel><Ports><Input><Name>IN</Name>"
                                       "</Input></Ports></Virtual><Virtual><Type>C</Type><TypeLabel>V</TypeLabel>"
                                       "<Ports/></Virtual></Virtuals>"));
  EXPECT_NE(definitions.virtuals.find("A"), nullptr);
  EXPECT_EQ(definitions.virtuals.find("B"), nullptr);
  EXPECT_EQ(definitions.virtuals.find("C"), nullptr);

  // No input port kind: no inputs; "input" is no "Input": the ports are outputs.
  gpio::GPIOLocalCard card(*definitions.cards.find("OUTS"), definitions.ports, "G:LOC:A", 4, 2);
  // Four inputs were asked for but none made, as the input kind is empty. The two outputs are
  // called "IN0" and "IN1" until this call; "GPI" in their final names is the prototype's
  // "TypeLabel".
  card.nameLocalPorts(0);
  EXPECT_EQ(portNames(card.ports()), (Names{"OP:LOC:GPI:A01", "OP:LOC:GPI:A02"}));
}

}  // namespace
