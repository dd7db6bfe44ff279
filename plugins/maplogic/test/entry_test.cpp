// The entry readers of the mappings file.

#include <memory>

#include "MapEntry.h"
#include "maplogic_fixture.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"

namespace maplogictest {

// Loads one XML element from a scratch file and hands its node to a MapEntryReader function, so
// that the tests can check field by field what an entry takes from the text, which defaults fill
// the gaps and which elements are required. The document stays in the fixture while its node is
// being read, and the next call for a node replaces it; a test therefore finishes with one entry
// before it loads another.
class EntryReaderTest : public MapLogicFixture {
 protected:
  // The pattern "*" finds the top element whatever its tag, so one helper serves button, knob,
  // halo and VCA maps.
  std::unique_ptr<xml::Node> node(const std::string& element) {
    program.write("entry.xml", "<?xml version=\"1.0\"?>" + element);
    document_ = xml::findXml(host)->createDocument();
    document_->load(program.mainDirectory() + L"\\entry.xml");
    return document_->findNode(std::wstring(L"*"));
  }

 private:
  std::unique_ptr<xml::Document> document_;
};

TEST_F(EntryReaderTest, WildcardNameKeepsTheTextBehindTheStarWithItsBlank) {
  const maplogic::MapEntry entry = maplogic::MapEntryReader::plain(
      *node("<ButtonMap><Name>* Bus On/Off</Name><LinkType>Button</LinkType>"
            "<MixerParameter><Function>Assign</Function><Attribute>Control</Attribute></MixerParameter></ButtonMap>"));
  // Just the star is cut off. The blank is part of the suffix, so "12 Bus On/Off" fits but "12Bus
  // On/Off" would not.
  EXPECT_EQ(entry.name, " Bus On/Off");
  EXPECT_TRUE(entry.wildcard);
  EXPECT_TRUE(entry.hasMixerParameter);
  EXPECT_EQ(entry.function, "Assign");
  // Parameter may be left out and is then empty; Function and Attribute may not.
  EXPECT_EQ(entry.parameter, "");
  EXPECT_EQ(entry.attribute, "Control");
}

TEST_F(EntryReaderTest, DefaultsOfAKnobAndAnAttributePath) {
  const maplogic::MapEntry entry = maplogic::MapEntryReader::knob(
      *node("<KnobMap><Name>Brightness</Name><LinkType>Knob</LinkType>"
            "<AttributePath>Status\\Categories\\Desk\\Parameters\\B\\Attributes\\Value</AttributePath></KnobMap>"));
  EXPECT_FALSE(entry.wildcard);
  EXPECT_EQ(entry.table, "Gain");
  ASSERT_EQ(entry.ranges.size(), 1u);
  // Bounds of 0 and 0 are the mark of a sensitivity that holds for every target value, not an
  // empty range.
  EXPECT_EQ(entry.ranges[0].from, 0);
  EXPECT_EQ(entry.ranges[0].to, 0);
  EXPECT_EQ(entry.ranges[0].sensitivity, 1);
  EXPECT_EQ(entry.attributePath, "Status\\Categories\\Desk\\Parameters\\B\\Attributes\\Value");
}

TEST_F(EntryReaderTest, SensitivityRanges) {
  // One element: its value for every target value, its bounds ignored.
  maplogic::MapEntry one =
      maplogic::MapEntryReader::knob(*node("<KnobMap><Name>K</Name><LinkType>Knob</LinkType><Table>Steps</Table>"
                                           "<Sensitivity From=\"1\" To=\"2\">6</Sensitivity></KnobMap>"));
  ASSERT_EQ(one.ranges.size(), 1u);
  EXPECT_EQ(one.table, "Steps");
  EXPECT_EQ(one.ranges[0].sensitivity, 6);
  // The file says From 1 to 2, yet the bounds stay at their default.
  EXPECT_EQ(one.ranges[0].from, 0);
  // A range without "To" ends the list: the first stays.
  maplogic::MapEntry cut = maplogic::MapEntryReader::knob(
      *node("<KnobMap><Name>K</Name><LinkType>Knob</LinkType>"
            "<Sensitivity From=\"-90\" To=\"0\">0.75</Sensitivity><Sensitivity From=\"0\">1</Sensitivity>"
            "<Sensitivity From=\"0\" To=\"20\">2</Sensitivity></KnobMap>"));
  // The third element is complete, but the list ended at the second one, so it is not read.
  ASSERT_EQ(cut.ranges.size(), 1u);
  EXPECT_EQ(cut.ranges[0].from, -90);
  EXPECT_EQ(cut.ranges[0].sensitivity, 0.75);
}

TEST_F(EntryReaderTest, FaderHaloTakesTheWholeNameAndVcaMapItsUpdate) {
  const maplogic::MapEntry halo = maplogic::MapEntryReader::faderHalo(
      *node("<FaderHaloMap><Name>*FaderHalo</Name><LinkType>FaderHalo</LinkType><Value>9</Value></FaderHaloMap>"));
  // For a halo the star is an ordinary character of the name, where the plain reader would cut it
  // off and set the wildcard flag.
  EXPECT_EQ(halo.name, "*FaderHalo");
  EXPECT_FALSE(halo.wildcard);
  EXPECT_EQ(halo.value, 9);
  const maplogic::MapEntry vca = maplogic::MapEntryReader::vca(
      *node("<VCAMap><Name>Level</Name><LinkType>Level</LinkType><MixerParameter><Function>Fader</Function>"
            "<Parameter>Level</Parameter><Attribute>AudioValue</Attribute><Update>Fader</Update>"
            "</MixerParameter></VCAMap>"));
  EXPECT_EQ(vca.update, "Fader");
}

TEST_F(EntryReaderTest, MissingRequiredElementsThrow) {
  // In turn these lack Name, LinkType, Function and Attribute; the last two are required once a
  // MixerParameter element is present.
  for (const char* element :
       {"<ButtonMap><LinkType>Button</LinkType></ButtonMap>", "<ButtonMap><Name>Mute</Name></ButtonMap>",
        "<ButtonMap><Name>Mute</Name><LinkType>Button</LinkType><MixerParameter><Attribute>Value</Attribute>"
        "</MixerParameter></ButtonMap>",
        "<ButtonMap><Name>Mute</Name><LinkType>Button</LinkType><MixerParameter><Function>Fader</Function>"
        "</MixerParameter></ButtonMap>"}) {
    // Adds the XML text to a failure message, as the four cases share one expectation.
    SCOPED_TRACE(element);
    EXPECT_THROW(maplogic::MapEntryReader::plain(*node(element)), xml::NotFoundException);
  }
}

}  // namespace maplogictest
