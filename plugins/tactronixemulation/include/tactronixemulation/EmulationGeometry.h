#pragma once

// The pixel geometry of the emulated surface, one set of numbers for the
// emulation's mouse and for the drawing controls that paint the emulated
// bays: the control-bay grid of the layout file (system/emulation/
// buttons.xml places each button in cells of 54 by 47 pixels), the strip
// pitches, the fader travel and the fixed strips of the master section.
// The content generator of the layout file reads the grid constants from
// this header (plugins/tactronixemulation/config), so the file and the
// drawing cannot drift apart. All coordinates are client pixels of the
// window they name.

#include <cstdint>

namespace tactronixemulation::geometry {

// The windows of an emulated bay, by their place in the bay's "Window
// Handles"; kNoWindow marks a point in no emulated window.
enum class WindowKind : std::int32_t {
  kTouchScreen = 0,
  kFaderBay = 1,
  kNavigation = 2,
  kControlBay = 3,
  kMasterSection = 4,
  kNoWindow = 5,
};
inline constexpr std::int32_t kWindowKinds = 5;

// The control-bay grid: the cell of a button at column X, row Y, W columns
// wide spans left 13 + 54 X, top 1 + 47 Y, right 5 + 54 (X + W), bottom
// 47 + 47 Y (right and bottom excluded).
inline constexpr std::int32_t kGridCellWidth = 54;
inline constexpr std::int32_t kGridCellHeight = 47;
inline constexpr std::int32_t kGridLeft = 13;
inline constexpr std::int32_t kGridTop = 1;
inline constexpr std::int32_t kGridRightInset = 5;
inline constexpr std::int32_t kGridBottom = 47;
// The grid of one layout area: columns 0 to kGridColumns - 1, rows 0 to
// kGridRows - 1, as much as the largest window a layout area lies in holds
// (the master section, 350 by 805 pixels on the larger consoles: its bus
// keys sit below its strips, from row 13). Whether a button's cell lies
// within its window on a model, whose panel sizes are per model, the
// content check of the layout file tells.
inline constexpr std::int32_t kGridColumns = 6;
inline constexpr std::int32_t kGridRows = 17;

struct GridCell {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

constexpr GridCell gridCell(std::int32_t column, std::int32_t row, std::int32_t width) {
  const std::int32_t w = width == 0 ? 1 : width;
  return {kGridLeft + kGridCellWidth * column, kGridTop + kGridCellHeight * row,
          kGridRightInset + kGridCellWidth * (column + w), kGridBottom + kGridCellHeight * row};
}

constexpr bool cellContains(const GridCell& cell, std::int32_t x, std::int32_t y) {
  return x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom;
}

// Strip pitch: the touch-screen and fader-bay windows, and the navigation strip.
inline constexpr std::int32_t kStripPitch = 100;
inline constexpr std::int32_t kNavigationStripPitch = 20;
// The last strip of a touch or fader window on the Ke1 (other models: the
// bay's strip count minus 1).
inline constexpr std::int32_t kKe1LastStrip = 15;

// The navigation strip: a press on its lower part (a window y greater than
// this) shows the bay's faders, one on its upper part the bay's screens.
inline constexpr std::int32_t kNavigationFaderViewBelowY = 85;

// The fader: its largest value, and the cap's travel in pixels.
inline constexpr std::int32_t kFaderMaximum = 519;
inline constexpr std::int32_t kFaderTravel = 193;
inline constexpr std::int32_t kNavigationFaderTravel = 44;

// The fixed strips of the master section (window kind 4), on the Ke1 eight
// further on.
inline constexpr std::int32_t kMasterRotariesTop = 11;
inline constexpr std::int32_t kMasterRotariesBottom = 114;
inline constexpr std::int32_t kMasterStripsTop = 116;
inline constexpr std::int32_t kMasterStripsBottom = 599;
struct MasterStripSpan {
  std::int32_t left;
  std::int32_t right;
  std::int32_t strip;
};
inline constexpr MasterStripSpan kMasterStripSpans[] = {{31, 72, 8}, {74, 119, 9}, {141, 184, 10}, {236, 329, 11}};
inline constexpr std::int32_t kMasterRotaryStrip = 11;
inline constexpr std::int32_t kKe1MasterStripOffset = 8;

// A range of client pixels, both ends included.
struct Span {
  std::int32_t first;
  std::int32_t last;
  constexpr bool holds(std::int32_t v) const { return v >= first && v <= last; }
};

// The fader cap's grab zone for a fader value: from the cap's top, which
// moves down by travel x (maximum - value) / maximum pixels, the zone's
// offsets below it.
constexpr Span faderCapZone(std::int32_t value, std::int32_t travel, Span offsets) {
  const std::int32_t cap = travel * (kFaderMaximum - value) / kFaderMaximum;
  return {cap + offsets.first, cap + offsets.last};
}

// The touch-screen window (not Ke1): the touch grid of 25-pixel cells above
// the two encoder rows; an encoder row's left half is its button, the right
// half its touch.
inline constexpr std::int32_t kTouchCell = 25;
inline constexpr Span kTouchGridRows{0, 299};
inline constexpr Span kTactronix1Row{332, 444};
inline constexpr Span kTactronix2Row{446, 558};
inline constexpr std::int32_t kEncoderButtonWidth = 50;
// On the Ke1: the touch window of a "DazedazoKe1" bay starts 75 pixels
// lower; the grid has 18 rows, one encoder row below it; right of the
// strips, from x 1600, two columns of the bay's own touch buttons (the
// first 40 pixels wide).
inline constexpr std::int32_t kKe1FaderBayTouchOffset = 75;
inline constexpr Span kKe1TouchGridRows{0, 449};
inline constexpr Span kKe1TactronixRow{450, 524};
inline constexpr std::int32_t kKe1RightTouchLeft = 1600;
inline constexpr std::int32_t kKe1RightTouchFirstColumnLast = 39;
// The Ke1's third encoder row (wheel only).
inline constexpr Span kKe1Tactronix3Row{560, 672};

// The fader-bay window, by window y (xs: x within the strip).
inline constexpr std::int32_t kFaderBayEncoderBelowY = 78;
inline constexpr Span kFaderBayEncoderX{12, 86};
inline constexpr Span kFaderBayFunctionRow{78, 109};  // "F" left of xs 50, else "ISO"
inline constexpr std::int32_t kFaderBayFunctionButtonWidth = 50;
inline constexpr Span kFaderBayOnRow{185, 214};
inline constexpr Span kFaderBayFaderRows{231, 489};
inline constexpr std::int32_t kFaderBayFaderLastX = 49;
inline constexpr Span kFaderCapOffsets{239, 295};
inline constexpr Span kFaderBaySoloRow{507, 534};
// The wheel over the fader bay: encoders above y 81 (the encoder itself
// below 80), the fader within the cap's column and its travel below.
inline constexpr std::int32_t kFaderBayWheelFaderFromY = 81;
inline constexpr std::int32_t kWheelEncoderBelowY = 80;
inline constexpr std::int32_t kFaderBayWheelFaderWidth = 50;
inline constexpr Span kFaderBayWheelFaderRows{267, 460};

// The navigation window, by window y.
inline constexpr Span kNavigationOnRow{85, 96};
inline constexpr Span kNavigationFaderRows{97, 154};
inline constexpr std::int32_t kNavigationFaderLastX = 9;
inline constexpr Span kNavigationCapOffsets{100, 108};
inline constexpr Span kNavigationSoloRow{155, 165};
inline constexpr std::int32_t kNavigationWheelFaderWidth = 20;
inline constexpr Span kNavigationWheelFaderRows{104, 148};

// The wheel: the turn of one notch on a fader, and with Shift held.
inline constexpr std::int32_t kWheelFaderStep = 5;
inline constexpr std::int32_t kWheelFaderFineStep = 1;
// A drag on an encoder touch: steps per pixel, and with Shift held.
inline constexpr std::int32_t kDragEncoderStep = 3;
inline constexpr std::int32_t kDragEncoderFineStep = 1;

// The master section with its faders shown (window kind 4), by window x
// and y. The monitoring rotaries, when shown, span the top.
inline constexpr std::int32_t kMasterRotariesBelowY = 115;
inline constexpr Span kMasterBlendX{33, 105};
inline constexpr Span kMasterTrimX{138, 210};
inline constexpr Span kMasterPhonesX{244, 316};
// With the rotaries hidden: "SETUP user definable" above y 45, the
// function keys F1 to F6 below it.
inline constexpr std::int32_t kMasterSetupUserBelowY = 45;
inline constexpr Span kMasterSetupUserX{286, 324};
inline constexpr Span kMasterFunctionRow{45, 96};
inline constexpr Span kMasterFunctionX[] = {{16, 56}, {70, 110}, {124, 164}, {178, 218}, {232, 272}, {286, 326}};
// Left of x 225 the master strips' keys, from it the monitoring keys.
inline constexpr std::int32_t kMasterMonitoringFromX = 225;
inline constexpr Span kMasterIsoRow{143, 167};
inline constexpr Span kMasterIsoX{102, 129};
inline constexpr Span kMasterOnRow{185, 214};
inline constexpr Span kMasterOnLrX{51, 94};
inline constexpr Span kMasterOnCX{136, 179};
inline constexpr Span kMasterSelectRow{507, 534};
inline constexpr Span kMasterSelectX{87, 131};
inline constexpr Span kMasterSetupMonitoringRow{120, 165};
inline constexpr Span kMasterSetupMonitoringX{265, 303};
inline constexpr Span kMasterMonitorBX{264, 306};
// From this y the master section shows the bus keys of the layout area
// "BottomRightBusses".
inline constexpr std::int32_t kMasterBussesFromY = 600;

}  // namespace tactronixemulation::geometry
