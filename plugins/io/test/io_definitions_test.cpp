// The three definition readers on the shipped files and on small files that
// show one rule each.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "io_fixture.h"
#include "platform/text.h"
#include "xml/Exceptions.h"
#include "zelktest/scratch_folder.h"

namespace {

using iotest::shippedServices;

// Each test gets its own empty definitions_ and its own scratch folder, so the sizes checked in a
// test come only from what that test reads. The gain table is the shared shipped one, which lives
// in a static and outlasts the fixture.
class DefinitionFiles : public testing::Test {
 protected:
  std::wstring write(const std::string& name, const std::string& text) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. A named stream would still be open when the path is returned, and a reader could find
    // the text incomplete.
    std::ofstream(scratch_.path() / name) << text;
    return plat::fromUtf8((scratch_.path() / name).string());
  }
  io::IODefinitions definitions_{shippedServices().coreGain};
  zelktest::ScratchFolder scratch_{"io-definitions"};
};

// The order matters: three complete controls, then "Broken" without a type, then "After". "After"
// is there to show that reading stops at "Broken" instead of skipping it. "Double" and "Capital"
// differ only in the case of the type word.
const char kControls[] =
    "<Controls>"
    "<Control><Name>Long</Name><Attributes><Attribute><Name>AudioValue</Name><Type>long</Type></Attribute>"
    "</Attributes></Control>"
    "<Control><Name>Double</Name><Attributes><Attribute><Name>AudioValue</Name><Type>double</Type></Attribute>"
    "</Attributes></Control>"
    "<Control><Name>Capital</Name><Attributes><Attribute><Name>AudioValue</Name><Type>Double</Type></Attribute>"
    "</Attributes></Control>"
    "<Control><Name>Broken</Name><Attributes><Attribute><Name>AudioValue</Name></Attribute></Attributes></Control>"
    "<Control><Name>After</Name></Control>"
    "</Controls>";

// The counts are pinned to the shipped XML files, so adding or removing a definition there means
// changing them here.
TEST(ShippedDefinitions, HoldEveryControlPortAndCardType) {
  const auto definitions = iotest::shippedDefinitions();
  EXPECT_EQ(definitions->controls.size(), 4U);
  EXPECT_EQ(definitions->ports.size(), 41U);
  EXPECT_EQ(definitions->cards.all().size(), 55U);
  EXPECT_EQ(definitions->cards.typeLabel("PLKX ABB"), "AES/LINE I/O");
  EXPECT_EQ(definitions->cards.typeLabel("LUMNET LINK"), "LMT");
  // An unknown type gives an empty label, not a failure; card names are built on this.
  EXPECT_EQ(definitions->cards.typeLabel("NO SUCH CARD"), "");
  // A card can mix port kinds: the first output entry covers 8 channels, and the second, "AES
  // OUT", takes over after them.
  const io::IOCardDefinition* split = definitions->cards.find("KE1 LINE OUT AES");
  ASSERT_NE(split, nullptr);
  ASSERT_EQ(split->outputs.size(), 2U);
  EXPECT_EQ(split->outputs[0].count, 8);
  EXPECT_EQ(split->outputs[1].name, "AES OUT");
  EXPECT_TRUE(split->inputs.empty());
  // Every input port ends with the wireless-receiver controls; outputs have "Gain".
  const io::IOPortImpl* mic = definitions->ports.prototype("MIC");
  ASSERT_NE(mic, nullptr);
  // 27 controls in file order: index 0 is the port type, 1 to 5 end with "Mic Gain", and 6 to 26
  // are the 21 wireless ones, so index 26 is the last.
  EXPECT_EQ(mic->controls().getCount(), 1U + 5U + 21U);
  EXPECT_EQ(mic->controls().getAt(0).getName(), "Port Type");
  EXPECT_EQ(mic->controls().getAt(5).getName(), "Mic Gain");
  EXPECT_EQ(mic->controls().getAt(26).getName(), "Wireless Gain Selector");
  EXPECT_EQ(mic->controls().find("Corvel Frequency").getAttributes().find("AudioValue").getType(), zelk::kTypeString);
  // Output ports alone carry "AutoMode", which starts at 0; its absence here is what tells an
  // input apart.
  EXPECT_FALSE(mic->getAttributes().contains("AutoMode"));
  const io::IOPortImpl* out = definitions->ports.prototype("LINE OUT");
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->controls().getCount(), 2U);
  EXPECT_EQ(out->getAttributes().find("AutoMode").getValueAsLong(), 0);
  EXPECT_EQ(out->getAttributes().find("Value61").getType(), zelk::kTypeItemReference);
}

TEST_F(DefinitionFiles, TypeWordsAreExactAndAMissingElementEndsTheFile) {
  // A missing element does not throw. The read returns normally and keeps the controls completed
  // before it.
  definitions_.controls.read(*shippedServices().xml, write("IOControls.xml", kControls), L"Controls", L"Control");
  // "Broken" lacks its type: it and everything after it is not read.
  EXPECT_EQ(definitions_.controls.size(), 3U);
  EXPECT_EQ(definitions_.controls.create("After", "x"), nullptr);
  // The first argument picks the definition, the second names the new control, so the result is
  // called "Level" and not "Capital".
  const auto capital = definitions_.controls.create("Capital", "Level");
  ASSERT_NE(capital, nullptr);
  EXPECT_EQ(capital->getName(), "Level");
  // "Double" is not the type word "double". An unmatched word is not rejected; the attribute
  // becomes an item reference.
  EXPECT_EQ(capital->getAttributes().find("AudioValue").getType(), zelk::kTypeItemReference);
  EXPECT_EQ(definitions_.controls.create("Double", "Gain")->getAttributes().find("AudioValue").getType(),
            zelk::kTypeDouble);
}

TEST_F(DefinitionFiles, ALaterPortOfTheSameNameWinsAndUnknownControlsAreLeftOut) {
  // Controls must be read before ports, because a port's control entries name their definition by
  // type: "48V" is built from "Long".
  definitions_.controls.read(*shippedServices().xml, write("IOControls.xml", kControls), L"Controls", L"Control");
  definitions_.ports.read(*shippedServices().xml,
                          write("IOPorts.xml",
                                "<Ports><Port><Name>P</Name><Type>LINE</Type><TypeLabel>FIRST</TypeLabel>"
                                "<Direction>Source</Direction><Width>1</Width><Controls/></Port>"
                                "<Port><Name>P</Name><Type>LINE</Type><TypeLabel>SECOND</TypeLabel>"
                                "<Direction>Source</Direction><Width>1</Width><Controls>"
                                "<Control><Name>Trim</Name><Type>Nothing</Type></Control>"
                                "<Control><Name>48V</Name><Type>Long</Type></Control></Controls></Port></Ports>"),
                          L"Ports", L"Port");
  const io::IOPortImpl* port = definitions_.ports.prototype("P");
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->getAttributes().find("TypeLabel").getValueAsString(), L"SECOND");
  // The file lists two controls but "Trim" has an unknown type and is dropped. The count is still
  // 2 because the port has a control of its own at index 0, which puts "48V" at index 1.
  ASSERT_EQ(port->controls().getCount(), 2U);
  EXPECT_EQ(port->controls().getAt(1).getName(), "48V");
}

// Unlike a missing element, which ends the reading quietly, these two cases throw.
TEST_F(DefinitionFiles, ATargetPortWithoutGainAndAnUnreadableFileFailTheReading) {
  definitions_.controls.read(*shippedServices().xml, write("IOControls.xml", kControls), L"Controls", L"Control");
  try {
    definitions_.ports.read(*shippedServices().xml,
                            write("IOPorts.xml",
                                  "<Ports><Port><Name>OUT</Name><Type>LINE</Type><TypeLabel>LINE</TypeLabel>"
                                  "<Direction>Target</Direction><Width>1</Width><Controls/></Port></Ports>"),
                            L"Ports", L"Port");
    // FAIL returns from the test, so the checks below the catch run only when the exception came.
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    // The text names the file without its folder, so it does not depend on the scratch path. The
    // start test in io_root_test.cpp looks for the same sentence in the debug output.
    EXPECT_STREQ(error.what(), "IOPorts.xml: the Target port 'OUT' has no control 'Gain'");
  }
  // The rejected port must not stay behind in the collection.
  EXPECT_EQ(definitions_.ports.prototype("OUT"), nullptr);
  EXPECT_THROW(definitions_.cards.read(*shippedServices().xml, write("IOCards.xml", "<Cards><Card>")),
               xml::OpenFailedException);
}

TEST_F(DefinitionFiles, CardEntriesKeepTheirCountsAndAMissingRootReadsNothing) {
  definitions_.cards.read(*shippedServices().xml,
                          write("IOCards.xml",
                                "<Cards><Card><Type>T</Type><TypeLabel>L</TypeLabel><Ports>"
                                "<Output><Count>8</Count><Name>A</Name></Output><Output><Name>B</Name></Output>"
                                "<Input><Name>C</Name></Input></Ports></Card>"
                                "<Card><Type>NOPORTS</Type><TypeLabel>X</TypeLabel></Card>"
                                "<Card><Type>LATER</Type><TypeLabel>Y</TypeLabel><Ports/></Card></Cards>"));
  // "NOPORTS" lacks its Ports element, which ends the reading, so the complete "LATER" is lost too
  // and only "T" remains. An empty Ports element would have been enough.
  ASSERT_EQ(definitions_.cards.all().size(), 1U);
  const io::IOCardDefinition* card = definitions_.cards.find("T");
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->outputs.size(), 2U);
  EXPECT_EQ(card->outputs[0].count, 8);
  // An entry without Count is kept with 0, which is distinct from any real channel count.
  EXPECT_EQ(card->outputs[1].count, 0);
  ASSERT_EQ(card->inputs.size(), 1U);
  EXPECT_EQ(card->inputs[0].name, "C");

  // A fresh object is needed, since definitions_ already holds "T". A root other than Cards leaves
  // it empty without throwing.
  io::IOCardDefinitions empty;
  empty.read(*shippedServices().xml, write("other.xml", "<Something/>"));
  EXPECT_TRUE(empty.all().empty());
}

}  // namespace
