// The general fields, each through its built module over the recording
// controls library of the control test kit: the blank, label, name and
// bitmap fields and the two touch-screen keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/text.h"
#include "zelk/ControlBase.h"
#include "zelktest/control_kit.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;
using Mode = zelktest::DrawnCell::Mode;
using zelktest::ControlUnderTest;
using zelktest::DrawnCell;
using zelktest::RecordingControlsLibrary;

constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kBright = draw::rgb(60, 70, 80);
constexpr draw::Colour kDark = draw::rgb(30, 35, 40);

// --- ZelkBlankControl ---

// The library first: the blank asks for its blank picture when it is made.
struct BlankLibrary {
  RecordingControlsLibrary library;
  BlankLibrary() {
    library.addColour(L"AUX Bright", kBright);
    library.addColour(L"AUX Dark", kDark);
    library.addList(L"Light", 100, 86, 1, true, draw::rgb(200, 0, 0));
    library.addList(L"Deep", 100, 86, 1, true, draw::rgb(0, 0, 200));
    library.addList(L"TCX Background Blank", 100, 86, 1, true, draw::rgb(0, 200, 0));
  }
};

struct Blank : BlankLibrary {
  ControlUnderTest control{"ZelkBlankControl", library};
  Blank() { control.set(3, L"AUX"); }
  void fromImages() {
    control.set(7, L"Deep");
    control.set(8, 1);
    control.set(9, L"Light");
    control.set(10, 1);
  }
};

// Zebra by the strip number: odd is the group's " Dark" and, drawn from
// images by brightness and active, the first list; even is " Bright" and the
// second. A remainder of -1 (strip -3) is " Dark" but not the first list.
TEST(BlankField, ZebraChoosesTheColourAndTheList) {
  struct Case {
    std::int32_t strip;
    draw::Colour colour;
    const wchar_t* list;
  };
  for (const Case& c :
       {Case{3, kDark, L"Deep"}, Case{4, kBright, L"Light"}, Case{-1, kBright, L"Light"}, Case{-3, kDark, L"Light"}}) {
    SCOPED_TRACE(c.strip);
    Blank filled;
    filled.control.set(1, c.strip);
    filled.control.set(2, 1);
    filled.control.set(6, 1);
    filled.control.initialize(100, 86);
    zelktest::expectFilled(filled.control.paint(), {0, 0, 100, 86}, c.colour);

    Blank pictured;
    pictured.control.set(1, c.strip);
    pictured.control.set(2, 1);
    pictured.control.set(6, 1);
    pictured.fromImages();
    pictured.control.initialize(100, 86);
    pictured.control.paint();
    EXPECT_EQ(pictured.library.cells(), (std::vector<DrawnCell>{{c.list, 0, {0, 0}, Mode::Alpha, 0}}));
  }
}

// Active only when exactly 1: never set (-1) or 2 fills with the grey; not
// active and from images by brightness, the blank background picture; from
// images alone, the first list whatever the state.
TEST(BlankField, InactiveIsGreyOrTheBlankPicture) {
  for (const std::int32_t active : {-1, 0, 2}) {
    Blank blank;
    if (active != -1) blank.control.set(6, active);
    blank.control.set(4, L"Bright");
    blank.control.initialize(100, 86);
    zelktest::expectFilled(blank.control.paint(), {0, 0, 100, 86}, zelk::GreyOut(kBright));
  }
  Blank pictured;
  pictured.fromImages();
  pictured.control.initialize(100, 86);
  pictured.control.paint();
  EXPECT_EQ(pictured.library.cells(), (std::vector<DrawnCell>{{L"TCX Background Blank", 0, {0, 0}, Mode::Alpha, 0}}));
  Blank first;
  first.control.set(7, L"Deep");
  first.control.set(8, 1);
  first.control.initialize(100, 86);
  first.control.paint();
  EXPECT_EQ(first.library.cells(), (std::vector<DrawnCell>{{L"Deep", 0, {0, 0}, Mode::Alpha, 0}}));
}

// The colour is fixed by Initialize: ids 1 to 4 changed afterwards show at
// the next Initialize only. Every id of the table answers, others do not.
TEST(BlankField, TheColourIsFixedWhenInitialized) {
  Blank blank;
  blank.control.set(4, L"Bright");
  blank.control.set(6, 1);
  blank.control.initialize(100, 86);
  blank.control.set(4, L"Dark");
  zelktest::expectFilled(blank.control.paint(), {0, 0, 100, 86}, kBright);
  blank.control.initialize(100, 86);
  zelktest::expectFilled(blank.control.paint(), {0, 0, 100, 86}, kDark);
  EXPECT_TRUE(blank.control.set(5, 2));
  EXPECT_TRUE(blank.control.set(11, L"Empty{NoChannel}"));
  EXPECT_FALSE(blank.control.set(12, 1));
  EXPECT_FALSE(blank.control.set(0, 1));
  EXPECT_FALSE(blank.control.set(3, 1.5));
}

// --- ZelkLabelControl ---

// One line, white, vertically centred in the field less 10 on the left,
// left for 0, right for 2 and centred for any other; no background.
TEST(LabelField, JustifiedOneLineInWhite) {
  struct Case {
    std::int32_t justify;
    std::uint32_t align;
  };
  for (const Case& c : {Case{0, text::Left}, Case{2, text::Right}, Case{1, text::Center}, Case{5, text::Center}}) {
    SCOPED_TRACE(c.justify);
    RecordingControlsLibrary library;
    library.addFont(L"LabelControl", draw::Font(L"Arial", -12, 700));
    ControlUnderTest label("ZelkLabelControl", library);
    label.set(4, L"Bus 1");
    label.set(5, L"LabelControl");
    label.set(6, c.justify);
    label.initialize(100, 20);
    const draw::Surface& picture = label.paint();
    ASSERT_EQ(label.textsDrawn().size(), 1u);
    const draw::DrawnText& drawn = label.textsDrawn()[0];
    EXPECT_EQ(drawn.text, L"Bus 1");
    EXPECT_EQ(drawn.rect, (draw::Rect{10, 0, 100, 20}));
    EXPECT_EQ(drawn.format, text::SingleLine | text::VCenter | text::NoPrefix | c.align);
    EXPECT_EQ(library.fontName(drawn.font), L"LabelControl");
    EXPECT_EQ(drawn.colour, kWhite);
    EXPECT_EQ(drawn.mode, draw::BackgroundMode::Transparent);
    zelktest::expectFilled(picture, {0, 0, 10, 20}, kBlack);
  }
}

// --- ZelkNameControl ---

// Exactly 1 is selected: the selected background and text colours; any
// other value the others; the name centred, the frame raised.
TEST(NameField, ColoursFollowTheSelectedFlag) {
  for (const std::int32_t selected : {0, 1, 2}) {
    SCOPED_TRACE(selected);
    RecordingControlsLibrary library;
    library.addFont(L"Bay Name Control Font", draw::Font(L"Arial", -14, 700));
    library.addColour(L"Text", draw::rgb(1, 1, 1));
    library.addColour(L"Lit Text", draw::rgb(2, 2, 2));
    library.addColour(L"Ground", draw::rgb(30, 30, 30));
    library.addColour(L"Lit Ground", draw::rgb(230, 120, 20));
    ControlUnderTest name("ZelkNameControl", library);
    const std::vector<std::wstring> values = {L"Bay 2",     L"Bay Name Control Font", L"Text", L"Lit Text", L"Ground",
                                              L"Lit Ground"};
    for (std::size_t i = 0; i < values.size(); ++i)
      EXPECT_TRUE(name.set(std::int16_t(i + 1), values[i]));
    if (selected != 0) name.set(7, selected);
    name.initialize(120, 30);
    const draw::Surface& picture = name.paint();
    const bool lit = selected == 1;
    zelktest::expectPixel(picture, 60, 2, lit ? draw::rgb(230, 120, 20) : draw::rgb(30, 30, 30));
    zelktest::expectPixel(picture, 0, 15, zelk::ControlBase::kLightPen);
    zelktest::expectPixel(picture, 119, 15, zelk::ControlBase::kBlackPen);
    ASSERT_EQ(name.textsDrawn().size(), 1u);
    EXPECT_EQ(name.textsDrawn()[0].rect, (draw::Rect{0, 0, 120, 30}));
    EXPECT_EQ(name.textsDrawn()[0].format, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    EXPECT_EQ(name.textsDrawn()[0].colour, lit ? draw::rgb(2, 2, 2) : draw::rgb(1, 1, 1));
    EXPECT_EQ(library.fontName(name.textsDrawn()[0].font), L"Bay Name Control Font");
  }
}

// --- ZelkBitmapControl ---

// The cell of the named list at (0, 0), plain; a cell beyond the list's
// count and an unknown list draw nothing.
TEST(BitmapField, OneCellOrNothing) {
  RecordingControlsLibrary library;
  library.addList(L"Tactronix Button", 40, 30, 4, false, draw::rgb(90, 90, 200));
  ControlUnderTest bitmap("ZelkBitmapControl", library);
  bitmap.set(1, L"Tactronix Button");
  bitmap.set(2, 3);
  bitmap.initialize(40, 30);
  zelktest::expectFilled(bitmap.paint(), {0, 0, 40, 30}, draw::rgb(90, 90, 200));
  EXPECT_EQ(library.cells(), (std::vector<DrawnCell>{{L"Tactronix Button", 3, {0, 0}, Mode::Plain, 0}}));
  bitmap.set(2, 4);
  zelktest::expectFilled(bitmap.paint(), {0, 0, 40, 30}, kBlack);
  bitmap.set(1, L"Missing");
  bitmap.set(2, 0);
  zelktest::expectFilled(bitmap.paint(), {0, 0, 40, 30}, kBlack);
  EXPECT_FALSE(bitmap.set(3, 1));
}

// --- ZelkButtonControl ---

struct Button {
  RecordingControlsLibrary library;
  ControlUnderTest control{"ZelkButtonControl", library};
  Button() {
    library.addFont(L"Touchscreen Button", draw::Font(L"Arial", -12, 700));
    library.addFont(L"Touchscreen Button Small", draw::Font(L"Arial", -9));
    library.addFont(L"Menu Bold", draw::Font(L"Arial", -13, 700));
  }
};

// "%n%" divides a caption into the halves of the box shrunk by a quarter of
// its height; without it one line in the box shrunk by 3 on either side; a
// missing second piece leaves the lower half empty.
TEST(ButtonField, CaptionsOnOneOrTwoLines) {
  struct Case {
    const wchar_t* caption;
    std::vector<std::pair<std::wstring, draw::Rect>> lines;
  };
  // The key is 80 x 60: a quarter is 15, the shrunk box (3, 15, 77, 45).
  const std::vector<Case> cases = {
      {L"INPUT%n%PRIORITY", {{L"INPUT", {3, 15, 77, 30}}, {L"PRIORITY", {3, 30, 77, 45}}}},
      {L"ON / OFF", {{L"ON / OFF", {3, 0, 77, 60}}}},
      {L"SOURCE %n%", {{L"SOURCE ", {3, 15, 77, 30}}, {L"", {3, 30, 77, 45}}}},
      {L"A%n%B%n%C", {{L"A", {3, 15, 77, 30}}, {L"B", {3, 30, 77, 45}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::toUtf8(c.caption));
    Button button;
    button.control.set(10, c.caption);
    button.control.set(11, L"SOLO");
    button.control.initialize(80, 60);
    button.control.paint();
    const std::vector<draw::DrawnText>& texts = button.control.textsDrawn();
    ASSERT_EQ(texts.size(), 1 + c.lines.size());
    EXPECT_EQ(texts[0].text, L"SOLO");
    EXPECT_EQ(texts[0].rect, (draw::Rect{3, 0, 77, 20}));
    EXPECT_EQ(texts[0].format, text::SingleLine | text::VCenter | text::NoPrefix | text::Left);
    EXPECT_EQ(button.library.fontName(texts[0].font), L"Touchscreen Button Small");
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(texts[1 + i].text, c.lines[i].first);
      EXPECT_EQ(texts[1 + i].rect, c.lines[i].second);
      EXPECT_EQ(texts[1 + i].format, text::SingleLine | text::VCenter | text::NoPrefix | text::Center);
      EXPECT_EQ(button.library.fontName(texts[1 + i].font), L"Touchscreen Button");
    }
  }
}

// Any non-zero state is pressed: white, black text, sunken; 0 is the grey
// key with white text, raised. Fonts named after Initialize wait for the next.
TEST(ButtonField, PressedWhileTheStateIsNonZero) {
  for (const std::int32_t state : {0, 1, 2}) {
    SCOPED_TRACE(state);
    Button button;
    button.control.set(10, L"ON / OFF");
    button.control.set(20, state);
    button.control.initialize(80, 60);
    const draw::Surface& picture = button.control.paint();
    const bool pressed = state != 0;
    zelktest::expectPixel(picture, 40, 55, pressed ? kWhite : draw::rgb(89, 89, 89));
    zelktest::expectPixel(picture, 0, 30, pressed ? zelk::ControlBase::kDarkPen : zelk::ControlBase::kLightPen);
    zelktest::expectPixel(picture, 79, 30, pressed ? zelk::ControlBase::kLightPen : zelk::ControlBase::kBlackPen);
    EXPECT_EQ(button.control.textDrawn(L"ON / OFF")->colour, pressed ? kBlack : kWhite);
  }
  Button button;
  button.control.set(10, L"TB ASSN");
  button.control.initialize(80, 60);
  button.control.set(12, L"Menu Bold");
  button.control.paint();
  EXPECT_EQ(button.library.fontName(button.control.textDrawn(L"TB ASSN")->font), L"Touchscreen Button");
  button.control.initialize(80, 60);
  button.control.paint();
  EXPECT_EQ(button.library.fontName(button.control.textDrawn(L"TB ASSN")->font), L"Menu Bold");
}

// --- ZelkTouchscreenButtonControl ---

// Selected only when exactly 1: the select picture and "Grey 45" text; else
// the deselect picture and "White"; the function background first, plain;
// "Link Setup" in the context's own font.
TEST(TouchscreenButtonField, LinkSetupSelectedOnlyAtOne) {
  for (const std::int32_t value : {0, 1, 2}) {
    SCOPED_TRACE(value);
    RecordingControlsLibrary library;
    library.addColour(L"Grey 45", draw::rgb(45, 45, 45));
    library.addColour(L"White", kWhite);
    library.addList(L"SCREEN MENU Function Background", 120, 50, 1, false);
    library.addList(L"SCREEN LRC Setup Button Select", 114, 40, 1);
    library.addList(L"SCREEN LRC Setup Button Deselect", 114, 40, 1);
    ControlUnderTest key("ZelkTouchscreenButtonControl", library);
    EXPECT_TRUE(key.set(1, value));
    EXPECT_FALSE(key.set(0, value));
    key.initialize(120, 50);
    key.paint();
    const bool selected = value == 1;
    EXPECT_EQ(library.cells(), (std::vector<DrawnCell>{
                                   {L"SCREEN MENU Function Background", 0, {0, 0}, Mode::Plain, 0},
                                   {selected ? L"SCREEN LRC Setup Button Select" : L"SCREEN LRC Setup Button Deselect",
                                    0,
                                    {0, 0},
                                    Mode::Alpha,
                                    0}}));
    ASSERT_EQ(key.textsDrawn().size(), 1u);
    const draw::DrawnText& drawn = key.textsDrawn()[0];
    EXPECT_EQ(drawn.text, L"Link Setup");
    EXPECT_EQ(drawn.rect, (draw::Rect{0, 4, 114, 40}));
    EXPECT_EQ(drawn.format, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    EXPECT_EQ(drawn.colour, selected ? draw::rgb(45, 45, 45) : kWhite);
    EXPECT_EQ(drawn.font, draw::Font::defaultFont());
  }
}

}  // namespace
