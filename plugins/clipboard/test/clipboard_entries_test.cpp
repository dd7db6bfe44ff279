// The entries collection: names shared by several entries, the lookups by
// name, the clipboard sinks told after a load, removing and renaming, the
// values' names, and what a load of a bad or hostile document leaves (nothing).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "clipboard_fixture.h"
#include "xml/Exceptions.h"
#include "zelk/Exception.h"

namespace {

using clipboardtest::ClipboardFixture;
using clipboardtest::CountingSink;
using clipboardtest::document;
using clipboardtest::entry;
using clipboardtest::entryNames;
using clipboardtest::valueLines;

class ClipboardEntries : public ClipboardFixture {};

// Counts the dynamic-collection notifications of the entries.
class CollectionSink final : public zelk::DynamicCollectionEventSink<clipboard::ClipboardEntry> {
 public:
  // The name is copied as text during the call, so the record can still be compared after the
  // entry itself has been removed.
  void added(clipboard::ClipboardEntry* entry) override { heard.push_back("added " + entry->getName()); }
  void removing(clipboard::ClipboardEntry* entry) override { heard.push_back("removing " + entry->getName()); }
  void renamed(clipboard::ClipboardEntry* entry) override { heard.push_back("renamed " + entry->getName()); }
  std::vector<std::string> heard;
};

// An entry with a single value, which is enough to tell entries of one name apart. The value is
// stored as text; a paste converts it to the type of the attribute it meets.
std::string gain(const std::string& name, const std::string& value) {
  return entry(name, {{"Equalizer", "LF Gain", "AudioValue", value}});
}

TEST_F(ClipboardEntries, EntriesOfOneNameAreAllKeptAndTheFirstIsPasted) {
  mixer::Channel& channel = mixer_.channel("1", L"Input");
  // The attribute must exist before the paste, since a value whose target is missing is skipped.
  // It starts as the double 0.0, which neither "Flat" holds, so the text "3" has to arrive as 3.0
  // and a 7.0 would mean the last entry was taken.
  mixer_.parameter(mixer_.function(channel, "Equalizer"), "LF Gain").getAttributes().add("AudioValue", 0.0);
  CountingSink sink;
  // Added before the load, so that its count of 0 says something.
  entries().addEventSink(&sink);
  entries().loadStartFile(write("start.xml", document(gain("Flat", "3") + gain("Other", "5") + gain("Flat", "7"))));
  EXPECT_EQ(entryNames(entries()), (std::vector<std::string>{"Flat", "Other", "Flat"}));
  EXPECT_EQ(sink.calls, 0) << "the start file tells nobody";

  // True only means that the entry's type let it onto the channel, not that a value was written;
  // the attribute is therefore read back as well.
  EXPECT_TRUE(entries().pasteChannel(channel, "Flat"));
  EXPECT_EQ(channel.functions()
                .find("Equalizer")
                .parameters()
                .find("LF Gain")
                .getAttributes()
                .find("AudioValue")
                .getValueAsDouble(),
            3.0);
}

TEST_F(ClipboardEntries, LoadEntryOfANameTheDocumentLacksAddsNothingAndTellsEverySink) {
  CountingSink first, second;
  entries().addEventSink(&first);
  entries().addEventSink(&second);
  // A name missing from the document is no error, unlike a name missing from the clipboard: the
  // load completes, and the sinks hear of it although nothing was added.
  entries().loadEntry("Missing", write("one.xml", document(gain("Present", "1"))));
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
}

TEST_F(ClipboardEntries, ASinkIsHeldOnceAndRemovingOneNeverAddedChangesNothing) {
  CountingSink sink, stranger;
  entries().addEventSink(&sink);
  // Were the sink held twice, the one load below would count 2, and a single removal would leave
  // it listening.
  entries().addEventSink(&sink);
  entries().removeEventSink(&stranger);
  const std::wstring file = write("one.xml", document(gain("A", "1")));
  entries().loadEntries(file, "");
  EXPECT_EQ(sink.calls, 1);
  EXPECT_EQ(stranger.calls, 0);
  entries().removeEventSink(&sink);
  entries().loadEntries(file, "");
  EXPECT_EQ(sink.calls, 1);
  // The second load did take place, which shows that the count stayed at 1 because the sink was
  // gone. Loading the same file again adds a second "A" and replaces nothing.
  EXPECT_EQ(entries().size(), 2u);
}

TEST_F(ClipboardEntries, RemoveAndRenameActOnTheFirstOfTheName) {
  entries().loadEntries(write("two.xml", document(gain("A", "1") + gain("B", "2"))), "");
  // Added after the load, so it hears only what the renaming and the removing cause.
  CollectionSink sink;
  entries().addEventSink(&sink);

  // Removing an unknown name does nothing, whereas renaming one throws.
  EXPECT_NO_THROW(entries().removeEntry("Unknown"));
  EXPECT_EQ(entries().size(), 2u);
  // Renaming onto a name in use is allowed and leaves two entries "A", with the values 1 and 2 in
  // that order. The removal below takes the first, so the one left must hold 2.
  entries().renameEntry("B", "A");
  EXPECT_EQ(entryNames(entries()), (std::vector<std::string>{"A", "A"}));
  EXPECT_TRUE(sink.heard.empty()) << "a rename tells nobody";
  entries().removeEntry("A");
  EXPECT_EQ(sink.heard, std::vector<std::string>{"removing A"});
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(valueLines(entries().get("A")), std::vector<std::string>{"Equalizer|LF Gain|AudioValue = 2"});
}

TEST_F(ClipboardEntries, AnEntryNameTheClipboardLacksIsNotFound) {
  mixer::Channel& channel = mixer_.channel("1", L"Input");
  mixer::Effect& effect = mixer_.effect("1", L"Reverix", L"Hall");
  // The channel, the effect and the file path are all usable, so the entry's name is the one thing
  // that can fail in each call.
  const struct {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"pasteChannel", [&] { entries().pasteChannel(channel, "Gone"); }},
      {"pasteEffect", [&] { entries().pasteEffect(effect, "Gone"); }},
      {"pasteAll", [&] { entries().pasteAll(channel, effect, mixer_.channels(), "Gone"); }},
      {"pasteChannelAndSources", [&] { entries().pasteChannelAndSources(channel, mixer_.channels(), "Gone"); }},
      {"pasteChannelAndEffect", [&] { entries().pasteChannelAndEffect(channel, effect, "Gone"); }},
      {"storeEntry", [&] { entries().storeEntry("Gone", path("gone.xml")); }},
      {"storeEntries", [&] { entries().storeEntries({L"Gone"}, path("gone.xml")); }},
      {"renameEntry", [&] { entries().renameEntry("Gone", "Back"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Caught by hand because the message is compared too; a call that returns normally is reported
    // as a failure.
    try {
      c.call();
      ADD_FAILURE() << "no exception";
    } catch (const zelk::NotFoundException& error) {
      EXPECT_EQ(error.getMessage(), L"'Gone' not found");
    }
  }
  // Both store calls must look up the name before they save, or a file would be left behind.
  EXPECT_FALSE(std::filesystem::exists(path("gone.xml"))) << "no document is saved";
}

TEST_F(ClipboardEntries, ValuesAreNamedByTheCountBeforeThem) {
  entries().loadEntries(
      write("three.xml", document(entry("A", {{"F", "P", "X", "1"}, {"F", "P", "Y", "2"}, {"G", "Q", "Z", "3"}}))), "");
  clipboard::ClipboardEntry& a = entries().get("A");
  std::vector<std::string> names;
  const std::unique_ptr<zelk::DynamicCollectionIterator<clipboard::ClipboardValue>> it(a.values().iterator());
  for (; !it->atEnd(); it->next())
    names.push_back(it->current()->getName());
  // The count runs through the whole entry and does not start again at a new function: the value
  // of G is "2", not "0".
  EXPECT_EQ(names, (std::vector<std::string>{"0", "1", "2"}));
  // A value made by name alone is bare: empty names and an empty text.
  clipboard::ClipboardValue* bare = a.values().create("extra");
  // A line reads function|parameter|attribute = value, so with all four empty only the separators
  // remain. The new value stands last, as values are appended.
  EXPECT_EQ(valueLines(a).back(), "|| = ");
  // The type is string even for an empty text, so a paste would convert it like a stored value.
  EXPECT_EQ(bare->getAttributes().find("Value").getType(), zelk::kTypeString);
}

TEST_F(ClipboardEntries, ADocumentFailingInItsThirdEntryAddsNothing) {
  CountingSink sink;
  entries().addEventSink(&sink);
  const std::string broken = "<ClipboardEntry><Name>C</Name></ClipboardEntry>";  // no "Functions"
  // The broken entry comes last, so two good ones precede the failure. An empty collection
  // afterwards shows that a load adds its entries only once the whole document has been read.
  const std::wstring file = write("bad.xml", document(gain("A", "1") + gain("B", "2") + broken));
  EXPECT_THROW(entries().loadEntries(file, ""), xml::NotFoundException);
  EXPECT_THROW(entries().loadStartFile(file), xml::NotFoundException);
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(sink.calls, 0);
  // loadEntry reads only the names of the entries before its own.
  entries().loadEntry("B", file);
  // The broken "C" comes after "B" and does not disturb this load, since reading ends at the first
  // entry of the wanted name.
  EXPECT_EQ(entryNames(entries()), std::vector<std::string>{"B"});
}

TEST_F(ClipboardEntries, HostileDocumentsAreRefusedAsUnreadable) {
  // More values in one entry than any channel holds.
  std::string many =
      "<ClipboardEntry><Name>Many</Name><Functions><Function><Name>F</Name><Parameters>"
      "<Parameter><Name>P</Name><Attributes>";
  // The bound itself is included, which makes 100,001 values, one more than an entry may have.
  for (std::size_t i = 0; i <= clipboard::kMaximumEntryValues; ++i)
    many += "<Attribute><Name>A</Name><Value>1</Value></Attribute>";
  many += "</Attributes></Parameter></Parameters></Function></Functions></ClipboardEntry>";
  const std::wstring manyFile = write("many.xml", document(gain("First", "1") + many));
  // A file beyond the size bound, whatever it holds.
  const std::wstring hugeFile = write("huge.xml", document(gain("First", "1")));
  // Growing the file keeps its valid document at the front and brings it to 16,777,217 bytes, one
  // over the bound, so the refusal must come from the size.
  std::filesystem::resize_file(plat::toUtf8(hugeFile), clipboard::kMaximumDocumentBytes + 1);

  CountingSink sink;
  entries().addEventSink(&sink);
  for (const std::wstring& file : {manyFile, hugeFile}) {
    SCOPED_TRACE(plat::toUtf8(file));
    try {
      entries().loadEntries(file, "");
      ADD_FAILURE() << "the document was read";
    } catch (const xml::OpenFailedException& error) {
      // The message has to name the file, so that a user with several libraries can tell which one
      // was refused.
      EXPECT_NE(error.getMessage().find(file), std::wstring::npos) << plat::toUtf8(error.getMessage());
    }
    // The huge file has no entry "Many", and a missing name alone would not throw; the exception
    // shows that the size is checked before any name is looked for.
    EXPECT_THROW(entries().loadEntry("Many", file), xml::OpenFailedException);
  }
  EXPECT_TRUE(entries().empty());
  // A refused load tells no sink, unlike one that merely finds nothing.
  EXPECT_EQ(sink.calls, 0);
}

}  // namespace
