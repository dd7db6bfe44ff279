#pragma once

// The drawing steps the field controls share, as the helper base ControlBase
// that a control class carries after ControlImpl, and as free functions: the
// grey of an inactive field, fills, 3-D frames and outlines, one cell of a
// named image list, a field's description and sub-description, a value with
// its unit, and the list screens' image buttons, column lines, borders,
// scroll bars, state images and text splitters.
//
// Every colour, font and image list is asked of the controls library by name
// when it is drawn; ControlBase keeps only its background colour, its four
// pens and two image-list names. A name the library does not know draws
// black, leaves the context's font in place, or draws no image. The helpers
// draw into the context they are given (a control's MemoryDC) and leave its
// last pen, font, text colour and background mode selected, unless they say
// otherwise. GUI thread only, like every control.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlsLibrary.h"
#include "zelk/ImageList.h"

namespace zelk {

// The grey of equal brightness that an inactive field draws a colour in:
// g = (77 R + 150 G + 29 B + 128) / 256; white and black stay.
ZELK_EXPORT plat::draw::Colour GreyOut(plat::draw::Colour colour);

// Fills the rectangle with the colour, or with its grey when not active.
ZELK_EXPORT void FillColour(plat::draw::DrawContext& dc, const plat::draw::Rect& rect, bool active,
                            plat::draw::Colour colour);

// A one-pixel border (left, top) -> (right - 1, top) -> (right - 1, bottom - 1)
// -> (left, bottom - 1) -> (left, top) in the colour; the pen is not kept.
ZELK_EXPORT void DrawBorder(plat::draw::DrawContext& dc, const plat::draw::Rect& rect, plat::draw::Colour colour);

// A list screen's scroll bar: the track picture, the two arrows and, when
// total exceeds visible, a thumb of RGB(68, 68, 68) for the rows from first
// (visible at least 1). Null pictures draw nothing.
ZELK_EXPORT void DrawScrollBar(plat::draw::DrawContext& dc, const plat::draw::Rect& bar, int total, int visible,
                               unsigned first, int thumbLeftInset, int thumbRightInset, int trackDx, int trackDy,
                               ImageList* track, ImageList* up, ImageList* down);

// Cell 0 of the picture of the state (0 to 3), blended at the point; another
// state, or a null picture, draws nothing.
ZELK_EXPORT void DrawStateImage(plat::draw::DrawContext& dc, const plat::draw::Point& at, int state, ImageList* state1,
                                ImageList* state3, ImageList* state0, ImageList* state2);

// Appends the non-empty runs of the text between separators: runs of
// separators count as one, leading and trailing ones give no empty piece.
ZELK_EXPORT void Split(const std::wstring& text, wchar_t separator, std::vector<std::wstring>& pieces);
// The same with any character of separators as a separator.
ZELK_EXPORT void Tokenize(const std::wstring& text, const std::wstring& separators, std::vector<std::wstring>& pieces);

class ZELK_EXPORT ControlBase {
 public:
  // The pens' colours.
  static constexpr plat::draw::Colour kLightPen = plat::draw::rgb(171, 171, 171);
  static constexpr plat::draw::Colour kBlackPen = plat::draw::rgb(0, 0, 0);
  static constexpr plat::draw::Colour kDarkPen = plat::draw::rgb(40, 40, 40);
  static constexpr plat::draw::Colour kOutlinePen = plat::draw::rgb(46, 46, 46);

  explicit ControlBase(ControlsLibrary* library);
  ControlBase(const ControlBase&) = delete;
  ControlBase& operator=(const ControlBase&) = delete;

  // The pens (again, replacing earlier ones) and the background colour, the
  // library's colour of the name. Width and height are not used.
  void Initialize(int width, int height, const std::wstring& backgroundColourName);
  // The two image lists DrawImage draws from, and the size they were given.
  void SetImageLists(const std::wstring& first, const std::wstring& second, int width, int height);

  // The rectangle in the background colour, or in its grey when not active.
  void FillBackground(plat::draw::DrawContext& dc, const plat::draw::Rect& rect, bool active) const;

  // A one-pixel 3-D frame: raised, light along the left and top edges and
  // black along the right and bottom ones, with a second black line just
  // right of the rectangle; sunken, dark left and top and light right and
  // bottom, without the extra line.
  void DrawFrame(plat::draw::DrawContext& dc, const plat::draw::Rect& rect, bool sunken) const;
  // A one-pixel outline in the outline pen.
  void DrawOutline(plat::draw::DrawContext& dc, const plat::draw::Rect& rect) const;

  // One cell of the first or the second image list at the point: blended by
  // its alpha when it has one, else in the drawing style.
  void DrawImage(bool first, plat::draw::DrawContext& dc, int cell, const plat::draw::Point& at, int style) const;

  // The field's description at its top left and the sub-description right of
  // it (bottom-aligned) or below it, in the named colour (grey when not
  // active) and font, the sub-description in "Field Sub Description".
  // Marked for copy and paste or isolation: on black, in "Copy Paste Yellow"
  // or "Isolation". A description too wide for the field and without a
  // sub-description is broken into lines at each literal backslash-n.
  void DrawDescription(plat::draw::DrawContext& dc, const plat::draw::Rect& field, const std::wstring& description,
                       const std::wstring& subDescription, const std::wstring& colourName, const std::wstring& fontName,
                       bool active, bool copyPasteMarked, bool subDescriptionBelow, bool isolationMarked) const;
  // DrawDescription in the font "Field Description".
  void DrawFieldDescription(plat::draw::DrawContext& dc, const plat::draw::Rect& field, const std::wstring& description,
                            const std::wstring& subDescription, const std::wstring& colourName, bool active,
                            bool copyPasteMarked, bool subDescriptionBelow, bool isolationMarked) const;

  // A value text in "Value" and its unit in "Value Unit", white, from the
  // field's top left or against its right edge; the unit beside the value
  // (bottom-aligned with it) or at the field's bottom.
  void DrawValueText(plat::draw::DrawContext& dc, const plat::draw::Rect& field, const std::wstring& valueText,
                     const std::wstring& unitText, bool rightAligned, bool unitBelow) const;
  // The value rounded to the decimals, at most |maxDigits| digits in all
  // (the integer part is never cut: a longer one is written whole without a
  // fraction); a negative maxDigits leaves out trailing zeros of the
  // fraction. With showSign a "-" or "+" before every value but one that
  // rounds to zero; without it no sign at all.
  static std::wstring FormatNumber(const double& value, bool showSign, int decimals, int maxDigits);
  // FormatNumber with one decimal, then DrawValueText with the unit beside.
  void DrawValue(plat::draw::DrawContext& dc, const plat::draw::Rect& field, const double& value,
                 const std::wstring& unit, bool showSign, int maxDigits, bool rightAligned) const;
  // FormatNumber without decimals (never a point), then DrawValueText.
  void DrawValue(plat::draw::DrawContext& dc, const plat::draw::Rect& field, std::int32_t value,
                 const std::wstring& unit, bool showSign, int maxDigits, bool rightAligned, bool unitBelow) const;
  // The value in fixed notation with the precision, padded with blanks on
  // the left to the width, "+" before a non-negative value with showSign;
  // then DrawValueText.
  void DrawNumber(plat::draw::DrawContext& dc, const plat::draw::Rect& field, const double& value,
                  const std::wstring& unit, bool showSign, std::int64_t width, std::int64_t precision,
                  bool rightAligned, bool unitBelow) const;

  // The number as a wide string stream writes it by default (classic
  // locale): a long in plain decimals, a double in six significant digits,
  // general notation (2.5, 0.125, 1.23457e+06).
  static std::wstring StreamText(std::int32_t value);
  static std::wstring StreamText(const double& value);
  // A function-group label in "Function Group", in the named colour (grey
  // when not active): on one line, vertically centred, in (4, 49, 54, 67),
  // or broken at word ends in (4, 40, 54, 76).
  void DrawFunctionGroup(plat::draw::DrawContext& dc, const std::wstring& label, const std::wstring& colourName,
                         bool active, bool wordBreak) const;

  // A list screen's button: cell 0 of the selected or the normal picture at
  // the rectangle's top left, the caption centred in the rectangle moved in
  // by (textDx, textDy) and one pixel right, in the named font, on one line
  // or broken at its line breaks; with setTextColour black when selected,
  // white otherwise. The context's text colour is as it was afterwards.
  void DrawImageButton(plat::draw::DrawContext& dc, const plat::draw::Rect& rect, const std::wstring& caption,
                       const std::wstring& fontName, int textDx, int textDy, ImageList* selectedImage,
                       ImageList* normalImage, bool selected, bool singleLine, bool setTextColour) const;
  // A list screen's select button: cell 0 of the lit or the unlit picture
  // blended at the rectangle's top left, the caption black when lit and
  // white when not, in the named font, centred in the rectangle moved one
  // pixel right: on one line in the middle, or from the top broken at its
  // line breaks. The context's text colour is as it was afterwards.
  void DrawSelectButton(plat::draw::DrawContext& dc, const plat::draw::Rect& rect, const std::wstring& caption,
                        const std::wstring& fontName, ImageList* litImage, ImageList* unlitImage, bool lit,
                        bool singleLine) const;
  // count - 1 white vertical lines from top to bottom, the first at x, each
  // next one widths[1], widths[2], ... further right; nothing for count 0 or 1.
  void DrawColumnLines(plat::draw::DrawContext& dc, unsigned count, int x, int top, int bottom,
                       const std::vector<std::int32_t>& widths) const;

  ControlsLibrary* library() const { return library_; }
  plat::draw::Colour backgroundColour() const { return background_; }

 protected:
  ~ControlBase() = default;

  // The library's font of the name, selected when it has one.
  void selectFont(plat::draw::DrawContext& dc, const std::wstring& name) const;

 private:
  ControlsLibrary* library_;
  plat::draw::Colour background_ = 0;
  plat::draw::Pen lightPen_, blackPen_, darkPen_, outlinePen_;
  std::wstring firstList_, secondList_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace zelk
