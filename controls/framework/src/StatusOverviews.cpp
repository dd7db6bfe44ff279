/*
 * Paints two small overviews, one of the system's state and one of the cue list, each in a Compact
 * and a Kex000 layout. Values arrive by attribute number, whose meaning partly depends on the
 * layout, and Draw turns them into a picture in a memory context. The system overview combines
 * status boxes with a text line for messages or the cue comment. The cue list shows a window of
 * rows around the current cue.
 */
#include "zelk/StatusOverviews.h"

#include <algorithm>

#include "zelk/TableBase.h"

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

namespace {

constexpr std::uint32_t kBoxLabel = text::Center | text::VCenter | text::SingleLine | text::NoPrefix;
constexpr std::uint32_t kLine = text::Left | text::VCenter | text::SingleLine | text::EndEllipsis | text::NoPrefix;
// DrawTextLine compares the cue comment with this text and leaves the line empty on a match, so
// the two spellings must agree exactly.
const std::wstring kPlaceholderComment = L"please enter comments here";

// An opaque empty text over the rectangle in the colour, the context's
// background colour as it was afterwards.
void Fill(draw::DrawContext& dc, const draw::Rect& rect, draw::Colour colour) {
  const draw::Colour before = dc.setBackgroundColour(colour);
  dc.fillRect(rect, colour);
  dc.setBackgroundColour(before);
}

// The one-pixel outline (left, top) -> (right - 1, top) -> (right - 1,
// bottom - 1) -> (left, bottom - 1) -> (left, top) with a pen of the colour.
void Outline(draw::DrawContext& dc, const draw::Rect& r, draw::Colour colour) {
  const draw::Pen before = dc.selectPen({colour, 1, false});
  dc.polyline(
      {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}});
  dc.selectPen(before);
}

// Looked up once per DrawBoxes pass and shared by its boxes; the order of the members must match
// the initialiser in Colours.
struct BoxColours {
  draw::Colour green, black, orange, greyBright, red, white;
};

BoxColours Colours(ControlsLibrary& library) {
  return {library.GetColor(L"Green"),       library.GetColor(L"Black"), library.GetColor(L"Orange"),
          library.GetColor(L"GREY Bright"), library.GetColor(L"Red"),   library.GetColor(L"White")};
}

// One status box by its value: grey outline for -2 and -1 (no state yet),
// red for 0 (fault), green outline for 1 (ok), an orange corner for 2
// (warning), nothing for any other value.
void DrawBox(draw::DrawContext& dc, const draw::Rect& box, const wchar_t* label, std::int32_t value,
             const BoxColours& colours) {
  // The label is written whatever the value. Outside -2 to 2 it is black with no box, and so does
  // not show on the overviews' black ground.
  draw::Colour ink = colours.black;
  const draw::Brush nullBrush = draw::Brush::none();
  if (value == -2 || value == -1) {
    // Pens and brushes are selected here without being restored; DrawBoxes saves the previous ones
    // and puts them back after the last box.
    dc.selectPen({colours.greyBright, 1, false});
    dc.selectBrush(nullBrush);
    dc.rectangle(box);
    ink = colours.greyBright;
  } else if (value == 0) {
    Fill(dc, box, colours.red);
    ink = colours.black;
  } else if (value == 1) {
    dc.selectPen({colours.green, 1, false});
    dc.selectBrush(nullBrush);
    dc.rectangle(box);
    ink = colours.green;
  } else if (value == 2) {
    dc.selectPen({colours.orange, 1, false});
    dc.selectBrush(nullBrush);
    dc.rectangle(box);
    dc.selectBrush({colours.orange, false});
    // The triangle fills the lower right half: a box from (6, 8) to (34, 20) gets the corners (6,
    // 19), (33, 19) and (33, 8).
    dc.polygon({{box.left, box.bottom - 1}, {box.right - 1, box.bottom - 1}, {box.right - 1, box.top}});
    dc.selectBrush(nullBrush);
    ink = colours.white;
  }
  dc.setTextColour(ink);
  const draw::BackgroundMode mode = dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  draw::Rect rect = box;
  dc.drawText(label, rect, kBoxLabel);
  dc.setBackgroundMode(mode);
}

}  // namespace

// A single 0 decides the result, because a fault must not be hidden by the other boxes; otherwise
// the highest value wins. {1, 2, -1, -1, -1, -1} gives 2, and with a 0 anywhere it gives 0. The
// start value makes six times -2 come out as -1, which DrawBox paints the same way.
std::int32_t CombinedStageboxValue(const std::int32_t (&boxes)[6]) {
  std::int32_t result = -1;
  for (std::int32_t value : boxes) {
    if (result == 0) break;
    if (value == 0) {
      result = 0;
    } else if (value > result) {
      result = value;
    }
  }
  return result;
}

// The last element is the one shown, and its "msg" field is the text. The check for an empty list
// is required because back() on an empty vector is undefined.
std::wstring UnreadMessageText(const std::vector<std::wstring>& messages) {
  if (messages.empty()) return {};
  return std::wstring(KeyedField(messages.back(), L"msg"));
}

// --- The system status overview ---

SystemStatusOverview::SystemStatusOverview(ControlsLibrary* library, OverviewLayout layout)
    : ControlBase(library), layout_(layout) {}

void SystemStatusOverview::Initialize(int width, int height) {
  ControlBase::Initialize(width, height, L"Field Bright");
}

bool SystemStatusOverview::SetAttribute(std::int16_t id, const ControlValue& value) {
  // Ids 1 to 9 fill status_[0] to status_[8]. DrawBoxes relies on this order: desk, local IO, six
  // stageboxes, then LUMNET.
  if (id >= 1 && id <= 9) return value.store(status_[id - 1]);
  switch (id) {
    case 10:
      return value.store(unread_);
    case 11:
      return value.store(messages_);
    case 12:
      return value.store(offlineMode_);
    case 13:
      return value.store(cueComment_);
    case 15:
      return value.store(uaState_);
    default:
      break;
  }
  // From here the layouts differ: id 14 is the product in Compact but the cue comment switch in
  // Kex000, where the product has id 16. A sender has to know which layout it is talking to.
  if (layout_ == OverviewLayout::Compact) return id == 14 && value.store(product_);
  switch (id) {
    case 14:
      return value.store(displayCueComments_);
    case 16:
      return value.store(product_);
    case 17:
      return value.store(fullHeight_);
    default:
      return false;
  }
}

// The match is exact and each layout has its own list, so a product known to one layout is not
// recognised by the other. For a listed product DrawBoxes shows the status boxes whatever
// offlineMode_ holds.
bool SystemStatusOverview::AlwaysOnline() const {
  // The consoles that never work as an offline editor, compared whole.
  static const std::vector<std::wstring> compact{L"Ke1", L"Ze4v", L"Ta6r"};
  static const std::vector<std::wstring> kex000{L"Ke1k", L"De2d", L"Ke3k", L"Ke5k", L"Ke7k"};
  const std::vector<std::wstring>& models = layout_ == OverviewLayout::Compact ? compact : kex000;
  return std::find(models.begin(), models.end(), product_) != models.end();
}

// Compact always shows boxes and text line together. Kex000 does so at full height; at reduced
// height there is room for one of them, and unread messages or displayCueComments_ equal to 1 put
// the text in place of the boxes.
void SystemStatusOverview::Draw(draw::DrawContext& target, const draw::Size& size) {
  draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
  draw::DrawContext& dc = memory.dc();
  ControlsLibrary& colours = *library();
  if (layout_ == OverviewLayout::Compact) {
    Fill(dc, {0, 0, size.cx, size.cy}, colours.GetColor(L"Grey 90"));
    DrawFrame(dc, {0, 0, size.cx, size.cy}, false);
    Fill(dc, {4, 4, size.cx - 4, size.cy - 4}, colours.GetColor(L"Black"));
    DrawFrame(dc, {4, 4, size.cx - 4, size.cy - 4}, true);
    DrawBoxes(dc, true);
    DrawTextLine(dc, size, true);
    return;
  }
  const draw::Rect inner{1, 1, size.cx - 1, size.cy - 1};
  Fill(dc, inner, colours.GetColor(L"Black"));
  Outline(dc, inner, colours.GetColor(L"Grey 59"));
  // DrawTextLine writes opaquely in this layout, so the context's background colour has to be
  // black while it runs; it is put back at the end.
  const draw::Colour before = dc.setBackgroundColour(colours.GetColor(L"Black"));
  if (fullHeight_ != 0) {
    DrawBoxes(dc, true);
    DrawTextLine(dc, size, true);
  } else if (unread_ > 0 || displayCueComments_ == 1) {
    DrawTextLine(dc, size, false);
  } else {
    DrawBoxes(dc, false);
  }
  dc.setBackgroundColour(before);
}

// Not const, because painting also updates the UAD state: uaSeen_ is set here and not when the
// attribute is stored.
void SystemStatusOverview::DrawBoxes(draw::DrawContext& dc, bool fullHeight) {
  const BoxColours colours = Colours(*library());
  const draw::Pen pen = dc.pen();
  const draw::Brush brush = dc.brush();
  dc.selectBrush(draw::Brush::none());
  selectFont(dc, L"System Status Icon Text");
  // The UAD box: green for any state until the rack has reported itself
  // ready once; from then on the state's own look.
  if (uaState_ == 1) uaSeen_ = true;
  // Before the first 1, a state of 0 gives -1 (grey) and 2 gives 1 (green). Afterwards the same 0
  // is shown as red and 2 with the orange corner.
  uaDisplay_ = uaSeen_ ? uaState_ : (uaState_ != 0 ? 1 : -1);
  const bool compact = layout_ == OverviewLayout::Compact;
  const int top = fullHeight ? 8 : 5, bottom = fullHeight ? 20 : 17;
  // One OFFLINE box takes the place of all five status boxes, unless offlineMode_ is 1 or
  // AlwaysOnline() recognises the product.
  if (offlineMode_ != 1 && !AlwaysOnline()) {
    const draw::Rect offline = fullHeight ? draw::Rect{7, 8, 46, 20} : draw::Rect{6, 5, 45, 17};
    dc.setTextColour(colours.green);
    dc.selectPen({colours.green, 1, false});
    dc.rectangle(offline);
    const draw::BackgroundMode mode = dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    draw::Rect rect = offline;
    dc.drawText(L"OFFLINE", rect, kBoxLabel);
    dc.setBackgroundMode(mode);
  } else {
    struct Box {
      int left, right;
      const wchar_t* label;
      std::int32_t value;
    };
    // The Kex000 field's STAGEBOX box starts at 77 in full height, 79 in reduced height.
    const Box boxes[] = {
        {compact ? 5 : 6, compact ? 33 : 34, L"DESK", status_[0]},
        {compact ? 35 : 36, compact ? 76 : 77, L"LOCAL IO", status_[1]},
        {compact ? 78 : (fullHeight ? 77 : 79), compact ? 129 : 130, L"STAGEBOX",
         CombinedStageboxValue({status_[2], status_[3], status_[4], status_[5], status_[6], status_[7]})},
        {compact ? 131 : 132, compact ? 165 : 166, L"LUMNET", status_[8]},
        {compact ? 167 : 168, compact ? 192 : 193, L"UAD", uaDisplay_},
    };
    for (const Box& box : boxes)
      DrawBox(dc, {box.left, top, box.right, bottom}, box.label, box.value, colours);
  }
  dc.selectPen(pen);
  dc.selectBrush(brush);
}

// Unread messages take precedence over the cue comment. One unread message is shown by its own
// text, two or more just by their number, so with unread_ at 3 the line reads "3 unread system
// messages".
void SystemStatusOverview::DrawTextLine(draw::DrawContext& dc, const draw::Size& size, bool fullHeight) const {
  ControlsLibrary& colours = *library();
  selectFont(dc, L"System Status Message Text");
  const bool compact = layout_ == OverviewLayout::Compact;
  const draw::BackgroundMode mode =
      dc.setBackgroundMode(compact ? draw::BackgroundMode::Transparent : draw::BackgroundMode::Opaque);
  draw::Rect rect =
      fullHeight ? draw::Rect{7, 24, size.cx - 8, size.cy - 8} : draw::Rect{5, 4, size.cx - 5, size.cy - 5};
  std::wstring line;
  if (unread_ <= 0) {
    dc.setTextColour(colours.GetColor(L"White"));
    if (compact) rect.left = 10;
    if (cueComment_ != kPlaceholderComment) line = cueComment_;
  } else {
    dc.setTextColour(colours.GetColor(L"Red"));
    line = unread_ >= 2 ? std::to_wstring(unread_) + L" unread system messages" : UnreadMessageText(messages_);
  }
  // An empty line draws nothing, for instance when the comment is still the placeholder or the
  // message list is empty although unread_ is 1.
  if (!line.empty()) dc.drawText(line, rect, kLine);
  dc.setBackgroundMode(mode);
}

// --- The cue list overview ---

CueListOverview::CueListOverview(ControlsLibrary* library, OverviewLayout layout)
    : ControlBase(library), layout_(layout) {}

void CueListOverview::Initialize(int width, int height) { ControlBase::Initialize(width, height, L"Field Bright"); }

bool CueListOverview::SetAttribute(std::int16_t id, const ControlValue& value) {
  switch (id) {
    case 1:
      return value.store(names_);
    case 2:
      return value.store(numbers_);
    case 3:
      return value.store(active_);
    case 4:
      return value.store(current_);
    case 5:
      return value.store(lastRecalled_);
    case 6:
      return value.store(cuesGlobal_);
    case 7:
      // The height belongs to Kex000 alone; Compact refuses the id without looking at the value.
      return layout_ == OverviewLayout::Kex000 && value.store(fullHeight_);
    default:
      return false;
  }
}

// Paints the ground first, then up to five rows around the current cue, or up to three at reduced
// height. The current row gets a bar, larger text and arrows that tell whether more cues lie
// outside the window.
void CueListOverview::Draw(draw::DrawContext& target, const draw::Size& size) {
  draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
  draw::DrawContext& dc = memory.dc();
  ControlsLibrary& library = *this->library();
  const draw::Colour black = library.GetColor(L"Black"), white = library.GetColor(L"White"),
                     red = library.GetColor(L"Red"), green = library.GetColor(L"Green"),
                     grey90 = library.GetColor(L"Grey 90"), grey59 = library.GetColor(L"Grey 59");
  const bool compact = layout_ == OverviewLayout::Compact;
  if (compact) {
    Fill(dc, {0, 0, size.cx, size.cy}, grey90);
    DrawFrame(dc, {0, 0, size.cx, size.cy}, false);
    Fill(dc, {4, 4, size.cx - 4, size.cy - 4}, black);
    DrawFrame(dc, {4, 4, size.cx - 4, size.cy - 4}, true);
  } else {
    Fill(dc, {0, 0, size.cx, size.cy}, black);
    Outline(dc, {1, 1, size.cx - 1, size.cy - 5}, grey59);
  }
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.setTextColour(white);
  // Names and numbers are stored by separate attributes, so their lengths can differ for a while.
  // The rows index both vectors with one number, hence just the empty ground is shown until they
  // agree.
  if (names_.empty() || names_.size() != numbers_.size()) return;
  const bool full = compact || fullHeight_ != 0;
  const std::int64_t span = full ? 2 : 1;
  const std::int64_t n = std::int64_t(names_.size());
  const std::int64_t c = current_;
  // With 10 cues, current cue 5 and span 2, rows 3 to 7 are shown; near either end the window is
  // cut short. The 64-bit type keeps c + span from overflowing.
  const std::int64_t first = std::max<std::int64_t>(0, c - span);
  const std::int64_t last = std::min<std::int64_t>(c + span, n - 1);
  // A current cue far outside the list leaves no rows. With -1 the first rows still appear, but
  // none is marked as current.
  if (first > last) return;
  int y;
  if (!full) {
    y = c <= 0 ? 16 : 3;
  } else {
    const int base = compact ? 31 : 29;
    // Each row above the current one takes 13 pixels, so starting 0, 13 or 26 higher keeps the
    // current row at base. The reduced height does the same with 16 and 3.
    y = c <= 0 ? base : (c == 1 ? base - 13 : base - 26);
  }
  const int edge = compact ? 0 : 1;  // the Kex000 field's columns end one pixel further left
  const draw::Pen arrowPen{compact ? kLightPen : grey59, 1, false};
  for (std::int64_t i = first; i <= last; ++i) {
    const std::size_t row = std::size_t(i);
    const bool isCurrent = i == c;
    selectFont(dc, isCurrent ? L"CueListControl Selected" : L"CueListControl");
    // A row without an active flag counts as not active.
    const bool active = row < active_.size() && active_[row] != 0;
    const bool recalled = i == lastRecalled_;
    // With cuesGlobal_ at 0 each row outside the bar is grey, even an active or recalled one.
    dc.setTextColour(active && cuesGlobal_ != 0 ? (recalled ? green : white) : grey90);
    const int height = isCurrent ? 15 : 12;
    draw::Rect number{15, y, 55 - edge, y + height};
    draw::Rect name{55, y, 165 - edge, y + height};
    if (isCurrent) {
      // Drawn before the texts, which would otherwise be covered. The bar spans y - 1 to y + 16,
      // and this is why the current row advances y by 19 and not 13.
      Fill(dc, {5, y - 1, size.cx - 5, y + 16}, active ? white : grey90);
      dc.setTextColour(recalled && cuesGlobal_ != 0 ? green : black);
      const draw::Pen pen = dc.selectPen(arrowPen);
      const draw::Brush brush = dc.selectBrush({red, false});
      // The down arrow means that cues follow below the window. With 10 cues and span 2, cue 6
      // gives 4 > 3 and shows it; cue 7 gives 3 > 3 and does not, as row 9 is already visible.
      if (n - c > span + 1) dc.polygon({{169, y + 8}, {179, y + 8}, {174, y + 13}});
      // The up arrow appears once row 0 has left the window, so from cue 3 on with span 2.
      if (c - span > 0) dc.polygon({{169, y + 6}, {179, y + 6}, {174, y + 1}});
      dc.selectBrush(brush);
      dc.selectPen(pen);
    }
    constexpr std::uint32_t kCell = text::Left | text::VCenter | text::SingleLine | text::NoPrefix;
    dc.drawText(names_[row], name, kCell);
    dc.drawText(StreamText(numbers_[row]), number, kCell);
    y += isCurrent ? 19 : 13;
  }
}

}  // namespace zelk
