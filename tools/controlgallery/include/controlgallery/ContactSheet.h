#pragma once

// A contact sheet: pictures under their captions, in sections under
// headings, laid out in rows as wide as the sheet, on the dark ground of the
// console's screens; rendered as one picture for a person to look at (the
// gallery's sheets). A tile wider than the sheet widens it; nothing is
// clipped.

#include <string>
#include <vector>

#include "platform/draw/surface.h"
#include "platform/draw/types.h"

namespace controlgallery {

class ContactSheet {
 public:
  explicit ContactSheet(int width = 1600);

  // A title line across the sheet; the next tile starts a new row below it.
  void heading(const std::wstring& text);
  // A picture with its caption above it, at scale times its size (each
  // pixel a scale x scale block).
  void tile(const std::wstring& caption, const plat::draw::Surface& picture, int scale = 1);
  // The next tile starts a new row.
  void newRow();

  plat::draw::Surface render() const;

  // The picture with each pixel as a scale x scale block, so that a small
  // picture is seen as drawn.
  static plat::draw::Surface scaled(const plat::draw::Surface& picture, int scale);

  // The sheet's colours and margins, for pictures made to sit on it.
  static constexpr plat::draw::Colour kGround = plat::draw::rgb(22, 22, 24);
  static constexpr plat::draw::Colour kInk = plat::draw::rgb(225, 225, 225);
  static constexpr plat::draw::Colour kDimInk = plat::draw::rgb(150, 150, 150);
  static constexpr int kGap = 14;

 private:
  struct Item {
    enum class Kind { Heading, Tile, Break } kind;
    std::wstring text;
    plat::draw::Surface picture{1, 1};
  };
  int width_;
  std::vector<Item> items_;
};

}  // namespace controlgallery
