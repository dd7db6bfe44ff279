// The desk emulation's three libraries, each through its built module over
// the recording controls library of the control test kit, the control bay
// and the master section on layout files of the test's own: the monitoring
// and master section, the control bay's button areas and the fader strip.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/debug_output.h"
#include "platform/draw/context.h"
#include "platform/text.h"
#include "zelk/ControlBase.h"
#include "zelktest/control_kit.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;
using Mode = zelktest::DrawnCell::Mode;
using zelktest::ControlUnderTest;
using zelktest::DrawnCell;
using zelktest::RecordingControlsLibrary;

// The three backgrounds lie close together but no two are equal, so a single pixel tells which one
// was painted. The ring lamp's yellow is far from all of them, which lets a count of its exact
// value over a rectangle stand for lit lamps.
constexpr draw::Colour kWindow = draw::rgb(30, 30, 32);
constexpr draw::Colour kOdd = draw::rgb(34, 34, 36);
constexpr draw::Colour kEven = draw::rgb(44, 44, 46);
constexpr draw::Colour kRingLamp = draw::rgb(255, 210, 40);

// Every list, colour and font of the emulation, each cell of a list filled
// with one colour.
struct EmulationLibrary {
  // A base of the fixtures below, not a member, since C++ builds bases before members: the library
  // is filled by the time a fixture's control member is made over it, and it outlives that control
  // at destruction.
  RecordingControlsLibrary library;
  EmulationLibrary() {
    // Each entry is a list's name, cell width, cell height and number of cells. The count bounds
    // the cell numbers the tests expect: "Emulation Button Big" with 7 cells runs from 0 to 6, and
    // 6 is the lit yellow. Sizes matter as well, since a wide key of 154 spans three columns 54
    // apart: 54 + 54 + 46.
    for (const auto& [name, width, height, count] :
         std::vector<std::tuple<const wchar_t*, int, int, int>>{{L"Emulation Button Big", 46, 46, 7},
                                                                {L"Emulation Button Small", 31, 31, 6},
                                                                {L"Emulation Button Round", 46, 46, 4},
                                                                {L"Emulation Button Clear Solo", 46, 46, 3},
                                                                {L"Emulation Button Arrow", 46, 46, 8},
                                                                {L"Emulation Button Wide", 154, 46, 1},
                                                                {L"Emulation On Button", 46, 30, 6},
                                                                {L"Emulation Button Select Master", 56, 36, 3},
                                                                {L"Emulation Button Monitor B", 56, 36, 2},
                                                                {L"Emulation SOLO SEL Button", 64, 36, 6},
                                                                {L"Emulation LCD Display", 78, 32, 2},
                                                                {L"Emulation Mute VCA Display", 30, 96, 2},
                                                                {L"Emulation Mute VCA Led", 18, 8, 3},
                                                                {L"Emulation Led PRE", 46, 14, 4},
                                                                {L"Emulation Led Mute Safe", 36, 12, 4},
                                                                {L"Emulation Led AFL PFL", 46, 30, 3},
                                                                {L"Emulation Fader", 32, 56, 1},
                                                                {L"Emulation Fader Scales", 70, 256, 2},
                                                                {L"Emulation Fader Scale Master", 150, 256, 1},
                                                                {L"Emulation Fader Scale Monitor", 62, 256, 1},
                                                                {L"Emulation Led Ring LR dark", 76, 68, 22},
                                                                {L"Emulation Led Ring C dark", 76, 68, 22},
                                                                {L"Emulation Led Ring Empty", 80, 72, 2}})
      library.addList(name, width, height, count);
    // The names are looked up as written here, so a renamed colour in a control shows up as a
    // failed pixel check and not as a build error.
    library.addColour(L"Emulation Window Background", kWindow);
    library.addColour(L"Emulation Fader Window Background Odd", kOdd);
    library.addColour(L"Emulation Fader Window Background Even", kEven);
    library.addColour(L"Emulation Led Ring Led Yellow", kRingLamp);
  }
};

// A program folder of the test's own with the layout files given.
struct Layout {
  // Each fixture object owns its folder, so two controls alive in one test can have different
  // layouts without overwriting each other's files.
  zelktest::ScratchFolder folder;
  void write(const std::string& file, const std::string& text) {
    // Harmless when the folders are already there, which lets a test call write again after the
    // fixture's constructor has.
    std::filesystem::create_directories(folder.path() / "system" / "emulation");
    // The stream is a temporary: it is flushed and closed at the end of this statement, so a
    // control that loads straight afterwards reads the whole file. Opening it truncates, so a
    // second write to the same name replaces the first text.
    std::ofstream(folder.path() / "system" / "emulation" / file) << text;
  }
  std::wstring programFolder() const { return plat::fromUtf8(folder.text()); }
};

// Name and label get the same text, so a test can look for a key's caption by its name. The texts
// go into the XML unescaped, so names must not hold characters such as & or <. Products is a
// comma-separated list of models; when it is empty the attribute is left out and the key is meant
// for every model.
std::string button(const std::string& name, const std::string& shape, int x, int y, const std::string& led,
                   const std::string& unlit, const std::string& lit, const std::string& products = "") {
  // The conditional is in parentheses because + binds tighter than ?:. Without them the whole
  // concatenation up to the question mark would become the condition.
  return "<Button" + (products.empty() ? std::string() : " ProductName=\"" + products + "\"") + "><Name>" + name +
         "</Name><Type>" + shape + "</Type><Label>" + name + "</Label><Activate>Nothing</Activate><Position><X>" +
         std::to_string(x) + "</X><Y>" + std::to_string(y) + "</Y><Width>1</Width></Position><Leds><LedIndex>" + led +
         "</LedIndex><InactiveLed>" + unlit + "</InactiveLed><ActiveLed>" + lit + "</ActiveLed></Leds></Button>";
}
std::string area(const std::string& name, const std::string& buttons) {
  return "<Area><Name>" + name + "</Name><Buttons>" + buttons + "</Buttons></Area>";
}
// Writes an area with labels and no buttons, for labels.xml. As with the keys, the label's name is
// also its printed text.
std::string labelArea(const std::string& name, const std::string& label, int x, int y) {
  return "<Area><Name>" + name + "</Name><Labels><Label><Name>" + label + "</Name><Type>TYPE_LABEL_1</Type><Label>" +
         label + "</Label><Position><X>" + std::to_string(x) + "</X><Y>" + std::to_string(y) +
         "</Y></Position></Label></Labels></Area>";
}

// Narrows a list's recorded cells to those whose top-left corner is exactly the point given. A
// layout position (x, y) lands at (13 + 54x, 1 + 47y) in these tests: (0, 1) gives {13, 48} and
// (0, 13) gives {13, 612}. Callers use at(0) on the result, which throws and fails the test when
// nothing was drawn there.
std::vector<DrawnCell> cellsAt(const RecordingControlsLibrary& library, const std::wstring& list, draw::Point at) {
  std::vector<DrawnCell> found;
  for (const DrawnCell& cell : library.cellsOf(list))
    if (cell.at == at) found.push_back(cell);
  return found;
}

// --- ZelkMonitoringAndMasterSectionEmulationControl ---

struct Master : EmulationLibrary, Layout {
  // Built after both bases, so the library already holds its lists. The constructor body then
  // writes the files and sets the folder and the model; initialize is left to each test and must
  // come after that.
  ControlUnderTest control{"ZelkMonitoringAndMasterSectionEmulationControl", library};
  Master() {
    // Holds one key for each case the tests ask about: a key in an area this control does not
    // draw, an F key that gives way to the rotaries, a lamp key, the wide toggle, and a key for
    // another model than the one set below.
    write("buttons.xml",
          "<Areas>" + area("TopRight", button("MENU", "TYPE_RECTANGULAR", 1, 0, "LED_11", "RECT_WHITE", "RECT_BLUE")) +
              area("BottomRightFKeys", button("F1", "TYPE_RECTANGULAR", 0, 1, "LED_41", "RECT_WHITE", "RECT_ORANGE")) +
              area("BottomRightBusses",
                   button("A", "TYPE_RECTANGULAR", 0, 13, "LED_32", "RECT_WHITE", "RECT_YELLOW") +
                       button("TOGGLE", "TYPE_WIDE", 3, 14, "LED_39", "WIDE_WHITE", "WIDE_WHITE") +
                       button("KE1 ONLY", "TYPE_RECTANGULAR", 0, 15, "LED_33", "RECT_WHITE", "RECT_RED", "Ke1")) +
              "</Areas>");
    // The toggle's own caption, as the shipped file has it.
    std::string text;
    {
      // The inner block closes this reader before write opens the same file again for writing.
      std::ifstream in(folder.path() / "system" / "emulation" / "buttons.xml");
      text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string from = "<Label>TOGGLE</Label>";
    // The search includes the Label tags so that the key's name keeps its plain TOGGLE and just
    // the caption changes. The text must be found: with npos as its position, replace would throw
    // out_of_range. Each %n% marks a line break in a caption.
    text.replace(text.find(from), from.size(), "<Label>SHOW MONITORING %n%ENCODERS</Label>");
    write("buttons.xml", text);
    write("labels.xml", "<Areas>" + labelArea("BottomRightFKeys", "USER KEYS", 0, 0) + "</Areas>");
    // Id 2 takes the program folder, the one above system/emulation, and id 4 the model's name
    // that product filters are compared with.
    control.set(2, programFolder());
    control.set(4, L"Ke5k");
  }
  void paint(std::int32_t rotaries) {
    // Id 8 chooses between the rotaries and the F keys. The record is cleared after setting it and
    // before painting, so the cells a test then reads come from this one paint.
    control.set(8, rotaries);
    library.clear();
    control.paint();
  }
  std::vector<std::wstring> texts() const {
    std::vector<std::wstring> all;
    for (const draw::DrawnText& drawn : control.textsDrawn())
      all.push_back(drawn.text);
    return all;
  }
  // Compares whole drawn strings, so a caption broken at %n% has to be asked for line by line.
  bool drew(const std::wstring& what) const { return control.textDrawn(what) != nullptr; }
};

// Rotaries shown: the rings, their captions and the "Even" band, no F keys,
// the toggle offering the user keys; hidden (0 or 2): the F keys and their
// label, the toggle's own caption.
TEST(MasterSectionEmulation, TheRotariesOrTheFKeys) {
  Master master;
  master.control.initialize(350, 805);
  master.paint(1);
  // Two rings of the LR list and one of the C list make up the three rotaries.
  EXPECT_EQ(master.library.cellsOf(L"Emulation Led Ring LR dark").size(), 2u);
  EXPECT_EQ(master.library.cellsOf(L"Emulation Led Ring C dark").size(), 1u);
  EXPECT_TRUE(master.drew(L"SOLO BLEND"));
  EXPECT_TRUE(master.drew(L"-10db"));
  EXPECT_FALSE(master.drew(L"F1"));
  EXPECT_FALSE(master.drew(L"USER KEYS"));
  zelktest::expectPixel(master.control.picture(), 25, 20, kEven);
  // With the rotaries shown the toggle's caption comes from the control and not from the layout
  // file, again as two lines.
  EXPECT_TRUE(master.drew(L"SHOW USER DEFINABLE"));
  EXPECT_TRUE(master.drew(L"BUTTONS"));
  // Just the value 1 shows the rotaries; 2 stands here for the other non-zero values, which count
  // as hidden.
  for (const std::int32_t hidden : {0, 2}) {
    master.paint(hidden);
    EXPECT_TRUE(master.library.cellsOf(L"Emulation Led Ring LR dark").empty());
    EXPECT_FALSE(master.drew(L"SOLO BLEND"));
    EXPECT_TRUE(master.drew(L"F1"));
    EXPECT_TRUE(master.drew(L"USER KEYS"));
    // The layout caption "SHOW MONITORING %n%ENCODERS" is cut at the mark and nothing is trimmed,
    // so the first line keeps its trailing space.
    EXPECT_TRUE(master.drew(L"SHOW MONITORING "));
    EXPECT_TRUE(master.drew(L"ENCODERS"));
    zelktest::expectPixel(master.control.picture(), 5, 20, kWindow);
  }
  // The key carries the product "Ke1" while the fixture's model is "Ke5k".
  EXPECT_FALSE(master.drew(L"KE1 ONLY")) << "filtered for the model";
  EXPECT_TRUE(master.drew(L"MASTERS"));
  EXPECT_TRUE(master.drew(L"MNTR A/B"));
  EXPECT_FALSE(master.drew(L"MENU")) << "the control bay's area";
}

// The layout keys light by their lamp id; F1 only while the rotaries hide.
TEST(MasterSectionEmulation, LayoutKeysLightByTheirLampIds) {
  Master master;
  master.control.initialize(350, 805);
  // LED_41 in the layout is answered by id 41 and LED_32 by id 32: the number in the lamp's name
  // is the id itself.
  EXPECT_TRUE(master.control.set(41, 1));
  EXPECT_TRUE(master.control.set(32, 1));
  master.paint(1);
  // F1's lamp is already on, yet its place stays empty while the rotaries show. The state is kept
  // all the same: the paint with 0 further down finds F1 lit without the id being set again.
  EXPECT_TRUE(cellsAt(master.library, L"Emulation Button Big", {13, 48}).empty());
  EXPECT_EQ(cellsAt(master.library, L"Emulation Button Big", {13, 612}).at(0).cell, 6) << "A lit yellow";
  master.paint(0);
  EXPECT_EQ(cellsAt(master.library, L"Emulation Button Big", {13, 48}).at(0).cell, 3) << "F1 lit orange";
  master.control.set(41, 2);
  master.paint(0);
  EXPECT_EQ(cellsAt(master.library, L"Emulation Button Big", {13, 48}).at(0).cell, 0) << "2 is unlit";
}

// The fixed keys: SEL and MNTR B lit by any value but 0, the others by 1;
// AFL over PFL; the first master fader at the top of its track.
TEST(MasterSectionEmulation, TheFixedKeysAndFaders) {
  Master master;
  master.control.initialize(350, 805);
  // The values 2 and -1 are there to tell "any value but 0" from "exactly 1"; with 1 alone both
  // rules would give the same picture.
  master.control.set(10, 2);
  master.control.set(12, 2);
  master.control.set(13, 1);
  master.control.set(16, 1);
  master.control.set(17, 1);
  // 519 is the top of the fader's travel. The other three faders are left unset and so show the
  // bottom position.
  master.control.set(20, 519);
  master.control.set(11, -1);
  master.paint(1);
  EXPECT_EQ(master.library.cellsOf(L"Emulation Button Select Master"),
            (std::vector<DrawnCell>{{L"Emulation Button Select Master", 2, {76, 498}, Mode::Plain, 0}}));
  EXPECT_EQ(master.library.cellsOf(L"Emulation Button Monitor B"),
            (std::vector<DrawnCell>{{L"Emulation Button Monitor B", 1, {253, 498}, Mode::Plain, 0}}));
  // The list holds two shades of three cells each, so 3 is the unlit cell of the second shade and
  // 4 its first lit one: one key is dark and the other lit.
  EXPECT_EQ(master.library.cellsOf(L"Emulation On Button"),
            (std::vector<DrawnCell>{{L"Emulation On Button", 3, {48, 185}, Mode::Plain, 0},
                                    {L"Emulation On Button", 4, {133, 185}, Mode::Plain, 0}}));
  // Both lamps are on, and the comparison with a list of one cell also proves that the losing one
  // is not drawn underneath.
  EXPECT_EQ(master.library.cellsOf(L"Emulation Led AFL PFL"),
            (std::vector<DrawnCell>{{L"Emulation Led AFL PFL", 2, {253, 185}, Mode::Plain, 0}}));
  const std::vector<DrawnCell> knobs = master.library.cellsOf(L"Emulation Fader");
  ASSERT_EQ(knobs.size(), 4u);
  // Full travel puts the knob at y 239 and zero at y 432, the same two heights as on the fader
  // strip, so 519 steps are spread over 193 pixels.
  EXPECT_EQ(knobs[0].at, (draw::Point{38, 239}));
  EXPECT_EQ(knobs[3].at, (draw::Point{268, 432}));
}

TEST(MasterSectionEmulation, TheIdsItTakes) {
  // Uses the bare library without a layout folder, so what the control draws at the end cannot
  // come from a file.
  EmulationLibrary library;
  ControlUnderTest master("ZelkMonitoringAndMasterSectionEmulationControl", library.library);
  // The refused ids are gaps and ends of the accepted ranges, such as 19 just below the first
  // fader's 20 and 24 just above 23. An id added to the control has to leave this list.
  for (const std::int16_t id : {1, 3, 9, 18, 19, 24, 29, 47})
    EXPECT_FALSE(master.set(id, 1)) << id;
  for (const std::int16_t id : {5, 6, 7, 8, 10, 17, 20, 23, 30, 39, 46})
    EXPECT_TRUE(master.set(id, 1)) << id;
  EXPECT_TRUE(master.set(2, L"folder"));
  // The same id is refused or accepted by the type of the value, not by its number alone.
  EXPECT_FALSE(master.set(2, 1)) << "a folder is a string";
  // No layout: the fixed parts alone.
  master.initialize(350, 805);
  master.paint();
  // The big cells are used by layout keys, so none may appear, while the one round key belongs to
  // the fixed parts and stays.
  EXPECT_TRUE(library.library.cellsOf(L"Emulation Button Big").empty());
  EXPECT_EQ(library.library.cellsOf(L"Emulation Button Round").size(), 1u) << "SETUP";
}

// --- ZelkRovudivadoEmulationControl ---

struct ControlBay : EmulationLibrary, Layout {
  ControlUnderTest control{"ZelkRovudivadoEmulationControl", library};
  ControlBay() {
    // Two keys share LED_112 but name different models, so one layout tests the product filter in
    // both directions. NO LAMP names a lamp id the control refuses, and BROKEN has no Leds child
    // at all.
    write("buttons.xml",
          "<Areas>" +
              area("TopRight",
                   button("SETUP talkback / osc", "TYPE_ROUND", 2, 0, "LED_21", "ROUND_WHITE", "ROUND_BLUE") +
                       button("ZO4 KEY", "TYPE_RECTANGULAR", 0, 1, "LED_112", "RECT_WHITE", "RECT_RED", "Zo4,Di6") +
                       button("DE2D KEY", "TYPE_RECTANGULAR", 1, 1, "LED_112", "RECT_WHITE", "RECT_RED", "De2d") +
                       button("NO LAMP", "TYPE_RECTANGULAR", 3, 1, "LED_20", "RECT_WHITE", "RECT_RED") +
                       "<Button><Name>BROKEN</Name><Type>TYPE_RECTANGULAR</Type><Label>BROKEN</Label>"
                       "<Position><X>4</X><Y>1</Y></Position></Button>") +
              "</Areas>");
    // A different key at another place, so that a test can tell which of the two files was read.
    // The lower-case name differs from the model's "Ke1" on purpose.
    write("buttons_ke1.xml",
          "<Areas>" +
              area("TopRight", button("KE1 KEY", "TYPE_RECTANGULAR", 0, 0, "LED_11", "RECT_WHITE", "RECT_GREEN")) +
              "</Areas>");
    write("labels.xml", "<Areas>" + labelArea("TopRight", "TALKBACK", 3, 0) + "</Areas>");
    // Ids 1 to 3 are set here, and id 3 names the one area to draw. The model, id 4, is left to
    // each test and has to be set before initialize, where the layout is read.
    control.set(1, 1);
    control.set(2, programFolder());
    control.set(3, L"TopRight");
  }
  bool drew(const std::wstring& what) const { return control.textDrawn(what) != nullptr; }
};

// The model's own file where the folder holds one (in any case of its
// name); else buttons.xml with the keys the model sees.
TEST(ControlBayEmulation, TheModelsLayoutFile) {
  ControlBay ke1;
  ke1.control.set(4, L"Ke1");
  ke1.control.initialize(350, 805);
  ke1.control.paint();
  EXPECT_TRUE(ke1.drew(L"KE1 KEY"));
  // The model's file takes the place of buttons.xml as a whole; keys of the two are not merged.
  EXPECT_FALSE(ke1.drew(L"SETUP talkback / osc"));
  // The fallback is decided file by file: this model has its own buttons file and still gets the
  // common labels.
  EXPECT_TRUE(ke1.drew(L"TALKBACK")) << "without labels_ke1.xml, labels.xml";

  ControlBay zo4;
  zo4.control.set(4, L"Zo4");
  zo4.control.initialize(350, 805);
  zo4.control.paint();
  EXPECT_FALSE(zo4.drew(L"KE1 KEY"));
  EXPECT_TRUE(zo4.drew(L"ZO4 KEY"));
  EXPECT_FALSE(zo4.drew(L"DE2D KEY"));
  EXPECT_TRUE(zo4.drew(L"SETUP talkback / osc"));
  EXPECT_TRUE(zo4.drew(L"TALKBACK"));
}

// A key lights when its lamp's id is 1, not at 2; a lamp the table lacks
// and a key without its lamp (read with the child empty) stay unlit; the
// talkback setup key at (121, 1), its caption blue on the blue cell.
TEST(ControlBayEmulation, KeysLightByTheirLampIds) {
  ControlBay bay;
  bay.control.set(4, L"Zo4");
  // Opened after the model is set and before initialize, so the message looked for below must come
  // from initialize itself.
  plat::DebugOutputCapture trace;
  bay.control.initialize(350, 805);
  EXPECT_NE(trace.text().find(L"records lacking a child: 1 in"), std::wstring::npos) << plat::toUtf8(trace.text());
  // Id 113 is taken too but no key of this layout uses it, while id 20 is refused although the
  // layout names LED_20.
  EXPECT_TRUE(bay.control.set(112, 1));
  EXPECT_TRUE(bay.control.set(21, 1));
  EXPECT_TRUE(bay.control.set(113, 1));
  EXPECT_FALSE(bay.control.set(20, 1));
  bay.library.clear();
  bay.control.paint();
  EXPECT_EQ(cellsAt(bay.library, L"Emulation Button Big", {13, 48}).at(0).cell, 2) << "LED_112 lit red";
  EXPECT_EQ(cellsAt(bay.library, L"Emulation Button Big", {175, 48}).at(0).cell, 0) << "LED_20 is no lamp";
  // The key is still drawn, with cell -1 in place of an unlit cell, so at(0) finds a record here
  // and does not throw.
  EXPECT_EQ(cellsAt(bay.library, L"Emulation Button Big", {229, 48}).at(0).cell, -1) << "no lamp read, no cell";
  EXPECT_EQ(cellsAt(bay.library, L"Emulation Button Round", {121, 1}).at(0).cell, 1);
  ASSERT_NE(bay.control.textDrawn(L"SETUP talkback / osc"), nullptr);
  // The caption's rectangle is the key's whole cell: 121 + 46 = 167 and 1 + 46 = 47.
  EXPECT_EQ(bay.control.textDrawn(L"SETUP talkback / osc")->rect, (draw::Rect{121, 1, 167, 47}));
  // Colours hold red in the lowest byte, so 0xFA9600 is blue 250, green 150 and red 0.
  EXPECT_EQ(bay.control.textDrawn(L"SETUP talkback / osc")->colour, draw::Colour(0xFA9600));
  // From 1 to 2 the lamp goes out, since the lit state asks for exactly 1.
  bay.control.set(112, 2);
  bay.library.clear();
  bay.control.paint();
  EXPECT_EQ(cellsAt(bay.library, L"Emulation Button Big", {13, 48}).at(0).cell, 0);
}

TEST(ControlBayEmulation, TheIdsItTakes) {
  EmulationLibrary library;
  ControlUnderTest bay("ZelkRovudivadoEmulationControl", library.library);
  // The ids tried sit mostly at the edges of the groups: 116 is taken and 117 is not, 123 is and
  // 124 is not, 216 is and 217 is not.
  for (const std::int16_t id : {20, 30, 31, 33, 10, 49, 65, 117, 124, 217, 316, 0})
    EXPECT_FALSE(bay.set(id, 1)) << id;
  for (const std::int16_t id : {1, 11, 19, 21, 29, 32, 54, 61, 64, 110, 116, 120, 123, 210, 216, 315, 415})
    EXPECT_TRUE(bay.set(id, 1)) << id;
}

// An area name that matches no area, or a layout that does not parse: the
// background and the frame alone.
TEST(ControlBayEmulation, NoAreaDrawsTheBackgroundAndTheFrame) {
  // The two cases fail at different stages: a sound layout searched for a name it lacks, and a
  // file cut off inside the very area that is asked for.
  for (const bool broken : {false, true}) {
    ControlBay bay;
    if (broken) bay.write("buttons.xml", "<Areas><Area><Name>TopRight");
    bay.control.set(3, broken ? L"TopRight" : L"Nowhere");
    bay.control.set(4, L"Zo4");
    bay.control.initialize(350, 805);
    // Drops whatever was recorded up to here, so the empty list below speaks for the paint alone.
    bay.library.clear();
    bay.control.paint();
    EXPECT_TRUE(bay.library.cells().empty());
    EXPECT_TRUE(bay.control.textsDrawn().empty());
    // The rectangle leaves out a border one pixel wide of the 350 by 805 picture, which is the
    // frame; its corner pixel is checked on its own.
    zelktest::expectFilled(bay.control.picture(), {1, 1, 349, 804}, kWindow);
    zelktest::expectPixel(bay.control.picture(), 0, 0, zelk::ControlBase::kLightPen);
  }
}

// The area keeps its picture and a paint draws again only the keys whose
// lamps changed, with what lies under them: after each change the picture
// is, pixel for pixel, the one a control with the same lamps draws whole.
// The keys of every shape stand next to each other, a wide key over three
// cells, prints of several cells just below them.
TEST(ControlBayEmulation, ALampChangeGivesThePictureAWholeDrawingGives) {
  // The keys use LED_11 to LED_18 in order, so key k belongs to id 11 + k, which the loops below
  // rely on. A key added here needs the next lamp number and one more entry in lamps.
  const std::string keys =
      button("WIDE KEY", "TYPE_WIDE", 0, 0, "LED_11", "WIDE_WHITE", "WIDE_WHITE") +
      button("BIG", "TYPE_RECTANGULAR", 3, 0, "LED_12", "RECT_WHITE", "RECT_BLUE") +
      button("ROUND", "TYPE_ROUND", 4, 0, "LED_13", "ROUND_WHITE", "ROUND_BLUE") +
      button("SMALL", "TYPE_RECTANGULAR_SMALL", 0, 1, "LED_14", "RECTSMALL_WHITE_DARK", "RECTSMALL_RED_DARK") +
      button("SOLO", "TYPE_LONGROUNDED", 1, 1, "LED_15", "LONGROUNDED_WHITE", "LONGROUNDED_RED") +
      button("LEFT", "TYPE_TRI_LEFT", 2, 1, "LED_16", "TRI_LEFT_WHITE", "TRI_LEFT_BLUE") +
      button("TWO %n%LINES", "TYPE_RECTANGULAR", 3, 1, "LED_17", "RECT_WHITE", "RECT_RED") +
      button("UP", "TYPE_TRI_UP", 4, 1, "LED_18", "TRI_UP_WHITE", "TRI_UP_YELLOW");
  const auto print = [](const std::string& shape, const std::string& text, int x, int y) {
    return "<Label><Name>" + text + "</Name><Type>" + shape + "</Type><Label>" + text + "</Label><Position><X>" +
           std::to_string(x) + "</X><Y>" + std::to_string(y) + "</Y></Position></Label>";
  };
  const std::string prints = "<Areas><Area><Name>TopRight</Name><Labels>" +
                             print("TYPE_LABEL_2_TOP", "A PRINT OVER TWO CELLS", 0, 2) +
                             print("TYPE_LABEL_MULTILINE", "PRINTED ON SEVERAL LINES BELOW", 3, 2) +
                             print("TYPE_LABEL_5_TOP", "FIVE CELLS WIDE", 0, 3) + "</Labels></Area></Areas>";
  // Replaces the fixture's files and then initializes, in that order, so both controls load the
  // same keys and prints. It has to be run once for each control, as each has its own folder.
  const auto made = [&](ControlBay& bay) {
    bay.write("buttons.xml", "<Areas>" + area("TopRight", keys) + "</Areas>");
    bay.write("labels.xml", prints);
    bay.control.set(4, L"Zo4");
    bay.control.initialize(350, 805);
  };
  ControlBay kept;
  made(kept);
  kept.control.paint();
  // Mirrors the lamps set on the kept control. Each change must be made in both places, or the
  // fresh control would be given other lamps and the comparison would fail for that reason.
  std::vector<std::int32_t> lamps(8, 0);
  const auto expectAsDrawnWhole = [&](const std::string& step) {
    const draw::Surface& picture = kept.control.paint();
    // A new control at each step has no earlier picture to build on, so its first paint draws
    // everything. Its lamps are set before that paint.
    ControlBay whole;
    made(whole);
    for (std::size_t k = 0; k < lamps.size(); ++k)
      whole.control.set(std::int16_t(11 + k), lamps[k]);
    const draw::Surface& expected = whole.control.paint();
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
      for (int x = 0; x < expected.width(); ++x)
        differing += picture.pixel(x, y) != expected.pixel(x, y);
    // Differences are counted and reported once per step; a check for each of the 281,750 pixels
    // could flood the output on a single fault.
    EXPECT_EQ(differing, 0) << step;
  };
  // Lamps stay lit from step to step, so step k compares a picture with k + 1 lit lamps and also
  // shows that the earlier keys were left intact.
  for (std::size_t k = 0; k < lamps.size(); ++k) {
    lamps[k] = 1;
    kept.control.set(std::int16_t(11 + k), 1);
    expectAsDrawnWhole("LED_" + std::to_string(11 + k) + " lit");
  }
  // Indices 1, 4 and 6 are ids 12, 15 and 17. There is no paint between the changes, so a single
  // paint must take up all three; BIG and TWO LINES lie one above the other in the same column.
  for (const std::size_t k : {std::size_t{1}, std::size_t{4}, std::size_t{6}}) {
    lamps[k] = 0;
    kept.control.set(std::int16_t(11 + k), 0);
  }
  expectAsDrawnWhole("three unlit at once");
  // Nothing changed: the kept picture, drawing nothing.
  kept.library.clear();
  kept.control.paint();
  EXPECT_TRUE(kept.library.cells().empty());
  EXPECT_TRUE(kept.control.textsDrawn().empty());
}

// --- ZelkDazedazoEmulationControl ---

struct Strip : EmulationLibrary {
  ControlUnderTest control{"ZelkDazedazoEmulationControl", library};
  // Nothing is read from files here, so the strip is initialized at once and the tests set ids,
  // the strip's index included, afterwards.
  Strip() { control.initialize(100, 552); }
  void paint() {
    library.clear();
    control.paint();
  }
  // Gives the first recorded cell of the list and throws when there is none. For a list drawn
  // several times in one paint, such as the small keys, a test needs cellsOf to see the rest.
  int cellOf(const std::wstring& list) const { return library.cellsOf(list).at(0).cell; }
};

// Even strips the "Even" background and the "DARK" cells, odd ones (1 or
// -1) the "Odd" background and the "LIGHT" cells.
TEST(FaderStripEmulation, TheShadeFollowsTheStripIndex) {
  struct Case {
    std::int32_t index;
    draw::Colour background;
    int shade;
  };
  // -1 is tried because in C++ -1 % 2 is -1, so a check for a remainder of 1 would take that strip
  // for an even one.
  for (const Case& c : {Case{0, kEven, 0}, Case{1, kOdd, 1}, Case{-1, kOdd, 1}, Case{4, kEven, 0}}) {
    SCOPED_TRACE(c.index);
    Strip strip;
    strip.control.set(30, c.index);
    strip.paint();
    zelktest::expectPixel(strip.control.picture(), 5, 300, c.background);
    // Each list holds the even shade's cells first and the odd shade's after them, so an unlit odd
    // strip starts at half the count: 2 of 4 here, 3 of 6 for the keys, 1 of 2 for the display and
    // the scales.
    EXPECT_EQ(strip.cellOf(L"Emulation Led PRE"), 2 * c.shade);
    EXPECT_EQ(strip.cellOf(L"Emulation Led Mute Safe"), 2 * c.shade);
    EXPECT_EQ(strip.cellOf(L"Emulation On Button"), 3 * c.shade);
    EXPECT_EQ(strip.cellOf(L"Emulation SOLO SEL Button"), 3 * c.shade);
    EXPECT_EQ(strip.cellOf(L"Emulation Button Small"), 3 * c.shade);
    EXPECT_EQ(strip.cellOf(L"Emulation LCD Display"), c.shade);
    EXPECT_EQ(strip.cellOf(L"Emulation Fader Scales"), c.shade);
    EXPECT_EQ(strip.cellOf(L"Emulation Led Ring Empty"), c.shade);
  }
}

// The ring: all 21 lamps, only the lower-left one, none of it at -1.
TEST(FaderStripEmulation, TheRingLightsItsBits) {
  Strip strip;
  // 0x1FFFFF has the low 21 bits set, one for each lamp. The pixels below sample the lower left,
  // the top and the lower right of the ring.
  strip.control.set(28, 0x1FFFFF);
  strip.paint();
  zelktest::expectPixel(strip.control.picture(), 28, 60, kRingLamp);
  zelktest::expectPixel(strip.control.picture(), 49, 10, kRingLamp);
  zelktest::expectPixel(strip.control.picture(), 70, 60, kRingLamp);
  strip.control.set(28, 1);
  strip.paint();
  zelktest::expectPixel(strip.control.picture(), 28, 60, kRingLamp);
  // With bit 0 alone, the top and the lower right must hold no pixel of the lamp colour, which
  // ties that bit to the lower-left lamp.
  EXPECT_EQ(zelktest::pixelsOf(strip.control.picture(), {40, 0, 90, 30}, kRingLamp), 0);
  EXPECT_EQ(zelktest::pixelsOf(strip.control.picture(), {60, 50, 90, 70}, kRingLamp), 0);
  // As a bit pattern -1 would light every lamp, so it has to be told apart before the bits are
  // looked at. It removes the ring's empty background cell too.
  strip.control.set(28, -1);
  strip.paint();
  EXPECT_TRUE(strip.library.cellsOf(L"Emulation Led Ring Empty").empty());
  EXPECT_EQ(zelktest::pixelsOf(strip.control.picture(), {0, 0, 100, 80}, kRingLamp), 0);
}

// ON green over red; SOLO/SEL yellow at any positive value, over blue; the
// F and ISO keys lit yellow and red.
TEST(FaderStripEmulation, KeysAndLamps) {
  Strip strip;
  // Both ON lamps, ids 5 and 6, and both SOLO/SEL lamps, ids 8 and 9, are on together to show
  // which one wins. Putting out 5 and 9 further down brings up the other cell, 2, in each list.
  strip.control.set(5, 1);
  strip.control.set(6, 1);
  strip.control.set(8, 1);
  strip.control.set(9, 2);
  strip.control.set(1, 1);
  strip.control.set(2, 1);
  strip.control.set(4, 1);
  strip.control.set(7, 1);
  strip.paint();
  EXPECT_EQ(strip.cellOf(L"Emulation On Button"), 1);
  EXPECT_EQ(strip.cellOf(L"Emulation SOLO SEL Button"), 1);
  EXPECT_EQ(strip.cellOf(L"Emulation Led PRE"), 1);
  EXPECT_EQ(strip.cellOf(L"Emulation Led Mute Safe"), 1);
  EXPECT_EQ(strip.library.cellsOf(L"Emulation Button Small"),
            (std::vector<DrawnCell>{{L"Emulation Button Small", 2, {11, 80}, Mode::Plain, 0},
                                    {L"Emulation Button Small", 1, {57, 80}, Mode::Plain, 0}}));
  EXPECT_EQ(strip.control.textDrawn(L"F")->colour, draw::Colour(0x00FFFF));
  EXPECT_EQ(strip.control.textDrawn(L"ISO")->colour, draw::Colour(0x2020F7));
  strip.control.set(5, 0);
  strip.control.set(9, 0);
  strip.paint();
  EXPECT_EQ(strip.cellOf(L"Emulation On Button"), 2);
  EXPECT_EQ(strip.cellOf(L"Emulation SOLO SEL Button"), 2);
}

TEST(FaderStripEmulation, TheDisplayShowsSixCharacters) {
  Strip strip;
  strip.control.set(3, L"Lead Vox");
  strip.paint();
  // The cut falls after six characters with the space counted, so "Lead Vox" becomes "Lead V".
  // "Kick" is shorter and passes whole.
  const draw::DrawnText* shown = strip.control.textDrawn(L"Lead V");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->rect, (draw::Rect{20, 129, 80, 143}));
  EXPECT_EQ(shown->format, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  strip.control.set(3, L"Kick");
  strip.paint();
  EXPECT_NE(strip.control.textDrawn(L"Kick"), nullptr);
}

// The fader held within 0 to 519: the knob at the top and the bottom of its track.
TEST(FaderStripEmulation, TheFaderIsHeldToItsTravel) {
  Strip strip;
  // A value out of range is still accepted; it is brought to the nearest end, 600 to 519 and -5 to
  // 0, and not refused.
  EXPECT_TRUE(strip.control.set(27, 600));
  strip.paint();
  EXPECT_EQ(strip.library.cellsOf(L"Emulation Fader").at(0).at, (draw::Point{18, 239}));
  strip.control.set(27, -5);
  strip.paint();
  EXPECT_EQ(strip.library.cellsOf(L"Emulation Fader").at(0).at, (draw::Point{18, 432}));
}

// The halo by its bits: 9 (red and half green) is 0x007FFF; none is black.
TEST(FaderStripEmulation, TheHaloColour) {
  struct Case {
    std::int32_t bits;
    draw::Colour colour;
  };
  for (const Case& c :
       {Case{9, 0x007FFF}, Case{0, 0}, Case{2, 0x00FF00}, Case{4, 0xFF0000}, Case{7, 0xFFFFFF}, Case{10, 0x007F00}}) {
    Strip strip;
    strip.control.set(26, c.bits);
    strip.paint();
    zelktest::expectFilled(strip.control.picture(), {34, 257, 37, 266}, c.colour);
  }
}

// The group lamps: purple where blue and red are both lit, blue or red alone, none else.
TEST(FaderStripEmulation, TheGroupLamps) {
  Strip strip;
  // Ids 10 to 17 and 18 to 25 run over the same eight lamps, 11 pixels apart from y 377. Ids 12
  // and 20 therefore meet at 377 + 2 * 11 = 399 as cell 2, id 10 alone gives cell 1 at 377, and id
  // 25 alone gives cell 0 at 377 + 7 * 11 = 454.
  strip.control.set(12, 1);
  strip.control.set(20, 1);
  strip.control.set(10, 1);
  strip.control.set(25, 1);
  // The value 2 does not light a group lamp, so the list below has no cell at 388.
  strip.control.set(11, 2);
  strip.paint();
  EXPECT_EQ(strip.library.cellsOf(L"Emulation Mute VCA Led"),
            (std::vector<DrawnCell>{{L"Emulation Mute VCA Led", 1, {66, 377}, Mode::Plain, 0},
                                    {L"Emulation Mute VCA Led", 2, {66, 399}, Mode::Plain, 0},
                                    {L"Emulation Mute VCA Led", 0, {66, 454}, Mode::Plain, 0}}));
  for (const std::int16_t id : {29, 31, 0})
    EXPECT_FALSE(strip.control.set(id, 1)) << id;
  EXPECT_FALSE(strip.control.set(3, 1)) << "the label is a string";
}

}  // namespace
