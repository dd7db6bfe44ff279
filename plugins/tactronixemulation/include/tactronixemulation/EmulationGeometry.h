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
// kGridRows - 1.
inline constexpr std::int32_t kGridColumns = 8;
inline constexpr std::int32_t kGridRows = 12;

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

// The navigation strip: a press below this y shows the bay's faders, at or
// above it its screens.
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

}  // namespace tactronixemulation::geometry
