// The walks that turn templates into items, on the mixer tree of the module
// as the host loads it: the attribute rules, the order of children, the
// completion walk's lookups by name, and the check that refuses a template
// that is not there before the tree changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "tree_test_support.h"
#include "treefactory/Instantiation.h"
#include "zelk/Exception.h"
#include "zelk/SharedName.h"
#include "zelk_test_env.h"

using namespace treefactory;
using namespace treefactorytest;

namespace {

struct Levels {
  Level parameter = leafLevel(AttributeRule::Values);
  Level function = collectionLevel<mixer::Function>(
      AttributeRule::Values, parameter, [](mixer::Function& f) -> mixer::Parameters& { return f.parameters(); });
  Level channel = collectionLevel<mixer::Channel>(
      AttributeRule::Defaults, function, [](mixer::Channel& c) -> mixer::Functions& { return c.functions(); });
  Level root = collectionLevel<mixer::Mixer>(
      AttributeRule::Defaults, channel, [](mixer::Mixer& m) -> mixer::Channels& { return m.channels(); });
};

void read(Types& types, const std::string& xml, const std::wstring& file = L"Test.xml") {
  XMLFileRead reader;
  reader.setReaders({&types});
  reader.readText(xml, file);
}

class Instantiation : public testing::Test {
 protected:
  Fresh<mixer::ZelkMixer> plugin_{zelktest::declared("ZELK_MIXER_PLUGIN")};
  mixer::Mixer& root_ = plugin_->mixer();
  Levels levels_;
};

// An attribute entry as each rule turns it into a value.
struct RuleCase {
  const char* entry;
  AttributeRule rule;
  std::int32_t type;
  std::wstring expected;  // the value as text: long in decimal, string as it is
};

class AttributeRules : public Instantiation, public testing::WithParamInterface<RuleCase> {};

TEST_P(AttributeRules, GiveTheValue) {
  const RuleCase& c = GetParam();
  Types types(L"Ps", L"P");
  read(types, std::string("<Ps><P><Name>T</Name><Attributes>") + c.entry + "</Attributes></P></Ps>");
  mixer::Channel& item = root_.channels().add("Ch 1");
  applyAttributes(item, types.getAttributes(L"T"), c.rule);
  ASSERT_EQ(item.getAttributes().size(), 1u);
  const zelk::Attribute& attribute = item.getAttributes().getAt(0);
  ASSERT_EQ(attribute.getType(), c.type) << c.entry;
  if (c.type == zelk::kTypeLong) {
    EXPECT_EQ(std::to_wstring(attribute.getValueAsLong()), c.expected) << c.entry;
  } else {
    EXPECT_EQ(attribute.getValueAsString(), c.expected) << c.entry;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, AttributeRules,
    testing::Values(
        RuleCase{"<Attribute><Name>Name</Name><Type>string</Type></Attribute>", AttributeRule::Defaults,
                 zelk::kTypeString, L"Ch 1"},
        RuleCase{"<Attribute><Name>Name</Name><Type>string</Type></Attribute>", AttributeRule::Values,
                 zelk::kTypeString, L"Ch 1"},
        RuleCase{"<Attribute><Name>Name</Name><Type>string</Type><Value>Given</Value></Attribute>",
                 AttributeRule::Defaults, zelk::kTypeString, L"Ch 1"},
        RuleCase{"<Attribute><Name>Name</Name><Type>string</Type><Value>Given</Value></Attribute>",
                 AttributeRule::Values, zelk::kTypeString, L"Given"},
        RuleCase{"<Attribute><Name>Link</Name><Type>long</Type><Value>1</Value></Attribute>",
                 AttributeRule::Defaults, zelk::kTypeLong, L"0"},
        RuleCase{"<Attribute><Name>Link</Name><Type>long</Type><Value>1</Value></Attribute>", AttributeRule::Values,
                 zelk::kTypeLong, L"1"},
        RuleCase{"<Attribute><Name>Label</Name><Type>String</Type></Attribute>", AttributeRule::Values,
                 zelk::kTypeString, L""},
        RuleCase{"<Attribute><Name>Label</Name><Type>String</Type><Value> x </Value></Attribute>",
                 AttributeRule::Values, zelk::kTypeString, L" x "}));

// Entries of every type that keep one value text each read it as their own
// type, in every item made from them; under the defaults rule the numbers
// are zero whatever the text, the texts and arrays empty.
TEST_F(Instantiation, EntriesSharingAValueTextReadItAsTheirOwnType) {
  Types types(L"Ps", L"P");
  const std::string value = "<Value> -2.75e1 dB</Value>";
  std::string entries;
  for (const char* entry : {"<Name>L</Name><Type>long</Type>", "<Name>D</Name><Type>double</Type>",
                            "<Name>S</Name><Type>string</Type>", "<Name>A</Name><Type>stringarray</Type>",
                            "<Name>LA</Name><Type>longarray</Type>", "<Name>S2</Name><Type>string</Type>"}) {
    entries += std::string("<Attribute>") + entry + value + "</Attribute>";
  }
  read(types, "<Ps><P><Name>T</Name><Attributes>" + entries + "</Attributes></P></Ps>");
  for (const char* name : {"Ch 1", "Ch 2"}) {
    mixer::Channel& item = root_.channels().add(name);
    applyAttributes(item, types.getAttributes(L"T"), AttributeRule::Values);
    const zelk::Attributes& attributes = item.getAttributes();
    EXPECT_EQ(attributes.find("L").getValueAsLong(), -2) << name;
    EXPECT_EQ(attributes.find("D").getValueAsDouble(), -27.5) << name;
    EXPECT_EQ(attributes.find("S").getValueAsString(), L" -2.75e1 dB") << name;
    EXPECT_EQ(attributes.find("S2").getValueAsString(), L" -2.75e1 dB") << name;
    EXPECT_EQ(attributes.find("A").getValueAsStringArray(), (zelk::StringArray{L" -2.75e1 dB"})) << name;
    EXPECT_EQ(attributes.find("LA").getValueAsLongArray(), (zelk::LongArray{-2})) << name;
  }
  mixer::Channel& defaults = root_.channels().add("Ch 3");
  applyAttributes(defaults, types.getAttributes(L"T"), AttributeRule::Defaults);
  EXPECT_EQ(defaults.getAttributes().find("L").getValueAsLong(), 0);
  EXPECT_EQ(defaults.getAttributes().find("D").getValueAsDouble(), 0.0);
  EXPECT_EQ(defaults.getAttributes().find("S").getValueAsString(), L"");
  EXPECT_TRUE(defaults.getAttributes().find("A").getValueAsStringArray().empty());
}

// The attributes made from one text hold one value between them until one
// of them changes; the others, and what their getters gave, stay as they
// were.
TEST_F(Instantiation, AttributesOfOneTextShareItUntilOneChanges) {
  Types types(L"Ps", L"P");
  read(types,
       "<Ps><P><Name>T</Name><Attributes><Attribute><Name>To</Name><Type>string</Type><Value>Target 12"
       "</Value></Attribute></Attributes></P></Ps>");
  std::vector<zelk::Attribute*> made;
  for (const char* name : {"Ch 1", "Ch 2", "Ch 3"}) {
    mixer::Channel& item = root_.channels().add(name);
    applyAttributes(item, types.getAttributes(L"T"), AttributeRule::Values);
    made.push_back(&item.getAttributes().find("To"));
  }
  const std::wstring& second = made[1]->getValueAsString();
  EXPECT_EQ(&made[0]->getValueAsString(), &second);
  EXPECT_EQ(&made[2]->getValueAsString(), &second);
  made[0]->setValue(std::wstring(L"Target 13"));
  EXPECT_EQ(made[0]->getValueAsString(), L"Target 13");
  EXPECT_EQ(second, L"Target 12");
  EXPECT_EQ(made[2]->getValueAsString(), L"Target 12");
  EXPECT_NE(&made[0]->getValueAsString(), &second);
}

// The attributes made from entries of one name hold the name the entries
// keep, one entry of the name table for all of them, and keep it after the
// descriptions are gone; an entry's own-name attribute too.
TEST_F(Instantiation, AttributesOfOneEntryNameKeepItAfterTheDescriptionsGo) {
  std::vector<mixer::Channel*> items = {&root_.channels().add("Ch 1"), &root_.channels().add("Ch 2")};
  const std::size_t namesBefore = zelk::detail::SharedName::tableSize();
  {
    Types types(L"Ps", L"P");
    read(types,
         "<Ps><P><Name>T</Name><Attributes><Attribute><Name>Held Gain Of The Test</Name><Type>long</Type>"
         "<Value>3</Value></Attribute><Attribute><Name>Held Label Of The Test</Name><Type>string</Type>"
         "<Value>Kept</Value></Attribute><Attribute><Name>Name</Name><Type>string</Type></Attribute>"
         "</Attributes></P></Ps>");
    for (mixer::Channel* item : items)
      applyAttributes(*item, types.getAttributes(L"T"), AttributeRule::Values);
    EXPECT_EQ(&items[0]->getAttributes().find("Held Gain Of The Test").getName(),
              &items[1]->getAttributes().find("Held Gain Of The Test").getName());
  }
  // The three attribute names, held by the attributes alone.
  EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore + 3);
  for (const char* name : {"Ch 1", "Ch 2"}) {
    const zelk::Attributes& attributes = root_.channels().find(name).getAttributes();
    EXPECT_EQ(attributes.getAt(0).getName(), "Held Gain Of The Test") << name;
    EXPECT_EQ(attributes.getAt(0).getValueAsLong(), 3) << name;
    EXPECT_EQ(attributes.getAt(1).getName(), "Held Label Of The Test") << name;
    EXPECT_EQ(attributes.getAt(1).getValueAsString(), L"Kept") << name;
    EXPECT_EQ(attributes.getAt(2).getName(), "Name") << name;
    EXPECT_EQ(attributes.getAt(2).getValueAsString(), plat::widenSignedBytes(name)) << name;
  }
}

TEST_F(Instantiation, ChildrenComeInEntryOrderEachWholeBeforeTheNextAndAttributesAfterThem) {
  Types mixers(L"Ms", L"M", L"Cs", L"C");
  Types channels(L"Cs", L"C", L"Fs", L"F");
  Types functions(L"Fs", L"F", L"Ps", L"P");
  read(mixers, "<Ms><M><Name>Ke1</Name><Cs><C><Name>2</Name><Type>In</Type></C><C><Name>1</Name><Type>In</Type></C>"
               "<C><Name>9</Name><Type>Undefined</Type></C></Cs></M></Ms>");
  read(channels, "<Cs><C><Name>In</Name><Fs><F><Name>Fader</Name><Type>Fd</Type></F><F><Type>Fd</Type></F></Fs>"
                 "<Attributes><Attribute><Name>Type</Name><Type>string</Type><Value>Input</Value></Attribute>"
                 "</Attributes></C></Cs>");
  read(functions, "<Fs><F><Name>Fd</Name><Ps><P><Name>Level</Name></P></Ps></F></Fs>");
  channels.retarget(&mixers);  // replaced by the next retarget: only the last one counts
  channels.retarget(&functions);
  mixers.retarget(&channels);

  instantiate(levels_.root, root_, L"Ke1", &mixers);
  EXPECT_EQ(names(root_.channels()), (std::vector<std::string>{"2", "1", "9"}));
  const mixer::Channel& first = root_.channels().getAt(0);
  // A missing Name element gives the empty name.
  EXPECT_EQ(names(first.functions()), (std::vector<std::string>{"Fader", ""}));
  EXPECT_EQ(names(first.functions().getAt(0).parameters()), (std::vector<std::string>{"Level"}));
  // Rule `defaults` on the channel: the Value is not used.
  EXPECT_EQ(text(first, "Type"), L"");
  // An undefined template yields the named item and nothing else.
  EXPECT_EQ(root_.channels().getAt(2).functions().size(), 0u);
  EXPECT_EQ(root_.channels().getAt(2).getAttributes().size(), 0u);
}

TEST_F(Instantiation, CompletionFindsTheFirstOfTwoChildrenOfOneName) {
  Types mixers(L"Ms", L"M", L"Cs", L"C");
  Types channels(L"Cs", L"C", L"Fs", L"F");
  Types functions(L"Fs", L"F", L"Ps", L"P");
  Types parameters(L"Ps", L"P");
  read(mixers, "<Ms><M><Name>Ke1</Name><Cs><C><Name>A</Name><Type>CA</Type></C>"
               "<C><Name>A</Name><Type>CB</Type></C></Cs></M></Ms>");
  read(channels, "<Cs><C><Name>CA</Name><Fs><F><Name>F1</Name><Type>X</Type></F></Fs></C>"
                 "<C><Name>CB</Name><Fs><F><Name>F2</Name><Type>X</Type></F></Fs></C></Cs>");
  read(functions, "<Fs><F><Name>X</Name><Ps><P><Name>Gain</Name><Type>G</Type></P></Ps></F></Fs>");
  read(parameters, "<Ps><P><Name>G</Name><Attributes><Attribute><Name>V</Name><Type>long</Type>"
                   "<Value>4</Value></Attribute></Attributes></P></Ps>");
  mixers.retarget(&channels);
  channels.retarget(&functions);
  Types emptyFunctions(L"Fs", L"F", L"Ps", L"P");
  channels.retarget(&emptyFunctions);
  instantiate(levels_.root, root_, L"Ke1", &mixers);
  ASSERT_EQ(names(root_.channels()), (std::vector<std::string>{"A", "A"}));
  EXPECT_EQ(names(root_.channels().getAt(1).functions()), (std::vector<std::string>{"F2"}));

  // Now the parameters: both entries "A" lead to the first channel, which
  // has no "F2".
  channels.retarget(&functions);
  functions.retarget(&parameters);
  try {
    complete({&levels_.root, &levels_.channel, &levels_.function}, root_, L"Ke1", &mixers);
    FAIL() << "no error";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"find() 'F2' not found");
  }
  // The first entry's walk had run: its parameter is there, with its value.
  const mixer::Function& f1 = root_.channels().getAt(0).functions().getAt(0);
  ASSERT_EQ(names(f1.parameters()), (std::vector<std::string>{"Gain"}));
  EXPECT_EQ(number(f1.parameters().getAt(0), "V"), 4);
  // The completion walk adds no attributes to the items it passes.
  EXPECT_EQ(f1.getAttributes().size(), 0u);
}

TEST_F(Instantiation, TheCheckRefusesAMissingTemplateWithItsEntryBeforeTheTreeChanges) {
  Types mixers(L"Ms", L"M", L"Cs", L"C");
  Types channels(L"Cs", L"C", L"Fs", L"F");
  Types functions(L"Fs", L"F", L"Ps", L"P");
  read(mixers, "<Ms><M><Name>Ke1</Name><Cs><C><Name>1</Name><Type>In</Type></C></Cs></M></Ms>", L"Mixers.xml");
  read(channels, "<Cs>\n<C><Name>In</Name>\n<Fs>\n<F><Name>Fader</Name><Type>Missing</Type></F></Fs></C></Cs>",
       L"Channels.xml");
  mixers.retarget(&channels);
  channels.retarget(&functions);
  const std::vector<Walk> walks{{{}, &mixers, &levels_.root, {}}};
  try {
    runWalks(walks, root_, L"Ke1");
    FAIL() << "no error";
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.file(), L"Channels.xml");
    EXPECT_EQ(error.line(), 4);
    EXPECT_EQ(error.templateName(), L"In");
    EXPECT_NE(error.text().find(L"\"Missing\""), std::wstring::npos);
  }
  EXPECT_EQ(root_.channels().size(), 0u);

  // A product the top collection does not know: the file is named.
  try {
    runWalks(walks, root_, L"Ke9");
    FAIL() << "no error";
  } catch (const DescriptionError& error) {
    EXPECT_EQ(error.file(), L"Mixers.xml");
    EXPECT_NE(error.text().find(L"\"Ke9\""), std::wstring::npos);
  }
  EXPECT_EQ(root_.channels().size(), 0u);
}

}  // namespace
