#pragma once

// The table pages' drawing base and what the list screens share.
//
// TableBase is the ControlBase of the table pages of the bay's touch screen
// (cue list, GPIO) and of the System menu's status pages, with their
// background colour and the System menu's column of category buttons; the
// table data themselves live in each page's class. KeyedField reads the
// "%"-separated entries of the show, clipboard and message lists, and
// FormatItemsFreeSpace writes their storage line. GUI thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlBase.h"
#include "zelk/ImageList.h"

namespace zelk {

// The storage line of a list screen: "Items: 12 Free Space: 2.00 GB" (above
// 1024 MB in gigabytes with two decimals), "Items: 3 Free Space: 1000 MB"
// (up to 1024 MB whole megabytes).
ZELK_EXPORT std::wstring FormatItemsFreeSpace(int items, double freeMegabytes);

// The text of a key in a list entry of "%"-separated pieces, empty pieces
// dropped and the rest read as pairs from the first: a key, then its text
// ("%nam%Main%tim%13.05.2014 20:15:00"). The first pair of the key wins; no
// such pair, or the key as the last piece, gives an empty text. A view into
// the entry: it lives as long as the entry does.
ZELK_EXPORT std::wstring_view KeyedField(std::wstring_view entry, std::wstring_view key);

// A list screen's column widths as it lays them out: each held to 0 to
// 4096 pixels, so that a row's sums stay within a page whatever the
// definition gives.
ZELK_EXPORT std::vector<std::int32_t> ClampedWidths(const std::vector<std::int32_t>& widths);

// The four categories of the System menu, top to bottom in its right-hand
// column.
enum class SystemCategory { Desk, LocalIO, Stagebox, Network };

class ZELK_EXPORT TableBase : public ControlBase {
 public:
  explicit TableBase(ControlsLibrary* library) : ControlBase(library) {}

  // The pens and the table pages' background "Field Bright".
  void Initialize(int width, int height);

  // A category button's rectangle: 97 x 47 from x 701, at the tops 21
  // (DESK), 71 (LOCAL I/O), 121 (STAGE BOX) and 171 (NETWORK).
  static plat::draw::Rect CategoryRect(SystemCategory category);
  // "DESK", "LOCAL I/O", "STAGE BOX", "NETWORK".
  static const wchar_t* CategoryCaption(SystemCategory category);
  // One category button: cell 0 of the on picture (the page shown) or the
  // off picture blended at its top left, the caption centred on one line in
  // the named font, in the library's "Black" on the shown page's button and
  // "White" on the others. The context's text colour is as it was afterwards.
  void DrawCategoryButton(plat::draw::DrawContext& dc, SystemCategory category, const std::wstring& fontName,
                          ImageList* on, ImageList* off, bool shown) const;

 protected:
  ~TableBase() = default;
};

}  // namespace zelk
