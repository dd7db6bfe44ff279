// The drawing helpers of the framework, each on a surface of the test's own
// over a recording controls library (zelktest/control_kit.h): the grey-out
// rule, frames pixel by pixel, descriptions and values as the texts and
// boxes they are drawn in, the number format, the switch key, the overview
// marking, the scroll bar and the splitters.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_recording.h"
#include "zelk/ControlBase.h"
#include "zelk/SwitchBase.h"
#include "zelktest/control_kit.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr draw::Colour kBlack = draw::rgb(0, 0, 0);
constexpr draw::Colour kWhite = draw::rgb(255, 255, 255);
// Unlike any colour the helpers are given, so a pixel still in it was not painted.
constexpr draw::Colour kGround = draw::rgb(1, 2, 3);

// The helpers as a control class carries them.
class Helpers final : public zelk::ControlBase, public zelk::SwitchBase, public zelk::EncoderBase {
 public:
  // Only ControlBase is given the library here; calls such as DrawSwitch and FillBlackPatch take
  // it as an argument instead.
  explicit Helpers(zelk::ControlsLibrary* library) : ControlBase(library) {}
};

// The library's fonts and colours the helpers name.
struct Kit {
  // Members are built in the order they are declared: the library must come before the helpers
  // that are given its address, and the surface before the context that draws on it.
  zelktest::RecordingControlsLibrary library;
  Helpers helpers{&library};
  draw::Surface surface{100, 86};
  draw::DrawContext dc{surface};
  // The ground is laid first, so each test starts from a surface of one known colour.
  Kit() {
    surface.fill(kGround);
    library.addFont(L"Field Description", draw::Font(L"Arial", -12, 700));
    library.addFont(L"Field Sub Description", draw::Font(L"Arial", -9));
    library.addFont(L"Value", draw::Font(L"Arial", -14, 700));
    library.addFont(L"Value Unit", draw::Font(L"Arial", -10));
    library.addFont(L"Function Key", draw::Font(L"Arial", -10, 700));
    library.addColour(L"White", kWhite);
    library.addColour(L"Black", kBlack);
    library.addColour(L"Copy Paste Yellow", draw::rgb(255, 221, 0));
    library.addColour(L"Isolation", draw::rgb(240, 80, 190));
    library.addColour(L"EQ Indication", draw::rgb(87, 230, 135));
    // The colour named here is the one FillBackground is later expected to paint, plain or greyed.
    helpers.Initialize(100, 86, L"EQ Indication");
  }
  // Measures in the library's own font, so expected boxes follow the metrics of whatever font the
  // platform supplies. The scratch surface keeps the font selected in the kit's context, and its
  // pixels, as they were.
  draw::Size extent(const std::wstring& font, const std::wstring& what) {
    draw::Surface scratch(10, 10);
    draw::DrawContext measure(scratch);
    measure.selectFont(*library.GetFont(font));
    return measure.textExtent(what);
  }
  // Turns the recorded font back into the name it was registered under, so tests can compare
  // names.
  std::wstring fontOf(const draw::DrawnText& drawn) const { return library.fontName(drawn.font); }
};

// Green weighs most and blue least. The three greys add up to 77 + 149 + 29 = 255, which agrees
// with white staying white; black stays black too.
TEST(GreyOut, IsTheGreyOfEqualBrightness) {
  EXPECT_EQ(zelk::GreyOut(draw::rgb(255, 0, 0)), draw::rgb(77, 77, 77));
  EXPECT_EQ(zelk::GreyOut(draw::rgb(0, 255, 0)), draw::rgb(149, 149, 149));
  EXPECT_EQ(zelk::GreyOut(draw::rgb(0, 0, 255)), draw::rgb(29, 29, 29));
  EXPECT_EQ(zelk::GreyOut(kWhite), kWhite);
  EXPECT_EQ(zelk::GreyOut(kBlack), kBlack);
  Kit kit;
  // The last argument chooses between the plain colour and its grey. The two rectangles touch at x
  // 10 without sharing a pixel, as right edges are exclusive.
  kit.helpers.FillBackground(kit.dc, {0, 0, 10, 10}, true);
  kit.helpers.FillBackground(kit.dc, {10, 0, 20, 10}, false);
  zelktest::expectFilled(kit.surface, {0, 0, 10, 10}, draw::rgb(87, 230, 135));
  zelktest::expectFilled(kit.surface, {10, 0, 20, 10}, zelk::GreyOut(draw::rgb(87, 230, 135)));
}

// Raised: light left and top, black right and bottom, and a black line just
// right of the rectangle; sunken: dark left and top, light right and bottom.
TEST(DrawFrame, RaisedAndSunkenPixelByPixel) {
  // The two looks do not simply swap pens: the dark pen serves the sunken left and top, while the
  // raised right and bottom are plain black.
  const draw::Colour light = zelk::ControlBase::kLightPen, dark = zelk::ControlBase::kDarkPen;
  for (const bool sunken : {false, true}) {
    SCOPED_TRACE(sunken ? "sunken" : "raised");
    Kit kit;
    const draw::Rect frame{2, 3, 12, 9};  // 10 x 6
    kit.helpers.DrawFrame(kit.dc, frame, sunken);
    const draw::Colour leftTop = sunken ? dark : light, rightBottom = sunken ? light : kBlack;
    // The scan runs 4 columns past the frame's right edge and 3 rows past its bottom, so stray
    // lines outside it fail as well.
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 12; ++y) {
        draw::Colour expected = kGround;
        // The two conditions share no pixel, which settles the corners: top left (2, 3) and bottom
        // left (2, 8) belong to the first colour, top right (11, 3) and bottom right (11, 8) to
        // the second.
        if ((x == 2 && y >= 3 && y <= 8) || (y == 3 && x >= 2 && x <= 10)) expected = leftTop;
        if ((x == 11 && y >= 3 && y <= 7) || (y == 8 && x >= 3 && x <= 11)) expected = rightBottom;
        // The right edge 12 is exclusive, so this column lies outside the rectangle. A caller that
        // repaints only the rectangle leaves the line standing.
        if (!sunken && x == 12 && y >= 3 && y <= 8) expected = kBlack;
        zelktest::expectPixel(kit.surface, x, y, expected);
      }
  }
}

TEST(DrawFrame, TheOutlineGoesRoundInsideTheRectangle) {
  Kit kit;
  // With exclusive edges the last column is 7 and the last row 4, so nothing is drawn at x 8 or y
  // 5.
  kit.helpers.DrawOutline(kit.dc, {0, 0, 8, 5});
  for (int x = 0; x < 8; ++x) {
    zelktest::expectPixel(kit.surface, x, 0, zelk::ControlBase::kOutlinePen);
    zelktest::expectPixel(kit.surface, x, 4, zelk::ControlBase::kOutlinePen);
  }
  zelktest::expectPixel(kit.surface, 0, 2, zelk::ControlBase::kOutlinePen);
  zelktest::expectPixel(kit.surface, 7, 2, zelk::ControlBase::kOutlinePen);
  zelktest::expectFilled(kit.surface, {1, 1, 7, 4}, kGround);
}

// The digit limit counts digits on both sides of the point, and decimals give way to it. With a
// limit of 3, 12.34 keeps one decimal as 12.3, while 123.4 has used its digits up and loses the
// point too. A negative limit also drops trailing zeros, so 2.0 becomes 2.
TEST(FormatNumber, TheExamplesOfTheRule) {
  struct Case {
    double value;
    bool sign;
    int decimals, digits;
    const wchar_t* text;
  };
  // Rounding happens at the requested decimals, and what exceeds the digit limit is then cut off:
  // 12345.6 with one decimal gives 12345, not 12346, whereas 999.9 with none rounds up to 1000,
  // even though that is four digits.
  const std::vector<Case> cases = {
      {12.34, false, 1, 3, L"12.3"},
      {123.4, false, 1, 3, L"123"},
      {2.0, false, 1, -3, L"2"},
      {-6.5, true, 1, 3, L"-6.5"},
      {0.04, false, 1, 3, L"0.0"},
      {7, true, 0, 3, L"+7"},
      // No sign for what rounds to zero; without showSign none at all.
      {-0.04, true, 1, 3, L"0.0"},
      {-6.5, false, 1, 3, L"6.5"},
      // The integer part is never cut; the fraction's zeros with a negative maxDigits only before a digit.
      {12345.6, false, 1, 3, L"12345"},
      {1.05, false, 2, -3, L"1.05"},
      {0.004, false, 3, 4, L"0.004"},
      {999.9, false, 0, 3, L"1000"},
      {12.5, false, 1, 3, L"12.5"},
      {20.0, false, 1, 3, L"20.0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(zelk::ControlBase::FormatNumber(c.value, c.sign, c.decimals, c.digits), c.text)
        << c.value << " " << c.decimals << " " << c.digits;
}

// A description that fits has its sub-description right of it, bottom-aligned
// with it, or below it with the flag; both in their fonts and the colour.
TEST(DrawDescription, TheSubDescriptionBesideOrBelow) {
  for (const bool below : {false, true}) {
    SCOPED_TRACE(below ? "below" : "beside");
    Kit kit;
    draw::TextRecording texts;
    // Of the flags, the first is active and the second marked; the third puts the sub-description
    // below.
    kit.helpers.DrawFieldDescription(kit.dc, {0, 0, 100, 86}, L"LO", L"CUT", L"EQ Indication", true, false, below,
                                     false);
    // The description is recorded before its sub-description, and the indices below rely on that
    // order.
    ASSERT_EQ(texts.texts().size(), 2u);
    const draw::DrawnText &description = texts.texts()[0], &sub = texts.texts()[1];
    const draw::Size wide = kit.extent(L"Field Description", L"LO");
    const draw::Size subSize = kit.extent(L"Field Sub Description", L"CUT");
    // The text starts 4 right of and 2 below the field's corner, and the box leaves another 4 to
    // the right of the text: 4 + width + 4.
    EXPECT_EQ(description.rect, (draw::Rect{4, 2, 8 + wide.cx, 2 + wide.cy}));
    EXPECT_EQ(description.format, text::SingleLine | text::NoPrefix);
    EXPECT_EQ(kit.fontOf(description), L"Field Description");
    EXPECT_EQ(description.colour, draw::rgb(87, 230, 135));
    EXPECT_EQ(kit.fontOf(sub), L"Field Sub Description");
    EXPECT_EQ(sub.format, text::WordBreak | text::NoPrefix);
    // Below, the box starts under the description and takes the rest of the field. Beside, it
    // starts where the description's box ends and is only as high as its own text, so both bottoms
    // fall on 2 + the description's height.
    const draw::Rect expected = below ? draw::Rect{4, 2 + wide.cy, 100, 86}
                                      : draw::Rect{8 + wide.cx, 2 + wide.cy - subSize.cy, 100, 2 + wide.cy};
    EXPECT_EQ(sub.rect, expected);
  }
}

// Too wide without a sub-description: one line running past the field's
// edge, or a line for each piece between literal backslash-n pairs; marked,
// each piece on black in the marking colour; inactive, in grey.
TEST(DrawDescription, ATooWideDescriptionBreaksOnlyAtLiteralBackslashN) {
  Kit kit;
  {
    draw::TextRecording texts;
    kit.helpers.DrawFieldDescription(kit.dc, {0, 0, 40, 86}, L"FREQUENCY", L"", L"EQ Indication", false, false, false,
                                     false);
    ASSERT_EQ(texts.texts().size(), 1u);
    // The field is 40 wide, so a right edge beyond 40 shows that the text was neither cut nor
    // wrapped to fit.
    EXPECT_GT(texts.texts()[0].rect.right, 40);
    EXPECT_EQ(texts.texts()[0].colour, zelk::GreyOut(draw::rgb(87, 230, 135)));
  }
  Kit marked;
  draw::TextRecording texts;
  // In the source text each \\n is two characters, a backslash and an n, not a line break. Two
  // pairs in a row leave an empty piece between them, which still takes a line, so CUT stands two
  // line heights below LOW.
  marked.helpers.DrawFieldDescription(marked.dc, {0, 0, 40, 86}, L"LOW\\n\\nCUT", L"", L"EQ Indication", true, true,
                                      false, false);
  ASSERT_EQ(texts.texts().size(), 3u);
  // The height of the unbroken string serves as the line height, since a single line's height
  // depends on the font and not on its letters.
  const int height = kit.extent(L"Field Description", L"LOW\\n\\nCUT").cy;
  const std::vector<std::wstring> pieces = {L"LOW", L"", L"CUT"};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    EXPECT_EQ(texts.texts()[i].text, pieces[i]);
    EXPECT_EQ(texts.texts()[i].rect.top, 2 + int(i) * height);
    EXPECT_EQ(texts.texts()[i].colour, draw::rgb(255, 221, 0));
  }
  // Each piece's black box runs from the field's left + 1 to 2 past the piece.
  const int low = kit.extent(L"Field Description", L"LOW").cx;
  // Only the strips left and right of the word are probed, because the yellow letters cover part
  // of the black between them. The pixels at 4 + low + 2 and at 0 lie just outside the box.
  zelktest::expectFilled(marked.surface, {1, 2, 4, 2 + height}, kBlack);
  zelktest::expectFilled(marked.surface, {4 + low + 1, 2, 4 + low + 2, 2 + height}, kBlack);
  zelktest::expectPixel(marked.surface, 4 + low + 2, 4, kGround);
  zelktest::expectPixel(marked.surface, 0, 4, kGround);
}

// The value from the field's right edge with its unit beside it; from the
// left with the unit at the field's bottom; a long never with a point.
TEST(DrawValue, BoxesOfTheValueAndItsUnit) {
  Kit kit;
  const draw::Rect field{52, 5, 97, 19};
  {
    draw::TextRecording texts;
    kit.helpers.DrawValue(kit.dc, field, std::int32_t(999), L"Hz", false, 3, true, false);
    ASSERT_EQ(texts.texts().size(), 2u);
    const draw::Size value = kit.extent(L"Value", L"999"), unit = kit.extent(L"Value Unit", L"Hz");
    EXPECT_EQ(texts.texts()[0].text, L"999");
    // Worked out from the right: the unit ends at 97, a gap of 2 comes before it, and the value
    // ends where the gap begins.
    EXPECT_EQ(texts.texts()[0].rect, (draw::Rect{97 - value.cx - unit.cx - 2, 5, 97 - unit.cx - 2, 5 + value.cy}));
    EXPECT_EQ(texts.texts()[0].format, text::SingleLine | text::NoPrefix | text::Right);
    EXPECT_EQ(kit.fontOf(texts.texts()[0]), L"Value");
    EXPECT_EQ(texts.texts()[0].colour, kWhite);
    EXPECT_EQ(texts.texts()[1].text, L"Hz");
    // The unit's top is set so that its text ends level with the value's, although its font is
    // smaller; the box itself runs on to the field's bottom.
    EXPECT_EQ(texts.texts()[1].rect, (draw::Rect{97 - unit.cx, 5 + value.cy - unit.cy, 97, 19}));
    EXPECT_EQ(kit.fontOf(texts.texts()[1]), L"Value Unit");
  }
  draw::TextRecording texts;
  // The three calls share one recording, each adding a value and then a unit. An empty unit is
  // recorded as well, hence six texts with the values at 0, 2 and 4.
  kit.helpers.DrawValue(kit.dc, field, std::int32_t(-12), L"dB", true, 3, false, true);
  kit.helpers.DrawValue(kit.dc, field, 2.25, L"ms", false, 3, false);
  kit.helpers.DrawNumber(kit.dc, field, 2.5, L"", true, 6, 2, false, false);
  ASSERT_EQ(texts.texts().size(), 6u);
  const draw::Size value = kit.extent(L"Value", L"-12"), unit = kit.extent(L"Value Unit", L"dB");
  EXPECT_EQ(texts.texts()[0].text, L"-12");
  EXPECT_EQ(texts.texts()[0].rect, (draw::Rect{52, 5, 52 + value.cx, 5 + value.cy}));
  // The unit begins so that its text ends under the value's right edge, and its top is counted up
  // from the field's bottom at 19.
  EXPECT_EQ(texts.texts()[1].rect, (draw::Rect{52 + value.cx - unit.cx, 19 - unit.cy, 97, 19}));
  // 2.25 is exact in binary and so a true tie at one decimal; it goes to the even digit, 2.2 and
  // not 2.3.
  EXPECT_EQ(texts.texts()[2].text, L"2.2");
  // The text +2.50 has five characters, and one blank in front fills it up to the width of 6.
  EXPECT_EQ(texts.texts()[4].text, L" +2.50");
}

// The key of group colour RGB(30, 200, 100): off, raised with edges 50
// darker and lighter and white text (330 is not above 384); on, flat in the
// indication colour; greyed all in grey; marked, yellow with black text.
TEST(DrawSwitch, EdgesTextAndMarking) {
  struct Case {
    const char* what;
    bool on, active, marked;
  };
  const draw::Colour bright = draw::rgb(30, 200, 100), lit = draw::rgb(230, 230, 230);
  // The marked case is also inactive, which shows that marking wins over greying.
  for (const Case& c : {Case{"off", false, true, false}, Case{"on", true, true, false},
                        Case{"greyed", false, false, false}, Case{"marked", false, false, true}}) {
    SCOPED_TRACE(c.what);
    Kit kit;
    kit.library.addColour(L"GRP Bright", bright);
    kit.library.addColour(L"GRP Indication", lit);
    draw::TextRecording texts;
    kit.helpers.DrawSwitch(kit.dc, {0, 0, 100, 86}, &kit.library, L"ON", L"GRP", c.on, c.active, c.marked);
    // The key (3, 67)-(42, 82), its outer edges black above and left of it and grey below and right.
    const auto grey = [&](draw::Colour colour) { return c.active || c.marked ? colour : zelk::GreyOut(colour); };
    const draw::Colour fill = c.marked ? draw::rgb(255, 221, 0) : grey(c.on ? lit : bright);
    zelktest::expectPixel(kit.surface, 20, 75, fill);
    // The probes sit on the middle of each side, clear of the corners, where two edges meet.
    zelktest::expectPixel(kit.surface, 20, 67, kBlack);
    zelktest::expectPixel(kit.surface, 3, 75, kBlack);
    zelktest::expectPixel(kit.surface, 20, 82, draw::rgb(128, 128, 128));
    zelktest::expectPixel(kit.surface, 42, 75, draw::rgb(128, 128, 128));
    // A lit key has no inner edges: the pixels just inside the outer ones already show the fill.
    if (c.on) {
      zelktest::expectPixel(kit.surface, 20, 68, fill);
      zelktest::expectPixel(kit.surface, 41, 75, fill);
    } else {
      // Each channel of the group colour moves by 50: (30, 200, 100) gives (80, 250, 150) here and
      // (0, 150, 50) below, where 30 - 50 stops at 0. A marked key keeps these edges, taken from
      // the group colour and not from the yellow.
      zelktest::expectPixel(kit.surface, 20, 68, grey(draw::rgb(80, 250, 150)));
      zelktest::expectPixel(kit.surface, 4, 75, grey(draw::rgb(80, 250, 150)));
      zelktest::expectPixel(kit.surface, 20, 81, grey(draw::rgb(0, 150, 50)));
      zelktest::expectPixel(kit.surface, 41, 75, grey(draw::rgb(0, 150, 50)));
    }
    ASSERT_EQ(texts.texts().size(), 1u);
    // The text box is the key moved in by 2 at the left and top only, so the caption sits slightly
    // right of and below the key's centre.
    EXPECT_EQ(texts.texts()[0].rect, (draw::Rect{5, 69, 42, 82}));
    EXPECT_EQ(texts.texts()[0].format, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    EXPECT_EQ(kit.fontOf(texts.texts()[0]), L"Function Key");
    // The lit colour adds up to 690, above the limit of 384, so its text turns black; the unlit
    // one stays below and gets white, greyed with the rest.
    const draw::Colour ink = c.marked ? kBlack : c.on ? kBlack : grey(kWhite);
    EXPECT_EQ(texts.texts()[0].colour, ink);
  }
}

TEST(DrawConfigLockSymbol, OpenAndSolid) {
  Kit kit;
  const draw::Colour red = draw::rgb(200, 0, 0);
  kit.helpers.DrawConfigLockSymbol(kit.dc, {0, 0, 50, 86}, red, false);
  zelktest::expectFilled(kit.surface, {14, 70, 32, 77}, red);  // its top 7 rows filled
  zelktest::expectPixel(kit.surface, 20, 80, kGround);         // open below
  zelktest::expectPixel(kit.surface, 14, 80, red);             // the outline's left edge
  zelktest::expectPixel(kit.surface, 12, 72, kGround);
  // Drawn in the right half of the surface, clear of the first symbol. Its sides follow from that
  // one: 50 + 14 - 4 = 60 and 50 + 32 + 4 = 86.
  kit.helpers.DrawConfigLockSymbol(kit.dc, {50, 0, 100, 86}, red, true);
  zelktest::expectFilled(kit.surface, {60, 70, 86, 79}, red);  // 4 wider each side, to 3 above the bottom
}

TEST(FillBlackPatch, TheKnobAreaWhateverTheSize) {
  Kit kit;
  // Registered again with a shade unlike pure black, so the check below shows that the patch takes
  // its colour from the library.
  kit.library.addColour(L"Black", draw::rgb(5, 5, 5));
  kit.helpers.FillBlackPatch(kit.dc, &kit.library);
  zelktest::expectFilled(kit.surface, {62, 49, 82, 79}, draw::rgb(5, 5, 5));
  // The count over the whole surface equals the patch's own area of 600 pixels, so nothing outside
  // it was painted.
  EXPECT_EQ(zelktest::pixelsOf(kit.surface, {0, 0, 100, 86}, draw::rgb(5, 5, 5)), 20 * 30);
}

TEST(OverviewState, FrameAndIndicatorStates) {
  zelktest::RecordingControlsLibrary library;
  library.addColour(L"Copy Paste Dirty Yellow", draw::rgb(176, 156, 40));
  library.addColour(L"IsolationBorder", draw::rgb(255, 90, 200));
  library.addList(L"Iso Trim Copy", 12, 12, 9);
  zelk::OverviewState state;
  state.Initialize(&library);
  struct Case {
    std::uint32_t copy, isolation;
    int frame;
  };
  // Without a copy state the isolation alone decides: 1 gives frame 4, and 2 or 7 gives 3. A copy
  // state hides isolation 1, so 1 gives frame 2 and 2 gives 1 with or without it. A copy state
  // together with isolation 2 gives 5.
  for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 4}, Case{0, 2, 3}, Case{0, 7, 3}, Case{1, 0, 2}, Case{1, 1, 2},
                        Case{2, 0, 1}, Case{2, 1, 1}, Case{1, 2, 5}, Case{3, 2, 5}}) {
    state.SetState(c.copy, c.isolation);
    EXPECT_EQ(state.frameState(), c.frame) << c.copy << " " << c.isolation;
  }
  struct Indicator {
    std::uint32_t first, second;
    int state;
  };
  // The first value wins whenever it is not zero, so (1, 2) gives 1 and (3, 1) gives 2; the second
  // counts only when the first is zero.
  for (const Indicator& c :
       {Indicator{0, 0, 0}, Indicator{1, 2, 1}, Indicator{3, 1, 2}, Indicator{0, 1, 1}, Indicator{0, 2, 2}}) {
    state.SetIndicatorState(c.first, c.second);
    EXPECT_EQ(state.indicatorState(), c.state) << c.first << " " << c.second;
  }
  // The ground by the frame state, the indicator cell by the state and the type.
  draw::Surface surface(10, 10);
  draw::DrawContext dc(surface);
  // The frame states behind these rows are 1, 3, 5, 2 and 4 in turn. Isolation 2 colours the
  // ground even over a copy state, while frames 2 and 4 leave it black.
  const std::vector<std::tuple<std::uint32_t, std::uint32_t, draw::Colour>> grounds = {{2, 0, draw::rgb(176, 156, 40)},
                                                                                       {0, 2, draw::rgb(255, 90, 200)},
                                                                                       {1, 2, draw::rgb(255, 90, 200)},
                                                                                       {1, 0, kBlack},
                                                                                       {0, 1, kBlack}};
  for (const auto& [copy, isolation, colour] : grounds) {
    state.SetState(copy, isolation);
    state.FillBackground(dc, {0, 0, 10, 10});
    zelktest::expectPixel(surface, 5, 5, colour);
  }
  struct Cell {
    std::uint32_t copy, isolation, indicator;
    int type, cell;
  };
  // With a copy state the type picks the cell, type 2 giving cell 1 and type 1 cell 0, and type 0
  // draws nothing. With isolation 1 alone the indicator picks it, 1 giving cell 2 and 2 giving
  // cell 3. Isolation 2 alone draws nothing whatever the indicator and type here.
  for (const Cell& c : {Cell{1, 0, 0, 2, 1}, Cell{1, 2, 0, 1, 0}, Cell{1, 0, 0, 0, -1}, Cell{0, 1, 2, 0, 3},
                        Cell{0, 1, 1, 0, 2}, Cell{0, 1, 0, 2, -1}, Cell{0, 2, 2, 2, -1}}) {
    // The library keeps collecting cells, so without this the rows that expect none would find
    // those of earlier rows.
    library.clear();
    state.SetState(c.copy, c.isolation);
    state.SetIndicatorState(c.indicator, 0);
    state.DrawIndicator(dc, 3, 4, c.type);
    if (c.cell < 0) {
      EXPECT_TRUE(library.cells().empty());
    } else {
      EXPECT_EQ(
          library.cells(),
          (std::vector<zelktest::DrawnCell>{{L"Iso Trim Copy", c.cell, {3, 4}, zelktest::DrawnCell::Mode::Plain, 0}}));
    }
  }
}

// An empty list counts as all two, and a list in which every value is 1 counts as mixed.
TEST(CombineStates, AllTwoAllZeroOrMixed) {
  EXPECT_EQ(zelk::CombineStates({2, 0}), 1);
  EXPECT_EQ(zelk::CombineStates({0, 0}), 0);
  EXPECT_EQ(zelk::CombineStates({}), 2);
  EXPECT_EQ(zelk::CombineStates({2, 2}), 2);
  EXPECT_EQ(zelk::CombineStates({1}), 1);
}

// Total equal to visible: the track and both arrows, no thumb; more rows:
// the thumb's length and place by the rule.
TEST(DrawScrollBar, TrackArrowsAndThumb) {
  zelktest::RecordingControlsLibrary library;
  for (const wchar_t* name : {L"Track", L"Up", L"Down"})
    library.addList(name, 10, 10, 1);
  zelk::ImageList *track = library.GetImageList(L"Track"), *up = library.GetImageList(L"Up"),
                  *down = library.GetImageList(L"Down");
  const draw::Colour thumb = draw::rgb(68, 68, 68);
  draw::Surface surface(60, 320);
  draw::DrawContext dc(surface);
  const draw::Rect bar{10, 10, 50, 310};  // 40 wide, 300 high: the arrows are a width long
  // Starts the record afresh, so the comparison below sees only what the scroll bar draws.
  library.clear();
  zelk::DrawScrollBar(dc, bar, 8, 8, 0, 2, -2, 1, 0, track, up, down);
  using Mode = zelktest::DrawnCell::Mode;
  // The order matters in this comparison: the track is drawn first and the arrows after it.
  EXPECT_EQ(library.cells(), (std::vector<zelktest::DrawnCell>{{L"Track", 0, {11, 10}, Mode::Alpha, 0},
                                                               {L"Up", 0, {9, 10}, Mode::Alpha, 0},
                                                               {L"Down", 0, {9, 273}, Mode::Alpha, 0}}));
  EXPECT_EQ(zelktest::pixelsOf(surface, {0, 0, 60, 320}, thumb), 0);
  // 40 rows, 10 shown, from row 13: the track runs from 50 to 273, L = 220;
  // the thumb is 55 long at 51 + (220 - 55 + 4) * 13 / 39 = 51 + 56.
  zelk::DrawScrollBar(dc, bar, 40, 10, 13, 2, -2, 1, 0, track, up, down);
  // The length is 220 * 10 / 40 = 55. The offset 169 * 13 / 39 is 56.33, cut to 56, so the thumb
  // runs from 107 to 162. Across, it stays 2 inside the bar on either side, which makes it 36
  // wide.
  zelktest::expectFilled(surface, {12, 107, 48, 162}, thumb);
  EXPECT_EQ(zelktest::pixelsOf(surface, {0, 0, 60, 320}, thumb), 36 * 55);
}

// The pieces are appended to the vector, which is not emptied first: the two calls without any
// piece leave the earlier two in place, and the caller clears it before reuse. Tokenize treats
// each character of its second argument as a separator, so a run of mixed blanks and commas splits
// once.
TEST(Split, RunsBetweenSeparators) {
  std::vector<std::wstring> pieces;
  zelk::Split(L"/alpha//beta/", L'/', pieces);
  EXPECT_EQ(pieces, (std::vector<std::wstring>{L"alpha", L"beta"}));
  zelk::Split(L"///", L'/', pieces);
  zelk::Split(L"", L'/', pieces);
  EXPECT_EQ(pieces.size(), 2u);
  pieces.clear();
  zelk::Tokenize(L" a,b ,, c", L" ,", pieces);
  EXPECT_EQ(pieces, (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(DrawImageButton, TheCellAndTheCaptionInTheirBoxes) {
  Kit kit;
  kit.library.addList(L"Selected", 40, 20, 1);
  kit.library.addList(L"Normal", 40, 20, 1);
  kit.library.addFont(L"Menu", draw::Font(L"Arial", -11));
  // An unusual colour, so the checks below can tell whether the button puts the context's own text
  // colour back.
  kit.dc.setTextColour(draw::rgb(9, 9, 9));
  draw::TextRecording texts;
  kit.helpers.DrawImageButton(kit.dc, {10, 10, 50, 30}, L"Go", L"Menu", 4, 2, kit.library.GetImageList(L"Selected"),
                              kit.library.GetImageList(L"Normal"), true, true, true);
  kit.helpers.DrawImageButton(kit.dc, {10, 40, 50, 60}, L"A\nB", L"Menu", 0, 0, kit.library.GetImageList(L"Selected"),
                              kit.library.GetImageList(L"Normal"), false, false, false);
  using Mode = zelktest::DrawnCell::Mode;
  EXPECT_EQ(kit.library.cellsOf(L"Selected"),
            (std::vector<zelktest::DrawnCell>{{L"Selected", 0, {10, 10}, Mode::Alpha, 0}}));
  EXPECT_EQ(kit.library.cellsOf(L"Normal"),
            (std::vector<zelktest::DrawnCell>{{L"Normal", 0, {10, 40}, Mode::Alpha, 0}}));
  ASSERT_EQ(texts.texts().size(), 2u);
  // The offsets 4 and 2 move the left and top edges in, and the left and right edges are one
  // further right besides: 10 + 4 + 1 = 15 and 50 + 1 = 51.
  EXPECT_EQ(texts.texts()[0].rect, (draw::Rect{15, 12, 51, 30}));
  EXPECT_EQ(texts.texts()[0].format, text::Center | text::VCenter | text::NoPrefix | text::SingleLine);
  EXPECT_EQ(texts.texts()[0].colour, kBlack);
  // This caption holds a real line break, which a single-line format would not honour, so that
  // flag is expected to be missing.
  EXPECT_EQ(texts.texts()[1].format, text::Center | text::VCenter | text::NoPrefix);
  // The second caption is drawn in the context's own colour, which also shows that the first
  // button's black did not outlast its call.
  EXPECT_EQ(texts.texts()[1].colour, draw::rgb(9, 9, 9));
  EXPECT_EQ(kit.dc.textColour(), draw::rgb(9, 9, 9));
}

// Three columns give two lines, each one pixel wide and 10 high, at x 10 and 30. A single column
// gives none, so the whole surface holds exactly 20 white pixels.
TEST(DrawColumnLines, OneLessThanTheColumns) {
  Kit kit;
  kit.helpers.DrawColumnLines(kit.dc, 3, 10, 5, 15, {10, 20, 30});
  kit.helpers.DrawColumnLines(kit.dc, 1, 70, 5, 15, {10});
  EXPECT_EQ(zelktest::pixelsOf(kit.surface, {0, 0, 100, 86}, kWhite), 2 * 10);
  zelktest::expectFilled(kit.surface, {10, 5, 11, 15}, kWhite);
  zelktest::expectFilled(kit.surface, {30, 5, 31, 15}, kWhite);
  zelk::DrawBorder(kit.dc, {60, 60, 70, 66}, draw::rgb(9, 8, 7));
  // The box is 10 x 6: two full rows of 10, and two columns of the 4 rows left between them, make
  // 28 pixels with the corners counted once.
  EXPECT_EQ(zelktest::pixelsOf(kit.surface, {60, 60, 70, 66}, draw::rgb(9, 8, 7)), 2 * 10 + 2 * 4);
}

}  // namespace
