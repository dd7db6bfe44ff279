/*
 * Draws a parameter field in fixed layers: background, description, value, picture and switch.
 * Attributes arrive by number through StoreSharedId and are read again at each paint, while
 * Initialize uses some of them to choose the colour group or background images. DrawFrequency and
 * DrawValueBox are helpers for showing values.
 */
#include "zelk/ParameterField.h"

#include <cmath>

namespace zelk {

namespace draw = plat::draw;

ParameterField::ParameterField(ControlsLibrary* library, draw::Point picturePoint)
    : ControlBase(library), picturePoint_(picturePoint) {}

ParameterField::~ParameterField() = default;

// With zebra on, even strips are bright and odd ones dark, so strip 3 is "Dark". Strip -1 needs
// its own test because -1 % 2 is -1 in C++, not 0.
std::wstring ParameterField::BrightnessWord(std::int32_t zebra, std::int32_t stripNumber,
                                            const std::wstring& unstriped) {
  if (zebra == 0) return unstriped;
  return stripNumber == -1 || stripNumber % 2 == 0 ? L"Bright" : L"Dark";
}

// The colour group name is built here from the control type, zebra flag and strip number, so these
// must be stored beforehand; storing them later does not rebuild it.
void ParameterField::Initialize(int width, int height) {
  ControlBase::Initialize(width, height,
                          _controlType + L" " + BrightnessWord(_zebra, _stripNumber, UnstripedBrightness()));
  if (_backgroundFromImages != 0) SetImageLists(_backgroundActive, _backgroundInactive, width, height);
}

// A false result means that the id is not one of these, 7 among them, or that the value could not
// be stored.
bool ParameterField::StoreSharedId(std::int16_t id, const ControlValue& value) {
  switch (id) {
    case 1:
      return value.store(_stripNumber);
    case 2:
      return value.store(_zebra);
    case 3:
      return value.store(_controlType);
    case 4:
      return value.store(_brightness);
    case 5:
      return value.store(_separator);
    case 6:
      return value.store(_active);
    case 8:
      return value.store(_pictureCell);
    case 9:
      return value.store(_pictureList);
    case 10:
      return value.store(_pictureListGrey);
    case 11:
      return value.store(_fieldDescription);
    case 12:
      return value.store(_fieldSubDescription);
    case 13:
      return value.store(_switchValue);
    case 14:
      return value.store(_switchOffLabel);
    case 15:
      return value.store(_switchOnLabel);
    case 16:
      return value.store(_switchActive);
    case 17:
      return value.store(_parameterCopyState);
    case 18:
      return value.store(_buttonCopySate);
    case 19:
      return value.store(_isolationState);
    case 20:
      return value.store(_switchFromImages);
    case 21:
      return value.store(_backgroundInactive);
    case 22:
      return value.store(_backgroundActive);
    case 23:
      return value.store(_backgroundFromImages);
    default:
      return false;
  }
}

// The order matters, as later layers paint over earlier ones. The field is taken one pixel wider
// than the control.
void ParameterField::Draw(draw::DrawContext& target, const draw::Size& size) {
  const draw::Rect field{0, 0, size.cx + 1, size.cy};
  draw::MemoryDC memory(target, field);
  draw::DrawContext& dc = memory.dc();
  DrawFieldBackground(dc, field);
  DrawFieldDescriptionStep(dc, field);
  DrawFieldValue(dc, field);
  DrawFieldPicture(dc, field);
  DrawFieldSwitch(dc, field);
}

void ParameterField::DrawFieldBackground(draw::DrawContext& dc, const draw::Rect& field) const {
  if (_backgroundFromImages != 0) {
    // Exactly 1 counts as active for the background, whereas the description and picture accept
    // any nonzero value.
    DrawImage(_active == 1, dc, 0, {0, 0}, 0);
  } else {
    FillBackground(dc, field, _active == 1);
  }
}

void ParameterField::DrawFieldDescriptionStep(draw::DrawContext& dc, const draw::Rect& field) const {
  DrawFieldDescription(dc, field, _fieldDescription, _fieldSubDescription, _controlType + L" Indication", _active != 0,
                       _parameterCopyState > 0, false, _isolationState > 0);
}

void ParameterField::DrawFieldPicture(draw::DrawContext& dc, const draw::Rect&) const {
  // Cell -1 means no picture, and then the black patch is left out as well.
  if (_pictureCell == -1) return;
  FillBlackPatch(dc, library());
  if (ImageList* list = library()->GetImageList(_active != 0 ? _pictureList : _pictureListGrey))
    list->DrawAlpha(dc, _pictureCell, picturePoint_);
}

void ParameterField::DrawFieldSwitch(draw::DrawContext& dc, const draw::Rect& field) const {
  DrawSwitchKey(dc, field, _buttonCopySate > 0);
}

// A value of -1 means that the field has no switch; 1 is on and any other value off. In image mode
// the label is not a caption but the name of the image list to draw, and nothing appears if that
// list is not found.
void ParameterField::DrawSwitchKey(draw::DrawContext& dc, const draw::Rect& field, bool copyPasteMarked) const {
  if (_switchValue == -1) return;
  const bool on = _switchValue == 1;
  const std::wstring& label = on ? _switchOnLabel : _switchOffLabel;
  if (_switchFromImages != 0) {
    if (ImageList* list = library()->GetImageList(label)) list->DrawAlpha(dc, 0, {3, 67});
    return;
  }
  DrawSwitch(dc, field, library(), label, _controlType, on, _switchActive == 1, copyPasteMarked);
}

// Below 1000 the fraction is cut off, so 440.7 is passed on as 440 Hz; from 1000 up the value is
// divided, so 2500 becomes 2.5 kHz. Infinity and NaN are turned away first, since converting them
// to an integer is undefined.
void ParameterField::DrawFrequency(draw::DrawContext& dc, double frequency) const {
  if (!std::isfinite(frequency)) return;
  const draw::Rect box{52, 5, 97, 19};
  if (frequency < 1000) {
    DrawValue(dc, box, std::int32_t(frequency), L"Hz", false, 3, true, false);
  } else {
    DrawValue(dc, box, frequency / 1000, L"kHz", false, 3, true);
  }
}

// The caller's format flags are added to centred single-line text. With fromImages set and no such
// list, the value is written without a box of its own.
void ParameterField::DrawValueBox(draw::DrawContext& dc, bool fromImages, const std::wstring& boxList,
                                  const std::wstring& fontName, draw::Colour textColour, const std::wstring& valueText,
                                  std::uint32_t format) const {
  FillBlackPatch(dc, library());
  draw::Rect box{7, 21, 94, 50};
  if (!fromImages) {
    dc.fillRect(box, library()->GetColor(L"Black"));
  } else if (ImageList* list = library()->GetImageList(boxList)) {
    list->DrawAlpha(dc, 0, {7, 21});
  }
  selectFont(dc, fontName);
  dc.setTextColour(textColour);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.drawText(valueText, box,
              plat::draw::text::Center | plat::draw::text::VCenter | plat::draw::text::SingleLine | format);
}

}  // namespace zelk
