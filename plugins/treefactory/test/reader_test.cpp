/*
 * Feeds XML descriptions to `Types` collections and checks the templates, entries and errors that
 * come out. A test builds collections from the element names they look for, hands pointers to them
 * to an `XMLFileRead`, and asks them by template name once the parse is over. Input comes as text
 * in memory, as files in a scratch folder, or as start, characters and end calls made by hand for
 * event orders that well-formed XML cannot give. Failed reads are expected as a `DescriptionError`
 * that carries file, line and template. Two tables hold the small cases, one for the reading rules
 * and one for errors.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "treefactory/DescriptionReader.h"
#include "zelktest/scratch_folder.h"

using namespace treefactory;

namespace {

// Reduces a list to its names, so one comparison covers count, order and content, and a failure
// prints both lists.
std::vector<std::wstring> names(const Entries& entries) {
  std::vector<std::wstring> out;
  for (const auto& entry : entries) out.push_back(entry->getName());
  return out;
}

// Parses text from memory for readers that the caller owns. `file` is just the label that entries
// and errors report back. Exceptions pass through, so tests can catch them around this call.
void read(const std::string& text, std::vector<XMLElement*> readers, const std::wstring& file = L"Test.xml") {
  XMLFileRead reader;
  reader.setReaders(readers);
  reader.readText(text, file);
}

const char* const kFunctions = R"(<?xml version="1.0"?>
<Functions>
  <Function ProductName="Ke1">
    <Name>EQ</Name>
    <Parameters>
      <Parameter><Name>Gain</Name><Type>GainParam</Type></Parameter>
      <Parameter><Name>Freq</Name><Type>FreqParam</Type></Parameter>
    </Parameters>
    <Attributes>
      <Attribute><Name>Bands</Name><Type>Long</Type><Value>4</Value></Attribute>
      <Attribute><Name>Label</Name><Type>string</Type></Attribute>
    </Attributes>
  </Function>
  <Function><Name>Dyn</Name></Function>
</Functions>
)";

}  // namespace

TEST(DescriptionReader, ReadsTemplatesWithChildAndAttributeEntriesInOrder) {
  // The arguments are the collection element, the template element, the child list and the child
  // entry. The attribute list is not passed: it is found under the fixed names "Attributes" and
  // "Attribute".
  Types functions(L"Functions", L"Function", L"Parameters", L"Parameter");
  read(kFunctions, {&functions});
  ASSERT_EQ(functions.size(), 2u);
  EXPECT_EQ(names(functions.getChildren(L"EQ")), (std::vector<std::wstring>{L"Gain", L"Freq"}));
  EXPECT_EQ(functions.getChildren(L"EQ")[1]->getType(), L"FreqParam");
  // The same text as `getName()` gives, but as a narrow string.
  EXPECT_EQ(functions.getChildren(L"EQ")[1]->getItemName(), "Freq");
  const Entries& attributes = functions.getAttributes(L"EQ");
  // An ASSERT, because the lines below index both entries and must not run on a shorter list.
  ASSERT_EQ(names(attributes), (std::vector<std::wstring>{L"Bands", L"Label"}));
  EXPECT_EQ(attributes[0]->getType(), L"Long");
  // The value stays text even where the type word is "Long"; reading converts nothing.
  EXPECT_EQ(attributes[0]->getValue(), L"4");
  EXPECT_EQ(attributes[1]->getValue(), L"");  // a missing "Value" is the empty text
  EXPECT_EQ(attributes[0]->line(), 10);
  EXPECT_EQ(attributes[0]->file(), L"Test.xml");
  EXPECT_TRUE(functions.contains(L"Dyn"));
  EXPECT_TRUE(functions.getChildren(L"Dyn").empty());
  // An undefined name has no entries; the attribute-only collection of the
  // same file sees no child entries.
  EXPECT_TRUE(functions.getAttributes(L"Nope").empty());
  // Without the last two arguments the collection has no child list to look for, yet attributes
  // are still read.
  Types plain(L"Functions", L"Function");
  read(kFunctions, {&plain});
  EXPECT_TRUE(plain.getChildren(L"EQ").empty());
  EXPECT_EQ(plain.getAttributes(L"EQ").size(), 2u);
}

TEST(DescriptionReader, SeveralCollectionsReadOneFileInOneParse) {
  // Both collections watch the same list element and differ just in the entry element. From the
  // entries P, M, Q the first must keep P and Q in order and the second M, each passing over what
  // belongs to the other.
  Types parameters(L"Functions", L"Function", L"Parameters", L"Parameter");
  Types meters(L"Functions", L"Function", L"Parameters", L"MeterParameter");
  read(R"(<Functions><Function><Name>F</Name><Parameters>
           <Parameter><Name>P</Name></Parameter><MeterParameter><Name>M</Name></MeterParameter>
           <Parameter><Name>Q</Name></Parameter></Parameters></Function></Functions>)",
       {&parameters, &meters});
  EXPECT_EQ(names(parameters.getChildren(L"F")), (std::vector<std::wstring>{L"P", L"Q"}));
  EXPECT_EQ(names(meters.getChildren(L"F")), (std::vector<std::wstring>{L"M"}));
}

// The rules of the reader, each a small file and what the collection holds.
struct RuleCase {
  // Doubles as the failure message, since the rows share one test body.
  const char* rule;
  const char* xml;
  // The one template the row looks at. Further templates in the XML are not checked, so a row must
  // name the template in which a broken rule would show.
  const wchar_t* templateName;
  // Compared exactly, as is `attributes`: an empty list means that no entry may be there, not that
  // the row does not care.
  std::vector<std::wstring> children;
  std::vector<std::wstring> attributes;
};

class DescriptionReaderRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(DescriptionReaderRules, Holds) {
  const RuleCase& c = GetParam();
  // Every row is read with these names, so its XML has to use Fs, F, Ps and P to be seen at all.
  Types types(L"Fs", L"F", L"Ps", L"P");
  read(c.xml, {&types});
  EXPECT_TRUE(types.contains(c.templateName)) << c.rule;
  EXPECT_EQ(names(types.getChildren(c.templateName)), c.children) << c.rule;
  EXPECT_EQ(names(types.getAttributes(c.templateName)), c.attributes) << c.rule;
}

// In the first row the child list stands before the template's own Name. The first Name text to
// close is "a", so it names both the template and its first entry, and the later "T" changes
// nothing. In the row with the empty elements, both the bare P and the P with an empty Name count,
// giving two entries with empty names. The row with a list closed inside open text looks at the
// second template, U, because anything left over from T would turn up there as an extra entry or a
// longer name.
INSTANTIATE_TEST_SUITE_P(
    Table, DescriptionReaderRules,
    ::testing::Values(RuleCase{"first Name wins: a child list before the Name names the template by its first entry",
                               "<Fs><F><Ps><P><Name>a</Name></P><P><Name>b</Name></P></Ps><Name>T</Name></F></Fs>",
                               L"a",
                               {L"a", L"b"},
                               {}},
                      RuleCase{"a later template of the same name replaces the earlier one",
                               "<Fs><F><Name>T</Name><Ps><P><Name>old</Name></P></Ps></F>"
                               "<F><Name>T</Name><Ps><P><Name>new</Name></P></Ps></F></Fs>",
                               L"T",
                               {L"new"},
                               {}},
                      RuleCase{"a second collection element is ignored",
                               "<Root><Fs><F><Name>T</Name><Ps><P><Name>one</Name></P></Ps></F></Fs>"
                               "<Fs><F><Name>T</Name><Ps><P><Name>two</Name></P></Ps></F></Fs></Root>",
                               L"T",
                               {L"one"},
                               {}},
                      RuleCase{"two Attributes elements: only the first is kept",
                               "<Fs><F><Name>T</Name><Attributes><Attribute><Name>x</Name></Attribute></Attributes>"
                               "<Attributes><Attribute><Name>y</Name></Attribute></Attributes></F></Fs>",
                               L"T",
                               {},
                               {L"x"}},
                      RuleCase{"a waiting reader takes its element inside a skipped element; other names are skipped",
                               "<Fs><F><Other><Name>T</Name><Junk>text</Junk></Other>"
                               "<Ps><P><Name>c</Name><Extra><Name>no</Name></Extra></P></Ps></F></Fs>",
                               L"T",
                               {L"c"},
                               {}},
                      RuleCase{
                          "XML attributes (ProductName), comments and processing instructions do not matter",
                          "<?xml version='1.0'?><!-- c --><Fs><F ProductName='Other'><?pi x?><Name>T<!--c-->U</Name>"
                          "<Ps><P><Name>c</Name></P></Ps></F></Fs>",
                          L"TU",
                          {L"c"},
                          {}},
                      RuleCase{"an entity between two letters is part of the name",
                               "<Fs><F><Name>A&amp;B</Name><Attributes><Attribute><Name>x&lt;y</Name></Attribute>"
                               "</Attributes></F></Fs>",
                               L"A&B",
                               {},
                               {L"x<y"}},
                      RuleCase{"an empty element is a start and an end",
                               "<Fs><F><Name>T</Name><Ps><P/><P><Name/></P></Ps></F></Fs>",
                               L"T",
                               {L"", L""},
                               {}},
                      RuleCase{"a list closed inside an entry's open text leaves nothing to the next template",
                               "<Fs><F><Name>T</Name><Ps><P><Name>a<Ps></Ps></Name></P></Ps>"
                               "<Attributes><Attribute><Name>y<Attributes/></Name></Attribute></Attributes></F>"
                               "<F><Name>U</Name><Ps><P><Name>c</Name></P></Ps>"
                               "<Attributes><Attribute><Name>z</Name></Attribute></Attributes></F></Fs>",
                               L"U",
                               {L"c"},
                               {L"z"}},
                      RuleCase{"element names are compared case-sensitively",
                               "<Fs><F><name>x</name><Name>T</Name><ps><P><Name>no</Name></P></ps></F></Fs>",
                               L"T",
                               {},
                               {}}));

TEST(DescriptionReader, TextInPiecesIsJoined) {
  // The parser may report one text in several pieces (an entity between two
  // letters, for example); the text element joins them in order.
  Types types(L"Fs", L"F");
  // The events go in through the base type, the same one `XMLFileRead` takes its readers as.
  XMLElement& reader = types;
  // Starts run from the outermost element inwards and the ends below run back out, as a parser
  // would report them.
  for (const wchar_t* event : {L"Fs", L"F", L"Name"}) reader.start(event);
  for (const wchar_t* piece : {L"A", L"&", L"B"}) reader.characters(piece);
  for (const wchar_t* event : {L"Name", L"F", L"Fs"}) reader.end(event);
  EXPECT_TRUE(types.contains(L"A&B"));
  // Closing the collection element finishes the reader for good, the same rule by which the
  // table's second Fs is ignored.
  EXPECT_EQ(reader.state(), XMLReadState::Processed);
  reader.start(L"Fs");  // a processed reader never reads again
  EXPECT_EQ(reader.state(), XMLReadState::Processed);
}

TEST(DescriptionReader, AMissingCollectionGivesNoTemplates) {
  Types types(L"Fs", L"F");
  // The F and its Name match, but they stand outside any Fs and so do not count. The read does not
  // throw: a file without the collection is no error.
  read("<Other><F><Name>T</Name></F></Other>", {&types});
  EXPECT_EQ(types.size(), 0u);
}

TEST(DescriptionReader, StoreReplacesATemplate) {
  Types types(L"Fs", L"F", L"Ps", L"P");
  read("<Fs><F><Name>T</Name><Ps><P><Name>a</Name></P></Ps></F></Fs>", {&types});
  Entries children;
  // Made by hand with its element name alone, so its name text is empty.
  children.push_back(std::make_unique<TypeFactory>(L"P"));
  // Entries are held by unique pointers, so the list has to be moved in. The attributes are
  // replaced by an empty list.
  types.store(L"T", std::move(children), {});
  EXPECT_EQ(types.getChildren(L"T").size(), 1u);
  // The old and the new list both have one entry, so the size cannot tell them apart. The empty
  // name instead of "a" shows that the new one is there.
  EXPECT_EQ(types.getChildren(L"T")[0]->getName(), L"");
}

// --- errors: the file, the line and the template in the message ---------------

struct ErrorCase {
  const char* what;
  const char* xml;
  // Counted from 1, in the text of the row.
  int line;
  // The template being read when the error struck, empty if no name had been read by then.
  const wchar_t* templateName;
};

class DescriptionReaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DescriptionReaderErrors, NameFileLineAndTemplate) {
  const ErrorCase& c = GetParam();
  Types types(L"Fs", L"F", L"Ps", L"P");
  try {
    // The path is a label here; the text comes from the row.
    read(c.xml, {&types}, L"/x/system/Mixer/Mixers.xml");
    // Leaves the test at once. It throws nothing, so the handler below does not take it for the
    // expected error.
    FAIL() << c.what << ": no error";
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.file(), L"/x/system/Mixer/Mixers.xml") << c.what;
    EXPECT_EQ(error.line(), c.line) << c.what << ": " << error.what();
    EXPECT_EQ(error.templateName(), c.templateName) << c.what << ": " << error.what();
    const std::string message = error.what();
    // File and line must stand together in the message in this very form, not merely somewhere in
    // it.
    EXPECT_NE(message.find("/x/system/Mixer/Mixers.xml, line " + std::to_string(c.line)), std::string::npos)
        << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DescriptionReaderErrors,
    ::testing::Values(
        ErrorCase{"truncated file", "<Fs>\n<F><Name>Ke1</Name>\n<Ps><P><Name>a</Name></P>\n", 3, L"Ke1"},
        ErrorCase{"mismatched tag", "<Fs>\n<F><Name>T</Name>\n<Ps></F>\n</Fs>", 3, L"T"},
        ErrorCase{"undefined entity", "<Fs>\n<F>\n<Name>T&nbsp;</Name></F></Fs>", 3, L"T"},
        ErrorCase{"a document type is refused",
                  "<?xml version='1.0'?>\n<!DOCTYPE Fs [<!ENTITY e \"E\">]>\n<Fs><F><Name>&e;</Name></F></Fs>", 2, L""},
        ErrorCase{"not XML at all", "garbage", 1, L""}));

// Bytes that are no document at all, read from a file as the start reads the
// descriptions: each is refused with the file's name, whatever its first bytes
// make of the text's encoding (the four bytes 3C 00 00 00 announce UTF-32).
TEST(DescriptionReader, BytesThatAreNoDocumentAreRefusedNamingTheFile) {
  const zelktest::ScratchFolder folder("treefactory_reader");
  // Cases with zero bytes give their length, because a string built from a plain literal ends at
  // the first zero: the big-endian start would otherwise be empty and repeat the first case.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"UTF-32 start", std::string("<\0\0\0", 4)},
      {"UTF-32 big-endian start", std::string("\0\0\0<", 4)},
      {"UTF-16 start", std::string("<\0", 2)},
      {"UTF-16 mark alone", "\xFF\xFE"},
      {"UTF-8 mark alone", "\xEF\xBB\xBF"},
      {"UTF-32 start and more", std::string("<\0\0\0F\0\0\0s\0\0\0>\0\0\0", 16)},
      {"one byte", "<"},
      {"blanks", "  \n\t "},
  };
  for (const auto& [what, bytes] : cases) {
    // Each case overwrites the same path. The stream is a temporary that closes at the end of its
    // statement, so the bytes are in the file before the reader opens it.
    const auto path = folder.path() / "Bays.xml";
    { std::ofstream(path, std::ios::binary) << bytes; }
    // A new collection and reader for each case, so that nothing carries over from the one before.
    Types types(L"Fs", L"F");
    XMLFileRead reader;
    try {
      reader.read(path.wstring(), types);
      // Records the failure and lets the remaining cases run, which `FAIL` would not.
      ADD_FAILURE() << what << ": no error";
    } catch (const DescriptionError& error) {
      EXPECT_EQ(error.file(), path.wstring()) << what;
      EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos) << what << ": " << error.what();
    }
    // A refused file leaves no half-read template behind.
    EXPECT_EQ(types.size(), 0u) << what;
  }
}

// The encoding an XML declaration names is not switched to: the text is read
// as UTF-8, so a declared encoding changes nothing in a description of ASCII
// and bytes that are no UTF-8 are refused naming the file (switching to a
// declared UTF-7 whose conversion failed crashed the parser).
TEST(DescriptionReader, ADeclaredEncodingIsNotSwitchedTo) {
  const zelktest::ScratchFolder folder("treefactory_reader");
  const auto path = folder.path() / "Bays.xml";
  // One name that fits the text, two that name other encodings and one that names none. Each must
  // read without error and give the one template.
  for (const char* encoding : {"utf-8", "utf-7", "ISO-8859-1", "x-no-such-encoding"}) {
    {
      std::ofstream(path, std::ios::binary)
          << "<?xml version=\"1.0\" encoding=\"" << encoding << "\"?>\n<Fs><F><Name>T</Name></F></Fs>";
    }
    Types types(L"Fs", L"F");
    XMLFileRead reader;
    EXPECT_NO_THROW(reader.read(path.wstring(), types)) << encoding;
    EXPECT_EQ(types.size(), 1u) << encoding;
  }
  {
    std::ofstream(path, std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-7\"?>\n<!--\xE1\xB8\x9A\x91e-->\n<Fs/>";
  }
  Types types(L"Fs", L"F");
  XMLFileRead reader;
  try {
    reader.read(path.wstring(), types);
    ADD_FAILURE() << "no error";
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.file(), path.wstring());
  }
}

// The parser's errors reach the reader alone: a structured error handler the
// caller set on the thread hears none of them and is the thread's again after
// each read, whether it failed or not.
TEST(DescriptionReader, TheThreadsErrorHandlerIsLeftAsItWas) {
  // The handler receives the address of this counter as its context and adds one for each error it
  // hears.
  int heard = 0;
  const xmlStructuredErrorFunc handler = [](void* count, xmlErrorPtr) { ++*static_cast<int*>(count); };
  xmlSetStructuredErrorFunc(&heard, handler);
  // Takes the handler off however the test ends. It is declared after `heard` and so destroyed
  // before it, which means the thread never keeps a pointer to a counter that is gone.
  struct Restore {
    ~Restore() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
  } restore;
  // The good read after the broken one shows that a failure spoils neither the next read nor the
  // handler.
  for (const bool broken : {false, true, false}) {
    Types types(L"Fs", L"F");
    // The broken text closes Fs while F is still open, an error that the parser itself raises.
    const char* xml = broken ? "<Fs>\n<F><Name>T</Name>\n</Fs>" : "<Fs><F><Name>T</Name></F></Fs>";
    if (broken) {
      EXPECT_THROW(read(xml, {&types}), DescriptionError);
    } else {
      read(xml, {&types});
      EXPECT_TRUE(types.contains(L"T"));
    }
    // Function and context are checked separately, as putting back one without the other would
    // leave the caller's handler with a wrong counter.
    EXPECT_EQ(xmlStructuredError, handler) << "after a " << (broken ? "failed" : "good") << " read";
    EXPECT_EQ(xmlStructuredErrorContext, &heard);
  }
  EXPECT_EQ(heard, 0);
  // Another parse's errors still reach it.
  xmlFreeDoc(xmlReadMemory("<a>", 3, nullptr, nullptr, XML_PARSE_NONET));
  // The counterpart to the zero above: an unclosed element parsed directly does raise the count,
  // so the silence during the reads was not due to a handler that never worked.
  EXPECT_GT(heard, 0);
}

TEST(DescriptionReader, ExternalEntitiesAreNeverLoaded) {
  const zelktest::ScratchFolder folder("treefactory_reader");
  // The content is a word that occurs nowhere else in the input, so finding it in the collection
  // could only mean that the file was loaded.
  const auto secret = folder.path() / "secret.txt";
  { std::ofstream(secret) << "SECRET"; }
  Types types(L"Fs", L"F");
  // The entity stands inside a Name, where its replacement text would become the name of a
  // template.
  const std::string xml = "<!DOCTYPE Fs [<!ENTITY e SYSTEM \"file://" + secret.string() +
                          "\">]><Fs><F><Name>&e;</Name></F></Fs>";
  // The document type alone is enough for the refusal, as the error table shows with an entity
  // that is not external.
  EXPECT_THROW(read(xml, {&types}), DescriptionError);
  EXPECT_FALSE(types.contains(L"SECRET"));
}

TEST(DescriptionReader, AFileThatCannotBeOpenedNamesTheFile) {
  Types types(L"Fs", L"F");
  XMLFileRead reader;
  try {
    // The folder does not exist either, so opening fails before there is any text, and the error
    // must still carry the path as it was passed.
    reader.read(L"/nonexistent/system/Mixer/Mixers.xml", types);
    FAIL() << "no error";
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.file(), L"/nonexistent/system/Mixer/Mixers.xml");
  }
}

TEST(DescriptionReader, ReadsAFileFromDisk) {
  const zelktest::ScratchFolder folder("treefactory_reader");
  const auto path = folder.path() / "functions.xml";
  { std::ofstream(path) << kFunctions; }
  Types types(L"Functions", L"Function", L"Parameters", L"Parameter");
  XMLFileRead reader;
  reader.read(path.wstring(), types);
  EXPECT_EQ(types.getChildren(L"EQ").size(), 2u);
  // When reading from disk, the path given to `read` takes the place of the label.
  EXPECT_EQ(types.getChildren(L"EQ")[0]->file(), path.wstring());
}

TEST(DescriptionReader, AFileOfSeveralPiecesReadsAsOneText) {
  // Files are read from disk in pieces of 64 KiB: the two bytes of the "è"
  // of one name lie on either side of the first piece's end, and templates
  // stand in every piece.
  constexpr std::size_t kPiece = 65536;
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Fs>\n";
  int count = 0;
  while (text.size() + 64 < kPiece) text += "<F><Name>T" + std::to_string(count++) + "</Name></F>\n";
  // The loop above stops between 65472 and 65497 bytes. With these 11 bytes of `head` there is
  // still room before byte 65535, so the number of blanks below stays positive; as an unsigned
  // value it would otherwise wrap to a huge count.
  const std::string head = "<F><Name>Pi";
  // Blanks and `head` together fill the text to 65535 bytes, so the first byte of the letter is
  // the last of one piece and its second byte the first of the next. The blanks stand between
  // templates and belong to no name. The literal is split before "ce" because c and e are hex
  // digits and would be taken into the escape.
  text += std::string(kPiece - 1 - text.size() - head.size(), ' ') + head + "\xC3\xA8" + "ce</Name></F>\n";
  // Checks the layout itself, so that a slip in the arithmetic is not mistaken for a reader that
  // works.
  ASSERT_EQ(text.substr(kPiece - 1, 2), "\xC3\xA8");
  while (text.size() < 3 * kPiece) text += "<F><Name>T" + std::to_string(count++) + "</Name></F>\n";
  const zelktest::ScratchFolder folder("treefactory_reader");
  const auto path = folder.path() / "pieces.xml";
  { std::ofstream(path, std::ios::binary) << text << "</Fs>\n"; }
  {
    Types types(L"Fs", L"F");
    XMLFileRead reader;
    reader.read(path.wstring(), types);
    EXPECT_TRUE(types.contains(L"Pi\u00E8ce"));
    EXPECT_TRUE(types.contains(L"T0"));
    // The last template written, which ends at or beyond the end of the third piece.
    EXPECT_TRUE(types.contains(L"T" + std::to_wstring(count - 1)));
  }
  // Cut before its end, the file fails at its last line, past the first piece.
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; }
  // Each line of the text ends in a newline, so this is also the number of its last line.
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  Types types(L"Fs", L"F");
  XMLFileRead reader;
  try {
    reader.read(path.wstring(), types);
    ADD_FAILURE() << "no error";
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.file(), path.wstring());
    // The error may be reported on the last line or just after it. A count that started again with
    // each piece would give a much smaller number.
    EXPECT_GE(error.line(), lines);
  }
}

namespace {

// The fault checkTypeWords raises for the collection; none is a failure.
std::optional<DescriptionError> typeWordFault(const Types& types) {
  try {
    types.checkTypeWords();
  } catch (const DescriptionError& error) {
    // Returned as a copy, so the caller can examine it after the handler is done.
    return error;
  }
  // Reached only if the check raised nothing. The empty result then stops the caller at its own
  // ASSERT.
  ADD_FAILURE() << "no error";
  return std::nullopt;
}

}  // namespace

TEST(DescriptionReader, UnknownTypeWordNamesFileLineAndTemplate) {
  Types types(L"Fs", L"F");
  // The read accepts any type word; unknown ones come to light only in the separate check.
  // "LongArray" is a known word, so the fault must pass over the first attribute.
  read("<Fs>\n<F><Name>Ke1</Name><Attributes>\n<Attribute><Name>ok</Name><Type>LongArray</Type></Attribute>\n"
       "<Attribute><Name>a</Name><Type>float</Type></Attribute>\n</Attributes></F></Fs>",
       {&types}, L"Mixers.xml");
  const std::optional<DescriptionError> error = typeWordFault(types);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->file(), L"Mixers.xml");
  EXPECT_EQ(error->line(), 4);
  EXPECT_EQ(error->templateName(), L"Ke1");
  EXPECT_NE(std::string(error->what()).find("float"), std::string::npos) << error->what();
}

TEST(DescriptionReader, OfSeveralUnknownTypeWordsTheFirstTemplateByNameIsNamed) {
  // Written out of name order, and more than a table keeps in one bucket.
  std::string xml = "<Fs>\n";
  // Counts down so that file order and name order are opposite. All numbers have two digits, so
  // sorting by name is the same as sorting by number.
  for (int i = 60; i >= 10; --i) {
    xml += "<F><Name>T" + std::to_string(i) +
           "</Name><Attributes><Attribute><Name>ok</Name><Type>long</Type>"
           "</Attribute><Attribute><Name>a</Name><Type>float" +
           std::to_string(i) +
           "</Type></Attribute>"
           "<Attribute><Name>b</Name><Type>real</Type></Attribute></Attributes></F>\n";
  }
  Types types(L"Fs", L"F");
  read(xml + "</Fs>", {&types}, L"Mixers.xml");
  const std::optional<DescriptionError> error = typeWordFault(types);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->templateName(), L"T10");
  EXPECT_EQ(error->line(), 52);
  // Every template has two unknown words, "float" with its number in attribute a and "real" in b.
  // Within the template the first in reading order is named.
  EXPECT_NE(error->text().find(L"\"float10\" of attribute \"a\""), std::wstring::npos) << error->what();
}

TEST(DescriptionReader, AnEntryClosedInsideItsTextKeepsWhatItRead) {
  // Entries of a list are read one after the other; one that ends while a
  // text of it is still open keeps that text apart from the next entry's.
  Types types(L"Fs", L"F", L"Ps", L"P");
  XMLElement& reader = types;
  for (const wchar_t* event : {L"Fs", L"F", L"Name"})
    reader.start(event);
  reader.characters(L"T");
  reader.end(L"Name");
  for (const wchar_t* event : {L"Ps", L"P", L"Name"})
    reader.start(event);
  reader.characters(L"first");
  // The entry ends while its Name is still open. XML text could not bring this about, which is why
  // the events are made by hand.
  reader.end(L"P");
  for (const wchar_t* event : {L"P", L"Name"})
    reader.start(event);
  // Were the open text carried over, the second entry would be called "firstsecond".
  reader.characters(L"second");
  for (const wchar_t* event : {L"Name", L"P", L"Ps", L"F", L"Fs"})
    reader.end(event);
  EXPECT_EQ(names(types.getChildren(L"T")), (std::vector<std::wstring>{L"first", L"second"}));
}

TEST(DescriptionReader, TextsSharedByCollectionsOutliveEachOfThem) {
  // Entries of several collections share their texts (each text is kept
  // once for all); collections made and gone in turns leave the others'
  // texts whole.
  const auto xmlOf = [](int first) {
    std::string xml = "<Fs>";
    // The 400 templates share 97 names, 89 entry names and 43 type texts, so the same texts recur
    // in many combinations, within a file and between files. For i = 100 the template is T3, its
    // entry N11 and the type X98.
    for (int i = first; i < first + 400; ++i) {
      xml += "<F><Name>T" + std::to_string(i % 97) + "</Name><Ps><P><Name>N" + std::to_string(i % 89) +
             "</Name><Type>X" + std::to_string(i * 7 % 301) + "</Type></P></Ps></F>";
    }
    return xml + "</Fs>";
  };
  // Each collection is kept with the number its file starts from, so the expected texts can be
  // worked out again at the end. The pointers allow single collections to be destroyed in any
  // order.
  std::vector<std::pair<int, std::unique_ptr<Types>>> alive;
  for (int round = 0; round < 12; ++round) {
    // Successive files start 40 apart and are 400 long, so neighbours have most of their texts in
    // common.
    alive.emplace_back(round * 40, std::make_unique<Types>(L"Fs", L"F", L"Ps", L"P"));
    read(xmlOf(round * 40), {alive.back().second.get()});
    // The oldest, then one from the middle, go.
    if (alive.size() > 3) alive.erase(alive.begin() + (round % 2 == 0 ? 0 : 1));
  }
  // Three collections are left, those of rounds 8, 10 and 11, starting from 320, 400 and 440.
  // Their neighbours, with whom they shared texts, are gone.
  for (const auto& [first, types] : alive) {
    // A name read again replaces its template: the last 97 of the file stand.
    for (int i = first + 400 - 97; i < first + 400; ++i) {
      // Any 97 numbers in a row give each template name once, so every template is looked at
      // exactly once.
      const Entries& children = types->getChildren(L"T" + std::to_wstring(i % 97));
      ASSERT_EQ(children.size(), 1u) << first << " " << i;
      EXPECT_EQ(children[0]->getName(), L"N" + std::to_wstring(i % 89)) << first << " " << i;
      EXPECT_EQ(children[0]->getItemName(), "N" + std::to_string(i % 89)) << first << " " << i;
      EXPECT_EQ(children[0]->getType(), L"X" + std::to_wstring(i * 7 % 301)) << first << " " << i;
    }
  }
}

TEST(DescriptionReader, MissingTemplateNamesTheEntryThatAsksForIt) {
  Types types(L"Fs", L"F", L"Ps", L"P");
  read("<Fs>\n<F><Name>Ke1</Name><Ps>\n<P><Name>Gain</Name><Type>Missing</Type></P>\n</Ps></F></Fs>", {&types},
       L"Functions.xml");
  EXPECT_NO_THROW(types.require(L"Ke1"));
  // Still owned by the collection, so it is valid only while the template is neither replaced nor
  // destroyed.
  const TypeFactory* entry = types.getChildren(L"Ke1").at(0).get();
  try {
    types.require(entry->getType(), entry);
    FAIL() << "no error";
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.file(), L"Functions.xml");
    EXPECT_EQ(error.line(), 3);
    EXPECT_EQ(error.templateName(), L"Ke1");
    EXPECT_NE(std::string(error.what()).find("\"Missing\""), std::string::npos) << error.what();
  }
  // Without an asking entry a missing name is an error all the same.
  EXPECT_THROW(types.require(L"Ke9"), DescriptionError);
}

namespace {

// What a collection holds of the given templates: names, texts, origins and
// holders of every entry, and each template's origin.
std::wstring describe(const Types& types, const std::vector<std::wstring>& templateNames) {
  // The size comes first, so that a template the caller did not list still makes two descriptions
  // differ.
  std::wstring out = L"size " + std::to_wstring(types.size()) + L"\n";
  for (const std::wstring& name : templateNames) {
    const Types::Template* found = types.find(name);
    if (found == nullptr) {
      out += L"no " + name + L"\n";
      continue;
    }
    // The file is held by pointer and may be null, which is written as "-".
    out += name + L" @" + (found->file != nullptr ? *found->file : L"-") + L":" + std::to_wstring(found->line) + L"\n";
    // Children come before attributes and each list is closed by its own mark, so an entry that
    // ended up in the wrong list changes the text.
    for (const Entries* list : {&found->children, &found->attributes}) {
      for (const auto& entry : *list) {
        out += L"  " + entry->getName() + L"|" + entry->getType() + L"|" + entry->getValue() + L" @" + entry->file() +
               L":" + std::to_wstring(entry->line()) + L" in " + entry->holder() + L"\n";
      }
      out += L"  --\n";
    }
  }
  return out;
}

// The collections of one file read as one parse: a list "Ps", a list "Qs" and none.
struct ThreeCollections {
  Types ps{L"Fs", L"F", L"Ps", L"P"};
  Types qs{L"Fs", L"F", L"Qs", L"Q"};
  Types none{L"Fs", L"F"};
};

// The error message of a read, empty when it succeeds.
std::string readError(const std::string& xml, const std::function<void()>& prepare,
                      const std::vector<XMLElement*>& readers) {
  // Runs outside the try block, so an error of the preparation is not taken for one of the read.
  prepare();
  try {
    read(xml, readers, L"Groups.xml");
  } catch (const DescriptionError& error) {
    return error.what();
  }
  return {};
}

}  // namespace

TEST(DescriptionReader, CollectionsReadAlongsideOneHoldWhatEachReadsItself) {
  struct Case {
    const char* what;
    std::string xml;
    // May include names a collection does not hold; these are described as missing. In the second
    // case both "q" and "T" are listed, which records which of the two Name elements each
    // collection took.
    std::vector<std::wstring> templates;
  };
  const std::vector<Case> cases{
      {"lists of each collection, attributes of all",
       "<Fs>\n<F><Name>T</Name><Ps><P><Name>a</Name><Type>X</Type></P></Ps>\n<Qs><Q><Name>b</Name><Type>Y</Type>"
       "</Q></Qs><Attributes><Attribute><Name>x</Name><Type>long</Type><Value>3</Value></Attribute></Attributes></F>\n"
       "<F><Name>U</Name><Qs><Q><Name>c</Name></Q><Q><Name>d</Name></Q></Qs></F></Fs>",
       {L"T", L"U"}},
      {"one list inside another's entry, the name after both",
       "<Fs><F><Qs><Q><Name>q</Name><Ps><P><Name>p</Name></P></Ps></Q></Qs><Name>T</Name></F></Fs>",
       {L"q", L"T"}},
      {"a list closed inside an entry and its open text; the next template reads afresh",
       "<Fs><F><Name>T</Name><Ps><P><Name>a<Ps></Ps></Name></P></Ps><Qs><Q><Type>t<Qs/></Type></Q></Qs>"
       "<Attributes><Attribute><Name>y<Attributes/></Name></Attribute></Attributes></F>\n"
       "<F><Name>U</Name><Ps><P><Name>c</Name></P></Ps><Qs><Q><Type>u</Type></Q></Qs>"
       "<Attributes><Attribute><Name>z</Name></Attribute></Attributes></F></Fs>",
       {L"T", L"U"}},
      {"a later template of the same name replaces the earlier one in each",
       "<Fs><F><Name>T</Name><Ps><P><Name>old</Name></P></Ps></F><F><Name>T</Name><Qs><Q><Name>new</Name></Q></Qs>"
       "</F><F/></Fs>",
       {L"T", L""}},
  };
  for (const Case& c : cases) {
    ThreeCollections alone;
    // The reference: all three are readers of the parse in their own right.
    read(c.xml, {&alone.ps, &alone.qs, &alone.none}, L"Groups.xml");
    ThreeCollections together;
    {
      // The leading collection may go first: the others hold entries of their own.
      Types lead(L"Fs", L"F", L"Ps", L"P");
      // Linked before the read, since the parse is given only the leading collection and the other
      // two are fed through it.
      lead.readAlongside(together.qs);
      lead.readAlongside(together.none);
      read(c.xml, {&lead}, L"Groups.xml");
      // The leading collection has the element names of `ps`, so it is measured against that one,
      // and feeding the others must not change what it holds itself.
      EXPECT_EQ(describe(lead, c.templates), describe(alone.ps, c.templates)) << c.what;
    }
    // Described after the leading collection is destroyed, so an entry or text still tied to it
    // would show here.
    EXPECT_EQ(describe(together.qs, c.templates), describe(alone.qs, c.templates)) << c.what;
    EXPECT_EQ(describe(together.none, c.templates), describe(alone.none, c.templates)) << c.what;
  }

  // A broken file gives the same error either way.
  const std::string broken = "<Fs><F><Name>T</Name></F>\n<F><Name>U</Name><Qs><Q></F></Fs>";
  ThreeCollections alone, together;
  const std::string error = readError(broken, [] {}, {&alone.ps, &alone.qs, &alone.none});
  EXPECT_NE(error.find("template \"U\""), std::string::npos) << error;
  // The whole message is compared, so file, line and template have to agree too, although only one
  // reader is passed.
  EXPECT_EQ(readError(broken,
                      [&] {
                        together.ps.readAlongside(together.qs);
                        together.ps.readAlongside(together.none);
                      },
                      {&together.ps}),
            error);

  // Only a collection of the same elements can be read alongside.
  Types other(L"Gs", L"F", L"Qs", L"Q");
  Types otherTemplate(L"Fs", L"G", L"Qs", L"Q");
  EXPECT_THROW(together.ps.readAlongside(other), std::invalid_argument);
  EXPECT_THROW(together.ps.readAlongside(otherTemplate), std::invalid_argument);
}
