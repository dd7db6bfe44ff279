// The control definition reader, the path expansion and the tree's searches,
// on definition files of the test's own over small trees of the real Mixer
// and PhysicalDesk plug-ins and the graphical UI's double.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControlReader.h"
#include "GuiControlsTree.h"
#include "PathExpansion.h"
#include "mixer/Mixer.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "zelk/PluginObject.h"
#include "zelk/SearchImpl.h"
#include "zelktest/graphical_ui_double.h"
#include "zelktest/program_folder.h"
#include "zelktest/test_host.h"

namespace {

using guicontrols::ControlType;

// The tree behind the plug-in's search, as the plug-in object holds it.
class TreeHolder final
    : public zelk::PluginWithTree<TreeHolder, guicontrols::ZelkGuiControls, guicontrols::GuiControlsImpl> {
 public:
  // Both accessors hand out the one root_ object: guiControls() under its interface type for the
  // plug-in base, tree() under its implementation type, which the tests need to load into it and
  // to read its control types.
  guicontrols::GuiControls& guiControls() override { return root_; }
  guicontrols::GuiControlsImpl& tree() { return root_; }
};

// The arguments are pasted in as they come, so body must already be well-formed XML. A name may
// carry a range such as "Pan{1-8}", which the reader then expands.
std::string control(const std::string& name, const std::string& body, const std::string& type = "ZelkPanControl") {
  return "<Control><Name>" + name + "</Name><Type>" + type + "</Type>" + body + "</Control>";
}

// The id serves twice in the loaded tree: as the property's name, so that find("1") reaches it,
// and as its Long attribute "Id".
std::string property(int id, const std::string& body) {
  return "<Property><Id>" + std::to_string(id) + "</Id>" + body + "</Property>";
}

// The type word decides how the reader converts the value. The word's case can matter, so tests
// pass it exactly as a file would spell it.
std::string constant(const std::string& type, const std::string& value) {
  return "<Constant><Type>" + type + "</Type><Value>" + value + "</Value></Constant>";
}

class GuiControlsTest : public testing::Test {
 protected:
  // The main directory is set before the plug-ins start, and both lookups come after the start
  // because they search the host for what it brought up. A failed ASSERT here makes gtest skip the
  // test body, so tests use mixer and desk without checking them again.
  void SetUp() override {
    host.mainDirectory = program.mainDirectory();
    host.startTestPlugins();
    mixer = mixer::findMixer(host);
    desk = physicaldesk::findPhysicalDesk(host);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(desk, nullptr);
    host.add(screens);
  }
  // Runs while the fixture's members still exist. Afterwards they are destroyed in reverse order
  // of declaration, so screens, which was handed to the host, goes before the host itself.
  void TearDown() override { host.releaseAll(); }

  // Writing a name again replaces the earlier content, while files under other names stay in the
  // folder and are read by the next load() too.
  void file(const std::string& name, const std::string& controls) const {
    program.write("system/controls/" + name, "<Controls>" + controls + "</Controls>");
  }
  // One file of those controls, loaded.
  bool load(const std::string& controls) {
    file("Test.xml", controls);
    return load();
  }
  bool load() {
    // Messages are appended to reports and not cleared between loads, so a test that loads more
    // than once has to clear the vector before counting. The counts of files and resolutions go to
    // report.
    return guicontrols::loadControlTypes(
        host, holder->tree(), [this](const std::wstring& text) { reports.push_back(text); }, &report);
  }
  guicontrols::ControlTypesImpl& types() { return holder->tree().controlTypes(); }
  // Follows type, property and attribute by name with find(), for things that must be there. Where
  // absence is the expected result the tests call lookup() instead, which gives null.
  const zelk::Attribute& attribute(const std::string& type, const std::string& property, const std::string& name) {
    return types().find(type).properties().find(property).getAttributes().find(name);
  }
  // The one source attribute the expansion added to property 1 of "P" for the path.
  const zelk::Attribute& expanded(const std::string& path) {
    // EXPECT instead of ASSERT, because gtest's fatal assertions can't be used in a function that
    // returns a value. The last report is printed on failure, guarded for the case that none came.
    EXPECT_TRUE(
        load(control("P", "<Properties>" + property(1, "<Attribute>" + path + "</Attribute>") + "</Properties>")))
        << (reports.empty() ? "" : plat::toUtf8(reports.back()));
    // The property holds two attributes, its "Id" at 0 and what the expansion made of the path at
    // 1. The count check matters as much as the index: it shows that a path leaves one source
    // attribute and not, say, both a path and a list. The returned reference points into the
    // holder's tree and is dead after the next fresh().
    const zelk::Attributes& attributes = types().find("P").properties().find("1").getAttributes();
    EXPECT_EQ(attributes.getCount(), 2u);
    return attributes.getAt(1);
  }
  void addChannel(const std::string& name, const wchar_t* type) {
    mixer->channels().add(name).getAttributes().add("Type", std::wstring(type));
  }
  // Strips are named from 1, "Strip 1" to "Strip N", and hold their own number as Value. The bay's
  // name and its "Bay Type" are given separately because the expansion uses both.
  physicaldesk::Bay& addPhysicalBay(const std::string& name, const wchar_t* type, int strips) {
    physicaldesk::Bay& bay = desk->bays().add(name);
    bay.getAttributes().add("Bay Type", std::wstring(type));
    for (int s = 1; s <= strips; ++s)
      bay.strips().add("Strip " + std::to_string(s)).getAttributes().add("Value", std::int32_t{s});
    return bay;
  }
  // The result can be null for a path that leads nowhere, so callers check it unless they have
  // just created the attribute.
  const zelk::Attribute* at(const std::string& path) { return host.getAttribute(path); }

  // Declared first and so destroyed last: the folder outlives the host that was given its path and
  // the tree read from its files.
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::GraphicalUIDouble screens;
  mixer::Mixer* mixer = nullptr;
  physicaldesk::PhysicalDesk* desk = nullptr;
  // A tree of its own for each expansion.
  void fresh() { holder = std::make_unique<TreeHolder>(); }
  // Replacing the holder destroys the previous tree, and with it whatever attribute() or
  // expanded() returned by reference.
  std::unique_ptr<TreeHolder> holder = std::make_unique<TreeHolder>();
  std::vector<std::wstring> reports;
  guicontrols::LoadReport report;
};

// ---- The tree ---------------------------------------------------------------------------------------------------

TEST_F(GuiControlsTest, SameNameGivesTwoTypesAndLookupFindsTheFirst) {
  // The two definitions differ in their type word alone, which is how the lookup below can tell
  // which of them it was given.
  ASSERT_TRUE(load(control("Pan", "<Properties/>", "First") + control("Pan", "<Properties/>", "Second")));
  ASSERT_EQ(types().getCount(), 2u);
  EXPECT_EQ(types().find("Pan").getAttributes().find("Type").getValueAsString(), L"First");
}

TEST_F(GuiControlsTest, SearchesStepWithTheirOwnWords) {
  ASSERT_TRUE(load(control("A", "<Properties>" + property(1, "") + "</Properties>") + control("B", "<Properties/>")));
  // One result per control type, A and B. In this attribute search the collection's word is
  // written without a space; the item search below wants it differently.
  SearchImpl attributes("GuiControls\\ControlTypes\\*\\Attributes\\Type");
  holder->search(attributes);
  EXPECT_EQ(attributes.getResults().size(), 2u);
  SearchImpl ids("GuiControls\\ControlTypes\\A\\Properties\\1\\Attributes\\Id");
  holder->search(ids);
  EXPECT_EQ(ids.getResults().size(), 1u);
  // The first word has to be the tree's own name. A different one is an error and not merely an
  // empty result.
  SearchImpl other("Gui\\ControlTypes\\*\\Attributes\\Type");
  EXPECT_THROW(holder->search(other), zelk::InvalidSearchString);

  // Item searches match the collection by its spaced name "Control Types" or by the wildcard.
  // "ControlTypes", right for the attribute searches above, finds nothing here and raises no
  // error.
  for (const auto& [word, found] : {std::pair{"Control Types", 2u}, {"*", 2u}, {"ControlTypes", 0u}}) {
    ItemSearchImpl<zelk::GenericItem> items(std::string("GuiControls\\") + word + "\\*");
    // Moves the search on from its first word, "GuiControls", since the tree is called directly
    // here and not through the holder.
    items.advance();
    static_cast<zelk::GenericItem&>(holder->tree()).search(items);
    EXPECT_EQ(items.getItems().size(), found) << word;
  }
}

// ---- Variable substitution --------------------------------------------------------------------------------------

TEST(SubstituteVariables, FillsIndexedPlaceholdersAndSaysWhetherAllWereFilled) {
  const std::vector<std::wstring> ab{L"a", L"b"};
  struct Case {
    const char* text;
    std::vector<std::wstring> values;
    const char* expected;
    bool complete;
  };
  // Marks are paired from left to right. In "%%0%" the first two form an empty token, which leaves
  // "0%" without a partner, so nothing is filled. A token without a leading number, or with an
  // index beyond the values (%5% for two values, or a number too large to hold), stays as written
  // and makes the result false, yet the other placeholders are still filled: "%0% and %5% and %1%"
  // gives "a and %5% and b".
  const Case cases[] = {
      {"no marks", {}, "no marks", true},
      {"%0%", {}, "%0%", false},
      {"%1%x%0%", ab, "bxa", true},
      {"\\Knobs\\Tactronix Knob %0%", {L"3"}, "\\Knobs\\Tactronix Knob 3", true},
      {"%Mixer\\Channels\\1\\Attributes\\Gain%%DIRECT%", ab, "%Mixer\\Channels\\1\\Attributes\\Gain%%DIRECT%", false},
      {"%0% and %5% and %1%", ab, "a and %5% and b", false},
      {"%99999999999999999999%", ab, "%99999999999999999999%", false},
      {"%0", ab, "%0", false},
      {"%%0%", ab, "%%0%", false},
      {"%1x% %0%", ab, "b a", true},             // a token's leading number
      {"%0%%1%", {L"%1%", L"b"}, "%1%b", true},  // inserted text is not scanned again
  };
  for (const Case& c : cases) {
    // A copy, because the function edits its argument in place. The return value and the text are
    // checked separately, since a false result can still come with a partly filled text.
    std::string text = c.text;
    EXPECT_EQ(guicontrols::substituteVariables(text, c.values), c.complete) << c.text;
    EXPECT_EQ(text, c.expected) << c.text;
  }
}

// ---- Name ranges, index substitution and list texts ---------------------------------------------------------------

TEST(NameRange, TheLastBracePairWithDigitsOneToNineStartsARange) {
  struct Case {
    const char* name;
    bool range;
    const char* prefix;
    unsigned first, last;
    const char* suffix;
  };
  // The first number is a single digit from 1 to 9 while the last may be longer, so {1-32} is a
  // range and {10-12} is plain text. Digits outside the braces stay in the prefix, as in
  // "BusSendSubPan1-16". A prefix is required, so "{1-2}" alone is none. {NoChannel} may follow a
  // range and becomes its suffix, but {InvalidStripType} rules the range out. {5-3} is recognised
  // although it runs backwards, and a last number too big for the field makes the whole name
  // plain.
  const Case cases[] = {
      {"Matrix Position{1-32}", true, "Matrix Position", 1, 32, ""},
      {"BusSendSubPan1-16{2-16}", true, "BusSendSubPan1-16", 2, 16, ""},
      {"RovudivadoStripAssignmentStripSelectionControl{1-8}{NoChannel}", true,
       "RovudivadoStripAssignmentStripSelectionControl", 1, 8, "{NoChannel}"},
      {"Empty{NoChannel}", false, "", 0, 0, ""},
      {"Empty{InvalidStripType}", false, "", 0, 0, ""},
      {"Bus{10-12}", false, "", 0, 0, ""},
      {"Bus{1-2}{InvalidStripType}", false, "", 0, 0, ""},
      {"{1-2}", false, "", 0, 0, ""},
      {"X{5-3}", true, "X", 5, 3, ""},
      {"X{1-9999999999}", false, "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    const auto range = guicontrols::nameRangeOf(c.name);
    // Fatal on a mismatch, because the lines below dereference the range. Names that rightly have
    // none leave the loop round here.
    ASSERT_EQ(range.has_value(), c.range) << c.name;
    if (!range) continue;
    EXPECT_EQ(range->prefix, c.prefix);
    EXPECT_EQ(range->first, c.first);
    EXPECT_EQ(range->last, c.last);
    EXPECT_EQ(range->suffix, c.suffix);
  }
}

TEST(SubstituteIndex, ComputesEachPlaceholderFromTheRangeNumber) {
  struct Case {
    const wchar_t* text;
    int n;
    const wchar_t* expected;
  };
  // Arithmetic is on signed integers: 4/3 gives 1 and 3-4 gives -1. An unknown operator leaves the
  // number itself (%nx5% gives 4), and characters after the operand's digits are ignored (%n+1x%
  // gives 4 for 3). In "%n%n%" the first three characters are one placeholder, so the remaining
  // "n%" has no opening mark and stays. The n is case-sensitive, and other variables such as
  // %channel% pass through for later stages.
  const Case cases[] = {
      {L"%n/3%", 4, L"1"},       {L"%n*2%", 4, L"8"},
      {L"%nx5%", 4, L"4"},       {L"%n-1% Bus Pan", 17, L"16 Bus Pan"},
      {L"%n+16%", 17, L"33"},    {L"a%n%b%n%", 3, L"a3b3"},
      {L"%n-4%", 3, L"-1"},      {L"%n+1x%", 3, L"4"},
      {L"%n%n%", 2, L"2n%"},     {L"%N% %channel%", 3, L"%N% %channel%"},
      {L"x %n-1", 3, L"x %n-1"},  // no closing mark: the rest stays
      {L"%n", 3, L"%n"},
  };
  for (const Case& c : cases) {
    std::wstring text = c.text;
    guicontrols::substituteIndex(text, c.n);
    EXPECT_EQ(text, c.expected) << plat::toUtf8(c.text);
  }
  // A known operator needs a usable operand. Zero as divisor, no operand and an operand that is no
  // number each throw LoadError, unlike the unknown operator above, which is tolerated.
  for (const wchar_t* faulty : {L"%n/0%", L"%n+%", L"%n-x%"}) {
    std::wstring text = faulty;
    EXPECT_THROW(guicontrols::substituteIndex(text, 4), guicontrols::LoadError) << plat::toUtf8(faulty);
  }
}

TEST(ListText, ElementsAreRunsBetweenBracesAndBars) {
  // Braces and bars are both just separators, so the bare and the braced form give the same
  // elements.
  EXPECT_EQ(guicontrols::listElements(L"0|0|800|307"), (std::vector<std::wstring>{L"0", L"0", L"800", L"307"}));
  EXPECT_EQ(guicontrols::listElements(L"{0|0|800|307}"), (std::vector<std::wstring>{L"0", L"0", L"800", L"307"}));
  // The empty run between two bars is dropped, which shifts later elements forward, while blanks
  // inside an element are kept.
  EXPECT_EQ(guicontrols::listElements(L"{ a ||b}"), (std::vector<std::wstring>{L" a ", L"b"}));
  EXPECT_TRUE(guicontrols::listElements(L"{||}").empty());
  // Numbers are read leniently: leading blanks are skipped, reading stops at the first character
  // that doesn't fit, and text without a leading number gives 0 and no error.
  EXPECT_EQ(guicontrols::listLong(L"  42px"), 42);
  EXPECT_EQ(guicontrols::listLong(L"-7"), -7);
  EXPECT_EQ(guicontrols::listLong(L"x1"), 0);
  EXPECT_EQ(guicontrols::listDouble(L" 2.5e1 "), 25.0);
  EXPECT_EQ(guicontrols::listDouble(L"abc"), 0.0);
}

// ---- The reader ---------------------------------------------------------------------------------------------------

TEST_F(GuiControlsTest, ARangeReadsTheControlOncePerNumberWithItsIndex) {
  ASSERT_TRUE(load(
      control("Matrix Position{1-32}",
              "<Properties>" + property(1, constant("String", "M %n%")) +
                  property(2, "<Attribute>Mixer\\Channels\\%n%\\Attributes\\Type</Attribute>") +
                  "</Properties><TactronixElements><TactronixElement><Type>\\Knobs\\Tactronix Knob %0%</Type>"
                  "<Destination>Matrix %n%</Destination></TactronixElement></TactronixElements>") +
      control("BusSendSubPan1-16{2-16}", "<Properties>" + property(1, constant("string", "%n-1%")) + "</Properties>") +
      control("Empty{NoChannel}", "<Properties/>") +
      control("Bus{10-12}", "<Properties>" + property(1, constant("String", "%n%")) + "</Properties>") +
      control("Backwards{5-3}", "<Properties/>")));
  // {1-32} gives 32 types and {2-16} gives 15. "Empty{NoChannel}" and "Bus{10-12}" hold no range
  // and are read once under their full names. The backwards range {5-3} adds no type and is no
  // fault.
  ASSERT_EQ(types().getCount(), 32u + 15u + 1u + 1u);
  // Checks both ends of the range, where an off-by-one would show. The type for number n is named
  // with the number in the braces, "Matrix Position{32}".
  for (int n : {1, 32}) {
    const std::string name = "Matrix Position{" + std::to_string(n) + "}";
    EXPECT_EQ(attribute(name, "1", "Constant").getValueAsString(), L"M " + std::to_wstring(n));
    EXPECT_EQ(attribute(name, "2", "AttributePath").getValueAsString(),
              L"Mixer\\Channels\\" + std::to_wstring(n) + L"\\Attributes\\Type");
    const ControlType& type = types().find(name);
    // Only the index placeholder is replaced while reading. %0% is left in the element's name, to
    // be filled later from a list of values.
    EXPECT_EQ(type.tactronixElements().getAt(0).getName(), "\\Knobs\\Tactronix Knob %0%");
    // A single <Destination> text becomes a destination named "Default", with the text as its
    // "Value".
    EXPECT_EQ(type.tactronixElements()
                  .getAt(0)
                  .destinations()
                  .find("Default")
                  .getAttributes()
                  .find("Value")
                  .getValueAsString(),
              L"Matrix " + std::to_wstring(n));
  }
  // The number comes from the range and not from a count of the copies: the first copy has n = 2,
  // so %n-1% gives 1, and the last has n = 16 and gives 15.
  EXPECT_EQ(attribute("BusSendSubPan1-16{2}", "1", "Constant").getValueAsString(), L"1");
  EXPECT_EQ(attribute("BusSendSubPan1-16{16}", "1", "Constant").getValueAsString(), L"15");
  EXPECT_NE(types().lookup("Empty{NoChannel}"), nullptr);
  // Without a range there is no number to put in, so the placeholder survives as literal text.
  EXPECT_EQ(attribute("Bus{10-12}", "1", "Constant").getValueAsString(), L"%n%");
}

TEST_F(GuiControlsTest, ConstantsByTypeWord) {
  ASSERT_TRUE(load(control(
      "C", "<Properties>" + property(1, constant("Long", "5")) + property(2, constant("long", "6")) +
               property(3, "<Constant><Type>StripIndex</Type></Constant>") + property(4, constant("stripindex", "1")) +
               property(5, constant("LongArray", "0|0|800|307")) + property(6, constant("LongArray", "{ 5 |x}")) +
               property(7, constant("StringArray", "{a||b }")) + property(8, constant("DoubleArray", "0.5|2")) +
               property(9, constant("longlist", "1")) + property(10, constant("Double", "1.5")) +
               "</Properties><Attributes><Attribute><Name>RefreshFactor</Name><Type>Long</Type>"
               "<InitialValue>5</InitialValue></Attribute></Attributes>")));
  EXPECT_EQ(attribute("C", "1", "Constant").getValueAsLong(), 5);
  EXPECT_EQ(attribute("C", "2", "Constant").getValueAsLong(), 6);
  // StripIndex needs no <Value>: the constant becomes the text of a variable, to be replaced by
  // whoever uses the control.
  EXPECT_EQ(attribute("C", "3", "Constant").getValueAsString(), L"%stripindex%");
  // Long is accepted in either case, but StripIndex only as spelled. The lower-case word counts as
  // unknown, and an unknown word leaves the property without a "Constant" while the load still
  // succeeds. The same holds for "longlist" below.
  EXPECT_EQ(types().find("C").properties().find("4").getAttributes().lookup("Constant"), nullptr);
  EXPECT_EQ(attribute("C", "5", "Constant").getValueAsLongArray(), (zelk::LongArray{0, 0, 800, 307}));
  // The element "x" is converted to 0 and keeps its place, so the array has two entries. An empty
  // element, as in the string array below, is dropped instead.
  EXPECT_EQ(attribute("C", "6", "Constant").getValueAsLongArray(), (zelk::LongArray{5, 0}));
  EXPECT_EQ(attribute("C", "7", "Constant").getValueAsStringArray(), (zelk::StringArray{L"a", L"b "}));
  EXPECT_EQ(attribute("C", "8", "Constant").getValueAsDoubleArray(), (zelk::DoubleArray{0.5, 2.0}));
  EXPECT_EQ(types().find("C").properties().find("9").getAttributes().lookup("Constant"), nullptr);
  EXPECT_EQ(attribute("C", "10", "Constant").getValueAsDouble(), 1.5);
  EXPECT_EQ(attribute("C", "1", "Id").getValueAsLong(), 1);
  const zelk::Attributes& typed = types().find("C").getAttributes();
  // The control's type word is stored first, ahead of the attributes that the definition itself
  // declares.
  EXPECT_EQ(typed.getAt(0).getName(), "Type");
  EXPECT_EQ(typed.find("RefreshFactor").getValueAsLong(), 5);
}

TEST_F(GuiControlsTest, ConversionsAndElementsAreTakenAsWritten) {
  ASSERT_TRUE(
      load(control("C", "<Properties>" +
                            property(1,
                                     "<Conversion><Table>GUIPanControl</Table><Type>ValueToImageIndex</Type>"
                                     "<ParameterAttribute>Mixer\\Effects\\%effect%</ParameterAttribute></Conversion>"
                                     "<TactronixElement>Knob</TactronixElement>") +
                            property(2, "<Conversion><Type>ValueToIndex</Type></Conversion>") +
                            "</Properties><TactronixElements>"
                            "<TactronixElement><Type>\\Knobs\\K</Type><Destination>PanLR</Destination>"
                            "<Destinations><Destination><Name>Copy</Name><Value>X</Value></Destination></Destinations>"
                            "</TactronixElement>"
                            "<TactronixElement><Type>\\Buttons\\B</Type><Destinations>"
                            "<Destination><Name>Default</Name><Value>Pan On/Off</Value></Destination>"
                            "<Other><Name>Isolation</Name><Value>%Isolation\\Trees%%DIRECT%</Value></Other>"
                            "</Destinations></TactronixElement></TactronixElements>")));
  EXPECT_EQ(attribute("C", "1", "ConversionTable").getValueAsString(), L"GUIPanControl");
  EXPECT_EQ(attribute("C", "1", "ConversionType").getValueAsString(), L"ValueToImageIndex");
  // Variables in the parameter path are stored unexpanded, in contrast to those in a property's
  // own <Attribute>.
  EXPECT_EQ(attribute("C", "1", "ConversionParameterAttribute").getValueAsString(), L"Mixer\\Effects\\%effect%");
  EXPECT_EQ(attribute("C", "1", "TactronixElement").getValueAsString(), L"Knob");
  // A missing <Table> leaves the attribute out altogether. Readers must therefore test for it and
  // can't expect an empty text.
  EXPECT_EQ(types().find("C").properties().find("2").getAttributes().lookup("ConversionTable"), nullptr);
  const guicontrols::TactronixElements& elements = types().find("C").tactronixElements();
  ASSERT_EQ(elements.getCount(), 2u);
  // The first element has both forms. Its "PanLR" is taken as "Default", and the "Copy" entry in
  // the list is ignored.
  ASSERT_EQ(elements.getAt(0).destinations().getCount(), 1u);  // Destination wins over Destinations
  EXPECT_EQ(elements.getAt(0).destinations().getAt(0).getName(), "Default");
  ASSERT_EQ(elements.getAt(1).destinations().getCount(), 2u);  // every child counts, whatever its name
  EXPECT_EQ(elements.getAt(1).destinations().getAt(1).getName(), "Isolation");
}

TEST_F(GuiControlsTest, FaultsEndTheLoadWithTextFileAndElement) {
  struct Case {
    const char* what;
    std::string controls;
    const wchar_t* text;
  };
  // The faults sit at different depths: a missing child node, a number that can't be converted,
  // arithmetic in a range. They leave the reader by the same route, as one report with text, file
  // and element.
  const Case cases[] = {
      {"element without destinations",
       control("E",
               "<Properties/><TactronixElements><TactronixElement><Type>K</Type></TactronixElement>"
               "</TactronixElements>"),
       L"failed to find node"},
      {"control without properties", control("N", ""), L"failed to find node"},
      {"id that is no number",
       control("I", "<Properties>" + property(1, "") +
                        "<Property><Id>x</Id></Property>"
                        "</Properties>"),
       L"Can't convert 'x' to long."},
      {"division by 0", control("D{1-2}", "<Properties>" + property(1, constant("String", "%n/0%")) + "</Properties>"),
       L"divides by 0"},
      {"attribute without value",
       control("A",
               "<Properties/><Attributes><Attribute><Name>R</Name><Type>Long</Type>"
               "</Attribute></Attributes>"),
       L"failed to find node"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cleared per case because load() appends, and the count below expects this case's report
    // alone.
    reports.clear();
    file("Test.xml", c.controls);
    // "Z.xml" sorts after "Test.xml", so its control would turn up in the tree if reading went on
    // past the fault.
    file("Z.xml", control("Later", "<Properties/>"));
    EXPECT_FALSE(load());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(c.text), std::wstring::npos) << plat::toUtf8(reports[0]);
    EXPECT_NE(reports[0].find(L"Test.xml"), std::wstring::npos) << plat::toUtf8(reports[0]);
    EXPECT_NE(reports[0].find(L"Element: Control"), std::wstring::npos) << plat::toUtf8(reports[0]);
    EXPECT_EQ(types().lookup("Later"), nullptr);  // files after the fault are not read
  }
  reports.clear();
  // The root element is left open, so this file fails in the XML parser before there is a control
  // to name. It sorts ahead of the faulty Test.xml still in the folder, which is why the single
  // report names Broken.xml.
  program.write("system/controls/Broken.xml", "<Controls>");
  EXPECT_FALSE(load());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(L"Broken.xml"), std::wstring::npos);
}

TEST_F(GuiControlsTest, FilesAreReadInNameOrderAndFoldersSkipped) {
  // B is written before A, so the order found below comes from the names and not from the order of
  // creation.
  file("B.xml", control("FromB", "<Properties/>"));
  file("A.xml", control("FromA", "<Properties/>"));
  // A folder whose name ends in .xml, to show that the ending alone doesn't make an entry a
  // definition file.
  std::filesystem::create_directories(program.path() / "system" / "controls" / "Folder.xml");
  std::filesystem::create_directories(program.path() / "system" / "controls" / "ControlsLibrary");
  // This control has no properties, which is a fault when read. The load can succeed only if
  // subfolders are left alone.
  program.write("system/controls/ControlsLibrary/Palette.xml", "<Controls><Control/></Controls>");
  ASSERT_TRUE(load()) << (reports.empty() ? "" : plat::toUtf8(reports.back()));
  ASSERT_EQ(types().getCount(), 2u);
  EXPECT_EQ(types().getAt(0).getName(), "FromA");
  EXPECT_EQ(report.files, 2u);
}

// ---- Path expansion -----------------------------------------------------------------------------------------------

TEST_F(GuiControlsTest, APathWithoutMarksIsAReferenceWhenItResolves) {
  addChannel("1", L"Input");
  // A path without variables that leads to an existing attribute is stored as a reference to it,
  // so the text needn't be looked up again. If nothing is found the text itself is kept, as the
  // table of path kinds below shows.
  const zelk::Attribute& found = expanded("Mixer\\Channels\\1\\Attributes\\Type");
  EXPECT_EQ(found.getName(), "AttributeReference");
  EXPECT_EQ(found.getValueAsItemReference(),
            zelk::ItemReference(at("Mixer\\Channels\\1\\Attributes\\Type")->getReference()));
  EXPECT_EQ(report.resolutions, 1u);
}

TEST_F(GuiControlsTest, ATemplateInSeveralPropertiesIsResolvedOnceForEveryChannel) {
  for (const char* name : {"1", "2", "1 Bus"})
    addChannel(name, std::string(name).find("Bus") != std::string::npos ? L"Bus" : L"Input");
  const std::string type = "<Attribute>Mixer\\Channels\\%channel%\\Attributes\\Type</Attribute>";
  ASSERT_TRUE(load(control("P", "<Properties>" + property(1, type) + property(2, type) +
                                    property(3, "<Attribute>Mixer\\Channels\\%channel%\\Attributes\\Name</Attribute>") +
                                    "</Properties>")));
  const auto list = [this](const char* id) -> const zelk::Attribute& {
    return types().find("P").properties().find(id).getAttributes().find("AttributeReferencesPerChannel");
  };
  // The list has one entry per channel, in which the bus follows the two inputs at index 2.
  const zelk::ItemReferenceArray first = list("1").getValueAsItemReferenceArray();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_EQ(first[2], zelk::ItemReference(at("Mixer\\Channels\\1 Bus\\Attributes\\Type")->getReference()));
  EXPECT_EQ(list("2").getValueAsItemReferenceArray(), first);
  // No channel here has a "Name" attribute. The list still gets its three entries, all empty, so
  // that an index means the same channel in every per-channel list.
  EXPECT_EQ(list("3").getValueAsItemReferenceArray(), zelk::ItemReferenceArray(3)) << "another template, no Name";
  // Property 2 repeats property 1's template and costs no further lookups: 2 templates times 3
  // channels gives 6, where resolving per property would give 9.
  EXPECT_EQ(report.resolutions, 2u * 3u) << "two templates over three channels";
}

TEST_F(GuiControlsTest, PathsOfEveryKindAddTheirOneAttribute) {
  for (const char* name : {"1", "2", "1 Bus", "2 Bus"})
    addChannel(name, std::string(name).find("Bus") != std::string::npos ? L"Bus" : L"Input");
  mixer->effects().add("1 Bus Graphic Equalizer").getAttributes().add("Algorithm", std::int32_t{0});
  mixer->effects().add("2 Bus Graphic Equalizer").getAttributes().add("Algorithm", std::int32_t{0});
  // Eight strips is the widest physical bay, and that width sets the row length of both strip
  // lists below. The third bay has 4 strips and still takes a row of 8.
  addPhysicalBay("Dazedazo 1", L"Dazedazo", 8);
  addPhysicalBay("Dazedazo 2", L"Dazedazo", 8);
  addPhysicalBay("Rovudivado", L"Rovudivado", 4);
  for (const char* type : {"Dazedazo", "Dazedazo", "Rovudivado"})
    screens.addBay(type);
  struct Case {
    const char* path;
    const char* attribute;
    std::size_t entries;
  };
  // The start of the path and its variables together choose the list. Variables without a list of
  // their own (%0%, %effect%), a repeated %channel%, or a known variable under another root, such
  // as %bayname% below VirtualDesk, leave the path as text. Sizes follow the trees: 4 channels, 3
  // bays, 3 bays times 8 strips, and 2 equalizers for the 2 buses.
  const Case cases[] = {
      {"Mixer\\Channels\\NoSuch\\Attributes\\Type", "AttributePath", 0},
      {"Mixer\\Channels\\%channel%\\Attributes\\Type", "AttributeReferencesPerChannel", 4},
      {"Mixer\\Channels\\%0%\\Attributes\\Link Type", "AttributePath", 0},
      {"VirtualDesk\\Strips\\%0%\\Meters\\Gui Meter\\Attributes\\Value", "AttributePath", 0},
      {"Mixer\\Channels\\%channel%\\%channel%\\Attributes\\Type", "AttributePath", 0},
      {"Mixer\\Effects\\%effect%\\Functions\\Chamber\\Attributes\\AudioValue", "AttributePath", 0},
      {"VirtualDesk\\Bays\\%bayname%\\Attributes\\CurrentMenu", "AttributePath", 0},
      {"GraphicalUI\\Bays\\Bay %bay%\\Attributes\\Input Selected", "AttributeReferencesPerScreensBay", 3},
      {"GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\Strip Selected",
       "AttributeReferencesPerScreensBayStrip", 3 * 8},
      {"PhysicalDesk\\Bays\\%bayname%\\Attributes\\Bay Type", "AttributeReferencesPerPhysicalDeskBay", 3},
      {"PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\Attributes\\Value",
       "AttributeReferencesPerPhysicalDeskBayStrip", 3 * 8},
      {"Mixer\\Effects\\%channel% Graphic Equalizer\\Attributes\\Algorithm", "AttributeReferencesPerGEQ", 2},
      {"Isolation\\Trees\\Show\\Effects\\%channel% Graphic Equalizer\\%x%", "AttributePath", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Each case defines "P" again, and find() returns the first type of a name, so an earlier "P"
    // left in the tree would be the one checked.
    fresh();
    const zelk::Attribute& added = expanded(c.path);
    EXPECT_EQ(added.getName(), c.attribute);
    if (added.getType() == zelk::kTypeItemReferenceArray) {
      EXPECT_EQ(added.getValueAsItemReferenceArray().size(), c.entries);
    } else {
      // A path that isn't expanded is kept character for character, with its marks.
      EXPECT_EQ(added.getValueAsString(), plat::widenBytes(c.path));
    }
  }
}

TEST_F(GuiControlsTest, ListsHoldTheirEntriesInTheirPlaces) {
  for (const char* name : {"1", "2"})
    addChannel(name, L"Input");
  addChannel("1 Bus", L"Bus");
  mixer->effects().add("1 Bus Graphic Equalizer").getAttributes().add("Algorithm", std::int32_t{0});
  addPhysicalBay("Dazedazo 1", L"Dazedazo", 8);
  addPhysicalBay("Dazedazo 2", L"Dazedazo", 8);
  addPhysicalBay("Rovudivado", L"Rovudivado", 4);
  for (const char* type : {"Dazedazo", "Dazedazo", "Rovudivado"})
    screens.addBay(type);
  const auto reference = [this](const std::string& path) {
    // A path that is wrong in the test itself is reported here. Without that check the null
    // reference returned for it could match an empty list entry and hide the mistake.
    const zelk::Attribute* attribute = at(path);
    EXPECT_NE(attribute, nullptr) << path;
    return attribute != nullptr ? zelk::ItemReference(attribute->getReference()) : zelk::ItemReference();
  };
  using Entries = std::vector<std::pair<std::size_t, std::string>>;
  struct Case {
    const char* path;
    Entries entries;
  };
  // Strip lists are flat, at row times 8 plus strip minus 1. Screen bays count from row 0, so Bay
  // 2, Strip 3 is 8 + 2 = 10. Physical bays take their row from the number in their name, with the
  // unnumbered Rovudivado at row 0 although it was added last: Dazedazo 2, Strip 8 is 8 * 2 + 7 =
  // 23.
  const Case cases[] = {
      {"Mixer\\Channels\\%channel%\\Attributes\\Type",
       {{0, "Mixer\\Channels\\1\\Attributes\\Type"}, {2, "Mixer\\Channels\\1 Bus\\Attributes\\Type"}}},
      {"GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\Strip Selected",
       {{8 + 2, "GraphicalUI\\Bays\\Bay 2\\Strips\\Strip 3\\Attributes\\Strip Selected"}}},
      {"PhysicalDesk\\Bays\\%bayname%\\Attributes\\Bay Type",
       {{0, "PhysicalDesk\\Bays\\Rovudivado\\Attributes\\Bay Type"},
        {1, "PhysicalDesk\\Bays\\Dazedazo 1\\Attributes\\Bay Type"},
        {2, "PhysicalDesk\\Bays\\Dazedazo 2\\Attributes\\Bay Type"}}},
      {"PhysicalDesk\\Bays\\%bayname%\\Strips\\Strip %strip%\\Attributes\\Value",
       {{3, "PhysicalDesk\\Bays\\Rovudivado\\Strips\\Strip 4\\Attributes\\Value"},
        {8 * 2 + 7, "PhysicalDesk\\Bays\\Dazedazo 2\\Strips\\Strip 8\\Attributes\\Value"}}},
      {"Mixer\\Effects\\%channel% Graphic Equalizer\\Attributes\\Algorithm",
       {{0, "Mixer\\Effects\\1 Bus Graphic Equalizer\\Attributes\\Algorithm"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    fresh();
    const zelk::ItemReferenceArray& list = expanded(c.path).getValueAsItemReferenceArray();
    for (const auto& [entry, path] : c.entries) {
      // Fatal, since the next line indexes the list.
      ASSERT_LT(entry, list.size());
      EXPECT_EQ(list[entry], reference(path)) << entry;
    }
    // The control bay's row 0 has strips 5 to 8 empty.
    if (std::string(c.path).find("Value") != std::string::npos) {
      // Index 5 is row 0, strip 6, which the four-strip bay doesn't have. The place stays as an
      // empty reference so that the following rows keep their offsets.
      EXPECT_TRUE(list[5].isNull());
    }
  }
  // A screen-bay path with a further variable: every entry empty.
  fresh();
  for (const zelk::ItemReference& entry :
       expanded("GraphicalUI\\Bays\\Bay %bay%\\Attributes\\%selecteditem%").getValueAsItemReferenceArray())
    EXPECT_TRUE(entry.isNull());
}

TEST_F(GuiControlsTest, EmptyTreesGiveEmptyListsAndEntriesWithoutPlaceAreDropped) {
  fresh();
  // With no channels the attribute is still added, holding a list of length 0. The path does not
  // fall back to text.
  EXPECT_TRUE(expanded("Mixer\\Channels\\%channel%\\Attributes\\Type").getValueAsItemReferenceArray().empty());
  fresh();
  EXPECT_TRUE(
      expanded("Mixer\\Effects\\%channel% Graphic Equalizer\\Attributes\\A").getValueAsItemReferenceArray().empty());
  // A fader bay numbered beyond the bays, and a screen bay wider than any physical one.
  addPhysicalBay("Dazedazo 5", L"Dazedazo", 2);
  screens.addBay("Dazedazo");
  fresh();
  const zelk::ItemReferenceArray& physical =
      expanded("PhysicalDesk\\Bays\\%bayname%\\Attributes\\Bay Type").getValueAsItemReferenceArray();
  // The list is as long as there are bays, here 1, while the number in "Dazedazo 5" asks for row
  // 5. That entry is dropped without failing the load, and the one place there is stays empty.
  ASSERT_EQ(physical.size(), 1u);
  EXPECT_TRUE(physical[0].isNull());
  fresh();
  const zelk::ItemReferenceArray& strips =
      expanded("GraphicalUI\\Bays\\Bay %bay%\\Strips\\Strip %strip%\\Attributes\\Strip Selected")
          .getValueAsItemReferenceArray();
  // One screen bay times the widest physical bay, which has 2 strips. Strips of the screen bay
  // beyond that width get no entry.
  ASSERT_EQ(strips.size(), 2u);
  EXPECT_FALSE(strips[1].isNull());
}

// Faults of the neighbours' trees end the load as a missing element does.
class NeighbourFault : public GuiControlsTest {
 protected:
  // The same template serves all the cases below. It names physical bays only, yet a channel
  // without a type makes it fail too, so the expansion depends on the mixer's channels being
  // complete even for a path that doesn't mention them.
  void expectLoadFails(const wchar_t* text) {
    EXPECT_FALSE(load(control(
        "P", "<Properties>" + property(1, "<Attribute>PhysicalDesk\\Bays\\%bayname%\\Attributes\\X</Attribute>") +
                 "</Properties>")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(text), std::wstring::npos) << plat::toUtf8(reports[0]);
  }
};

TEST_F(NeighbourFault, AFaderBayWithoutNumber) {
  // A bay of this type needs a number in its name to find its row. Rovudivado in the tests above
  // has none and goes to row 0.
  addPhysicalBay("Dazedazo", L"Dazedazo", 1);
  expectLoadFails(L"no number");
  // Repeated although the helper checks it too: a fatal assertion there returns from the helper
  // alone, and this test would go on to index an empty vector.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find(L"Property 1"), std::wstring::npos);
}

TEST_F(NeighbourFault, APhysicalBayWithoutBayType) {
  // The bay is added without any attributes, so its kind can't be determined.
  desk->bays().add("Odd");
  expectLoadFails(L"Bay Type");
}

TEST_F(NeighbourFault, AChannelWithoutType) {
  // Added directly and not through addChannel(), which would set the Type that has to be missing
  // here.
  mixer->channels().add("1");
  expectLoadFails(L"Type");
}

}  // namespace
