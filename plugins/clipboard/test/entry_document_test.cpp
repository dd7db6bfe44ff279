// The entry document: what the writer makes of values in every order (golden
// documents of this folder, compared byte for byte), the value texts of each
// type, and what the readers make of a document with each library type.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "clipboard_fixture.h"
#include "zelk/Exception.h"

namespace {

using clipboardtest::ClipboardFixture;
using clipboardtest::document;
using clipboardtest::entry;
using clipboardtest::entryNames;
using clipboardtest::valueLines;

std::filesystem::path golden(const std::string& name) {
  return std::filesystem::path(zelktest::declared("ZELK_SOURCE_DIR")) / "plugins/clipboard/test/golden" / name;
}

class EntryDocument : public ClipboardFixture {
 protected:
  clipboard::ClipboardEntryImpl& newEntry(const std::string& name) {
    return static_cast<clipboard::ClipboardEntryImpl&>(*entries().create(name));
  }
  static void text(clipboard::ClipboardEntryImpl& entry, const clipboard::SourceChannel& channel,
                   const std::wstring& function, const std::wstring& parameter, const std::wstring& attribute,
                   const std::wstring& value) {
    entry.valueList().append(channel, function, parameter, attribute, value);
  }
  // Stores the entries and compares the file with the golden document.
  void expectStoredAs(const std::vector<std::wstring>& names, const std::string& goldenName) {
    entries().storeEntries(names, path(goldenName));
    EXPECT_EQ(read(goldenName), clipboardtest::fileText(golden(goldenName))) << goldenName;
  }
};

TEST_F(EntryDocument, AnEntryWithoutValuesHasItsNameAndTwoEmptyElements) {
  newEntry("Empty");
  entries().storeEntry("Empty", path("empty.xml"));
  EXPECT_EQ(read("empty.xml"), clipboardtest::fileText(golden("empty.xml")));
}

// Grouping is by change: each change of function opens a "Function", each
// change of parameter a "Parameter"; an item value before any function value
// goes into the entry's own "Attributes", one after them into a "Function"
// with an empty name; contributions go below "Channels" by source channel.
TEST_F(EntryDocument, TheWriterGroupsValuesByChangeNotBySorting) {
  clipboard::ClipboardEntryImpl& alternating = newEntry("Alternating");
  text(alternating, {}, L"", L"", L"Algorithm", L"Small Hall");
  text(alternating, {}, L"Equalizer", L"Gain", L"AudioValue", L"1");
  text(alternating, {}, L"Equalizer", L"Gain", L"Copy", L"2");
  text(alternating, {}, L"Dynamics", L"Gain", L"AudioValue", L"3");
  text(alternating, {}, L"Equalizer", L"Q", L"AudioValue", L"4");
  text(alternating, {}, L"", L"", L"On/Off", L"1");
  text(alternating, L"1", L"Assign", L"%channel% On/Off", L"AudioValue", L"1");
  text(alternating, L"1", L"Assign", L"%channel% Send Level", L"AudioValue", L"-10");
  text(alternating, L"2", L"Assign", L"%channel% On/Off", L"AudioValue", L"0");
  text(alternating, L"1", L"Assign", L"%channel% On/Off", L"AudioValue", L"1");
  newEntry("Empty");
  expectStoredAs({L"Alternating", L"Empty"}, "grouping.xml");

  // Read back: the function values, the entry's own attributes, the
  // contributions; the later item value stays a value of the empty function.
  entries().loadEntries(path("grouping.xml"), "");
  ASSERT_EQ(entries().size(), 4u);
  const clipboard::ClipboardEntries& all = entries();
  std::unique_ptr<zelk::DynamicCollectionConstIterator<clipboard::ClipboardEntry>> it(all.iterator());
  it->next();
  it->next();
  EXPECT_EQ(valueLines(*it->current()),
            (std::vector<std::string>{
                "Equalizer|Gain|AudioValue = 1", "Equalizer|Gain|Copy = 2", "Dynamics|Gain|AudioValue = 3",
                "Equalizer|Q|AudioValue = 4", "||On/Off = 1", "||Algorithm = Small Hall",
                "1: Assign|%channel% On/Off|AudioValue = 1", "1: Assign|%channel% Send Level|AudioValue = -10",
                "2: Assign|%channel% On/Off|AudioValue = 0", "1: Assign|%channel% On/Off|AudioValue = 1"}));
  it->next();
  EXPECT_EQ(valueLines(*it->current()).size(), 0u);
}

TEST_F(EntryDocument, EachValueTypeHasItsText) {
  mixer::Channel& channel = mixer_.channel("1", L"Input");
  mixer::Channel& target = mixer_.channel("3", L"Input");
  mixer::Channel& twin = mixer_.channel("3", L"Input");  // the index refuses the second of a name
  mixer::Parameter& p = mixer_.parameter(mixer_.function(channel, "Test"), "Values");
  zelk::Attributes& a = p.getAttributes();
  a.add("Long", std::int32_t{-90});
  a.add("Double", 7943.282);
  a.add("Small", 61.41039);
  a.add("Whole", -90.0);
  a.add("String", std::wstring(L"Bühne 1"));
  a.add("Known", target.getReference());
  const mixer::OwnedMixer elsewhere = mixer::createMixerTree();
  a.add("Unknown", elsewhere->channels().add("9").getReference());  // outside the indexed trees
  a.add("Refused", twin.getReference());
  a.add("None", zelk::ItemReference());
  a.add("Array", zelk::LongArray{1, 2});
  indexMixer();
  services().definitions = clipboard::ClipboardAttributeDefinitions();
  clipboard::ClipboardEntryImpl& values = newEntry("Types");
  for (std::size_t i = 0; i < a.getCount(); ++i)
    values.valueList().append({}, L"Test", L"Values", plat::fromUtf8(a.getAt(i).getName()), a.getAt(i));

  const std::string known = std::to_string(hashes_->hashOf(target.getReference()));
  EXPECT_EQ(valueLines(values, hashes_.get()),
            (std::vector<std::string>{
                "Test|Values|Copy = 2", "Test|Values|Long = -90", "Test|Values|Double = 7943.28",
                "Test|Values|Small = 61.4104", "Test|Values|Whole = -90", "Test|Values|String = Bühne 1",
                "Test|Values|Known = " + known,
                "Test|Values|Unknown = ", "Test|Values|Refused = ", "Test|Values|None = ", "Test|Values|Array = "}));
  expectStoredAs({L"Types"}, "types.xml");
}

// A library file of the FX type, read as each library type, and as one entry.
TEST_F(EntryDocument, TheLibraryTypeGivesTheEffectType) {
  const std::wstring file = write("fx.xml", clipboardtest::fileText(golden("fx_library.xml")));
  const struct {
    const char* type;
    const wchar_t* effectType;  // null: none
  } cases[] = {
      {"FX", L"Reverix"}, {"OutputChannel", L"Graphic EQ"}, {"", nullptr}, {"InputChannel", nullptr}, {"fx", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    entries().loadEntries(file, c.type);
    ASSERT_EQ(entries().size(), 2u);
    const clipboard::ClipboardEntry& first = entries().get("Copy Buffer 0");
    const zelk::Attribute* effectType = first.getAttributes().lookup("EffectType");
    if (c.effectType == nullptr)
      EXPECT_EQ(effectType, nullptr);
    else
      EXPECT_EQ(effectType != nullptr ? effectType->getValueAsString() : L"(none)", c.effectType);
    EXPECT_EQ(valueLines(first),
              (std::vector<std::string>{"Small Hall|Pre Delay|AudioValue = 20", "Small Hall|Decay|AudioValue = 1.8",
                                        "||Algorithm = Small Hall"}));
    entries().removeEntry("Copy Buffer 0");
    entries().removeEntry("Copy Buffer 0");
  }
  // One entry by name: the first of the two, without an effect type.
  entries().loadEntry("Copy Buffer 0", file);
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(entries().get("Copy Buffer 0").getAttributes().lookup("EffectType"), nullptr);
  EXPECT_EQ(valueLines(entries().get("Copy Buffer 0")).size(), 3u);
}

// A channel of an empty name reads as a channel, and is written as one.
TEST_F(EntryDocument, AChannelOfAnEmptyNameStaysAChannel) {
  const std::string channels =
      "<Channels><Channel><Name/><Functions><Function><Name>G</Name><Parameters><Parameter><Name>Q</Name>"
      "<Attributes><Attribute><Name>Y</Name><Value>2</Value></Attribute></Attributes></Parameter></Parameters>"
      "</Function></Functions></Channel></Channels>";
  entries().loadEntries(write("empty-channel.xml", document(entry("A", {{"F", "P", "X", "1"}}, channels))), "");
  const std::vector<std::string> read = valueLines(entries().get("A"));
  EXPECT_EQ(read, (std::vector<std::string>{"F|P|X = 1", ": G|Q|Y = 2"}));
  entries().storeEntry("A", path("again.xml"));
  entries().removeEntry("A");
  entries().loadEntries(path("again.xml"), "");
  EXPECT_EQ(valueLines(entries().get("A")), read);
}

TEST_F(EntryDocument, NamesAndTextsKeepEveryCharacter) {
  entries().loadEntries(write("utf8.xml", document(entry("Bühne Ω", {{"Eq ü", "Gain ß", "AudioValue", "Zoë 𝄞"}}))), "");
  ASSERT_EQ(entryNames(entries()), std::vector<std::string>{"Bühne Ω"});
  EXPECT_EQ(valueLines(entries().get("Bühne Ω")), std::vector<std::string>{"Eq ü|Gain ß|AudioValue = Zoë 𝄞"});
  expectStoredAs({L"Bühne Ω"}, "utf8.xml");
}

// What the reader requires and what it takes as given.
TEST_F(EntryDocument, OptionalElementsMayBeMissingRequiredOnesMayNot) {
  const struct {
    const char* what;
    std::string text;
    bool reads;
  } cases[] = {
      {"functions only", "<ClipboardEntry><Name>A</Name><Functions/></ClipboardEntry>", true},
      {"empty value", entry("A", {{"F", "P", "X", ""}}), true},
      {"no name", "<ClipboardEntry><Functions/></ClipboardEntry>", false},
      {"no functions", "<ClipboardEntry><Name>A</Name></ClipboardEntry>", false},
      {"no value",
       "<ClipboardEntry><Name>A</Name><Functions/><Attributes><Attribute><Name>X</Name></Attribute>"
       "</Attributes></ClipboardEntry>",
       false},
      {"channel without functions",
       "<ClipboardEntry><Name>A</Name><Functions/><Channels><Channel><Name>1</Name>"
       "</Channel></Channels></ClipboardEntry>",
       false},
      {"parameter without attributes",
       "<ClipboardEntry><Name>A</Name><Functions><Function><Name>F</Name>"
       "<Parameters><Parameter><Name>P</Name></Parameter></Parameters></Function>"
       "</Functions></ClipboardEntry>",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring file = write("case.xml", document(c.text));
    if (c.reads) {
      EXPECT_NO_THROW(entries().loadEntries(file, ""));
      EXPECT_EQ(entries().size(), 1u);
      entries().removeEntry("A");
    } else {
      EXPECT_THROW(entries().loadEntries(file, ""), zelk::Exception);
      EXPECT_TRUE(entries().empty());
    }
  }
  EXPECT_THROW(entries().loadEntries(write("broken.xml", "<ClipboardLibrary>"), ""), zelk::Exception);
  EXPECT_THROW(entries().loadEntries(path("missing.xml"), ""), zelk::Exception);
}

}  // namespace
