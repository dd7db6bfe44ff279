// The curve fields of the overview columns: the parametric equaliser's
// response model as numbers, and its curve field (ZelkEQCurveControl)
// through its built module over a recording library of distinct colours,
// held to what its picture shows column by column.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "eqcurve/EQResponse.h"
#include "platform/draw/types.h"
#include "zelktest/control_kit.h"

using zelktest::DrawnCell;

namespace curve_fields_test {

namespace draw = plat::draw;

// --- The response model -------------------------------------------------------------------------------------------

double responseAt(eqcurve::EQFilter& band, double gain, double f0, double q, double f) {
  band.setParameters(gain, f0, q);
  return band.responseDb(f, band.linearGain());
}

// A bell of +6 dB at 1 kHz, Q 1: the gain at the centre, 2.83 dB an octave
// either side; the cut is the same curve mirrored at every frequency.
TEST(EQResponseModel, BellBoostAndItsMirroredCut) {
  eqcurve::BellFilterConstQ bell;
  EXPECT_NEAR(responseAt(bell, 6, 1000, 1, 1000), 6.0, 0.005);
  EXPECT_NEAR(responseAt(bell, 6, 1000, 1, 500), 2.83, 0.005);
  EXPECT_NEAR(responseAt(bell, 6, 1000, 1, 2000), 2.83, 0.005);
  EXPECT_NEAR(responseAt(bell, -6, 1000, 1, 1000), -6.0, 0.005);
  EXPECT_NEAR(responseAt(bell, -6, 1000, 1, 500), -2.83, 0.005);
  for (const double f : {20.0, 140.0, 999.0, 3000.0, 18000.0})
    EXPECT_DOUBLE_EQ(responseAt(bell, -6, 1000, 1, f), -responseAt(bell, 6, 1000, 1, f)) << f;
  EXPECT_NEAR(responseAt(bell, 6, 1000, 1, 20), 0.0, 0.01);
}

// Shelves of +12 dB with k = 10^(15/20): the full gain far out, 9.26 dB where
// c = 1 and 2.21 dB at the corner, the high shelf as the low one's mirror
// image on the frequency axis.
TEST(EQResponseModel, ShelvesAtTheirThreePoints) {
  eqcurve::LowShelfFilterConstQ low(15);
  eqcurve::HiShelfFilterConstQ high(15);
  const double k = std::pow(10.0, 15.0 / 20.0);
  EXPECT_NEAR(low.k(), 5.6234, 0.0001);
  EXPECT_NEAR(responseAt(low, 12, 1000, 1, 1), 12.0, 0.005);
  EXPECT_NEAR(responseAt(low, 12, 1000, 1, 1000 / (k - 1)), 9.26, 0.005);
  EXPECT_NEAR(responseAt(low, 12, 1000, 1, 1000), 2.21, 0.005);
  EXPECT_NEAR(responseAt(high, 12, 1000, 1, 1000000), 12.0, 0.005);
  EXPECT_NEAR(responseAt(high, 12, 1000, 1, 1000 * (k - 1)), 9.26, 0.005);
  EXPECT_NEAR(responseAt(high, 12, 1000, 1, 1000), 2.21, 0.005);
  EXPECT_NEAR(responseAt(low, -12, 1000, 1, 1000), -2.21, 0.005);
}

// Before the first values arrive a band holds frequency and Q 0: it adds
// nothing (no division by zero), like a band of gain 0 everywhere.
TEST(EQResponseModel, ABandWithoutFrequencyOrQOrGainAddsNothing) {
  eqcurve::BellFilterConstQ bell;
  eqcurve::LowShelfFilterConstQ low(15);
  eqcurve::HiShelfFilterConstQ high(15);
  for (eqcurve::EQFilter* band : {static_cast<eqcurve::EQFilter*>(&bell), static_cast<eqcurve::EQFilter*>(&low),
                                  static_cast<eqcurve::EQFilter*>(&high)}) {
    EXPECT_EQ(responseAt(*band, 9, 0, 1, 1000), 0.0);
    EXPECT_EQ(responseAt(*band, 0, 440, 1, 1000), 0.0);
  }
  EXPECT_EQ(responseAt(bell, 9, 1000, 0, 1000), 0.0);
  EXPECT_EQ(responseAt(bell, 9, 1000, -1, 1000), 0.0);
}

// Switching a shelf rebuilds the list with the same four bands' gain,
// frequency and Q; the new bands' on switches start off. New bands start at
// gain 0, Q 1, 100 Hz, 1 kHz, 10 kHz, ... (half decades beyond four bands).
TEST(EQResponseModel, RebuildKeepsTheBandsAcrossAShelfSwitch) {
  eqcurve::BandList bands = eqcurve::RebuildBands(false, false, 2, 15, 22000, {});
  ASSERT_EQ(bands.size(), 4u);
  const double starts[] = {100, 1000, 10000, 100000};
  for (std::size_t i = 0; i < 4; ++i) {
    double gain = -1, frequency = -1, q = -1;
    bands[i]->getParameters(gain, frequency, q);
    EXPECT_EQ(gain, 0);
    EXPECT_DOUBLE_EQ(frequency, starts[i]);
    EXPECT_EQ(q, 1);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    bands[i]->setParameters(double(i) + 1, 100.0 * double(i + 1), 0.5 + double(i));
    bands[i]->on = true;
  }
  bands = eqcurve::RebuildBands(true, false, 2, 15, 22000, std::move(bands));
  ASSERT_EQ(bands.size(), 4u);
  EXPECT_NE(dynamic_cast<eqcurve::LowShelfFilterConstQ*>(bands[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<eqcurve::BellFilterConstQ*>(bands[3].get()), nullptr);
  for (std::size_t i = 0; i < 4; ++i) {
    double gain = 0, frequency = 0, q = 0;
    bands[i]->getParameters(gain, frequency, q);
    EXPECT_EQ(gain, double(i) + 1);
    EXPECT_EQ(frequency, 100.0 * double(i + 1));
    EXPECT_EQ(q, 0.5 + double(i));
    EXPECT_FALSE(bands[i]->on);
  }
  // Nine middle bands are four: six bands, at half-decade starts.
  const eqcurve::BandList six = eqcurve::RebuildBands(false, true, 9, 15, 22000, {});
  ASSERT_EQ(six.size(), 6u);
  EXPECT_NE(dynamic_cast<eqcurve::HiShelfFilterConstQ*>(six[5].get()), nullptr);
  double gain = 0, frequency = 0, q = 0;
  six[1]->getParameters(gain, frequency, q);
  EXPECT_NEAR(frequency, std::pow(10.0, 2.5), 1e-9);
  EXPECT_EQ(eqcurve::RebuildBands(false, false, -3, 15, 22000, {}).size(), 2u);
}

// The axis: the first sample at the bottom frequency, the last one step
// below the top; the active curve sums the bands that are on, the bypassed
// one the rest, and with the EQ off everything is bypassed.
TEST(EQResponseModel, CurvesSampleTheLogAxisAndSplitByTheSwitches) {
  EXPECT_DOUBLE_EQ(eqcurve::SampleFrequency(10, 22000, 55, 0), 10.0);
  EXPECT_NEAR(eqcurve::SampleFrequency(10, 22000, 55, 54), 19127, 1.0);

  eqcurve::BandList bands = eqcurve::RebuildBands(false, false, 2, 15, 22000, {});
  bands[0]->setParameters(6, 100, 1);
  bands[0]->on = true;
  bands[2]->setParameters(-4, 2000, 2);
  eqcurve::EQCurves curves;
  eqcurve::ComputeCurves(bands, 10, 22000, 55, true, curves);
  ASSERT_EQ(curves.active.size(), 55u);
  ASSERT_EQ(curves.linear.size(), 4u);
  EXPECT_NEAR(curves.linear[0], std::pow(10.0, 6.0 / 20), 1e-12);
  for (std::size_t i = 0; i < 55; ++i) {
    const double f = eqcurve::SampleFrequency(10, 22000, 55, int(i));
    EXPECT_DOUBLE_EQ(curves.active[i], bands[0]->responseDb(f, curves.linear[0]));
    EXPECT_DOUBLE_EQ(curves.bypassed[i], bands[2]->responseDb(f, curves.linear[2]));
    EXPECT_DOUBLE_EQ(curves.bands[2][i], curves.bypassed[i]);
  }
  eqcurve::ComputeCurves(bands, 10, 22000, 55, false, curves);
  for (std::size_t i = 0; i < 55; ++i) {
    EXPECT_EQ(curves.active[i], 0.0);
    EXPECT_DOUBLE_EQ(curves.bypassed[i], curves.bands[0][i] + curves.bands[2][i]);
  }
}

// --- The parametric EQ curve field ----------------------------------------------------------------------------------

constexpr draw::Colour kBlack = draw::rgb(1, 1, 1);
constexpr draw::Colour kWhite = draw::rgb(254, 254, 254);
constexpr draw::Colour kGrey85 = draw::rgb(85, 85, 85);
constexpr draw::Colour kGrey90 = draw::rgb(90, 90, 90);
constexpr draw::Colour kCut = draw::rgb(255, 150, 60);
constexpr draw::Colour kCutBright = draw::rgb(255, 200, 140);
constexpr draw::Colour kIsolation = draw::rgb(240, 80, 190);
constexpr draw::Colour kBorderActive = draw::rgb(235, 235, 235);
constexpr draw::Colour kIndication = draw::rgb(87, 230, 135);
constexpr draw::Colour kActive = 0x3333FF;  // the active curve's default (id 8)

void addCurveLibrary(zelktest::RecordingControlsLibrary& library) {
  library.addColour(L"Black", kBlack);
  library.addColour(L"White", kWhite);
  library.addColour(L"Grey 85", kGrey85);
  library.addColour(L"Grey 90", kGrey90);
  library.addColour(L"Hi Low Cut", kCut);
  library.addColour(L"Hi Low Cut Bright", kCutBright);
  library.addColour(L"Isolation", kIsolation);
  library.addColour(L"Border Active", kBorderActive);
  library.addColour(L"EQ Indication", kIndication);
  library.addColour(L"Field Bright", draw::rgb(62, 62, 62));
  library.addColour(L"Copy Paste Dirty Yellow", draw::rgb(176, 156, 40));
  library.addColour(L"IsolationBorder", draw::rgb(255, 90, 200));
  library.addList(L"Iso Trim Copy", 12, 12, 9);
}

// A 100 x 55 field: curve rectangle (10, 8, 90, 47), zero line at y = 27,
// 2.6 pixels per dB.
struct EqField {
  zelktest::RecordingControlsLibrary library;
  std::unique_ptr<zelktest::ControlUnderTest> control;

  explicit EqField(const std::vector<std::pair<std::int16_t, double>>& doubles = {},
                   const std::vector<std::pair<std::int16_t, std::int32_t>>& longs = {}, draw::Size size = {100, 55}) {
    addCurveLibrary(library);
    control = std::make_unique<zelktest::ControlUnderTest>("ZelkEQCurveControl", library);
    // The four bands at 100 Hz, 500 Hz, 2.5 kHz and 10 kHz, Q 1, on, flat.
    const double frequencies[] = {100, 500, 2500, 10000};
    for (std::int16_t k = 0; k < 4; ++k) {
      EXPECT_TRUE(control->set(std::int16_t(50 + k), frequencies[k]));
      EXPECT_TRUE(control->set(std::int16_t(60 + k), 1.0));
      EXPECT_TRUE(control->set(std::int16_t(80 + k), std::int32_t(1)));
    }
    for (const auto& [id, value] : doubles)
      EXPECT_TRUE(control->set(id, value)) << id;
    for (const auto& [id, value] : longs)
      EXPECT_TRUE(control->set(id, value)) << id;
    control->initialize(size.cx, size.cy);
  }
  const draw::Surface& paint() { return control->paint(); }
};

// Pixels of the colour in the columns x0 to x1 - 1 of the curve rectangle,
// above (rows 8 to 26) and below (rows 28 to 46) the zero line.
int above(const draw::Surface& p, int x0, int x1, draw::Colour c) { return zelktest::pixelsOf(p, {x0, 8, x1, 27}, c); }
int below(const draw::Surface& p, int x0, int x1, draw::Colour c) { return zelktest::pixelsOf(p, {x0, 28, x1, 47}, c); }

// All gains 0 (and the fresh field, whose bands have no frequency yet): the
// two zero lines only, the active one on top; the grid and frame in grey.
TEST(EQCurveField, FlatShowsOnlyTheZeroLines) {
  for (const bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "fresh" : "flat");
    zelktest::RecordingControlsLibrary library;
    addCurveLibrary(library);
    zelktest::ControlUnderTest bare("ZelkEQCurveControl", library);
    bare.initialize(100, 55);
    EqField flat;
    const draw::Surface& picture = fresh ? bare.paint() : flat.paint();
    zelktest::expectFilled(picture, {10, 27, 90, 28}, kActive);
    EXPECT_EQ(above(picture, 10, 90, kActive) + below(picture, 10, 90, kActive), 0);
    EXPECT_EQ(above(picture, 10, 90, kGrey85) + below(picture, 10, 90, kGrey85), 0);
    zelktest::expectPixel(picture, 9, 20, kGrey90);   // the frame's left edge
    zelktest::expectPixel(picture, 50, 5, kGrey90);   // its top
    zelktest::expectPixel(picture, 50, 16, kGrey90);  // the first quarter line: 5 + 47 / 4
    zelktest::expectPixel(picture, 2, 20, kBlack);    // no strip selection
  }
}

// +6 dB on the LMF band (500 Hz, at x = 10 + 80 log10(50) / log10(2200) = 50):
// hatched above the zero line, up to 27 - trunc(39 * 6 / 30) = 20; the columns
// far from it stay empty.
TEST(EQCurveField, ABoostIsHatchedAboveTheZeroLine) {
  EqField field({{71, 6.0}});
  const draw::Surface& picture = field.paint();
  EXPECT_GT(above(picture, 45, 56, kActive), 40);
  EXPECT_EQ(below(picture, 10, 90, kActive), 0);
  zelktest::expectPixel(picture, 50, 20, kActive);
  zelktest::expectPixel(picture, 50, 19, kBlack);
  EXPECT_EQ(above(picture, 75, 90, kActive), 0);
  EXPECT_EQ(above(picture, 10, 90, kGrey85), 0);

  EqField cut({{71, -6.0}});
  const draw::Surface& cutPicture = cut.paint();
  EXPECT_EQ(above(cutPicture, 10, 90, kActive), 0);
  EXPECT_GT(below(cutPicture, 45, 56, kActive), 40);
}

// The EQ off: the whole response in grey, the active pass only its zero
// line, in grey too. A band off while the EQ is on: that band alone grey.
TEST(EQCurveField, BypassedBandsAreGrey) {
  EqField off({{71, 6.0}, {73, 6.0}}, {{17, 0}});
  const draw::Surface& picture = off.paint();
  EXPECT_GT(above(picture, 45, 56, kGrey85), 40);
  EXPECT_GT(above(picture, 75, 90, kGrey85), 20);
  EXPECT_EQ(zelktest::pixelsOf(picture, {0, 0, 100, 55}, kActive), 0);
  zelktest::expectFilled(picture, {10, 27, 90, 28}, kGrey85);

  EqField bandOff({{71, 6.0}, {73, 6.0}}, {{81, 0}});
  const draw::Surface& split = bandOff.paint();
  EXPECT_GT(above(split, 45, 56, kGrey85), 40);
  EXPECT_EQ(above(split, 45, 56, kActive), 0);
  EXPECT_GT(above(split, 75, 90, kActive), 20);
}

// The EQ selected with band 2 (HMF, 2.5 kHz, x = 10 + 80 log10(250) /
// log10(2200) = 67) selected: its own curve in white over the others, inside
// the 3-pixel selection outline; a band the list lacks draws no white curve.
TEST(EQCurveField, TheSelectedBandInWhite) {
  EqField selected({{71, 6.0}, {72, 6.0}}, {{41, 1}, {46, 2}});
  const draw::Surface& picture = selected.paint();
  EXPECT_GT(above(picture, 62, 73, kWhite), 30);
  EXPECT_EQ(above(picture, 45, 51, kWhite), 0);
  EXPECT_GT(above(picture, 45, 51, kActive), 20);
  zelktest::expectPixel(picture, 8, 20, kIndication);

  for (const std::int32_t band : {7, -1}) {
    EqField outside({{71, 6.0}, {72, 6.0}}, {{41, 1}, {46, band}});
    EXPECT_EQ(above(outside.paint(), 10, 90, kWhite), 0) << band;
  }
  // Link set-up: the outline in white; the EQ not selected: no white pass.
  EqField link({{72, 6.0}}, {{47, 1}, {46, 2}});
  const draw::Surface& linked = link.paint();
  zelktest::expectPixel(linked, 8, 20, kWhite);
  EXPECT_EQ(above(linked, 62, 73, kWhite), 0);
}

// The cut bars along rows 7 and 8: the low one from x = 9 to X(80 Hz) = 10 +
// trunc(80 log10(8) / log10(2200)) = 31, the high one from X(16 kHz) = 86 to
// 90; grey while off, "Hi Low Cut" while on, both "Isolation" when the
// filters are isolated whatever their switches; the bright step at the ends.
TEST(EQCurveField, CutBars) {
  const std::vector<std::pair<std::int16_t, double>> cuts = {{42, 80.0}, {43, 16000.0}};
  EqField off(cuts);
  const draw::Surface& grey = off.paint();
  zelktest::expectFilled(grey, {9, 7, 30, 9}, kGrey90);
  zelktest::expectPixel(grey, 30, 7, kGrey90);
  zelktest::expectFilled(grey, {87, 7, 90, 9}, kGrey90);
  zelktest::expectPixel(grey, 31, 7, kCutBright);
  zelktest::expectPixel(grey, 30, 8, kCutBright);
  zelktest::expectPixel(grey, 86, 7, kCutBright);

  EqField on(cuts, {{44, 1}, {45, 0}});
  const draw::Surface& lit = on.paint();
  zelktest::expectFilled(lit, {9, 7, 30, 9}, kCut);
  zelktest::expectFilled(lit, {87, 7, 90, 9}, kGrey90);

  EqField isolated(cuts, {{44, 1}, {45, 0}, {86, 1}});
  const draw::Surface& marked = isolated.paint();
  zelktest::expectFilled(marked, {9, 7, 30, 9}, kIsolation);
  zelktest::expectFilled(marked, {87, 7, 90, 9}, kIsolation);
}

// A 40-pixel field still samples 55 points; its hatching stays within the
// curve rectangle (10, 8, 30, 47).
TEST(EQCurveField, NarrowFieldKeepsItsColumnsInside) {
  EqField narrow({{70, 9.0}, {71, 9.0}, {72, 9.0}, {73, 9.0}}, {}, {40, 55});
  const draw::Surface& picture = narrow.paint();
  EXPECT_GT(zelktest::pixelsOf(picture, {10, 8, 30, 27}, kActive), 50);
  EXPECT_EQ(zelktest::pixelsOf(picture, {0, 0, 10, 55}, kActive), 0);
  EXPECT_EQ(zelktest::pixelsOf(picture, {30, 0, 40, 55}, kActive), 0);
}

// The strip selected: 5-pixel bars at both sides, only the left one in the
// small form.
TEST(EQCurveField, StripSelectionBars) {
  EqField full({}, {{40, 1}});
  const draw::Surface& both = full.paint();
  zelktest::expectFilled(both, {0, 0, 5, 55}, kBorderActive);
  zelktest::expectFilled(both, {95, 0, 100, 55}, kBorderActive);

  zelktest::RecordingControlsLibrary library;
  addCurveLibrary(library);
  zelktest::ControlUnderTest small("ZelkEQCurveControl", library);
  EXPECT_TRUE(small.set(40, std::int32_t(1)));
  EXPECT_TRUE(small.set(3, L"Small EQ Mode"));
  small.initialize(100, 55);
  const draw::Surface& left = small.paint();
  zelktest::expectFilled(left, {0, 0, 5, 55}, kBorderActive);
  EXPECT_EQ(zelktest::pixelsOf(left, {95, 0, 100, 55}, kBorderActive), 0);
}

// The curve follows a band value that arrives after the first paint (and
// only then is it computed again); a shelf switch rebuilds the list with its
// values; an id outside the table is refused.
TEST(EQCurveField, FollowsValuesAfterThePaint) {
  EqField field;
  EXPECT_EQ(above(field.paint(), 10, 90, kActive), 0);
  EXPECT_TRUE(field.control->set(70, 12.0));
  // The LF band a low shelf (the default): the lows hatched up to the top.
  const draw::Surface shelf = field.paint().clone();
  zelktest::expectPixel(shelf, 11, 14, kActive);
  zelktest::expectPixel(shelf, 11, 12, kBlack);
  EXPECT_TRUE(field.control->set(2, std::int32_t(0)));
  // A bell at 100 Hz: the lowest columns fall back towards the zero line.
  const draw::Surface& bell = field.paint();
  EXPECT_LT(above(bell, 10, 16, kActive), above(shelf, 10, 16, kActive));
  EXPECT_GT(above(bell, 25, 35, kActive), 40);
  for (const std::int16_t id : {1, 15, 21, 54, 88})
    EXPECT_FALSE(field.control->set(id, std::int32_t(1))) << id;
  EXPECT_FALSE(field.control->set(70, std::int32_t(3)));  // a gain is a double
}

// --- The dynamics curve field --------------------------------------------------------------------------------------

constexpr draw::Colour kCurveOn = 0x4DFF4D;
constexpr draw::Colour kCurveOff = 0x828282;
constexpr draw::Colour kCurveFrame = 0x787878;

struct DynamicsField {
  zelktest::RecordingControlsLibrary library;
  std::unique_ptr<zelktest::ControlUnderTest> control;

  explicit DynamicsField(const std::vector<std::pair<std::int16_t, double>>& doubles = {},
                         const std::vector<std::pair<std::int16_t, std::int32_t>>& longs = {},
                         draw::Size size = {100, 56}, const std::wstring& mode = L"") {
    addCurveLibrary(library);
    library.addColour(L"DYN Indication", draw::rgb(191, 128, 255));
    library.addFont(L"Dynamics Control", draw::Font(L"Arial", -10, 700));
    for (const wchar_t* name : {L"Dynamics Gate", L"Dynamics Deesser"})
      library.addList(name, 26, 10, 2);
    for (const wchar_t* name : {L"Dynamics Gate Small", L"Dynamics Deesser Small"})
      library.addList(name, 13, 10, 2);
    library.addList(L"DynamicsIndicator", 8, 5, 4);
    library.addList(L"DynamicsIndicator Small", 6, 4, 4);
    control = std::make_unique<zelktest::ControlUnderTest>("ZelkDynamicsCurveControl", library);
    for (const auto& [id, value] : doubles)
      EXPECT_TRUE(control->set(id, value)) << id;
    for (const auto& [id, value] : longs)
      EXPECT_TRUE(control->set(id, value)) << id;
    if (!mode.empty()) {
      EXPECT_TRUE(control->set(3, mode));
    }
    control->initialize(size.cx, size.cy);
  }
  const draw::Surface& paint() {
    library.clear();
    return control->paint();
  }
};

DrawnCell plainCell(const wchar_t* list, int cell, int x, int y) {
  return {list, cell, {x, y}, DrawnCell::Mode::Plain, 0};
}

// The defaults on 100 x 56: area (9, 5, 55, 51), 46 pixels for 70 dB; the
// threshold of -40 dB 42 pixels from the top right, the knee at (13, 47),
// ratio 2: the line ends at y = 5 + 42 - 21 = 26. Column 54 is hatched from
// the unity line (y = 6) down to the compressed line (27); the grid of one
// division crosses at (32, 28); the frame in its grey.
TEST(DynamicsCurveField, DefaultsHatchTheGainReduction) {
  DynamicsField field;
  const draw::Surface& picture = field.paint();
  zelktest::expectFilled(picture, {54, 6, 55, 27}, kCurveOn);
  zelktest::expectPixel(picture, 54, 27, kBlack);
  zelktest::expectPixel(picture, 11, 49, kCurveOn);  // the unity line (the frame covers its last pixel)
  zelktest::expectPixel(picture, 10, 48, kBlack);    // below the knee: no make-up
  zelktest::expectPixel(picture, 20, 28, draw::Colour(0x5B5B5B));
  zelktest::expectPixel(picture, 32, 45, draw::Colour(0x5B5B5B));
  zelktest::expectPixel(picture, 9, 30, kCurveFrame);
  zelktest::expectPixel(picture, 40, 5, kCurveFrame);
  zelktest::expectPixel(picture, 55, 30, kCurveFrame);
  EXPECT_TRUE(field.library.cells().empty());  // no lamp section
}

// Compressor and limiter off: the unity line in grey and nothing else but
// the grid and the frame.
TEST(DynamicsCurveField, SectionsOffLeaveTheGreyUnityLine) {
  DynamicsField field({}, {{21, 0}});
  const draw::Surface& picture = field.paint();
  EXPECT_EQ(zelktest::pixelsOf(picture, {0, 0, 100, 56}, kCurveOn), 0);
  zelktest::expectPixel(picture, 30, 30, kCurveOff);
  EXPECT_EQ(zelktest::pixelsOf(picture, {50, 11, 55, 50}, kCurveOff), 0);
}

// The limiter at -25 dB over the compressor: 32 pixels from the top, so no
// hatching rises above y = 37, and its ceiling is a line from the right edge
// to the threshold point at x = 23.
TEST(DynamicsCurveField, TheLimiterCapsTheHatching) {
  DynamicsField field({}, {{20, 1}});
  const draw::Surface& picture = field.paint();
  EXPECT_EQ(zelktest::pixelsOf(picture, {50, 11, 51, 37}, kCurveOn), 0);
  zelktest::expectFilled(picture, {24, 37, 55, 38}, kCurveOn);
  // A make-up gain of +6 dB lifts the compressed line by 3 pixels and
  // hatches below the knee.
  DynamicsField makeUp({{16, 6.0}});
  const draw::Surface& lifted = makeUp.paint();
  zelktest::expectFilled(lifted, {10, 48, 11, 50}, kCurveOn);
  zelktest::expectFilled(lifted, {54, 6, 55, 24}, kCurveOn);
  zelktest::expectPixel(lifted, 54, 25, kBlack);
}

// Line mode with the gate on at -20 dB: the gate's drop from the threshold
// point (26, 39) down to the bottom at x = 13, 2 pixels wide; with the gate
// off no line there.
TEST(DynamicsCurveField, LineModeDrawsTheGateDrop) {
  for (const std::int32_t gate : {1, 0}) {
    DynamicsField field({{13, -20.0}, {14, 25.0}}, {{17, 0}, {21, 0}, {20, 1}, {23, gate}});
    const draw::Surface& picture = field.paint();
    if (gate == 1) {
      EXPECT_GT(zelktest::pixelsOf(picture, {19, 43, 22, 47}, kCurveOn), 2);
    } else {
      EXPECT_EQ(zelktest::pixelsOf(picture, {19, 43, 22, 47}, kCurveOn), 0);
    }
  }
}

// The lamps: the gate's constant 0 with the gate off (the mix fields) shows
// the gate's caption off and three unlit lamps; the gate on and closing
// lights the middle one; the de-esser at level 3 lights three of five.
TEST(DynamicsCurveField, GateAndDeesserLamps) {
  DynamicsField mix({}, {{26, 0}, {23, 0}});
  mix.paint();
  EXPECT_EQ(
      mix.library.cells(),
      (std::vector<DrawnCell>{plainCell(L"Dynamics Gate", 1, 65, 8), plainCell(L"DynamicsIndicator", 3, 68, 20),
                              plainCell(L"DynamicsIndicator", 3, 68, 31), plainCell(L"DynamicsIndicator", 3, 68, 42)}));
  DynamicsField closing({}, {{26, 0}, {23, 1}, {27, 1}});
  closing.paint();
  EXPECT_EQ(
      closing.library.cells(),
      (std::vector<DrawnCell>{plainCell(L"Dynamics Gate", 0, 65, 8), plainCell(L"DynamicsIndicator", 3, 68, 20),
                              plainCell(L"DynamicsIndicator", 1, 68, 31), plainCell(L"DynamicsIndicator", 3, 68, 42)}));
  DynamicsField deesser({}, {{26, 1}, {24, 1}, {28, 3}});
  deesser.paint();
  std::vector<DrawnCell> lamps = {plainCell(L"Dynamics Deesser", 0, 65, 8)};
  for (int i = 1; i <= 5; ++i)
    lamps.push_back(plainCell(L"DynamicsIndicator", i <= 3 ? 2 : 3, 68, 12 + 6 * i));
  EXPECT_EQ(deesser.library.cells(), lamps);
}

// A diagram height of 56 on a 75-pixel field: area (9, 14, 55, 60), the lamps
// 9 pixels lower.
TEST(DynamicsCurveField, DiagramHeightCentresTheArea) {
  DynamicsField field({}, {{47, 56}, {26, 0}}, {100, 75});
  const draw::Surface& picture = field.paint();
  zelktest::expectPixel(picture, 9, 14, kCurveFrame);
  zelktest::expectPixel(picture, 9, 58, kCurveFrame);
  zelktest::expectPixel(picture, 55, 14, kCurveFrame);
  zelktest::expectPixel(picture, 9, 61, kBlack);
  EXPECT_EQ(field.library.cells().front(), plainCell(L"Dynamics Gate", 1, 65, 17));
}

// The small form: 16 columns of the diagram at x = 9 to 24 (the right end of
// the hatching, which lies at x 39 to 54 of the full diagram), no frame, the
// small lamps at x = 28, the strip's bar on the right only.
TEST(DynamicsCurveField, SmallFormShowsTheDiagramsRightEdge) {
  DynamicsField full;
  const draw::Surface& whole = full.paint();
  DynamicsField field({}, {{40, 1}, {26, 0}}, {50, 56}, L"Small Dynamics");
  const draw::Surface picture = field.paint().clone();
  for (int x = 9; x < 25; ++x)
    for (int y = 5; y < 51; ++y)
      ASSERT_EQ(picture.pixel(x, y) == kCurveOn, whole.pixel(x + 30, y) == kCurveOn) << x << ", " << y;
  EXPECT_GT(zelktest::pixelsOf(picture, {9, 5, 25, 51}, kCurveOn), 100);
  EXPECT_EQ(zelktest::pixelsOf(picture, {25, 0, 45, 56}, kCurveOn), 0);
  EXPECT_EQ(zelktest::pixelsOf(picture, {0, 0, 50, 56}, kCurveFrame), 0);
  zelktest::expectFilled(picture, {45, 0, 50, 56}, kBorderActive);
  EXPECT_EQ(zelktest::pixelsOf(picture, {0, 0, 5, 56}, kBorderActive), 0);
  EXPECT_EQ(field.library.cells().front(), plainCell(L"Dynamics Gate Small", 1, 28, 8));
  EXPECT_EQ(field.library.cells().back(), plainCell(L"DynamicsIndicator Small", 3, 28, 42));
  // The same picture at the next paint, from the kept scratch picture.
  const draw::Surface again = field.paint().clone();
  EXPECT_EQ(zelktest::pixelsOf(again, {9, 5, 25, 51}, kCurveOn), zelktest::pixelsOf(picture, {9, 5, 25, 51}, kCurveOn));
}

// A level range without extent draws no line and no hatching; a ratio of 0
// draws as 2; unknown ids are refused.
TEST(DynamicsCurveField, EmptyRangeAndZeroRatio) {
  DynamicsField empty({}, {{5, 10}, {6, 10}, {26, 0}});
  const draw::Surface& flat = empty.paint();
  EXPECT_EQ(zelktest::pixelsOf(flat, {0, 0, 100, 56}, kCurveOn), 0);
  zelktest::expectPixel(flat, 9, 30, kCurveFrame);
  EXPECT_EQ(empty.library.cells().size(), 4u);

  DynamicsField zero({{8, 0.0}});
  DynamicsField two({{8, 2.0}});
  const int zeroPixels = zelktest::pixelsOf(zero.paint(), {0, 0, 100, 56}, kCurveOn);
  EXPECT_EQ(zeroPixels, zelktest::pixelsOf(two.paint(), {0, 0, 100, 56}, kCurveOn));
  for (const std::int16_t id : {1, 10, 11, 19, 22, 48})
    EXPECT_FALSE(zero.control->set(id, std::int32_t(1))) << id;
  EXPECT_FALSE(zero.control->set(9, std::int32_t(-20)));  // a threshold is a double
}

// --- The bus send field ----------------------------------------------------------------------------------------------

constexpr draw::Colour kYellow = draw::rgb(255, 221, 0);

struct BusSendField {
  zelktest::RecordingControlsLibrary library;
  std::unique_ptr<zelktest::ControlUnderTest> control;

  // An AUX send's level field as the definitions feed it, with the values
  // of the case after.
  explicit BusSendField(const std::vector<std::pair<std::int16_t, std::int32_t>>& longs,
                        const std::vector<std::pair<std::int16_t, double>>& doubles = {},
                        const std::vector<std::pair<std::int16_t, std::wstring>>& texts = {}) {
    addCurveLibrary(library);
    library.addColour(L"Copy Paste Yellow", kYellow);
    library.addColour(L"AUX Indication", kIndication);
    library.addColour(L"Field Dark", draw::rgb(46, 46, 46));
    for (const wchar_t* font :
         {L"Field Description", L"Field Sub Description", L"Value", L"Value Unit", L"User Name", L"Function Key"})
      library.addFont(font, draw::Font(L"Arial", -11, 400));
    for (const wchar_t* list : {L"TCX Background Blank", L"TCX AUX SEND Background ON Orange",
                                L"TCX Bus Group Background", L"TCX AUX SEND Background OFF"})
      library.addList(list, 100, 86, 1);
    for (const wchar_t* list :
         {L"TCX Bus Aux Button Select", L"TCX Bus Aux Button Deselect", L"TCX Bus Group Button Select",
          L"TCX Bus Group Button Deselect", L"TCX AUX SEND ON", L"TCX AUX SEND OFF"})
      library.addList(list, 40, 16, 1);
    for (const wchar_t* list : {L"AUX Level", L"AUX Level Grey"})
      library.addList(list, 40, 46, 30);
    for (const wchar_t* list : {L"AUX Pan", L"AUX Pan Grey"})
      library.addList(list, 54, 46, 60);
    for (const wchar_t* list : {L"BUS Send Audio Point", L"BUS Send Audio Point Grey", L"BUS Send Audio Point GRP",
                                L"BUS Send Audio Point GRP Grey"})
      library.addList(list, 54, 46, 5);
    library.addList(L"TCX Bus Send Stereo Indicator", 30, 12, 1);
    control = std::make_unique<zelktest::ControlUnderTest>("ZelkBusSendControl", library);
    const std::vector<std::pair<std::int16_t, std::int32_t>> fed = {{1, 0}, {4, 1},  {5, 2},  {6, 1},
                                                                    {8, 1}, {15, 1}, {30, 1}, {33, 1}};
    for (const auto& [id, value] : fed)
      EXPECT_TRUE(control->set(id, value)) << id;
    for (const auto& [id, value] :
         std::vector<std::pair<std::int16_t, std::wstring>>{{28, L"TCX AUX SEND OFF"},
                                                            {29, L"TCX AUX SEND ON"},
                                                            {31, L"TCX AUX SEND Background OFF"},
                                                            {32, L"TCX AUX SEND Background ON Orange"},
                                                            {27, L"Monitor 1"}})
      EXPECT_TRUE(control->set(id, value)) << id;
    for (const auto& [id, value] : longs)
      EXPECT_TRUE(control->set(id, value)) << id;
    for (const auto& [id, value] : doubles)
      EXPECT_TRUE(control->set(id, value)) << id;
    for (const auto& [id, value] : texts)
      EXPECT_TRUE(control->set(id, value)) << id;
    control->initialize(100, 86);
  }
  const draw::Surface& paint() {
    library.clear();
    return control->paint();
  }
  std::vector<std::wstring> texts() const {
    std::vector<std::wstring> drawn;
    for (const draw::DrawnText& text : control->textsDrawn())
      if (!text.text.empty()) drawn.push_back(text.text);
    return drawn;
  }
};

DrawnCell alphaCell(const wchar_t* list, int cell, int x, int y) {
  return {list, cell, {x, y}, DrawnCell::Mode::Alpha, 0};
}

// An AUX send on at -5 dB: the orange background, the description, the
// level with its knob, the aux key and the tap text; off: the blank
// background, the key deselected and the grey knob.
TEST(BusSendField, LevelLayoutOnAndOff) {
  BusSendField on({{3, 1}, {18, 1}, {9, 23}}, {{7, -5.0}});
  on.paint();
  EXPECT_EQ(on.library.cells(), (std::vector<DrawnCell>{alphaCell(L"TCX AUX SEND Background ON Orange", 0, 0, 0),
                                                        alphaCell(L"TCX Bus Aux Button Select", 0, 3, 67),
                                                        alphaCell(L"AUX Level", 23, 57, 2)}));
  EXPECT_EQ(on.texts(), (std::vector<std::wstring>{L"Monitor 1", L"-5.0", L"dB", L"PRE-FADE"}));
  const draw::DrawnText* tap = on.control->textDrawn(L"PRE-FADE");
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->rect, (draw::Rect{3, 51, 53, 63}));
  EXPECT_EQ(tap->colour, kWhite);

  BusSendField off({{3, 0}, {18, 0}, {9, 17}}, {{7, -20.0}});
  off.paint();
  EXPECT_EQ(off.library.cells(), (std::vector<DrawnCell>{alphaCell(L"TCX Background Blank", 0, 0, 0),
                                                         alphaCell(L"TCX Bus Aux Button Deselect", 0, 3, 67),
                                                         alphaCell(L"AUX Level Grey", 17, 57, 2)}));
  // A group send on: the group's background and key.
  BusSendField group({{3, 1}, {18, 1}, {14, 1}});
  group.paint();
  EXPECT_EQ(group.library.cells().front(), alphaCell(L"TCX Bus Group Background", 0, 0, 0));
  EXPECT_EQ(group.library.cells().back(), alphaCell(L"TCX Bus Group Button Select", 0, 3, 67));
}

// -95 dB shows "-inf" without a unit; the short name shows where it is not
// the user name apart from case.
TEST(BusSendField, MinusInfinityAndShortName) {
  BusSendField muted({{3, 1}, {18, 1}}, {{7, -95.0}}, {{26, L"Mon"}});
  muted.paint();
  EXPECT_EQ(muted.texts(), (std::vector<std::wstring>{L"Monitor 1", L"Mon", L"-inf", L"PRE-FADE"}));
  const draw::DrawnText* name = muted.control->textDrawn(L"Mon");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->rect, (draw::Rect{4, 34, 54, 48}));
  BusSendField same({{3, 1}, {18, 1}}, {{7, -95.0}}, {{26, L"MONITOR 1"}});
  same.paint();
  EXPECT_EQ(same.texts(), (std::vector<std::wstring>{L"Monitor 1", L"-inf", L"PRE-FADE"}));
}

// The tap point copy-marked: redrawn in "Copy Paste Yellow" on black at
// (2, 51, 53, 63); isolated: in "Isolation".
TEST(BusSendField, MarkedTapPoint) {
  for (const bool copy : {true, false}) {
    BusSendField field({{3, 1}, {18, 1}, {copy ? std::int16_t(22) : std::int16_t(24), 1}}, {{7, -10.0}});
    const draw::Surface& picture = field.paint();
    const std::vector<std::wstring> texts = field.texts();
    ASSERT_EQ(std::count(texts.begin(), texts.end(), L"PRE-FADE"), 2);
    const draw::DrawnText& last = field.control->textsDrawn().back();
    EXPECT_EQ(last.text, L"PRE-FADE");
    EXPECT_EQ(last.rect, (draw::Rect{2, 51, 53, 63}));
    EXPECT_EQ(last.colour, copy ? kYellow : kIsolation);
    zelktest::expectPixel(picture, 2, 52, kBlack);
  }
}

// The audio-point layout: pre-fade is cell 3 of the lit picture with its
// text; a send off shows the grey one; a tap position of 5 has neither text
// nor cell.
TEST(BusSendField, AudioPointLayout) {
  BusSendField prefade({{4, 0}, {3, 1}, {18, 1}});
  prefade.paint();
  EXPECT_EQ(prefade.library.cells().back(), alphaCell(L"BUS Send Audio Point", 3, 7, 20));
  const draw::DrawnText* tap = prefade.control->textDrawn(L"PRE-FADE");
  ASSERT_NE(tap, nullptr);
  EXPECT_EQ(tap->rect, (draw::Rect{9, 51, 58, 63}));

  BusSendField groupOff({{4, 0}, {3, 0}, {14, 1}, {5, 3}});
  groupOff.paint();
  EXPECT_EQ(groupOff.library.cells().back(), alphaCell(L"BUS Send Audio Point GRP Grey", 4, 7, 20));
  EXPECT_NE(groupOff.control->textDrawn(L"PST-FADE"), nullptr);

  BusSendField beyond({{4, 0}, {3, 1}, {18, 1}, {5, 5}});
  beyond.paint();
  EXPECT_TRUE(beyond.library.cellsOf(L"BUS Send Audio Point").empty());
  EXPECT_EQ(beyond.texts(), (std::vector<std::wstring>{L"Monitor 1"}));
  BusSendField beyondLevel({{3, 1}, {18, 1}, {5, 5}}, {{7, -10.0}});
  beyondLevel.paint();
  EXPECT_EQ(beyondLevel.texts(), (std::vector<std::wstring>{L"Monitor 1", L"-10.0", L"dB"}));
}

// The pan of a stereo send: its text and the plain knob cell; without a
// valid pan the stereo mark; a bus of another type: the stored background
// only; the separator's lines at width 0.
TEST(BusSendField, PanStereoOtherTypeAndSeparator) {
  BusSendField pan({{3, 1}, {18, 1}, {8, -1}, {15, 2}, {11, 1}, {12, 22}}, {}, {{10, L"L24"}});
  pan.paint();
  EXPECT_EQ(pan.library.cells().back(), (DrawnCell{L"AUX Pan", 22, {7, 20}, DrawnCell::Mode::Plain, 0}));
  const draw::DrawnText* panText = pan.control->textDrawn(L"L24");
  ASSERT_NE(panText, nullptr);
  EXPECT_GE(panText->rect.left, 52);  // right-aligned in the value box (52, 5, 97, 19)
  EXPECT_LE(panText->rect.right, 97);
  BusSendField stereo({{3, 1}, {18, 1}, {15, 2}});
  stereo.paint();
  EXPECT_EQ(stereo.library.cells().back(), alphaCell(L"TCX Bus Send Stereo Indicator", 0, 64, 51));

  BusSendField other({{3, 1}, {14, 2}});
  other.paint();
  EXPECT_EQ(other.library.cells(), (std::vector<DrawnCell>{alphaCell(L"TCX AUX SEND Background OFF", 0, 0, 0)}));
  EXPECT_TRUE(other.texts().empty());

  BusSendField separator({{3, 1}, {15, 0}}, {}, {{2, L"true"}});
  const draw::Surface& lines = separator.paint();
  EXPECT_EQ(separator.library.cells(),
            (std::vector<DrawnCell>{alphaCell(L"TCX AUX SEND Background ON Orange", 0, 0, 0)}));
  EXPECT_TRUE(separator.texts().empty());
  zelktest::expectPixel(lines, 0, 10, kIndication);  // the mark down the left edge, rows 3 to 63
  zelktest::expectPixel(lines, 50, 85, draw::rgb(0, 0, 0));
  zelktest::expectPixel(lines, 50, 0, draw::rgb(171, 171, 171));
  for (const std::int16_t id : {16, 34, 0})
    EXPECT_FALSE(separator.control->set(id, std::int32_t(1))) << id;
}

// --- The graphic EQ curve field --------------------------------------------------------------------------------------

constexpr draw::Colour kMarkRed = 0x0000FF;
constexpr draw::Colour kOffGrey = 0x555555;

struct GeqField {
  zelktest::RecordingControlsLibrary library;
  std::unique_ptr<zelktest::ControlUnderTest> control;

  explicit GeqField(const std::vector<std::pair<std::int16_t, double>>& gains,
                    const std::vector<std::pair<std::int16_t, std::int32_t>>& longs,
                    const std::wstring& algorithm = L"", draw::Size size = {100, 54}) {
    addCurveLibrary(library);
    library.addFont(L"Field Sub Description", draw::Font(L"Arial", -10, 400));
    control = std::make_unique<zelktest::ControlUnderTest>("ZelkGEQCurveControl", library);
    for (const auto& [id, value] : gains)
      EXPECT_TRUE(control->set(id, value)) << id;
    for (const auto& [id, value] : longs)
      EXPECT_TRUE(control->set(id, value)) << id;
    EXPECT_TRUE(control->set(35, algorithm));
    control->initialize(size.cx, size.cy);
  }
  const draw::Surface& paint() {
    library.clear();
    return control->paint();
  }
};

// A 100 x 54 field: c = 26, the scale box (10, 5, 90, 49), thirty columns of
// two pixels from x = 11 to 70 in rows 6 to 47, the zero line, the labels
// centred in x 70 to 90.
TEST(GEQCurveField, ScaleColumnsAndLabels) {
  GeqField field({}, {{34, 1}});
  const draw::Surface& picture = field.paint();
  zelktest::expectPixel(picture, 10, 5, kGrey90);
  zelktest::expectPixel(picture, 89, 48, kGrey90);
  zelktest::expectFilled(picture, {11, 6, 13, 26}, draw::Colour(0x282828));
  zelktest::expectFilled(picture, {13, 6, 15, 26}, draw::Colour(0x1E1E1E));
  zelktest::expectFilled(picture, {69, 28, 71, 48}, draw::Colour(0x1E1E1E));
  zelktest::expectPixel(picture, 71, 30, kBlack);
  zelktest::expectFilled(picture, {11, 26, 71, 28}, kMarkRed);  // the flat marks over the zero line
  zelktest::expectFilled(picture, {71, 26, 72, 28}, draw::Colour(0x595959));
  std::vector<std::wstring> texts;
  for (const draw::DrawnText& text : field.control->textsDrawn())
    texts.push_back(text.text);
  EXPECT_EQ(texts, (std::vector<std::wstring>{L"+12", L"0", L"-12"}));
  EXPECT_EQ(field.control->textDrawn(L"+12")->rect, (draw::Rect{70, 5, 90, 21}));
  EXPECT_EQ(field.control->textDrawn(L"-12")->rect, (draw::Rect{70, 38, 90, 54}));
  EXPECT_EQ(field.control->textDrawn(L"0")->colour, kWhite);
}

// Band 1 at +12 dB in the default scale covers x 11-12, y 6-7; at -12 dB y
// 46-47. "+6/-6": +6 dB lies 20 pixels above the centre too. "0/-24": the
// marks follow the labels, 0 dB at the top, -12 on the centre, -24 at the
// bottom; the zero line beside the top label.
TEST(GEQCurveField, MarksByScale) {
  struct Row {
    const wchar_t* algorithm;
    double gain;
    int y;
  };
  for (const Row& row :
       {Row{L"", 12, 6}, Row{L"", -12, 46}, Row{L"Graphic EQ +6/-6", 6, 6}, Row{L"Graphic EQ +6/-6", -3, 36},
        Row{L"Graphic EQ 0/-24", 0, 6}, Row{L"Graphic EQ 0/-24", -12, 26}, Row{L"Graphic EQ 0/-24", -24, 46},
        Row{L"graphic eq +6/-6", 6, 16}}) {
    SCOPED_TRACE(testing::Message() << row.gain << " dB at " << row.y);
    GeqField field({{1, row.gain}}, {{34, 1}}, row.algorithm);
    const draw::Surface& picture = field.paint();
    zelktest::expectFilled(picture, {11, row.y, 13, row.y + 2}, kMarkRed);
    EXPECT_EQ(zelktest::pixelsOf(picture, {11, 0, 13, 54}, kMarkRed), 4);
  }
  GeqField cut({}, {{34, 1}}, L"Graphic EQ 0/-24");
  const draw::Surface& picture = cut.paint();
  zelktest::expectFilled(picture, {13, 8, 72, 10}, draw::Colour(0x595959));
  EXPECT_EQ(cut.control->textsDrawn().front().text, L"0");  // the top label
}

// The equaliser off: marks and labels grey, the zero line and columns as
// they were.
TEST(GEQCurveField, OffIsGrey) {
  GeqField field({{1, 12.0}}, {{34, 0}});
  const draw::Surface& picture = field.paint();
  zelktest::expectFilled(picture, {11, 6, 13, 8}, kOffGrey);
  EXPECT_EQ(zelktest::pixelsOf(picture, {0, 0, 100, 54}, kMarkRed), 0);
  EXPECT_EQ(field.control->textDrawn(L"+12")->colour, kOffGrey);
  zelktest::expectFilled(picture, {13, 6, 15, 26}, draw::Colour(0x1E1E1E));
}

// The equaliser's copy state alone marks the frame as copied (state 2: the
// indicator's cell 0), or state 5 with the channel fully isolated (the
// isolation ground); the strip's bands and the selection outline.
TEST(GEQCurveField, MarksAndSelection) {
  GeqField copied({}, {{39, 1}});
  const draw::Surface& plain = copied.paint();
  EXPECT_EQ(copied.library.cellsOf(L"Iso Trim Copy"),
            (std::vector<DrawnCell>{DrawnCell{L"Iso Trim Copy", 0, {8, 0}, DrawnCell::Mode::Plain, 0}}));
  zelktest::expectPixel(plain, 2, 30, kBlack);
  GeqField isolated({}, {{39, 1}, {40, 2}});
  const draw::Surface& ground = isolated.paint();
  zelktest::expectPixel(ground, 2, 30, draw::rgb(255, 90, 200));
  EXPECT_EQ(isolated.library.cellsOf(L"Iso Trim Copy").size(), 1u);

  GeqField selected({}, {{32, 1}, {33, 1}});
  const draw::Surface& frame = selected.paint();
  zelktest::expectFilled(frame, {0, 0, 5, 54}, kBorderActive);
  zelktest::expectFilled(frame, {95, 0, 100, 54}, kBorderActive);
  zelktest::expectPixel(frame, 8, 30, kIndication);
  for (const std::int16_t id : {0, 31, 42})
    EXPECT_FALSE(selected.control->set(id, 1.0)) << id;
  EXPECT_TRUE(selected.control->set(36, std::vector<std::wstring>{L"Q47"}));
}

// --- The bus, bus selection, bus format and matrix position fields -------------------------------------------------

constexpr draw::Colour kPanDark = draw::rgb(20, 30, 40);
constexpr draw::Colour kAuxFill = draw::rgb(255, 153, 64);
constexpr draw::Colour kGreyFill = draw::rgb(204, 204, 204);

// A control of the library over a recording library that holds the bus
// fields' colours, fonts and lists.
struct BusLibraryField {
  zelktest::RecordingControlsLibrary library;
  std::unique_ptr<zelktest::ControlUnderTest> control;

  explicit BusLibraryField(const std::string& name) {
    addCurveLibrary(library);
    library.addColour(L"PAN Dark", kPanDark);
    for (const wchar_t* group : {L"AUX", L"GRP", L"MTX", L"GREY", L"MON"}) {
      library.addColour(std::wstring(group) + L" Highlight", draw::rgb(250, 250, 250));
      library.addColour(std::wstring(group) + L" Dark", draw::rgb(5, 5, 5));
      library.addColour(std::wstring(group) + L" Bright", draw::rgb(60, 60, 60));
    }
    library.addColour(L"AUX Indication", kAuxFill);
    library.addColour(L"GRP Indication", draw::rgb(80, 230, 192));
    library.addColour(L"MTX Indication", draw::rgb(128, 138, 255));
    library.addColour(L"GREY Indication", kGreyFill);
    library.addColour(L"MON Indication", draw::rgb(138, 230, 92));
    for (const wchar_t* font :
         {L"Field Description", L"Field Sub Description", L"Value", L"Value Unit", L"User Name", L"Function Key"})
      library.addFont(font, draw::Font(L"Arial", -11, 400));
    for (const wchar_t* list :
         {L"TCX Background Blank", L"TCX AUX SEND Background ON Orange", L"TCX Bus Group Background",
          L"TCX Bus Matrix Background", L"TCX AUX SEND Background OFF", L"TCX DYN Background Light",
          L"TCX DYN Background Blank", L"MTX CONTR SCREEN TCX BG"})
      library.addList(list, 100, 86, 1);
    for (const wchar_t* prefix : {L"TCX Bus Aux Button", L"TCX Bus Group Button", L"TCX Bus Mtx Button",
                                  L"TCX Bus Send SOLO Button", L"TCX Bus Send TB ASSIGN Button"})
      for (const wchar_t* word : {L" Select", L" Deselect"})
        library.addList(std::wstring(prefix) + word, 40, 16, 1);
    for (const wchar_t* list : {L"AUX Level", L"AUX Level Grey", L"MTX Level", L"MTX Level Grey"})
      library.addList(list, 40, 46, 30);
    library.addList(L"Bus Format", 54, 46, 2);
    library.addList(L"MTX IN Position", 54, 46, 4);
    library.addList(L"MTX OUT Position", 54, 46, 4);
    library.addList(L"MON Config Lock", 18, 12, 1, false);
    control = std::make_unique<zelktest::ControlUnderTest>(name, library);
  }
  template <class T>
  void set(std::int16_t id, const T& value) {
    EXPECT_TRUE(control->set(id, value)) << id;
  }
  const draw::Surface& paint(int width = 100, int height = 86) {
    control->initialize(width, height);
    library.clear();
    return control->paint();
  }
};

// A monitor field's grid on a model, its values and types given.
const draw::Surface& PaintGrid(BusLibraryField& field, const wchar_t* model, const std::vector<std::int32_t>& values,
                               const std::vector<std::int32_t>& types, std::int32_t lrc, std::int32_t expanded = 0) {
  field.set(2, std::wstring(L"MON"));
  field.set(3, std::int32_t(1));
  field.set(4, std::int32_t(0));
  field.set(10, std::wstring(model));
  field.set(5, values);
  field.set(6, types);
  field.set(11, lrc);
  field.set(12, expanded);
  return field.paint();
}

// The fill of bus cell i (1-based) of a grid: its box shrunk, inside the
// edges.
draw::Point CellFill(int i) { return {11 + 10 * ((i - 1) % 8) + 3, 22 + 7 * ((i - 1) / 8) + 2}; }

TEST(BusSelectionField, GridsOfTheModels) {
  {
    SCOPED_TRACE("Ke1 with L, R and C: 27 cells, the last three in the fourth row from values 25 to 27");
    BusLibraryField field("ZelkBusSelectionControl");
    std::vector<std::int32_t> values(27, 0);
    values[24] = values[25] = values[26] = 1;
    const draw::Surface& picture = PaintGrid(field, L"Ke1", values, std::vector<std::int32_t>(27, 0), 1);
    for (const int i : {25, 26, 27})
      zelktest::expectPixel(picture, CellFill(i).x, CellFill(i).y, kAuxFill);
    EXPECT_EQ(CellFill(27).x, 34);
    zelktest::expectPixel(picture, CellFill(1).x, CellFill(1).y, kPanDark);
    zelktest::expectPixel(picture, CellFill(28).x, CellFill(28).y, kBlack);
  }
  {
    SCOPED_TRACE("De2d with L, R and C: the extra cells from values 65 to 67");
    BusLibraryField field("ZelkBusSelectionControl");
    std::vector<std::int32_t> values(67, 0), types(67, 0);
    values[64] = values[65] = values[66] = 1;
    types[64] = types[65] = types[66] = 3;
    const draw::Surface& picture = PaintGrid(field, L"De2d", values, types, 1);
    for (const int i : {25, 26, 27})
      zelktest::expectPixel(picture, CellFill(i).x, CellFill(i).y, kGreyFill);
    zelktest::expectPixel(picture, CellFill(24).x, CellFill(24).y, kPanDark);
  }
  {
    SCOPED_TRACE("Ke7k with L, R and C: still 32 cells");
    BusLibraryField field("ZelkBusSelectionControl");
    const draw::Surface& picture =
        PaintGrid(field, L"Ke7k", std::vector<std::int32_t>(40, 1), std::vector<std::int32_t>(40, 0), 1);
    zelktest::expectPixel(picture, CellFill(32).x, CellFill(32).y, kAuxFill);
    EXPECT_EQ(zelktest::pixelsOf(picture, {0, 50, 100, 86}, kAuxFill), 0);
  }
  {
    SCOPED_TRACE("an unknown model: the black grid area only");
    BusLibraryField field("ZelkBusSelectionControl");
    const draw::Surface& picture =
        PaintGrid(field, L"ke7k", std::vector<std::int32_t>(32, 1), std::vector<std::int32_t>(32, 0), 0);
    zelktest::expectFilled(picture, {7, 21, 94, 50}, kBlack);
  }
}

// The expanded stereo mode: a bus assigned with its partner not shows its
// left five pixels on a darkened cell, the partner alone its right five,
// both the whole cell. Values shorter than the model's grid (De2d with 20
// values and 18 types) leave the cells beyond them black; a type outside 0
// to 3 leaves its cell darkened.
TEST(BusSelectionField, SplitCellsAndShortLists) {
  BusLibraryField field("ZelkBusSelectionControl");
  std::vector<std::int32_t> values(67, 0), types(67, 0);
  values[0] = 1;                   // bus 1 alone
  values[32 + 1] = 1;              // bus 2's partner alone
  values[2] = values[32 + 2] = 1;  // bus 3 and its partner
  values[3] = 1;
  types[3] = 7;  // bus 4 of no known type
  const draw::Surface& picture = PaintGrid(field, L"De2d", values, types, 0, 1);
  zelktest::expectPixel(picture, 13, 24, kAuxFill);
  zelktest::expectPixel(picture, 17, 24, kPanDark);
  zelktest::expectPixel(picture, 22, 24, kPanDark);
  zelktest::expectPixel(picture, 26, 24, kAuxFill);
  zelktest::expectFilled(picture, {33, 23, 37, 26}, kAuxFill);
  zelktest::expectFilled(picture, {41, 22, 49, 27}, kPanDark);

  BusLibraryField shortLists("ZelkBusSelectionControl");
  std::vector<std::int32_t> few(20, 1);
  const draw::Surface& partial = PaintGrid(shortLists, L"De2d", few, std::vector<std::int32_t>(18, 0), 1);
  zelktest::expectPixel(partial, CellFill(18).x, CellFill(18).y, kAuxFill);
  zelktest::expectPixel(partial, CellFill(19).x, CellFill(19).y, kBlack);
  zelktest::expectPixel(partial, CellFill(21).x, CellFill(21).y, kBlack);
  zelktest::expectPixel(partial, CellFill(27).x, CellFill(27).y, kBlack);
}

// The key: the configuration lock while locked, else the image key by the
// selection; no grid and no key while the assignment has no configuration.
TEST(BusSelectionField, KeyAndLock) {
  BusLibraryField locked("ZelkBusSelectionControl");
  locked.set(7, std::int32_t(1));
  PaintGrid(locked, L"Ke7k", {}, {}, 0);
  EXPECT_EQ(locked.library.cells(), (std::vector<DrawnCell>{plainCell(L"MON Config Lock", 0, 15, 70)}));
  BusLibraryField none("ZelkBusSelectionControl");
  none.set(4, std::int32_t(-1));
  none.set(10, std::wstring(L"Ke7k"));
  none.set(5, std::vector<std::int32_t>(32, 1));
  none.set(6, std::vector<std::int32_t>(32, 0));
  EXPECT_EQ(zelktest::pixelsOf(none.paint(), {0, 0, 100, 86}, kAuxFill), 0);
}

// A bus source's position past the picture's fourth cell shows the fourth;
// a bus format field that is not visible draws nothing at all.
TEST(BusFormatAndMatrixPositionFields, Pictures) {
  BusLibraryField position("ZelkMatrixPositionControl");
  position.set(4, std::int32_t(2));
  position.set(5, std::int32_t(6));
  position.set(6, std::wstring(L"MTX IN Position"));
  position.set(7, std::wstring(L"MTX OUT Position"));
  position.set(8, std::wstring(L"MTX"));
  position.set(10, std::wstring(L"MTX CONTR SCREEN TCX BG"));
  position.set(11, std::wstring(L"MTX CONTR SCREEN TCX BG"));
  position.set(12, std::int32_t(1));
  position.paint();
  EXPECT_EQ(position.library.cells(), (std::vector<DrawnCell>{alphaCell(L"MTX CONTR SCREEN TCX BG", 0, 0, 0),
                                                              alphaCell(L"MTX OUT Position", 3, 7, 20)}));
  EXPECT_NE(position.control->textDrawn(L"MTX"), nullptr);

  BusLibraryField hidden("ZelkBusFormatControl");
  hidden.set(2, std::int32_t(0));
  hidden.set(3, std::int32_t(1));
  hidden.set(6, std::int32_t(1));
  const draw::Surface& empty = hidden.paint();
  EXPECT_TRUE(hidden.library.cells().empty());
  EXPECT_TRUE(hidden.control->textsDrawn().empty());
  zelktest::expectFilled(empty, {0, 0, 100, 86}, draw::rgb(0, 0, 0));
  BusLibraryField shown("ZelkBusFormatControl");
  shown.set(2, std::int32_t(1));
  shown.set(3, std::int32_t(1));
  shown.set(6, std::int32_t(1));
  shown.paint();
  EXPECT_EQ(shown.library.cells(), (std::vector<DrawnCell>{alphaCell(L"TCX DYN Background Blank", 0, 0, 0),
                                                           alphaCell(L"Bus Format", 1, 7, 20)}));
  EXPECT_NE(shown.control->textDrawn(L"FORMAT"), nullptr);
}

// The bus field: a muted AUX bus's on key, a solo key on, an un-muted
// matrix bus, the separator of width 0, -inf.
TEST(BusField, BackgroundsKeysAndLevels) {
  const auto made = [](std::int32_t type, std::int32_t active) {
    auto field = std::make_unique<BusLibraryField>("ZelkBusControl");
    field->set(10, type);
    field->set(3, active);
    field->set(8, std::int32_t(12));
    field->set(7, -6.0);
    field->set(21, std::int32_t(1));
    field->set(24, std::int32_t(1));
    field->set(18, std::wstring(L"Monitor 1"));
    return field;
  };
  auto muted = made(0, 1);
  muted->set(4, std::int32_t(1));
  muted->paint();
  EXPECT_EQ(muted->library.cells(), (std::vector<DrawnCell>{alphaCell(L"TCX Background Blank", 0, 0, 0),
                                                            alphaCell(L"AUX Level Grey", 12, 57, 2),
                                                            alphaCell(L"TCX Bus Aux Button Deselect", 0, 3, 67)}));
  auto solo = made(0, 0);
  solo->set(6, std::int32_t(1));
  solo->set(19, std::wstring(L"TCX Bus Send SOLO Button Deselect"));
  solo->set(20, std::wstring(L"TCX Bus Send SOLO Button Select"));
  solo->paint();
  EXPECT_EQ(solo->library.cells().back(), alphaCell(L"TCX Bus Send SOLO Button Select", 0, 3, 67));
  auto matrix = made(2, 0);
  matrix->set(4, std::int32_t(0));
  matrix->paint();
  EXPECT_EQ(matrix->library.cells(), (std::vector<DrawnCell>{alphaCell(L"TCX Bus Matrix Background", 0, 0, 0),
                                                             alphaCell(L"MTX Level", 12, 57, 2),
                                                             alphaCell(L"TCX Bus Mtx Button Select", 0, 3, 67)}));
  EXPECT_EQ(matrix->control->textDrawn(L"-6.0")->rect.left, 4);

  auto separator = made(0, 0);
  separator->set(11, std::int32_t(0));
  const draw::Surface& lines = separator->paint();
  EXPECT_EQ(separator->library.cells(),
            (std::vector<DrawnCell>{alphaCell(L"TCX AUX SEND Background ON Orange", 0, 0, 0)}));
  EXPECT_TRUE(separator->control->textsDrawn().empty());
  zelktest::expectPixel(lines, 0, 10, kAuxFill);

  auto quiet = made(0, 0);
  quiet->set(7, -120.0);
  quiet->paint();
  EXPECT_NE(quiet->control->textDrawn(L"-inf"), nullptr);
  EXPECT_EQ(quiet->control->textDrawn(L"dB"), nullptr);
  for (const std::int16_t id : {12, 26, 0})
    EXPECT_FALSE(quiet->control->set(id, std::int32_t(1))) << id;
}

}  // namespace curve_fields_test
