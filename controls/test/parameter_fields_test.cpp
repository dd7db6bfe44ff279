// The parameter fields (the frequency, ratio and pan fields), each through its
// built module over the recording controls library of the control test kit:
// the parameter field sequence and each field's value.

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "zelk/ControlBase.h"
#include "zelktest/control_kit.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;
using Mode = zelktest::DrawnCell::Mode;
using zelktest::ControlUnderTest;
using zelktest::DrawnCell;
using zelktest::RecordingControlsLibrary;

constexpr draw::Colour kBright = draw::rgb(60, 70, 80);
constexpr draw::Colour kDark = draw::rgb(30, 35, 40);
constexpr draw::Colour kIndication = draw::rgb(87, 230, 135);
constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);

// The ids of the members every field has, by field (the pan field's differ).
struct Ids {
  std::int16_t strip, zebra, type, active, cell, list, grey, description, switchValue, offLabel, onLabel, switchActive,
      parameterCopy, buttonCopy, isolation, switchImages, backgroundInactive, backgroundActive, backgroundImages, value;
};
constexpr Ids kFrequencyIds{1, 2, 3, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 7};
constexpr Ids kPanIds{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 5};

struct Field {
  RecordingControlsLibrary library;
  ControlUnderTest control;
  Ids ids;
  explicit Field(const std::string& name, const Ids& fieldIds = kFrequencyIds) : control(name, library), ids(fieldIds) {
    library.addColour(L"EQ Bright", kBright);
    library.addColour(L"EQ Dark", kDark);
    library.addColour(L"EQ Indication", kIndication);
    library.addColour(L"White", draw::rgb(255, 255, 255));
    library.addColour(L"Black", draw::rgb(2, 2, 2));
    library.addColour(L"Copy Paste Yellow", draw::rgb(255, 221, 0));
    library.addFont(L"Field Description", draw::Font(L"Arial", -12, 700));
    library.addFont(L"Field Sub Description", draw::Font(L"Arial", -9));
    library.addFont(L"Value", draw::Font(L"Arial", -13, 700));
    library.addFont(L"Value Unit", draw::Font(L"Arial", -10));
    library.addFont(L"Function Key", draw::Font(L"Arial", -10, 700));
    library.addList(L"EQ Frequency", 54, 46, 31);
    library.addList(L"EQ Frequency Grey", 54, 46, 31);
    library.addList(L"TCX EQ Background Light", 100, 86, 1, true, draw::rgb(0, 0, 200));
    library.addList(L"TCX EQ Background Blank", 100, 86, 1, true, draw::rgb(0, 200, 0));
    library.addList(L"Input IN ON", 40, 16, 1);
    library.addList(L"Input IN OFF", 40, 16, 1);
    control.set(ids.type, L"EQ");
    if (ids.value == 7) control.set(4, L"Bright");
    control.set(ids.description, L"FREQ");
    control.set(ids.list, L"EQ Frequency");
    control.set(ids.grey, L"EQ Frequency Grey");
  }
  const draw::Surface& paint() {
    control.initialize(100, 86);
    library.clear();
    return control.paint();
  }
  // The texts drawn after the description.
  std::vector<std::wstring> valueTexts() const {
    std::vector<std::wstring> texts;
    for (const draw::DrawnText& drawn : control.textsDrawn())
      if (library.fontName(drawn.font) == L"Value" || library.fontName(drawn.font) == L"Value Unit")
        texts.push_back(drawn.text);
    return texts;
  }
};

// No value text until the frequency arrives; below 1000 the truncated Hz,
// from 1000 the kHz with one decimal, right-aligned in (52, 5, 97, 19).
TEST(FrequencyField, HertzBelowAThousandThenKilohertz) {
  Field fresh("ZelkFrequencyControl");
  fresh.paint();
  EXPECT_TRUE(fresh.valueTexts().empty());
  EXPECT_NE(fresh.control.textDrawn(L"FREQ"), nullptr);
  const std::vector<std::tuple<double, std::wstring, std::wstring>> cases = {
      {999.9, L"999", L"Hz"},   {1000, L"1.0", L"kHz"}, {12500, L"12.5", L"kHz"},
      {20000, L"20.0", L"kHz"}, {19.95, L"19", L"Hz"},  {1234.5, L"1.2", L"kHz"}};
  for (const auto& [frequency, value, unit] : cases) {
    SCOPED_TRACE(frequency);
    Field field("ZelkFrequencyControl");
    EXPECT_TRUE(field.control.set(7, frequency));
    field.paint();
    EXPECT_EQ(field.valueTexts(), (std::vector<std::wstring>{value, unit}));
    const draw::DrawnText* drawn = field.control.textDrawn(unit);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->rect.right, 97);
    EXPECT_EQ(drawn->format, text::SingleLine | text::NoPrefix | text::Right);
  }
  Field field("ZelkFrequencyControl");
  EXPECT_FALSE(field.control.set(7, std::int32_t(1000)));  // the frequency is a double
  EXPECT_FALSE(field.control.set(24, 1));
}

// _active has two readings: the background asks for exactly 1, the
// description's colour and the picture's list for non-zero.
TEST(FrequencyField, ActiveIsReadTwoWays) {
  struct Case {
    std::int32_t active;  // -1: never set
    bool background, description;
  };
  for (const Case& c : {Case{1, true, true}, Case{2, false, true}, Case{-1, false, true}, Case{0, false, false}}) {
    SCOPED_TRACE(c.active);
    Field filled("ZelkFrequencyControl");
    if (c.active != -1) filled.control.set(6, c.active);
    filled.control.set(8, 12);
    const draw::Surface& picture = filled.paint();
    zelktest::expectPixel(picture, 95, 80, c.background ? kBright : zelk::GreyOut(kBright));
    EXPECT_EQ(filled.control.textDrawn(L"FREQ")->colour, c.description ? kIndication : zelk::GreyOut(kIndication));
    const std::wstring list = c.description ? L"EQ Frequency" : L"EQ Frequency Grey";
    EXPECT_EQ(filled.library.cells(), (std::vector<DrawnCell>{{list, 12, {7, 20}, Mode::Alpha, 0}}));

    Field pictured("ZelkFrequencyControl");
    if (c.active != -1) pictured.control.set(6, c.active);
    pictured.control.set(21, L"TCX EQ Background Blank");
    pictured.control.set(22, L"TCX EQ Background Light");
    pictured.control.set(23, 1);
    pictured.paint();
    const std::wstring background = c.background ? L"TCX EQ Background Light" : L"TCX EQ Background Blank";
    EXPECT_EQ(pictured.library.cells(), (std::vector<DrawnCell>{{background, 0, {0, 0}, Mode::Alpha, 0}}));
  }
}

// The brightness word: with zebra, -1, 0 and 2 bright, 1 and -3 dark; the
// frequency field without zebra its own word, the pan field always bright.
TEST(ParameterField, BrightnessByZebraOrByField) {
  for (const auto& [strip, colour] : std::vector<std::pair<std::int32_t, draw::Colour>>{
           {-1, kBright}, {0, kBright}, {2, kBright}, {1, kDark}, {-3, kDark}}) {
    SCOPED_TRACE(strip);
    Field field("ZelkFrequencyControl");
    field.control.set(1, strip);
    field.control.set(2, 1);
    field.control.set(4, L"Dark");
    field.control.set(6, 1);
    zelktest::expectPixel(field.paint(), 95, 80, colour);
  }
  Field dark("ZelkFrequencyControl");
  dark.control.set(4, L"Dark");
  dark.control.set(6, 1);
  zelktest::expectPixel(dark.paint(), 95, 80, kDark);
  Field pan("ZelkPanControl", kPanIds);
  pan.control.set(4, 1);
  zelktest::expectPixel(pan.paint(), 95, 80, kBright);
}

// The picture over the black patch only with a cell; the switch key only
// with a switch value, on at exactly 1, from images with its flag.
TEST(ParameterField, PictureAndSwitchKey) {
  Field none("ZelkFrequencyControl");
  none.control.set(6, 1);
  none.control.set(14, L"IN");
  none.control.set(15, L"IN");
  const draw::Surface& bare = none.paint();
  EXPECT_TRUE(none.library.cells().empty());
  EXPECT_EQ(zelktest::pixelsOf(bare, {62, 49, 82, 79}, draw::rgb(2, 2, 2)), 0);
  EXPECT_EQ(none.control.textDrawn(L"IN"), nullptr);

  Field patch("ZelkFrequencyControl");
  patch.control.set(6, 1);
  patch.control.set(8, 0);
  patch.library.addList(L"EQ Frequency", 1, 1, 31);  // a small picture: the patch shows beside it
  const draw::Surface& patched = patch.paint();
  zelktest::expectFilled(patched, {62, 49, 82, 79}, draw::rgb(2, 2, 2));

  for (const std::int32_t value : {0, 1, 2}) {
    SCOPED_TRACE(value);
    Field key("ZelkFrequencyControl");
    key.control.set(6, 1);
    key.control.set(13, value);
    key.control.set(14, L"OFF");
    key.control.set(15, L"ON");
    key.control.set(18, value == 2 ? 1 : 0);
    const draw::Surface& picture = key.paint();
    const bool on = value == 1;
    EXPECT_NE(key.control.textDrawn(on ? L"ON" : L"OFF"), nullptr);
    const draw::Colour fill = value == 2 ? draw::rgb(255, 221, 0) : on ? kIndication : kBright;
    zelktest::expectPixel(picture, 39, 80, fill);

    Field images("ZelkFrequencyControl");
    images.control.set(13, value);
    images.control.set(14, L"Input IN OFF");
    images.control.set(15, L"Input IN ON");
    images.control.set(20, 1);
    images.paint();
    EXPECT_EQ(images.library.cells(),
              (std::vector<DrawnCell>{{on ? L"Input IN ON" : L"Input IN OFF", 0, {3, 67}, Mode::Alpha, 0}}));
  }
}

// Marked for copy and paste or isolation, the description stands on black
// in the marking colour.
TEST(ParameterField, MarkedDescriptions) {
  Field copy("ZelkFrequencyControl");
  copy.control.set(17, 1);
  copy.paint();
  EXPECT_EQ(copy.control.textDrawn(L"FREQ")->colour, draw::rgb(255, 221, 0));
  zelktest::expectPixel(copy.control.picture(), 2, 4, kBlack);
  Field isolated("ZelkFrequencyControl");
  isolated.library.addColour(L"Isolation", draw::rgb(240, 80, 190));
  isolated.control.set(19, 2);
  isolated.paint();
  EXPECT_EQ(isolated.control.textDrawn(L"FREQ")->colour, draw::rgb(240, 80, 190));
}

// The ratio's text under the description from the left, its picture at
// (48, 5); the pan's text against the right edge, its picture at (7, 20).
TEST(RatioAndPanFields, TheirValueAndPicture) {
  Field ratio("ZelkRatioControl");
  EXPECT_TRUE(ratio.control.set(7, L"4.0:1"));
  EXPECT_FALSE(ratio.control.set(7, 4.0));
  ratio.control.set(8, 16);
  ratio.paint();
  const draw::DrawnText* value = ratio.control.textDrawn(L"4.0:1");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->rect.left, 4);
  EXPECT_EQ(value->rect.top, 16);
  EXPECT_EQ(value->format, text::SingleLine | text::NoPrefix | text::Left);
  EXPECT_EQ(ratio.library.cells(), (std::vector<DrawnCell>{{L"EQ Frequency", 16, {48, 5}, Mode::Alpha, 0}}));

  Field pan("ZelkPanControl", kPanIds);
  EXPECT_TRUE(pan.control.set(5, L"L12"));
  pan.control.set(6, 27);
  pan.control.set(4, 1);
  pan.paint();
  value = pan.control.textDrawn(L"L12");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->rect.top, 5);
  EXPECT_EQ(value->format, text::SingleLine | text::NoPrefix | text::Right);
  EXPECT_EQ(pan.library.cells(), (std::vector<DrawnCell>{{L"EQ Frequency", 27, {7, 20}, Mode::Alpha, 0}}));
  // Every id of the pan's table answers; 23 is not one of them.
  for (std::int16_t id = 1; id <= 22; ++id) {
    const bool text =
        id == 3 || id == 5 || id == 7 || id == 8 || id == 9 || id == 10 || id == 12 || id == 13 || id == 20 || id == 21;
    EXPECT_TRUE(text ? pan.control.set(id, L"x") : pan.control.set(id, 0)) << id;
  }
  EXPECT_FALSE(pan.control.set(23, 0));
}

}  // namespace
