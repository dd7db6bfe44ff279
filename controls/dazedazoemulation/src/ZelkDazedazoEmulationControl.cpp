// ZelkDazedazoEmulationControl: one fader strip of the emulated surface,
// 100 x 552: the encoder's LED ring, the F and ISO keys, the PRE lamp, the ON
// key, the MUTE SAFE lamp, the channel-label display, the mute and VCA group
// lamps, the fader scale with its halo, the motor fader's knob and the
// SOLO/SEL key, each at a fixed place, drawn from the strip's values of the
// physical desk. Even strips take the "Even" background and the "DARK"
// cells, odd ones the "Odd" background and the "LIGHT" cells.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/EmulationControl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// The count sizes the corner table, bounds the drawing loop and sets how many low bits of the ring
// value are read, so it cannot exceed 32.
constexpr int kRingSegments = 21;
// The ring's lamps, lower left clockwise over the top to lower right, each
// four corners in control pixels (the ring drawn at (10, 0)).
constexpr std::array<std::array<draw::Point, 4>, kRingSegments> kSegments{{
    {{{28, 65}, {24, 61}, {30, 56}, {33, 59}}}, {{{23, 59}, {20, 55}, {27, 51}, {29, 54}}},
    {{{19, 52}, {17, 48}, {24, 46}, {26, 49}}}, {{{17, 45}, {16, 40}, {24, 40}, {24, 43}}},
    {{{17, 37}, {17, 32}, {24, 34}, {24, 37}}}, {{{18, 29}, {20, 25}, {26, 28}, {24, 31}}},
    {{{21, 22}, {24, 18}, {29, 23}, {27, 25}}}, {{{26, 16}, {30, 13}, {34, 19}, {31, 21}}},
    {{{32, 11}, {36, 9}, {39, 16}, {36, 17}}},  {{{40, 8}, {44, 7}, {45, 14}, {42, 14}}},
    {{{47, 6}, {52, 6}, {51, 14}, {48, 14}}},   {{{55, 7}, {59, 8}, {57, 14}, {54, 14}}},
    {{{63, 9}, {66, 11}, {63, 17}, {60, 15}}},  {{{69, 13}, {72, 16}, {68, 20}, {65, 18}}},
    {{{75, 18}, {77, 22}, {72, 26}, {70, 23}}}, {{{79, 25}, {81, 29}, {74, 31}, {73, 28}}},
    {{{82, 32}, {83, 37}, {76, 37}, {75, 34}}}, {{{83, 40}, {82, 44}, {76, 43}, {76, 40}}},
    {{{81, 48}, {80, 52}, {74, 49}, {75, 46}}}, {{{79, 55}, {76, 58}, {71, 54}, {73, 52}}},
    {{{74, 61}, {71, 64}, {67, 59}, {69, 57}}},
}};

// This sizes both lamp lists and their attribute ranges, 10 to 17 for blue and 18 to 25 for red. A
// ninth group would make the ranges overlap at id 18.
constexpr int kVcaGroups = 8;
// As a bit mask -1 would light every lamp, so Draw tests for it before calling drawRing. The value
// 0 is different: the empty ring is drawn with no lamp lit.
constexpr std::int32_t kNoRing = -1;

// Holds the strip's state as plain numbers and repaints the whole strip from them. SetAttribute
// stores one value per id, and Draw derives the shade from the strip index once, then hands it to
// the helpers so that all parts agree. The parts are painted from back to front: the scale, the
// halo over it, then the fader and the frame. Lamps and keys are picture cells, while the ring's
// lamps are polygons filled over an empty ring picture.
class ZelkDazedazoEmulationControl final : public zelk::ControlImpl,
                                           public zelk::ControlBase,
                                           public zelk::EmulationControl {
 public:
  explicit ZelkDazedazoEmulationControl(zelk::ControlsLibrary* library)
      : ControlBase(library),
        EmulationControl(library),
        displayFont_(library->GetFont(L"Emulation Display")),
        scales_(library->GetImageList(L"Emulation Fader Scales")),
        emptyRing_(library->GetImageList(L"Emulation Led Ring Empty")) {
    // drawGroups and SetAttribute index these lists without a size check, so both must hold
    // kVcaGroups entries from the start.
    vcaBlue_.assign(kVcaGroups, 0);
    vcaRed_.assign(kVcaGroups, 0);
  }

  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect whole{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, whole);
    draw::DrawContext& dc = memory.dc();
    // Comparing with 0 instead of 1 also treats negative odd indexes as odd, since -3 % 2 is -1.
    const bool odd = stripIndex_ % 2 != 0;
    const int shade = odd ? 1 : 0;
    dc.fillRect(whole, library()->GetColor(odd ? L"Emulation Fader Window Background Odd"
                                               : L"Emulation Fader Window Background Even"));
    if (ring_ != kNoRing) drawRing(dc, shade);
    // GetCellIndex gives the unlit cell and the comparison adds 1 when the lamp is on, so the lit
    // cell must directly follow the unlit one in the picture list. The MUTE SAFE lamp relies on
    // the same order.
    drawCell(dc, L"Emulation Led PRE", GetCellIndex(odd ? L"PRE_WHITE_LIGHT" : L"PRE_WHITE_DARK") + (pre_ == 1),
             {27, 165});
    drawCell(dc, L"Emulation Led Mute Safe",
             GetCellIndex(odd ? L"MUTESAFE_WHITE_LIGHT" : L"MUTESAFE_WHITE_DARK") + (muteSafe_ == 1), {62, 218});
    // The list holds three cells per shade: off, green, red. Green wins if both values are 1; an
    // odd strip with only red set takes cell 3 + 2 = 5.
    drawCell(dc, L"Emulation On Button", 3 * shade + (onGreen_ == 1 ? 1 : onRed_ == 1 ? 2 : 0), {27, 185});
    // Yellow is on for any positive value and wins over blue, which needs exactly 1. An even strip
    // with only blue set takes cell 2.
    drawCell(dc, L"Emulation SOLO SEL Button",
             3 * shade + (soloSelYellow_ > 0  ? 1
                          : soloSelBlue_ == 1 ? 2
                                              : 0),
             {18, 498});
    DrawElement(dc, {11, 80, 42, 111}, L"TYPE_RECTANGULAR_SMALL", L"F", f_ == 1,
                f_ == 1 ? (odd ? L"RECTSMALL_YELLOW_LIGHT" : L"RECTSMALL_YELLOW_DARK")
                        : (odd ? L"RECTSMALL_WHITE_LIGHT" : L"RECTSMALL_WHITE_DARK"));
    DrawElement(dc, {57, 80, 88, 111}, L"TYPE_RECTANGULAR_SMALL", L"ISO", iso_ == 1,
                iso_ == 1 ? (odd ? L"RECTSMALL_RED_LIGHT" : L"RECTSMALL_RED_DARK")
                          : (odd ? L"RECTSMALL_WHITE_LIGHT" : L"RECTSMALL_WHITE_DARK"));
    drawDisplay(dc, shade);
    drawGroups(dc, shade);
    if (scales_ != nullptr) scales_->Draw(dc, shade, {15, 234}, 0);
    // This narrow bar is filled over the scale even when no halo bit is set, in which case it is
    // black.
    dc.fillRect({34, 257, 37, 470}, haloColour());
    DrawFader(dc, {18, 267, 18, 460}, fader_);
    DrawFrame(dc, whole, false);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 1:
        return value.store(f_);
      case 2:
        return value.store(iso_);
      case 3:
        return value.store(channelLabel_);
      case 4:
        return value.store(pre_);
      case 5:
        return value.store(onGreen_);
      case 6:
        return value.store(onRed_);
      case 7:
        return value.store(muteSafe_);
      case 8:
        return value.store(soloSelBlue_);
      case 9:
        return value.store(soloSelYellow_);
      case 26:
        return value.store(halo_);
      case 27:
        // The stored number is limited only after a successful conversion; a negative position
        // becomes 0. Draw can therefore pass it to DrawFader without a further check.
        if (!value.store(fader_)) return false;
        fader_ = std::clamp(fader_, 0, kFaderMaximum);
        return true;
      case 28:
        return value.store(ring_);
      case 30:
        return value.store(stripIndex_);
      default:
        // The id's offset is the group: id 12 sets the blue lamp of group index 2 and id 20 the
        // red lamp of the same group. Both tests keep the index within the lists.
        if (id >= 10 && id < 10 + kVcaGroups) return value.store(vcaBlue_[std::size_t(id - 10)]);
        if (id >= 18 && id < 18 + kVcaGroups) return value.store(vcaRed_[std::size_t(id - 18)]);
        return false;
    }
  }

 private:
  void drawCell(draw::DrawContext& dc, const wchar_t* listName, int cell, draw::Point at) const {
    // A picture list that is not found leaves its part out without disturbing the rest of the
    // strip.
    if (zelk::ImageList* images = list(listName)) images->Draw(dc, cell, at, 0);
  }

  void drawRing(draw::DrawContext& dc, int shade) const {
    if (emptyRing_ != nullptr) emptyRing_->Draw(dc, shade, {10, 0}, 0);
    const draw::Colour lit = library()->GetColor(L"Emulation Led Ring Led Yellow");
    const draw::Pen pen{lit, 1, false};
    // The previous pen and brush are kept and selected again at the end, so later drawing in the
    // same context is not affected by the lamp colour.
    const draw::Pen penBefore = dc.selectPen(pen);
    const draw::Brush brushBefore = dc.selectBrush({lit, false});
    for (int i = 0; i < kRingSegments; ++i) {
      // Bit i lights segment i, counted from the lower left, so a ring value of 7 lights the first
      // three. The unsigned cast keeps the test a plain bit operation, and bits from 21 up are
      // ignored.
      if ((std::uint32_t(ring_) & (1u << i)) == 0) continue;
      const auto& corners = kSegments[std::size_t(i)];
      // The first corner is repeated to close the outline.
      dc.polygon({corners[0], corners[1], corners[2], corners[3], corners[0]});
    }
    dc.selectBrush(brushBefore);
    dc.selectPen(penBefore);
  }

  void drawDisplay(draw::DrawContext& dc, int shade) const {
    drawCell(dc, L"Emulation LCD Display", shade, {11, 120});
    // Without the display font the text is drawn in whatever font the context already has.
    if (displayFont_ != nullptr) dc.selectFont(*displayFont_);
    dc.setTextColour(draw::rgb(0, 0, 0));
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    draw::Rect box{20, 129, 80, 143};
    // At most six characters are drawn, so "Channel 1" shows as "Channe"; a shorter or empty label
    // is taken whole.
    dc.drawText(channelLabel_.substr(0, 6), box, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  }

  void drawGroups(draw::DrawContext& dc, int shade) const {
    drawCell(dc, L"Emulation Mute VCA Display", shade, {60, 370});
    for (int n = 0; n < kVcaGroups; ++n) {
      const bool blue = vcaBlue_[std::size_t(n)] == 1, red = vcaRed_[std::size_t(n)] == 1;
      // An unlit group draws nothing, leaving the display picture visible in its row.
      if (!blue && !red) continue;
      const wchar_t* cell = blue && red ? L"MUTEVCA_PURPLE" : blue ? L"MUTEVCA_BLUE" : L"MUTEVCA_RED";
      // Rows are 11 pixels apart, from y 377 for the first group to y 454 for the last.
      drawCell(dc, L"Emulation Mute VCA Led", GetCellIndex(cell), {66, 377 + 11 * n});
    }
  }

  // The halo's colour from its bits: 0 red, 1 green, 3 half green (over 1), 2 blue.
  draw::Colour haloColour() const {
    const std::uint8_t red = (halo_ & 1) != 0 ? 0xFF : 0;
    // The half-green bit is tested first and so overrides full green. A value of 9 gives red 255
    // with green 127, and 10 gives green 127 alone.
    const std::uint8_t green = (halo_ & 8) != 0 ? 0x7F : (halo_ & 2) != 0 ? 0xFF : 0;
    const std::uint8_t blue = (halo_ & 4) != 0 ? 0xFF : 0;
    return draw::rgb(red, green, blue);
  }

  const plat::draw::Font* displayFont_;
  std::wstring channelLabel_;
  std::int32_t f_ = 0, iso_ = 0, pre_ = 0, onGreen_ = 0, onRed_ = 0, muteSafe_ = 0, soloSelBlue_ = 0,
               soloSelYellow_ = 0;
  std::int32_t halo_ = 0;
  std::int32_t fader_ = 0;  // held within 0 to 519
  std::int32_t ring_ = 0;   // -1: no ring
  std::vector<std::int32_t> vcaBlue_, vcaRed_;
  std::int32_t stripIndex_ = 0;
  zelk::ImageList* scales_;
  zelk::ImageList* emptyRing_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkDazedazoEmulationControl)
