#pragma once

// The drawing the three desk-emulation controls share (the fader bay strip,
// the control bay's button areas and the monitoring and master section),
// carried by each control class beside ControlBase: the emulation's fonts
// and image lists, the table of the image cells' names, one button or label
// drawn into its grid cell, and a fader knob on its track.
//
// The fonts and lists are fetched once, when the control is made; a name the
// controls library lacks draws nothing of it (a caption is drawn all the
// same). GUI thread only, like every control.

#include <cstdint>
#include <map>
#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/font.h"
#include "platform/draw/types.h"
#include "zelk/ControlsLibrary.h"
#include "zelk/EmulationArea.h"
#include "zelk/ImageList.h"

namespace zelk {

class ZELK_EXPORT EmulationControl {
 public:
  // The largest fader value: a knob at it stands at the track's top.
  static constexpr std::int32_t kFaderMaximum = 519;
  // The knob is drawn this far above the point of its value.
  static constexpr std::int32_t kFaderKnobOffset = 28;
  // The caption colours of lit keys (the unlit caption is white).
  static constexpr plat::draw::Colour kBlueCaption = 0xFA9600;
  static constexpr plat::draw::Colour kRedCaption = 0x2020F7;
  static constexpr plat::draw::Colour kGreenCaption = 0x00FF00;
  static constexpr plat::draw::Colour kOrangeCaption = 0x20A3F8;
  static constexpr plat::draw::Colour kPurpleCaption = 0xF74AF7;
  static constexpr plat::draw::Colour kYellowCaption = 0x00FFFF;
  static constexpr plat::draw::Colour kWhiteCaption = 0xFFFFFF;

  explicit EmulationControl(ControlsLibrary* library);
  EmulationControl(const EmulationControl&) = delete;
  EmulationControl& operator=(const EmulationControl&) = delete;

  // The cell number of an image-cell name ("RECT_BLUE": 4), -1 for a name
  // the table does not hold. Names are compared exactly.
  std::int32_t GetCellIndex(const std::wstring& name) const;

  // One button or label in its grid rectangle: a label's text in the
  // library's "Emulation Window Indication" colour, one to five columns wide by its
  // shape; a button's picture (the cell of ledName in its shape's list) and
  // its caption, coloured by ledName while active, on one line or two.
  void DrawElement(plat::draw::DrawContext& dc, plat::draw::Rect grid, const std::wstring& shape,
                   const std::wstring& caption, bool active, const std::wstring& ledName) const;
  // Where DrawElement may draw for the grid rectangle and the shape: a key
  // within its picture and its cell (three for a wide key); a label's print
  // within a cell's pitch around the cells it may take.
  plat::draw::Rect ElementExtent(plat::draw::Rect grid, const std::wstring& shape) const;
  // The fader knob on the vertical track (left = right = x) for the value:
  // 28 pixels above the bottom for 0, above the top for 519.
  void DrawFader(plat::draw::DrawContext& dc, const plat::draw::Rect& track, std::int32_t value) const;
  // Where DrawFader places the knob's top-left corner.
  static plat::draw::Point FaderKnobAt(const plat::draw::Rect& track, std::int32_t value);

  // The list of the name, as fetched when the control was made (null when
  // the library lacks it).
  ImageList* list(const std::wstring& name) const;

 protected:
  ~EmulationControl() = default;

 private:
  void FillCellTable();
  void drawButton(plat::draw::DrawContext& dc, plat::draw::Rect r, const std::wstring& shape,
                  const std::wstring& caption, bool active, const std::wstring& ledName) const;
  void drawLabel(plat::draw::DrawContext& dc, plat::draw::Rect r, const std::wstring& shape,
                 const std::wstring& text) const;

  std::map<std::wstring, std::int32_t> cells_;
  ControlsLibrary* library_;
  const plat::draw::Font* buttonBigFont_;
  const plat::draw::Font* buttonSmallFont_;
  const plat::draw::Font* labelFont_;
  std::map<std::wstring, ImageList*> lists_;
};

}  // namespace zelk
