// The desk emulation's base over a recording controls library: the grid and
// the mouse's cells, the model filter of the layout files and the records it
// reads (a record lacking a child kept with it empty), a label's columns, a
// key's picture and caption colour, the two-line captions, the arrow without
// caption and the fader knob's place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "platform/text.h"
#include "platform/xml.h"
#include "tactronixemulation/EmulationGeometry.h"
#include "zelk/EmulationControl.h"
#include "zelktest/control_kit.h"
#include "zelktest/scratch_folder.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;
using zelktest::DrawnCell;
using Mode = zelktest::DrawnCell::Mode;

constexpr draw::Colour kEmulationPrint = draw::rgb(200, 200, 204);

class EmulationUnderTest final : public zelk::EmulationControl {
 public:
  explicit EmulationUnderTest(zelk::ControlsLibrary* library) : EmulationControl(library) {}
};

struct EmulationKit {
  zelktest::RecordingControlsLibrary library;
  draw::Surface surface{400, 400};
  draw::DrawContext dc{surface};
  draw::TextRecording texts;
  EmulationKit() {
    library.addList(L"Emulation Button Big", 46, 46, 7);
    library.addList(L"Emulation Button Round", 46, 46, 4);
    library.addList(L"Emulation Button Arrow", 46, 46, 8);
    library.addList(L"Emulation Button Small", 31, 31, 6);
    library.addList(L"Emulation Fader", 32, 56, 1);
    library.addColour(L"Emulation Window Indication", kEmulationPrint);
  }
  EmulationUnderTest emulation() { return EmulationUnderTest(&library); }
};

// One grid, the same as the emulation's mouse finds its keys in.
TEST(EmulationGrid, CellsArePitchedAsTheMouseFindsThem) {
  EXPECT_EQ(zelk::GridRectangle(1, 3), (draw::Rect{67, 142, 113, 188}));
  EXPECT_EQ(zelk::GridRectangle(0, 0), (draw::Rect{13, 1, 59, 47}));
  namespace geometry = tactronixemulation::geometry;
  for (int column = 0; column < geometry::kGridColumns; ++column) {
    for (int row = 0; row < geometry::kGridRows; ++row) {
      const draw::Rect drawn = zelk::GridRectangle(column, row);
      const geometry::GridCell found = geometry::gridCell(column, row, 1);
      EXPECT_EQ((draw::Rect{found.left, found.top, found.right, found.bottom}), drawn) << column << "," << row;
    }
  }
}

TEST(EmulationArea, TheModelFilterFollowsEveryStep) {
  const zelk::Area area(L"Ta2");
  const std::wstring filter = L"[not(@ProductName) or contains(@ProductName, \"Ta2\")]";
  EXPECT_EQ(area.FilterPath(L"Buttons/Button"), L"Buttons" + filter + L"/Button" + filter);
}

// The substring rule: "Ta2,De2d" is read for Ta2, "De2d" alone is not, an
// element without a list for every model; the filter holds on "Buttons" too.
// A record lacking a child is kept with it empty and counted.
TEST(EmulationArea, ReadsTheRecordsTheModelSees) {
  plat::XmlDocument layout;
  ASSERT_FALSE(
      layout.loadText(LR"(<Areas><Area><Name>TopRight</Name>
        <Buttons>
          <Button ProductName="Ta2,De2d"><Name>MENU</Name><Type>TYPE_RECTANGULAR</Type><Label>MENU</Label>
            <Position><X>1</X><Y> 2</Y><Width>1</Width></Position>
            <Leds><LedIndex>LED_11</LedIndex><InactiveLed>RECT_WHITE</InactiveLed><ActiveLed>RECT_BLUE</ActiveLed></Leds>
          </Button>
          <Button ProductName="De2d"><Type>TYPE_ROUND</Type><Label>NOT FOR TA2</Label></Button>
          <Button><Type>TYPE_ROUND</Type><Label>ALL</Label><Position><X>x</X><Y>-3</Y></Position></Button>
        </Buttons>
        <Buttons ProductName="Ke5k"><Button><Label>OTHER</Label></Button></Buttons>
        <Labels><Label><Type>TYPE_LABEL_1</Type><Label>SOLO</Label><Position><X>0</X><Y>4</Y></Position></Label></Labels>
      </Area></Areas>)"));
  const std::vector<plat::XmlNode> areas = zelk::EmulationLayoutAreas(layout);
  ASSERT_EQ(areas.size(), 1u);
  zelk::Area area(L"Ta2");
  EXPECT_EQ(area.ReadButtons(areas[0]), 1) << "the last button lacks its lamp";
  EXPECT_EQ(area.ReadLabels(areas[0]), 0);
  EXPECT_EQ(area.name(), L"TopRight");
  ASSERT_EQ(area.buttons().size(), 2u);
  const zelk::EmulationButton& menu = area.buttons()[0];
  EXPECT_EQ(menu.caption, L"MENU");
  EXPECT_EQ(menu.shape, L"TYPE_RECTANGULAR");
  EXPECT_EQ(menu.column, 1);
  EXPECT_EQ(menu.row, 2);
  EXPECT_EQ(menu.ledIndex, L"LED_11");
  EXPECT_EQ(menu.inactiveLed, L"RECT_WHITE");
  EXPECT_EQ(menu.activeLed, L"RECT_BLUE");
  const zelk::EmulationButton& all = area.buttons()[1];
  EXPECT_EQ(all.caption, L"ALL");
  EXPECT_EQ(all.column, 0) << "no digits";
  EXPECT_EQ(all.row, -3);
  EXPECT_EQ(all.ledIndex, L"");
  ASSERT_EQ(area.labels().size(), 1u);
  EXPECT_EQ(area.labels()[0].text, L"SOLO");
  EXPECT_EQ(area.labels()[0].row, 4);

  zelk::Area other(L"De2d");
  other.ReadButtons(areas[0]);
  EXPECT_EQ(other.buttons().size(), 3u);
}

TEST(EmulationArea, AFileThatDoesNotParseReadsNothing) {
  zelktest::ScratchFolder folder;
  const std::wstring program = plat::fromUtf8(folder.text());
  std::filesystem::create_directories(folder.path() / "system" / "emulation");
  std::ofstream(folder.path() / "system" / "emulation" / "buttons.xml") << "<Areas><Area>";
  std::ofstream(folder.path() / "system" / "emulation" / "buttons_ke1.xml") << "<Areas/>";
  const std::wstring path = zelk::EmulationLayoutPath(program, L"buttons.xml");
  EXPECT_FALSE(zelk::LoadEmulationLayout(path));
  EXPECT_FALSE(zelk::LoadEmulationLayout(zelk::EmulationLayoutPath(program, L"labels.xml")));
  EXPECT_EQ(zelk::EmulationModelLayoutPath(program, L"buttons.xml", L"Ke1"),
            zelk::EmulationLayoutPath(program, L"buttons_Ke1.xml"))
      << "found in any case of its name";
  EXPECT_TRUE(zelk::LoadEmulationLayout(zelk::EmulationModelLayoutPath(program, L"buttons.xml", L"Ke1")));
  EXPECT_EQ(zelk::EmulationModelLayoutPath(program, L"buttons.xml", L"Zo4"), path);
}

// A two-column label spans (13, y) to (113, y') before its 3-pixel shrink,
// in the print colour; the other shapes' columns and formats.
TEST(EmulationElement, LabelsSpanTheirColumns) {
  struct Case {
    const wchar_t* shape;
    draw::Rect rect;
    std::uint32_t format;
  };
  const std::uint32_t always = text::NoClip | text::NoPrefix;
  for (const Case& c :
       {Case{L"TYPE_LABEL_2_BOTTOM", {13, 98, 113, 138}, text::Center | text::SingleLine | text::Bottom},
        Case{L"TYPE_LABEL_2_TOP", {13, 98, 113, 138}, text::Center | text::SingleLine},
        Case{L"TYPE_LABEL_1", {13, 98, 59, 138}, text::Center | text::SingleLine | text::Bottom},
        Case{L"TYPE_LABEL_3", {13, 98, 167, 138}, text::Center | text::SingleLine | text::Bottom},
        Case{L"TYPE_LABEL_5_TOP", {13, 101, 275, 138}, text::Center},
        Case{L"TYPE_LABEL_MULTILINE", {13, 98, 59, 138}, text::Center | text::WordBreak | text::Bottom}}) {
    SCOPED_TRACE(plat::toUtf8(c.shape));
    EmulationKit kit;
    kit.emulation().DrawElement(kit.dc, zelk::GridRectangle(0, 2), c.shape, L"A%n%B", true, L"RECT_BLUE");
    ASSERT_EQ(kit.texts.texts().size(), 1u);
    EXPECT_EQ(kit.texts.texts()[0].text, L"A%n%B") << "no line marker in labels";
    EXPECT_EQ(kit.texts.texts()[0].rect, c.rect);
    EXPECT_EQ(kit.texts.texts()[0].format, c.format | always);
    EXPECT_EQ(kit.texts.texts()[0].colour, kEmulationPrint);
    EXPECT_TRUE(kit.library.cells().empty());
  }
}

// A big key's cell and caption colour by its lit cell: purple when lit,
// white on cell 0 when not; an unknown cell name draws no cell.
TEST(EmulationElement, ABigKeysCaptionTakesItsLampsColour) {
  EmulationKit kit;
  const EmulationUnderTest emulation = kit.emulation();
  emulation.DrawElement(kit.dc, zelk::GridRectangle(1, 0), L"TYPE_RECTANGULAR", L"MENU", true, L"RECT_PURPLE");
  emulation.DrawElement(kit.dc, zelk::GridRectangle(1, 0), L"TYPE_RECTANGULAR", L"MENU", false, L"RECT_WHITE");
  emulation.DrawElement(kit.dc, zelk::GridRectangle(1, 0), L"TYPE_RECTANGULAR", L"MENU", true, L"RECT_NONE");
  EXPECT_EQ(kit.library.cells(), (std::vector<DrawnCell>{{L"Emulation Button Big", 5, {67, 1}, Mode::Plain, 0},
                                                         {L"Emulation Button Big", 0, {67, 1}, Mode::Plain, 0},
                                                         {L"Emulation Button Big", -1, {67, 1}, Mode::Plain, 0}}));
  ASSERT_EQ(kit.texts.texts().size(), 3u);
  EXPECT_EQ(kit.texts.texts()[0].colour, zelk::EmulationControl::kPurpleCaption);
  EXPECT_EQ(kit.texts.texts()[0].colour, draw::Colour(0xF74AF7));
  EXPECT_EQ(kit.texts.texts()[1].colour, draw::rgb(255, 255, 255));
  EXPECT_EQ(kit.texts.texts()[2].colour, draw::rgb(255, 255, 255));
  EXPECT_EQ(kit.texts.texts()[0].rect, (draw::Rect{67, 1, 113, 47}));
  EXPECT_EQ(kit.texts.texts()[0].format, text::SingleLine | text::VCenter | text::NoPrefix | text::Center);
  EXPECT_EQ(emulation.GetCellIndex(L"TRI_DOWN_YELLOW"), 7);
  EXPECT_EQ(emulation.GetCellIndex(L"TYPE_LABEL_5_TOP"), 13);
  EXPECT_EQ(emulation.GetCellIndex(L"rect_purple"), -1) << "names are case-sensitive";
}

// "%n%" breaks a caption in two halves of the box shrunk by 1 and 13; the
// blank before the marker stays; a caption of one piece draws one line.
TEST(EmulationElement, TwoLineCaptions) {
  struct Case {
    const wchar_t* caption;
    std::vector<std::wstring> lines;
  };
  for (const Case& c : {Case{L"PRE /%n%POST", {L"PRE /", L"POST"}},
                        Case{L"SHOW MONITORING %n%ENCODERS", {L"SHOW MONITORING ", L"ENCODERS"}},
                        Case{L"%n%ONE%n%", {L"ONE"}}, Case{L"A%n%B%n%C", {L"A", L"B"}}}) {
    EmulationKit kit;
    kit.emulation().DrawElement(kit.dc, zelk::GridRectangle(0, 0), L"TYPE_RECTANGULAR", c.caption, false,
                                L"RECT_WHITE");
    ASSERT_EQ(kit.texts.texts().size(), c.lines.size()) << plat::toUtf8(c.caption);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(kit.texts.texts()[i].text, c.lines[i]);
    EXPECT_EQ(kit.texts.texts()[0].rect, (draw::Rect{14, 14, 58, 24}));
    if (c.lines.size() > 1) {
      EXPECT_EQ(kit.texts.texts()[1].rect, (draw::Rect{14, 24, 58, 34}));
    }
  }
}

// The arrows: up and down draw their cell and no caption; left and right
// move the caption 8 right, the right one left-aligned beside its arrow, blue
// when lit; a small key's caption in its shrunk box, red by its cell.
TEST(EmulationElement, ArrowsAndSmallKeys) {
  EmulationKit kit;
  const EmulationUnderTest emulation = kit.emulation();
  emulation.DrawElement(kit.dc, zelk::GridRectangle(4, 5), L"TYPE_TRI_UP", L"UP", true, L"TRI_UP_YELLOW");
  EXPECT_EQ(kit.library.cells(), (std::vector<DrawnCell>{{L"Emulation Button Arrow", 5, {229, 236}, Mode::Plain, 0}}));
  EXPECT_TRUE(kit.texts.texts().empty());
  emulation.DrawElement(kit.dc, zelk::GridRectangle(3, 7), L"TYPE_TRI_RIGHT", L"NEXT", true, L"TRI_RIGHT_BLUE");
  ASSERT_EQ(kit.texts.texts().size(), 1u);
  EXPECT_EQ(kit.texts.texts()[0].rect, (draw::Rect{183, 330, 221, 376}));
  EXPECT_EQ(kit.texts.texts()[0].format, text::SingleLine | text::VCenter | text::NoPrefix | text::Left);
  EXPECT_EQ(kit.texts.texts()[0].colour, zelk::EmulationControl::kBlueCaption);
  emulation.DrawElement(kit.dc, {11, 80, 42, 111}, L"TYPE_RECTANGULAR_SMALL", L"ISO", true, L"RECTSMALL_RED_DARK");
  ASSERT_EQ(kit.texts.texts().size(), 2u);
  EXPECT_EQ(kit.texts.texts()[1].rect, (draw::Rect{17, 90, 38, 103}));
  EXPECT_EQ(kit.texts.texts()[1].colour, zelk::EmulationControl::kRedCaption);
  EXPECT_EQ(kit.library.cells().back(), (DrawnCell{L"Emulation Button Small", 1, {11, 80}, Mode::Plain, 0}));
}

TEST(EmulationFader, TheKnobStandsAtItsValue) {
  EmulationKit kit;
  const EmulationUnderTest emulation = kit.emulation();
  emulation.DrawFader(kit.dc, {38, 267, 38, 460}, 519);
  emulation.DrawFader(kit.dc, {38, 267, 38, 460}, 0);
  EXPECT_EQ(kit.library.cells(), (std::vector<DrawnCell>{{L"Emulation Fader", 0, {38, 239}, Mode::Plain, 0},
                                                         {L"Emulation Fader", 0, {38, 432}, Mode::Plain, 0}}));
  EXPECT_EQ(zelk::EmulationControl::FaderKnobAt({18, 267, 18, 460}, 260), (draw::Point{18, 336}));
}

}  // namespace
