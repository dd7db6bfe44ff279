#pragma once

// The touch-screen field of one channel parameter, drawn back to front in
// the parameter field sequence every such field shares: the background (an
// image or the background colour), the description and sub-description at
// the top left, the value (each field's own), the parameter's picture over
// the encoder's black patch, and the switch key at the bottom left. A field
// class derives from ParameterField, gives its value step (DrawFieldValue)
// and its attribute switch, which stores into the members below by its own
// id table; the fields of later families change single steps.
//
// Two readings of _active: the background asks whether it is exactly 1, the
// description's colour and the picture's list whether it is non-zero (so a
// field whose on/off has not arrived, -1, shows the inactive background with
// the active description and picture). Initialize fixes the background
// colour and the background lists from the values it finds; every other
// value shows at the next paint. GUI thread only.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/SwitchBase.h"

namespace zelk {

class ZELK_EXPORT ParameterField : public ControlImpl, public ControlBase, public SwitchBase, public EncoderBase {
 public:
  // The background colour _controlType + " " + the brightness word, and the
  // background lists when they are drawn from images.
  void Initialize(int width, int height) override;

  // "Bright" or "Dark" by the strip number's parity when zebra is non-zero
  // (-1 and the even numbers bright, negative ones by their remainder), else
  // the field's own word.
  static std::wstring BrightnessWord(std::int32_t zebra, std::int32_t stripNumber, const std::wstring& unstriped);

 protected:
  explicit ParameterField(ControlsLibrary* library, plat::draw::Point picturePoint = {7, 20});
  ~ParameterField() override;

  // The sequence, in a MemoryDC one pixel wider than the control.
  void Draw(plat::draw::DrawContext& target, const plat::draw::Size& size) override;
  // The sequence's steps, each on the field rectangle.
  void DrawFieldBackground(plat::draw::DrawContext& dc, const plat::draw::Rect& field) const;
  void DrawFieldDescriptionStep(plat::draw::DrawContext& dc, const plat::draw::Rect& field) const;
  virtual void DrawFieldValue(plat::draw::DrawContext&, const plat::draw::Rect&) const {}
  void DrawFieldPicture(plat::draw::DrawContext& dc, const plat::draw::Rect& field) const;
  virtual void DrawFieldSwitch(plat::draw::DrawContext& dc, const plat::draw::Rect& field) const;
  // The switch key when the field has one: cell 0 of the label's list at
  // (3, 67) when drawn from images, else the drawn key, copy-paste marked
  // as asked.
  void DrawSwitchKey(plat::draw::DrawContext& dc, const plat::draw::Rect& field, bool copyPasteMarked) const;

  // A frequency at the field's top right, in (52, 5, 97, 19): nothing while
  // it is +infinity (not yet received), whole Hz below 1000, kHz with one
  // decimal from there.
  void DrawFrequency(plat::draw::DrawContext& dc, double frequency) const;
  // The value box of the fields that show a value in their middle: the
  // encoder's black patch, the box (7, 21, 94, 50) as cell 0 of the list
  // (blended) when drawn from images, else in "Black", and the text centred in it
  // on one line in the font and colour, with the flags added.
  void DrawValueBox(plat::draw::DrawContext& dc, bool fromImages, const std::wstring& boxList,
                    const std::wstring& fontName, plat::draw::Colour textColour, const std::wstring& valueText,
                    std::uint32_t format) const;
  // The members by the id table the frequency and ratio fields share (23
  // ids; the value's, 7, is each field's own): false for id 7 and every id
  // outside the table.
  bool StoreSharedId(std::int16_t id, const ControlValue& value);
  // The brightness word without zebra: _brightness (the pan field: "Bright").
  virtual std::wstring UnstripedBrightness() const { return _brightness; }

  std::int32_t _stripNumber = 0;
  std::int32_t _zebra = 0;
  std::wstring _controlType;
  std::wstring _brightness;
  std::int32_t _separator = 0;  // stored, not drawn
  std::int32_t _active = -1;
  std::int32_t _pictureCell = -1;  // -1: no picture
  std::wstring _pictureList;       // while active
  std::wstring _pictureListGrey;   // while not
  std::wstring _fieldDescription;
  std::wstring _fieldSubDescription;
  std::int32_t _switchValue = -1;  // -1: no switch key
  std::wstring _switchOffLabel;    // a text, or an image list with the switch from images
  std::wstring _switchOnLabel;
  std::int32_t _switchActive = 1;
  std::int32_t _parameterCopyState = 0;
  std::int32_t _buttonCopySate = 0;
  std::int32_t _isolationState = 0;
  std::int32_t _switchFromImages = 0;
  std::wstring _backgroundInactive;
  std::wstring _backgroundActive;
  std::int32_t _backgroundFromImages = 0;

 private:
  plat::draw::Point picturePoint_;
};

}  // namespace zelk
