// The description files on small files of the tests' own: attribute types
// and initial values, later descriptions over earlier ones, a gap that ends a
// file, the product filter, and the descriptions the model cannot copy.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuelist_fixture.h"
#include "xml/Exceptions.h"

namespace cuelist_test {
namespace {

// The names come out in collection order, so comparing the result with a list checks the order of
// the attributes as well as which ones exist.
std::vector<std::string> attributeNames(const zelk::GenericItem& item) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < item.getAttributes().getCount(); ++i)
    names.push_back(item.getAttributes().getAt(i).getName());
  return names;
}

// One kind carries ten attributes, one for each type text under test, so a single reading shows
// which texts are understood and which initial values are taken over.
TEST(CueListDescriptions, AttributesTakeTheirTypesAndInitialValues) {
  DescriptionFiles files;
  files.write(eventFile("<Event><Name>Kinds</Name><Attributes>" + attribute("Double", "double", "2.5") +
                        attribute("Long", "long", "7") + attribute("Bare", "long") + attribute("Upper", "Long", "3") +
                        attribute("Text", "string", "two words") + attribute("Reference", "itemreference", "5") +
                        attribute("Doubles", "doublearray", "1.5") + attribute("Longs", "longarray") +
                        attribute("Texts", "stringarray") + attribute("List", "longlist") + "</Attributes></Event>"),
              cueFile({"Snapshot", "Kinds"}));
  // The reading stays in a local for the whole test because kind, a and cue below are plain
  // pointers and references obtained from it.
  const auto read = files.read();
  const cuelist::EventImpl* kind = read->eventKind("Kinds");
  // The check is an ASSERT because the lines after it dereference kind.
  ASSERT_NE(kind, nullptr);
  // Eight of the ten described attributes remain. "Upper" is missing because its type is written
  // "Long": the type text is matched with its case, and an unmatched one drops the attribute
  // without failing the reading.
  EXPECT_EQ(attributeNames(*kind),
            (std::vector<std::string>{"Double", "Long", "Bare", "Text", "Reference", "Doubles", "Longs", "Texts"}))
      << "\"Long\" and \"longlist\" make nothing";
  const zelk::Attributes& a = kind->getAttributes();
  EXPECT_EQ(a.find("Double").getValueAsDouble(), 2.5);
  EXPECT_EQ(a.find("Long").getValueAsLong(), 7);
  EXPECT_EQ(a.find("Bare").getType(), zelk::kTypeLong);
  // "Bare" is described without an initial value, so the long starts at 0.
  EXPECT_EQ(a.find("Bare").getValueAsLong(), 0);
  EXPECT_EQ(a.find("Text").getValueAsString(), L"two words");
  // The described "5" is not turned into a reference; the attribute exists and stays null.
  EXPECT_TRUE(a.find("Reference").getValueAsItemReference().isNull());
  EXPECT_EQ(a.find("Doubles").getType(), zelk::kTypeDoubleArray);
  EXPECT_TRUE(a.find("Doubles").getValueAsDoubleArray().empty()) << "an array's initial value is ignored";
  EXPECT_EQ(a.find("Texts").getType(), zelk::kTypeStringArray);

  // A cue's events are copies of their kinds, under the cue's event names.
  const cuelist::CueImpl& cue = read->cueDescription("Cue")->cue();
  // Index 1 is read next, so a wrong count has to stop the test here. The two events are
  // "Snapshot" and "Kinds", in the order given to cueFile.
  ASSERT_EQ(cue.events().getCount(), 2u);
  // The 7 came from the kind in the event file, so the copy inside the cue took the current value
  // along, not just the attribute's type.
  EXPECT_EQ(cue.events().getAt(1).getAttributes().find("Long").getValueAsLong(), 7);
  // The receive event is a member of every CueImpl and does not depend on the events a description
  // lists.
  EXPECT_EQ(cue.midiRXEvents().getCount(), 1u);
}

// Both kinds are called "GPI" but have different attributes, which tells replacing from merging: a
// merge would show "Old" beside "New".
TEST(CueListDescriptions, ALaterKindOfANameIsTheOneCopied) {
  DescriptionFiles files;
  files.write(eventFile("<Event><Name>GPI</Name><Attributes>" + attribute("Old", "long") +
                        "</Attributes></Event>"
                        "<Event><Name>GPI</Name><Attributes>" +
                        attribute("New", "long", "4") + "</Attributes></Event>"),
              cueFile({"Snapshot", "GPI"}));
  const auto read = files.read();
  EXPECT_EQ(attributeNames(*read->eventKind("GPI")), (std::vector<std::string>{"New"}));
  // The cue's event is checked separately from the lookup, since a cue built from the earlier kind
  // would still pass the line above.
  EXPECT_EQ(attributeNames(read->cueDescription("Cue")->cue().events().find("GPI")), (std::vector<std::string>{"New"}));
}

// An Event without "Name" ends Events.xml there: the kinds before it stay.
TEST(CueListDescriptions, AnEventWithoutNameEndsTheFile) {
  DescriptionFiles files;
  // The nameless Event stands between two good ones, so the test can tell stopping at the gap from
  // skipping over it.
  files.write(eventFile("<Event><Name>GPI</Name></Event><Event><Attributes/></Event><Event><Name>GPO</Name></Event>"),
              cueFile({"Snapshot", "GPI"}));
  const auto read = files.read();
  EXPECT_NE(read->eventKind("Snapshot"), nullptr);
  EXPECT_NE(read->eventKind("GPI"), nullptr);
  // "GPO" is well formed and is lost only because it follows the gap.
  EXPECT_EQ(read->eventKind("GPO"), nullptr);
  // The two are "Snapshot", which eventFile supplies itself, and "GPI".
  EXPECT_EQ(read->eventKindCount(), 2u);
  // The same gap in Cues.xml drops the cue being built and the rest.
  files.write(eventFile(), cueFile().substr(0, cueFile().size() - 7) +
                               "<Cue><Name>Broken</Name><Events><Event><Name>Snapshot</Name></Event></Events></Cue>"
                               "<Cue><Name>Later</Name></Cue></Cues>");
  // The cut of 7 characters removes the closing "</Cues>", so two more cues can follow the good
  // one. The event in "Broken" has a Name but no Type. "Broken" also has no number array, yet no
  // fault is thrown, because the unfinished cue is dropped before it could count as a description.
  const auto cues = files.read();
  EXPECT_NE(cues->cueDescription("Cue"), nullptr);
  EXPECT_EQ(cues->cueDescription("Broken"), nullptr);
  EXPECT_EQ(cues->cueDescriptionCount(), 1u);
}

// The product filter shows an attribute to the models its ProductName holds.
TEST(CueListDescriptions, TheProductFilterHidesAFlag) {
  DescriptionFiles files;
  files.write(eventFile("<Event><Name>SnapshotScope</Name><Attributes>" + attribute("Bus Dynamics LIM", "long", "1") +
                        attribute("Bus Dynamics GATE", "long", "1", "Ke5k,Ke7k") + attribute("Channel 1", "long", "1") +
                        "</Attributes></Event>"),
              cueFile({"Snapshot", "SnapshotScope"}));
  // The model asked for stands second in the list "Ke5k,Ke7k", so a comparison with the whole text
  // would hide the attribute and give 2. The reading is a temporary that lives until the end of
  // the statement, long enough for the count.
  EXPECT_EQ(files.read(L"Ke7k")->eventKind("SnapshotScope")->getAttributes().getCount(), 3u);
  EXPECT_EQ(attributeNames(*files.read(L"Di6")->eventKind("SnapshotScope")),
            (std::vector<std::string>{"Bus Dynamics LIM", "Channel 1"}));
  // The shipped file: 315 flags, 314 where the gate is hidden.
  EXPECT_EQ(shippedDescriptions(L"Ke5k")->eventKind("SnapshotScope")->getAttributes().getCount(), 315u);
  // The difference of exactly one shows that the filter hides the gate flag and leaves the others
  // alone.
  EXPECT_EQ(shippedDescriptions(L"Ke1")->eventKind("SnapshotScope")->getAttributes().getCount(), 314u);
}

// What the model cannot copy fails the reading with the file and the name.
TEST(CueListDescriptions, ADescriptionTheModelCannotCopyNamesWhatItLacks) {
  // This cue has everything else createCue fills in, "Name", "#" and "Enabled", and the number
  // array too, so the missing "Comment" is the only thing the fault can be about.
  const std::string withoutComment =
      "<Cues><Cue><Name>Cue</Name><Events><Event><Name>Snapshot</Name><Type>Snapshot"
      "</Type></Event></Events><Attributes>" +
      attribute("Name", "string") + attribute("#", "double") + attribute("Enabled", "long") +
      attribute("MIDITXEventNumbers", "longarray") + "</Attributes></Cue></Cues>";
  // Each case breaks one thing and keeps the rest complete. In "no number array" the substr(6)
  // strips the opening "<Cues>" so that the good cue follows the bad one: a description that
  // cannot be copied fails the reading even when "Cue" itself is fine.
  const struct {
    const char* what;
    std::string events;
    std::string cues;
    // Each word must occur somewhere in the fault's text; the order and the wording around it are
    // free.
    std::vector<std::wstring> words;
  } cases[] = {
      {"no description Cue",
       eventFile(),
       "<Cues><Cue><Name>Other</Name><Events/><Attributes>" + attribute("MIDITXEventNumbers", "longarray") +
           "</Attributes></Cue></Cues>",
       {L"Cues.xml", L"\"Cue\""}},
      {"an unknown kind", eventFile(), cueFile({"Snapshot", "Lumnet"}), {L"Cues.xml", L"\"Lumnet\"", L"Events.xml"}},
      {"no number array",
       eventFile(),
       "<Cues><Cue><Name>Other</Name><Events/></Cue>" + cueFile().substr(6),
       {L"\"Other\"", L"MIDITXEventNumbers"}},
      {"no comment", eventFile(), withoutComment, {L"Cues.xml", L"\"Comment\""}},
      {"no snapshot text",
       "<Events><Event><Name>Snapshot</Name></Event></Events>",
       cueFile(),
       {L"\"Snapshot\"", L"string"}},
  };
  // Every case gets its own DescriptionFiles, so nothing written for one case reaches the next.
  for (const auto& c : cases) {
    DescriptionFiles files;
    files.write(c.events, c.cues);
    try {
      files.read();
      // Reached only when read() returns normally. An exception of another type is not caught here
      // and ends the whole test, leaving the later cases unrun.
      ADD_FAILURE() << c.what << ": read";
    } catch (const cuelist::DescriptionFault& fault) {
      for (const std::wstring& word : c.words)
        EXPECT_NE(fault.text().find(word), std::wstring::npos) << c.what << ": " << plat::toUtf8(fault.text());
    }
  }
}

// The unclosed elements are not well-formed XML. Unlike a missing Name, which quietly ends the
// file, this has to leave read() as an exception, and as the XML side's own type instead of a
// DescriptionFault.
TEST(CueListDescriptions, AFileThatDoesNotLoadLeavesTheReading) {
  DescriptionFiles files;
  files.write("<Events><Event>", cueFile());
  EXPECT_THROW(files.read(), xml::OpenFailedException);
}

}  // namespace
}  // namespace cuelist_test
