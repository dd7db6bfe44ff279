/*
 * Draws switch keys and lock symbols and turns copy, isolation and group states into colours and
 * image cells. DrawSwitch derives the shades of a key from a single library colour. OverviewState
 * first needs Initialize for its colours and images; SetState and SetIndicatorState then reduce
 * the inputs to small codes, which FillBackground and DrawIndicator read when painting.
 */
#include "zelk/SwitchBase.h"

#include <algorithm>

#include "zelk/ControlBase.h"

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

namespace {

// Clamping keeps a channel from wrapping round: 230 shifted by 50 becomes 255, not 24.
draw::Colour shifted(draw::Colour colour, int by) {
  const auto channel = [by](int value) { return std::uint8_t(std::clamp(value + by, 0, 255)); };
  return draw::rgb(channel(draw::redOf(colour)), channel(draw::greenOf(colour)), channel(draw::blueOf(colour)));
}

// Leaves its pen selected; DrawSwitch restores the earlier one after the last line.
void line(draw::DrawContext& dc, draw::Colour colour, draw::Point from, draw::Point to) {
  dc.selectPen({colour, 1, false});
  dc.moveTo(from);
  dc.lineTo(to);
}

}  // namespace

// The sum of the channels stands for brightness: rgb(128, 128, 128) adds up to exactly 384 and
// still gets white text, anything brighter black.
draw::Colour ContrastTextColour(draw::Colour colour) {
  const int sum = draw::redOf(colour) + draw::greenOf(colour) + draw::blueOf(colour);
  return sum > 384 ? draw::rgb(0, 0, 0) : draw::rgb(255, 255, 255);
}

void SwitchBase::DrawSwitch(draw::DrawContext& dc, const draw::Rect& field, ControlsLibrary* library,
                            const std::wstring& caption, const std::wstring& colourGroup, bool on, bool active,
                            bool copyPasteMarked) const {
  const int left = field.left + 3, top = field.bottom - 19, right = field.left + 42, bottom = field.bottom - 4;
  draw::Colour fill = library->GetColor(colourGroup + (on ? L" Indication" : L" Bright"));
  // The edge shades and text colour come from the group colour before the marking is applied, so a
  // marked key turns yellow but keeps its usual edges.
  draw::Colour dark = shifted(fill, -50), light = shifted(fill, 50);
  draw::Colour ink = ContrastTextColour(fill);
  // The copy and paste marking outranks the inactive look: a marked key is not greyed even when
  // active is false.
  if (copyPasteMarked) {
    fill = library->GetColor(L"Copy Paste Yellow");
    ink = draw::rgb(0, 0, 0);
  } else if (!active) {
    fill = GreyOut(fill);
    dark = GreyOut(dark);
    light = GreyOut(light);
    ink = GreyOut(ink);
  }
  // Selected just to obtain the current pen, which the line calls below replace.
  const draw::Pen before = dc.selectPen({});
  dc.fillRect({left, top, right, bottom}, fill);
  line(dc, draw::rgb(0, 0, 0), {left, top}, {right, top});
  line(dc, draw::rgb(0, 0, 0), {left, top}, {left, bottom});
  line(dc, draw::rgb(128, 128, 128), {right - 1, bottom}, {left - 1, bottom});
  line(dc, draw::rgb(128, 128, 128), {right, bottom}, {right, top - 1});
  // The light and dark inner edges make an off key look raised; an on key stays flat.
  if (!on) {
    line(dc, light, {left + 1, top + 1}, {right - 1, top + 1});
    line(dc, light, {left + 1, top + 1}, {left + 1, bottom - 1});
    line(dc, dark, {right - 1, bottom - 1}, {left, bottom - 1});
    line(dc, dark, {right - 1, bottom - 1}, {right - 1, top});
  }
  dc.selectPen(before);
  dc.setTextColour(ink);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  // If the font is not found, the caption is written in whatever font the context holds.
  if (const draw::Font* font = library->GetFont(L"Function Key")) dc.selectFont(*font);
  draw::Rect box{left + 2, top + 2, right, bottom};
  dc.drawText(caption, box, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
}

// With on set, the block is four pixels wider on both sides and stops three above the bottom;
// otherwise only the top seven rows inside the outline are filled.
void SwitchBase::DrawConfigLockSymbol(draw::DrawContext& dc, const draw::Rect& field, draw::Colour colour,
                                      bool on) const {
  const int left = field.left + 14, top = field.bottom - 16, right = field.left + 32, bottom = field.bottom - 4;
  const draw::Pen before = dc.selectPen({colour, 1, false});
  dc.moveTo({left, top});
  dc.lineTo({right, top});
  dc.lineTo({right, bottom});
  dc.lineTo({left, bottom});
  dc.lineTo({left, top});
  dc.selectPen(before);
  if (on) {
    dc.fillRect({left - 4, top, right + 4, bottom - 3}, colour);
  } else {
    dc.fillRect({left, top, right, top + 7}, colour);
  }
}

// Clears a fixed spot, independent of the field's size; ParameterField calls it before drawing a
// picture or value box.
void EncoderBase::FillBlackPatch(draw::DrawContext& dc, ControlsLibrary* library) const {
  dc.fillRect({62, 49, 82, 79}, library->GetColor(L"Black"));
}

// Mixed states and all ones give 1, so {0, 2} gives 1. An empty list gives 2, since all_of is true
// for an empty range.
int CombineStates(const std::vector<std::int32_t>& states) {
  if (std::all_of(states.begin(), states.end(), [](std::int32_t s) { return s == 2; })) return 2;
  if (std::all_of(states.begin(), states.end(), [](std::int32_t s) { return s == 0; })) return 0;
  return 1;
}

void OverviewState::Initialize(ControlsLibrary* library) {
  fieldDark_ = library->GetColor(L"Field Dark");
  copyPaste_ = library->GetColor(L"Copy Paste Dirty Yellow");
  isolation_ = library->GetColor(L"IsolationBorder");
  indicator_ = library->GetImageList(L"Iso Trim Copy");
  black_ = library->GetColor(L"Black");
}

// Without copy, isolation 0, 1 or more gives 0, 4 or 3. With copy, isolation from 2 up gives 5;
// below that it is ignored, and copy 1 gives 2 and higher values 1.
void OverviewState::SetState(std::uint32_t copy, std::uint32_t isolation) {
  if (copy == 0) {
    frameState_ = isolation == 0 ? 0 : isolation == 1 ? 4 : 3;
  } else if (isolation >= 2) {
    frameState_ = 5;
  } else {
    frameState_ = copy == 1 ? 2 : 1;
  }
}

// The second value counts only while the first is 0, and anything above 1 becomes 2: (0, 3) gives
// 2, (1, 3) gives 1.
void OverviewState::SetIndicatorState(std::uint32_t first, std::uint32_t second) {
  const std::uint32_t taken = first != 0 ? first : second;
  indicatorState_ = taken == 0 ? 0 : taken == 1 ? 1 : 2;
}

void OverviewState::FillBackground(draw::DrawContext& dc, const draw::Rect& rect) const {
  const draw::Colour colour = frameState_ == 1                       ? copyPaste_
                              : frameState_ == 3 || frameState_ == 5 ? isolation_
                                                                     : black_;
  dc.fillRect(rect, colour);
}

// States 2 and 5 pick cell 0 or 1 by type, state 4 picks 2 or 3 by the indicator state. Other
// combinations keep -1 and draw nothing.
void OverviewState::DrawIndicator(draw::DrawContext& dc, int x, int y, int type) const {
  int cell = -1;
  if (frameState_ == 2 || frameState_ == 5) {
    cell = type == 2 ? 1 : type == 1 ? 0 : -1;
  } else if (frameState_ == 4) {
    cell = indicatorState_ == 2 ? 3 : indicatorState_ == 1 ? 2 : -1;
  }
  if (cell >= 0 && indicator_ != nullptr) indicator_->Draw(dc, cell, {x, y}, 0);
}

}  // namespace zelk
