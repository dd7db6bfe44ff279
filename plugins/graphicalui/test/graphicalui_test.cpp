// The touch screens' model on small folders of each test's own: the bays and
// strips from the physical desk, GraphicalUI.xml, the screen files with
// their placed controls and conditional control groups, the errors that end
// the load, and the tree's own rules (areas notify every set, a copy of a
// control stands on its own).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GraphicalUILoad.h"
#include "GraphicalUITree.h"
#include "messagelog/MessageLog.h"
#include "physicaldesk/PhysicalDesk.h"
#include "platform/text.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelktest/plugin_module.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_message_log.h"
#include "zelktest/test_host.h"

namespace {

// A GraphicalUI.xml of the bay types given, each with the shipped position
// list (two rows of eight 100 x 86 cells at top 332 and 446) and its
// attributes, and the strips' attributes.
std::string positions() {
  // Fixed cells that controls are matched against when their element index is looked up. Tests
  // that expect an index reuse these numbers exactly: a control at left 300, top 332, size 100 x
  // 86 is cell 4.
  std::string cells = "<TactronixControlPositions>";
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 8; ++column) {
      // The index counts from 1 along the upper row and then the lower one: row 1, column 2 gives
      // left 200, top 446 and index 8 * 1 + 2 + 1 = 11.
      cells += "<TactronixControlPosition><Left>" + std::to_string(100 * column) + "</Left><Top>" +
               std::to_string(row == 0 ? 332 : 446) + "</Top><Width>100</Width><Height>86</Height>" +
               "<TactronixElementIndex>" + std::to_string(8 * row + column + 1) +
               "</TactronixElementIndex></TactronixControlPosition>";
    }
  }
  return cells + "</TactronixControlPositions>";
}

// The position list is part of each element made here, so a test that needs a bay type without
// positions has to leave the whole element out, as graphicalUI("") does.
std::string bayElement(const std::string& type, const std::string& attributes = "") {
  return "<Bay><Type>" + type + "</Type><Attributes>" + attributes + "</Attributes>" + positions() + "</Bay>";
}

// The strips have one attribute block for the whole file, not one per bay type; the bay elements
// go in as given and may name a type twice.
std::string graphicalUI(const std::string& bays, const std::string& stripAttributes = "") {
  return "<?xml version=\"1.0\"?><GraphicalUI><Bays>" + bays + "</Bays><Strips><Attributes>" + stripAttributes +
         "</Attributes></Strips></GraphicalUI>";
}

// The value is pasted in as markup, so the caller brings its own InitialValue or InitialValues
// element, or an empty string for an attribute without any value.
std::string attribute(const std::string& name, const std::string& type, const std::string& value) {
  return "<Attribute><Name>" + name + "</Name><Type>" + type + "</Type>" + value + "</Attribute>";
}

// Both bayType and stripType are lists separated by "|". The default strip types are the source of
// the "Input|Bus" text that many expectations below look for. An empty type still writes an empty
// Type element, which stands for a plain screen.
std::string screen(const std::string& name, const std::string& bayType, const std::string& body,
                   const std::string& type = "", const std::string& stripType = "Input|Bus") {
  return "<Screen><Name>" + name + "</Name><Type>" + type + "</Type><BayType>" + bayType + "</BayType><StripType>" +
         stripType + "</StripType>" + body + "</Screen>";
}

std::string screens(const std::string& content) { return "<?xml version=\"1.0\"?><Screens>" + content + "</Screens>"; }

// The control name is derived from the name, so "Pan" gets "PanField". The geometry is markup:
// per-bay controls have to bring a Left element, per-strip ones may go without it.
std::string control(const std::string& name, const std::string& geometry, const std::string& more = "") {
  return "<Control><Name>" + name + "</Name><ControlName>" + name + "Field</ControlName>" + geometry + more +
         "</Control>";
}

// Differs from control() in its element name and in the values, which are either a ConditionValues
// element or empty; the two cases lead to different arrays in the model.
std::string alternative(const std::string& name, const std::string& geometry, const std::string& values) {
  return "<ConditionalControl><Name>" + name + "</Name><ControlName>" + name + "Field</ControlName>" + geometry +
         values + "</ConditionalControl>";
}

// Each test fills the desk through addBay() and the folder through write(), then calls load(),
// which builds the model from both. The GraphicalUI plug-in is not started here; the loader is
// called directly so that its reports can be read.
class GraphicalUILoadTest : public testing::Test {
 protected:
  void SetUp() override {
    host.mainDirectory = program.mainDirectory();
    // The main directory is set before this start, so that the plug-ins come up with the test's
    // own folder already in place.
    host.startInHostOrder({module(L"Xml"), module(L"PhysicalDesk")});
    desk = physicaldesk::findPhysicalDesk(host);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use desk without
    // checking it for null.
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(xml::findXml(host), nullptr);
  }
  // Runs before the fixture's members are destroyed, and also after a SetUp that failed, so the
  // plug-ins are released while host and program still exist.
  void TearDown() override { host.releaseAll(); }

  static zelk::Plugin* module(const wchar_t* name) {
    return zelktest::moduleAt(zelktest::testPluginModule(name).c_str()).plugin();
  }

  // Gives the desk what the loader reads from it: the "Bay Type" attribute, and strips named
  // "Strip 1" to "Strip n" with a "Type" each. It must be called before load(), since the model is
  // built from the desk as it is at that moment.
  physicaldesk::Bay& addBay(const std::string& name, const std::wstring& type, int strips,
                            const std::wstring& stripType) {
    physicaldesk::Bay& bay = desk->bays().add(name);
    bay.getAttributes().add("Bay Type", type);
    for (int s = 1; s <= strips; ++s)
      bay.strips().add("Strip " + std::to_string(s)).getAttributes().add("Type", stripType);
    return bay;
  }
  // The folder is a parameter because a product can have a folder of its own, such as
  // "graphicalui_Ke1", beside the common "graphicalui".
  void write(const std::string& name, const std::string& text, const std::string& folder = "graphicalui") {
    program.write(std::filesystem::path("system") / folder / name, text);
  }
  // A new model from the folders as they stand.
  bool load(const std::wstring& product = L"Di6") {
    // The default product has no folder of its own in these tests, so a plain load() reads the
    // common one.
    LoadSources sources{desk, xml::findXml(host), program.mainDirectory(), product};
    reports.clear();
    // Replacing the root destroys the model of the previous load. References taken through bay()
    // or screenOf() before this call must not be used after it.
    root = std::make_unique<graphicalui::GraphicalUIImpl>();
    // The loader hands its error texts to this callback. A test can therefore check both the
    // result and the reports, which hold the texts of the latest load only.
    return loadGraphicalUI(*root, sources, [this](const std::wstring& text) { reports.push_back(text); });
  }
  // The index counts from 0 in desk order, while the bay's name counts from 1: bay(0) is "Bay 1".
  // The cast relies on the model's bays being BayImpl objects, and a load() must have come first
  // because root is null until then.
  graphicalui::BayImpl& bay(std::size_t index) { return static_cast<graphicalui::BayImpl&>(root->bays().getAt(index)); }
  graphicalui::ScreenImpl& screenOf(std::size_t index, const std::string& name) {
    return static_cast<graphicalui::ScreenImpl&>(bay(index).screens().find(name));
  }
  static const zelk::Attributes& of(const graphicalui::Controls& controls, const std::string& name) {
    return controls.get(name).getAttributes();
  }
  // Returns the names in the collection's own order, so tests can check the sequence in which
  // controls were placed as well as their presence.
  static std::vector<std::string> names(const graphicalui::Controls& controls) {
    std::vector<std::string> found;
    // The iterator comes back as a raw pointer that the caller has to delete, hence the
    // unique_ptr.
    std::unique_ptr<zelk::DynamicCollectionConstIterator<graphicalui::Control>> each(controls.iterator());
    for (; !each->atEnd(); each->next())
      found.push_back(each->current()->getName());
    return found;
  }
  // For attributes the test expects to exist. Where absence is the point, the tests use lookup()
  // and compare with null instead.
  static std::wstring text(const zelk::Attributes& attributes, const char* name) {
    return attributes.find(name).getValueAsString();
  }

  using LoadSources = graphicalui::LoadSources;
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  // Borrowed from the PhysicalDesk plug-in, so it is valid only until TearDown releases the
  // plug-ins.
  physicaldesk::PhysicalDesk* desk = nullptr;
  std::unique_ptr<graphicalui::GraphicalUIImpl> root;
  std::vector<std::wstring> reports;
};

// --- Bays, strips, GraphicalUI.xml ---------------------------------------------------------------------------------

TEST_F(GraphicalUILoadTest, BaysAndStripsFollowThePhysicalDeskAndGetTheirConfiguredAttributes) {
  // Two bays of one type stand around a bay of another, so a mix-up of desk position and bay type
  // would show in the counts and attributes below.
  addBay("Dazedazo 1", L"Dazedazo", 8, L"DazedazoChannelStrip");
  addBay("Rovudivado", L"Rovudivado", 4, L"RovudivadoChannelStrip");
  addBay("Dazedazo 2", L"Dazedazo", 8, L"DazedazoChannelStrip");
  // The Dazedazo type has two elements here, and the type names are written both as "Long" and
  // "long"; both spellings must produce a long attribute.
  write("GraphicalUI.xml",
        graphicalUI(bayElement("Dazedazo", attribute("Toggle Redraw", "Long", "<InitialValue>0</InitialValue>") +
                                               attribute("Window Handles", "LongArray", "") +
                                               attribute("Source", "ItemReference", "<InitialValue>x</InitialValue>")) +
                        bayElement("Rovudivado") +
                        bayElement("Dazedazo", attribute("Toggle Redraw", "long", "<InitialValue>5</InitialValue>") +
                                                   attribute("Scale", "double", "<InitialValue>0.5</InitialValue>")),
                    attribute("User Strip Assignment Button Labels", "stringarray",
                              "<InitialValues><InitialValue>NONE</InitialValue><InitialValue>A</InitialValue>"
                              "</InitialValues>")));
  ASSERT_TRUE(load()) << (reports.empty() ? "" : plat::toUtf8(reports.front()));
  ASSERT_EQ(root->bays().getCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The model numbers its bays by position and does not take over the desk's names: "Rovudivado"
    // becomes "Bay 2".
    EXPECT_EQ(root->bays().getAt(i).getName(), "Bay " + std::to_string(i + 1));
    // The reference is compared by address: it has to lead to the very bay object of the desk, not
    // to an equal one.
    EXPECT_EQ(root->bays().getAt(i).getAttributes().find("physicaldesk::Bay").getValueAsItemReference().getItem(),
              &desk->bays().getAt(i));
  }
  ASSERT_EQ(bay(0).strips().getCount(), 8u);
  EXPECT_EQ(bay(0).strips().getAt(7).getName(), "Strip 8");
  EXPECT_EQ(bay(1).strips().getCount(), 4u);
  // Strip attributes do not depend on the bay type, so the last strip of the Rovudivado bay has
  // the labels too.
  EXPECT_EQ(
      bay(1).strips().getAt(3).getAttributes().find("User Strip Assignment Button Labels").getValueAsStringArray(),
      (zelk::StringArray{L"NONE", L"A"}));
  // Both elements of the type add theirs, a name of both twice; an item
  // reference adds nothing; an array without values is empty.
  const zelk::Attributes& fader = bay(2).getAttributes();
  // A lookup by name yields a single attribute, so the doubled name is collected by walking over
  // the indexes. The expected order 0, 5 is that of the two elements in the file.
  std::vector<std::int32_t> redraws;
  for (std::size_t i = 0; i < fader.getCount(); ++i) {
    if (fader.getAt(i).getName() == "Toggle Redraw") redraws.push_back(fader.getAt(i).getValueAsLong());
  }
  EXPECT_EQ(redraws, (std::vector<std::int32_t>{0, 5}));
  EXPECT_EQ(fader.find("Scale").getValueAsDouble(), 0.5);
  EXPECT_EQ(fader.lookup("Source"), nullptr);
  // Present but empty, unlike "Source" just above, which must not exist at all.
  EXPECT_EQ(fader.find("Window Handles").getValueAsLongArray(), zelk::LongArray{});
  EXPECT_EQ(bay(1).getAttributes().lookup("Toggle Redraw"), nullptr);
}

TEST_F(GraphicalUILoadTest, TheModelsOwnFolderStandsInForTheCommonOneWhole) {
  addBay("Dazedazo 1", L"DazedazoKe1", 2, L"DazedazoChannelStrip");
  // Both folders get a GraphicalUI.xml and a screen file for the same bay type. If the loader
  // merged the folders, "Common" and "CommonScreen" would turn up beside "Own" and "OwnScreen".
  write("GraphicalUI.xml",
        graphicalUI(bayElement("DazedazoKe1", attribute("Common", "long", "<InitialValue>1</InitialValue>"))));
  write("Common.xml", screens(screen("CommonScreen", "DazedazoKe1", "")));
  write("GraphicalUI.xml",
        graphicalUI(bayElement("DazedazoKe1", attribute("Own", "long", "<InitialValue>1</InitialValue>"))),
        "graphicalui_Ke1");
  write("Own.xml", screens(screen("OwnScreen", "DazedazoKe1", "")), "graphicalui_Ke1");
  // Product "Ke1" selects the folder "graphicalui_Ke1" by its suffix.
  ASSERT_TRUE(load(L"Ke1"));
  EXPECT_NE(bay(0).getAttributes().lookup("Own"), nullptr);
  EXPECT_EQ(bay(0).getAttributes().lookup("Common"), nullptr);
  ASSERT_EQ(bay(0).screens().getCount(), 1u);
  EXPECT_EQ(bay(0).screens().getAt(0).getName(), "OwnScreen");
  // Another model reads the common folder.
  ASSERT_TRUE(load(L"Di6"));
  EXPECT_EQ(bay(0).screens().getAt(0).getName(), "CommonScreen");
}

// Screen files are read in ascending name order, regular files only;
// GraphicalUI.xml itself has no "Screens" root and adds nothing.
TEST_F(GraphicalUILoadTest, ScreenFilesAreReadInNameOrderAndAFolderIsSkipped) {
  addBay("Dazedazo 1", L"Dazedazo", 1, L"DazedazoChannelStrip");
  write("GraphicalUI.xml", graphicalUI(bayElement("Dazedazo")));
  // Two screens in one file keep the order they have in it, so B1 comes before B2 within the place
  // of b.xml.
  write("b.xml", screens(screen("B1", "Dazedazo", "") + screen("B2", "Dazedazo", "")));
  write("a.xml", screens(screen("A", "Dazedazo", "")));
  // The upper-case name shows that the order is by character code: "C" (0x43) sorts before "a"
  // (0x61), so this file is read first, not last.
  write("C.xml", screens(screen("C", "Dazedazo", "")));
  // A directory with a matching extension, which would be picked up if the loader went by the name
  // alone.
  std::filesystem::create_directories(std::filesystem::path(plat::toUtf8(program.mainDirectory())) / "system" /
                                      "graphicalui" / "folder.xml");
  ASSERT_TRUE(load()) << (reports.empty() ? "" : plat::toUtf8(reports.front()));
  std::vector<std::string> found;
  for (std::size_t i = 0; i < bay(0).screens().getCount(); ++i)
    found.push_back(bay(0).screens().getAt(i).getName());
  EXPECT_EQ(found, (std::vector<std::string>{"C", "A", "B1", "B2"}));
}

// --- Screens and placed controls -----------------------------------------------------------------------------------

class ScreenFileTest : public GraphicalUILoadTest {
 protected:
  void SetUp() override {
    // The base has to run first: it starts the plug-ins and finds the desk that addBay() writes
    // to.
    GraphicalUILoadTest::SetUp();
    addBay("Dazedazo 1", L"Dazedazo", 8, L"DazedazoChannelStrip");
    addBay("Rovudivado", L"Rovudivado", 10, L"RovudivadoChannelStrip");
    addBay("Dazedazo 2", L"DazedazoKe1", 3, L"DazedazoChannelStrip");
    // Turns the tenth strip of the control bay into something other than a channel strip, which
    // leaves nine that per-strip controls may repeat over.
    desk->bays().getAt(1).strips().getAt(9).getAttributes().find("Type").setValue(std::wstring(L"RovudivadoStrip"));
    write("GraphicalUI.xml",
          graphicalUI(bayElement("Dazedazo") + bayElement("Rovudivado") + bayElement("DazedazoKe1")));
  }
};

TEST_F(ScreenFileTest, PerStripControlsRepeatOverTheChannelStripsWithTheirColumnAndElementIndex) {
  // Neither control has a Left element, so each one's column comes from its strip alone. Only
  // "Key" has the top and size of a position cell.
  write("S.xml", screens(screen("Strips", "Dazedazo|Rovudivado|DazedazoKe1",
                                "<PerStripControls><Width>100</Width>" +
                                    control("Pan", "<Top>253</Top><Width>100</Width><Height>42</Height>") +
                                    control("Key", "<Top>332</Top><Width>100</Width><Height>86</Height>") +
                                    "</PerStripControls>")));
  ASSERT_TRUE(load()) << (reports.empty() ? "" : plat::toUtf8(reports.front()));
  const graphicalui::Controls& fader = screenOf(0, "Strips").controls();
  // Two controls on each of eight strips.
  ASSERT_EQ(fader.size(), 16u);
  for (std::int32_t k = 0; k < 8; ++k) {
    // Names and strip indexes count from 1, while the column k counts from 0: "Pan 4" has k = 3
    // and so left 300.
    const std::string n = std::to_string(k + 1);
    EXPECT_EQ(of(fader, "Pan " + n).find("PositionAndSize").getValueAsLongArray(),
              (zelk::LongArray{100 * k, 253, 100, 42}));
    EXPECT_EQ(text(of(fader, "Pan " + n), "Strip Index"), plat::fromUtf8(n));
    // The attribute has to exist with an empty text; find() is used here, whereas the missing
    // index below is tested with lookup().
    EXPECT_EQ(text(of(fader, "Pan " + n), "Current Strip Index"), L"");
    EXPECT_EQ(text(of(fader, "Pan " + n), "Valid Strip Type"), L"Input|Bus");
    // Top 253 and height 42 fit no cell of the list, and then the attribute is left out rather
    // than set to an empty or zero index.
    EXPECT_EQ(of(fader, "Pan " + n).lookup("TactronixElementIndex"), nullptr);
    // Looked up with left 0: the first cell on every strip.
    EXPECT_EQ(text(of(fader, "Key " + n), "TactronixElementIndex"), L"1");
  }
  // The strips form the outer loop: both controls of strip 1 come before those of strip 2.
  EXPECT_EQ(names(fader).front(), "Pan 1");
  EXPECT_EQ(names(fader)[1], "Key 1");
  // Without a TopOffset element the attribute is still there, as an array holding a single 0.
  EXPECT_EQ(of(fader, "Pan 1").find("PositionAndSizeTopOffset").getValueAsLongArray(), zelk::LongArray{0});
  EXPECT_EQ(text(of(fader, "Pan 1"), "ControlName"), L"PanField");
  // The control bay counts its channel strips only; a "DazedazoKe1" bay is a
  // fader bay (a substring test).
  EXPECT_EQ(screenOf(1, "Strips").controls().size(), 18u);
  // Three strips with two controls each, against nine channel strips and 18 controls on the
  // control bay above.
  EXPECT_EQ(screenOf(2, "Strips").controls().size(), 6u);
  EXPECT_EQ(screenOf(0, "Strips").getAttributes().find("ValidStripTypes").getValueAsStringArray(),
            (zelk::StringArray{L"Input", L"Bus"}));
}

TEST_F(ScreenFileTest, PerBayControlsCarryWhatTheScreenTypeAndTheirElementsSay) {
  const std::string geometry = "<Top>332</Top><Width>100</Width><Height>86</Height>";
  // "Fourth" fits the cell at left 300, top 332 exactly. "High" is two pixels above the same cell
  // and shows that a near miss does not count.
  const std::string controls = "<PerBayControls>" + control("Fourth", "<Left>300</Left>" + geometry) +
                               control("High", "<Left>300</Left><Top>330</Top><Width>100</Width><Height>86</Height>") +
                               control("Named", "<Left>640</Left><Top>0</Top><Width>5</Width><Height>5</Height>",
                                       "<AbsoluteStripName>Strip 2</AbsoluteStripName><Overlay>0</Overlay>"
                                       "<UseEllipticRegion/><TopOffset>-7</TopOffset>") +
                               control("Vars", "<Left>0</Left>" + geometry, "<Variables/>") +
                               control("Values", "<Left>0</Left>" + geometry,
                                       "<Variables><Value>a</Value><Value/></Variables>"
                                       "<Buttons><Button><Name>Key</Name><TouchFields><TouchField>Tactronix Touch "
                                       "106</TouchField><TouchField>Tactronix Touch 107</TouchField></TouchFields>"
                                       "</Button></Buttons>") +
                               "</PerBayControls>";
  // The same controls go into three screens that differ in type and bay types, so differences in
  // the attributes below come from the screen alone.
  write("S.xml", screens(screen("Plain", "Dazedazo|Rovudivado", controls) +
                         screen("Channel", "Dazedazo", controls, "ChannelBased") +
                         screen("Ignoring", "Rovudivado", controls, "IgnoreSelectedStrip")));
  ASSERT_TRUE(load()) << (reports.empty() ? "" : plat::toUtf8(reports.front()));
  const graphicalui::Controls& plain = screenOf(0, "Plain").controls();
  EXPECT_EQ(text(of(plain, "Fourth"), "TactronixElementIndex"), L"4");
  EXPECT_EQ(of(plain, "High").lookup("TactronixElementIndex"), nullptr);
  // A plain screen adds no strip attributes to its per-bay controls, and optional elements that
  // are not written leave no attribute behind.
  EXPECT_EQ(of(plain, "Fourth").lookup("Valid Strip Type"), nullptr);
  EXPECT_EQ(of(plain, "Fourth").lookup("Current Strip Index"), nullptr);
  EXPECT_EQ(of(plain, "Fourth").lookup("Overlay"), nullptr);
  EXPECT_EQ(of(plain, "Fourth").lookup("Variables"), nullptr);
  const zelk::Attributes& named = of(plain, "Named");
  // This control's 5 x 5 area at left 640 fits no cell, yet it carries index 1, whereas "High"
  // with its mere mismatch has no index.
  EXPECT_EQ(text(named, "TactronixElementIndex"), L"1");
  EXPECT_EQ(text(named, "Absolute Strip Name"), L"Strip 2");
  // The element's presence decides, not its text: Overlay is written with 0 and still gives 1, as
  // does the empty UseEllipticRegion.
  EXPECT_EQ(named.find("Overlay").getValueAsLong(), 1);
  EXPECT_EQ(named.find("UseEllipticRegion").getValueAsLong(), 1);
  EXPECT_EQ(named.find("PositionAndSizeTopOffset").getValueAsLongArray(), zelk::LongArray{-7});
  // Three cases are kept apart: no Variables element gives no attribute ("Fourth"), an empty one
  // gives an empty array, and an empty Value inside it counts as an entry with empty text.
  EXPECT_EQ(of(plain, "Vars").find("Variables").getValueAsStringArray(), zelk::StringArray{});
  EXPECT_EQ(of(plain, "Values").find("Variables").getValueAsStringArray(), (zelk::StringArray{L"a", L""}));
  const graphicalui::Buttons& buttons = plain.get("Values").buttons();
  ASSERT_EQ(buttons.getCount(), 1u);
  ASSERT_EQ(buttons.find("Key").touchFields().getCount(), 2u);
  EXPECT_EQ(buttons.find("Key").touchFields().getAt(1).getName(), "Tactronix Touch 107");
  // The screen types add their placement attributes.
  const graphicalui::Controls& channel = screenOf(0, "Channel").controls();
  // ChannelBased adds an empty "Current Strip Index" and the screen's strip types, both of which
  // the same control lacks on the plain screen.
  EXPECT_EQ(text(of(channel, "Fourth"), "Current Strip Index"), L"");
  EXPECT_EQ(text(of(channel, "Fourth"), "Valid Strip Type"), L"Input|Bus");
  const graphicalui::Controls& ignoring = screenOf(1, "Ignoring").controls();
  EXPECT_EQ(of(ignoring, "Fourth").find("Ignore Selected Strip").getValueAsLong(), 1);
  EXPECT_EQ(of(ignoring, "Fourth").lookup("Valid Strip Type"), nullptr);
  // "Dazedazo|Rovudivado" gives the screen to both kinds, "Rovudivado" alone
  // nothing to a fader bay.
  EXPECT_NE(bay(1).screens().lookup("Plain"), nullptr);
  EXPECT_EQ(bay(0).screens().lookup("Ignoring"), nullptr);
  // The third bay is of type DazedazoKe1, which none of the three screens names; having "Dazedazo"
  // in the list is not enough for it.
  EXPECT_EQ(bay(2).screens().getCount(), 0u);
}

// The strip-type text is kept whole: a character beyond Latin-1 stays as written.
TEST_F(ScreenFileTest, TheStripTypeTextIsKeptWhole) {
  // The three bytes are the UTF-8 form of the single character U+20AC; widening them one by one
  // would yield three wrong characters. The screen is ChannelBased because a placed per-bay
  // control of a plain screen has no "Valid Strip Type" to check.
  write("S.xml", screens(screen("Wide", "Dazedazo",
                                "<PerBayControls>" +
                                    control("A", "<Left>0</Left><Top>0</Top><Width>1</Width><Height>1</Height>") +
                                    "</PerBayControls>",
                                "ChannelBased", "Input|\xE2\x82\xAC")));
  ASSERT_TRUE(load()) << (reports.empty() ? "" : plat::toUtf8(reports.front()));
  EXPECT_EQ(text(of(screenOf(0, "Wide").controls(), "A"), "Valid Strip Type"), L"Input|\u20AC");
  EXPECT_EQ(screenOf(0, "Wide").getAttributes().find("ValidStripTypes").getValueAsStringArray(),
            (zelk::StringArray{L"Input", L"\u20AC"}));
}

// --- Conditional control groups ------------------------------------------------------------------------------------

TEST_F(ScreenFileTest, GroupsAreNumberedOverTheScreenAndTheirAlternativesPlaced) {
  const std::string geometry = "<Top>332</Top><Width>100</Width><Height>86</Height>";
  // The condition attribute contains a %channel% placeholder, which the load must leave in the
  // text as it stands.
  const std::string perBay =
      "<PerBayControls><ConditionalControlGroup><ConditionAttributes><ConditionAttribute>VirtualDesk\\Strips\\%"
      "channel%\\Attributes\\ShowFXField</ConditionAttribute></ConditionAttributes>" +
      alternative("Bay FX", "<Left>200</Left>" + geometry,
                  "<ConditionValues><ConditionValue>1</ConditionValue></ConditionValues>") +
      alternative("Bay None", "<Left>0</Left>" + geometry, "") + "</ConditionalControlGroup></PerBayControls>";
  // Two groups per strip, one alternative without a Left element and one with it, so both ways of
  // finding the column are covered.
  const std::string perStrip = "<PerStripControls><ConditionalControlGroup>" +
                               alternative("EQ", geometry, "<ConditionValues><ConditionValue/></ConditionValues>") +
                               "</ConditionalControlGroup><ConditionalControlGroup>" +
                               alternative("Dyn", "<Left>10</Left>" + geometry, "") +
                               "</ConditionalControlGroup></PerStripControls>";
  write("S.xml", screens(screen("Grouped", "Dazedazo", perBay + perStrip)));
  ASSERT_TRUE(load()) << (reports.empty() ? "" : plat::toUtf8(reports.front()));
  graphicalui::ScreenImpl& grouped = screenOf(0, "Grouped");
  const graphicalui::ConditionalControlGroups& groups = grouped.conditionalControlGroups();
  // One per-bay group plus two for each of eight strips makes 17. The numbering runs on from the
  // per-bay group, so strip s owns groups 2s and 2s + 1.
  ASSERT_EQ(groups.getCount(), 17u);
  EXPECT_EQ(groups.getAt(16).getName(), "Conditional Controls 17");
  // Alternatives live in their groups and do not show up among the screen's own controls.
  EXPECT_EQ(grouped.controls().size(), 0u);
  // Strip 3 owns groups 6 and 7.
  EXPECT_EQ(names(groups.find("Conditional Controls 6").controls()), std::vector<std::string>{"EQ 3"});
  EXPECT_EQ(names(groups.find("Conditional Controls 7").controls()), std::vector<std::string>{"Dyn 3"});
  const zelk::Attributes& eq1 = of(groups.find("Conditional Controls 2").controls(), "EQ 1");
  EXPECT_EQ(text(eq1, "Strip Index"), L"1");
  EXPECT_EQ(text(eq1, "TactronixElementIndex"), L"1");
  // An empty ConditionValue is one value with empty text. That differs from "Dyn", which has no
  // ConditionValues element and gets an empty array.
  EXPECT_EQ(eq1.find("ConditionValues").getValueAsStringArray(), zelk::StringArray{L""});
  // A group without conditions still has the attribute, so a reader finds an empty array instead
  // of nothing.
  EXPECT_EQ(groups.find("Conditional Controls 2").getAttributes().find("ConditionAttributes").getValueAsStringArray(),
            zelk::StringArray{});
  const zelk::Attributes& dyn2 = of(groups.find("Conditional Controls 5").controls(), "Dyn 2");
  // The alternative's own Left is added to the strip's column: 10 + 100 * (2 - 1) = 110. The
  // PerStripControls element gives no Width in this test, and the step is still 100.
  EXPECT_EQ(dyn2.find("PositionAndSize").getValueAsLongArray(), (zelk::LongArray{110, 332, 100, 86}));
  EXPECT_EQ(dyn2.find("ConditionValues").getValueAsStringArray(), zelk::StringArray{});
  // A per-bay alternative of a plain screen still carries "Valid Strip Type".
  const graphicalui::ConditionalControlGroup& first = groups.find("Conditional Controls 1");
  EXPECT_EQ(first.getAttributes().find("ConditionAttributes").getValueAsStringArray(),
            zelk::StringArray{L"VirtualDesk\\Strips\\%channel%\\Attributes\\ShowFXField"});
  EXPECT_EQ(text(of(first.controls(), "Bay FX"), "Valid Strip Type"), L"Input|Bus");
  // The screen is not ChannelBased, so this attribute stays away even though the strip types are
  // present.
  EXPECT_EQ(of(first.controls(), "Bay FX").lookup("Current Strip Index"), nullptr);
  EXPECT_EQ(text(of(first.controls(), "Bay FX"), "TactronixElementIndex"), L"3");
  EXPECT_EQ(of(first.controls(), "Bay FX").find("ConditionValues").getValueAsStringArray(), zelk::StringArray{L"1"});
}

// --- Errors that end the load --------------------------------------------------------------------------------------

// Each fault ends the load with its text, the file and the element it was
// met in; what was built before it stays.
TEST_F(GraphicalUILoadTest, AFaultEndsTheLoadWithItsTextFileAndElement) {
  // An empty graphicalUI or screens text means that the file is not written at all. The expected
  // text is only a part of the report, since a report also tells the place of the fault.
  struct Case {
    const char* what;
    std::string graphicalUI;
    std::string screens;
    std::wstring expected;
  };
  // Has no Left element, so a per-bay control must add its own; the last case leaves it out on
  // purpose.
  const std::string geometry = "<Top>1</Top><Width>1</Width><Height>1</Height>";
  const std::vector<Case> cases = {
      {"missing file", "", "", L"GraphicalUI.xml"},
      {"long without value", graphicalUI(bayElement("Dazedazo", attribute("Toggle", "Long", ""))), "",
       L"element Bay 'Dazedazo'"},
      {"value that does not convert",
       graphicalUI(bayElement("Dazedazo", attribute("Toggle", "long", "<InitialValue>x</InitialValue>"))), "",
       L"Can't convert 'x' to long."},
      {"bay type without positions", graphicalUI(""), screens(screen("S", "Dazedazo", "")), L"Dazedazo not found."},
      {"control without ControlName", graphicalUI(bayElement("Dazedazo")),
       screens(
           screen("S", "Dazedazo",
                  "<PerBayControls><Control><Name>N</Name><Left>0</Left>" + geometry + "</Control></PerBayControls>")),
       L"element Control 'N'"},
      {"per-bay control without Left", graphicalUI(bayElement("Dazedazo")),
       screens(screen("S", "Dazedazo", "<PerBayControls>" + control("N", geometry) + "</PerBayControls>")), L"S.xml"},
  };
  // The desk is set up once and shared by the cases; only the files change between them.
  addBay("Dazedazo 1", L"Dazedazo", 1, L"DazedazoChannelStrip");
  for (const Case& c : cases) {
    // Removes the files of the previous case, which could otherwise hide or cause a fault. On the
    // first pass there is nothing to remove, and remove_all does not treat that as an error.
    std::filesystem::remove_all(std::filesystem::path(plat::toUtf8(program.mainDirectory())) / "system");
    if (!c.graphicalUI.empty()) write("GraphicalUI.xml", c.graphicalUI);
    if (!c.screens.empty()) write("S.xml", c.screens);
    EXPECT_FALSE(load()) << c.what;
    // Fatal, because front() on an empty vector would be undefined behaviour. A failure here also
    // ends the remaining cases.
    ASSERT_EQ(reports.size(), 1u) << c.what;
    EXPECT_NE(reports.front().find(c.expected), std::wstring::npos) << c.what << ": " << plat::toUtf8(reports.front());
    // The bay comes from the desk and is there even when GraphicalUI.xml is missing, so a failed
    // load leaves a partly built model rather than an empty one.
    EXPECT_EQ(root->bays().getCount(), 1u) << c.what;
  }
}

TEST_F(GraphicalUILoadTest, ABayWithoutBayTypeEndsTheLoad) {
  // Added directly, since addBay() would set the "Bay Type" whose absence is tested.
  desk->bays().add("Odd");
  write("GraphicalUI.xml", graphicalUI(""));
  EXPECT_FALSE(load());
  ASSERT_EQ(reports.size(), 1u);
  // The report has to name the bay as the desk does, not by its number in the model.
  EXPECT_NE(reports.front().find(L"'Odd'"), std::wstring::npos) << plat::toUtf8(reports.front());
}

// --- The tree --------------------------------------------------------------------------------------------------------

class Counting final : public zelk::AttributeEventSink {
 public:
  // Counts notifications without looking at the values, so a set that changes nothing is counted
  // too if it is notified.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  int count = 0;
};

TEST(GraphicalUITree, AnAreaNotifiesEverySetAndOtherItemsOnlyChanges) {
  graphicalui::GraphicalUIImpl root;
  graphicalui::BayImpl& bay = root.bays().add("Bay 1");
  zelk::Attribute& visible = bay.areas().create("Touch").getAttributes().add("Visible Screens", zelk::StringArray{});
  zelk::Attribute& selected = bay.strips().add("Strip 1").getAttributes().add("Strip Selected", std::int32_t{0});
  zelk::Attribute& screen = bay.screens().add("S").getAttributes().add("Start Index", std::int32_t{0});
  // Declared after root and therefore destroyed before it, which is why the sinks are removed at
  // the end: the attributes would otherwise keep pointers to dead objects.
  Counting areaSets, stripSets, screenSets;
  visible.addEventSink(&areaSets);
  selected.addEventSink(&stripSets);
  screen.addEventSink(&screenSets);
  // The first pass changes all three values and the second sets the same ones again. Only the
  // area's attribute may notify twice, giving counts of 2, 1 and 1.
  for (int i = 0; i < 2; ++i) {
    visible.setValue(zelk::StringArray{L"A"});
    selected.setValue(std::int32_t{1});
    screen.setValue(std::int32_t{1});
  }
  EXPECT_EQ(areaSets.count, 2);
  EXPECT_EQ(stripSets.count, 1);
  EXPECT_EQ(screenSets.count, 1);
  visible.removeEventSink(&areaSets);
  selected.removeEventSink(&stripSets);
  screen.removeEventSink(&screenSets);
}

TEST(GraphicalUITree, ACopiedControlStandsOnItsOwn) {
  graphicalui::GraphicalUIImpl root;
  graphicalui::ScreenImpl& screen = root.bays().add("Bay 1").screens().add("DefaultDazedazo");
  // The source control sits in a conditional group and the copy goes into the screen's own
  // controls, so the two live in different collections and may share a name.
  graphicalui::ConditionalControlGroupImpl& group = screen.conditionalControlGroups().add("Conditional Controls 1");
  graphicalui::PlacedControlImpl& source = group.controls().place("Regular EQ 1");
  source.getAttributes().add("ControlName", std::wstring(L"EQField"));
  source.buttons().add("Key").touchFields().add("Tactronix Touch 1");
  // Records names rather than pointers, so the result can still be compared after the sink has
  // been removed.
  struct Sink final : zelk::DynamicCollectionEventSink<graphicalui::Control> {
    void added(graphicalui::Control* control) override { seen.push_back(control->getName()); }
    void removing(graphicalui::Control*) override {}
    void renamed(graphicalui::Control*) override {}
    std::vector<std::string> seen;
  } sink;
  screen.controls().addEventSink(&sink);
  // The copy is made from the source's buttons and attributes, not from the control itself, and
  // must be announced to the sink exactly once.
  graphicalui::Control& copy = screen.controls().createCopy("Regular EQ 1", source.buttons(), source.getAttributes());
  screen.controls().removeEventSink(&sink);
  EXPECT_EQ(sink.seen, std::vector<std::string>{"Regular EQ 1"});
  EXPECT_EQ(copy.buttons().find("Key").touchFields().getAt(0).getName(), "Tactronix Touch 1");
  // Changing the copy must leave the source as it was; if the two shared their attributes, the
  // next check would read "Other".
  copy.getAttributes().find("ControlName").setValue(std::wstring(L"Other"));
  EXPECT_EQ(source.getAttributes().find("ControlName").getValueAsString(), L"EQField");
  screen.controls().rename("Regular EQ 1", "Moved");
  EXPECT_TRUE(screen.controls().contains("Moved"));
}

// --- The plug-in object --------------------------------------------------------------------------------------------

TEST_F(GraphicalUILoadTest, AFailedStartIsLoggedAsASystemErrorOfGraphicalUI) {
  // No GraphicalUI.xml is written in this test, so the start is bound to fail on the missing file.
  addBay("Dazedazo 1", L"Dazedazo", 1, L"DazedazoChannelStrip");
  zelktest::RecordingMessageLog log;
  // Added before the plug-in starts, because the start itself is what has to write to the log.
  host.add(log);
  zelk::Plugin* plugin = zelktest::moduleAt(zelktest::testPluginModule(L"GraphicalUI").c_str()).plugin();
  const PluginDependencies dependencies = plugin->dependencies();
  // The dependencies are checked one by one and further ones are allowed: the test asks only that
  // these three are declared.
  for (const wchar_t* name : {L"Xml", L"MessageLog", L"PhysicalDesk"})
    EXPECT_EQ(dependencies.dependencies.count(PluginDependency(std::wstring(name))), 1u) << plat::toUtf8(name);
  EXPECT_FALSE(host.start(plugin));
  const std::vector<std::wstring> errors = log.texts(messagelog::kSysError);
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can match only at the very beginning, so this tests for a
  // prefix.
  EXPECT_EQ(errors.front().rfind(L"GraphicalUI: ", 0), 0u) << plat::toUtf8(errors.front());
  EXPECT_NE(errors.front().find(L"GraphicalUI.xml"), std::wstring::npos);
  // Released by hand after the failed start, while the local log still exists.
  plugin->release();
}

}  // namespace
