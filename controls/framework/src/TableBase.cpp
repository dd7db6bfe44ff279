/*
 * Formats and picks apart text for a table, limits widths and draws category buttons at fixed
 * places. A button is built from its category alone: the rectangle and the caption both follow
 * from it, while the shown flag picks the picture and the text colour. Fonts and colours are
 * looked up by name when drawing.
 */
#include "zelk/TableBase.h"

#include <algorithm>
#include <cstdio>

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

std::wstring FormatItemsFreeSpace(int items, double freeMegabytes) {
  wchar_t space[400];  // room for the largest double in fixed notation
  // Exactly 1024 still reads 1024 MB; 1536 reads 1.50 GB.
  if (freeMegabytes > 1024.0) {
    std::swprintf(space, sizeof space / sizeof *space, L"%.2f GB", freeMegabytes / 1024.0);
  } else {
    std::swprintf(space, sizeof space / sizeof *space, L"%.0f MB", freeMegabytes);
  }
  return L"Items: " + std::to_wstring(items) + L" Free Space: " + space;
}

// Returns a view into entry, valid only as long as the caller's text. A run of separators counts
// as one, so an empty piece takes no turn in the alternation. For A%one%B%two and key B, "one" is
// passed over and "two" returned; the first match wins, no match gives an empty view.
std::wstring_view KeyedField(std::wstring_view entry, std::wstring_view key) {
  constexpr wchar_t kSeparator = L'%';
  bool keyPiece = true;  // pieces alternate key, text, key, ...
  bool wanted = false;   // the last key piece was the key asked for
  std::size_t at = 0;
  while (at < entry.size()) {
    if (entry[at] == kSeparator) {
      ++at;
      continue;
    }
    const std::size_t end = std::min(entry.find(kSeparator, at), entry.size());
    const std::wstring_view piece = entry.substr(at, end - at);
    if (keyPiece) {
      wanted = piece == key;
    } else if (wanted) {
      return piece;
    }
    keyPiece = !keyPiece;
    at = end;
  }
  return {};
}

std::vector<std::int32_t> ClampedWidths(const std::vector<std::int32_t>& widths) {
  std::vector<std::int32_t> held(widths);
  for (std::int32_t& width : held)
    width = std::clamp(width, 0, 4096);
  return held;
}

void TableBase::Initialize(int width, int height) { ControlBase::Initialize(width, height, L"Field Bright"); }

// Buttons are 47 high at a pitch of 50: value 1 spans 71 to 118.
draw::Rect TableBase::CategoryRect(SystemCategory category) {
  const int top = 21 + 50 * int(category);
  return {701, top, 798, top + 47};
}

const wchar_t* TableBase::CategoryCaption(SystemCategory category) {
  switch (category) {
    case SystemCategory::Desk:
      return L"DESK";
    case SystemCategory::LocalIO:
      return L"LOCAL I/O";
    case SystemCategory::Stagebox:
      return L"STAGE BOX";
    case SystemCategory::Network:
      return L"NETWORK";
  }
  return L"";
}

void TableBase::DrawCategoryButton(draw::DrawContext& dc, SystemCategory category, const std::wstring& fontName,
                                   ImageList* on, ImageList* off, bool shown) const {
  const draw::Colour before = dc.textColour();
  draw::Rect rect = CategoryRect(category);
  // A null picture leaves just the caption.
  if (ImageList* picture = shown ? on : off) picture->DrawAlpha(dc, 0, {rect.left, rect.top});
  selectFont(dc, fontName);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.setTextColour(library()->GetColor(shown ? L"Black" : L"White"));
  dc.drawText(CategoryCaption(category), rect, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
  dc.setTextColour(before);
}

}  // namespace zelk
