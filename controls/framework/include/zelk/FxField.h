#pragma once

// The touch-screen field of one parameter of an effects unit (the bar, time,
// frequency, level, diffusion, size, pan, ratio, type and logo fields): the
// parameter field sequence's steps (ParameterField) with the effects
// fields' common ids and their layout. Ids 1 to 6 are the same in every
// effects field: the strip number and zebra (brightness by the strip's
// parity), the colour group, the brightness word, the separator (stored,
// not drawn) and the unit's on/off. Initialize is the parameter field's:
// the background colour and, drawn from images, the background lists.
//
// The two readings of _active hold here too: the background asks whether
// it is exactly 1, the description's colour and the picture's list whether
// it is non-zero. GUI thread only.

#include <cstdint>
#include <limits>
#include <string>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/types.h"
#include "zelk/ControlValue.h"
#include "zelk/ParameterField.h"

namespace zelk {

class ZELK_EXPORT FxField : public ParameterField {
 protected:
  explicit FxField(ControlsLibrary* library, plat::draw::Point picturePoint = {6, 20});
  ~FxField() override;

  // Ids 1 to 6; false for every other id.
  bool StoreFxId(std::int16_t id, const ControlValue& value);

  // The colour group's " Indication".
  std::wstring IndicationColour() const { return _controlType + L" Indication"; }
  // The description, in the indication colour, copy-paste marked by the
  // parameter's copy state, in the rectangle.
  void DrawFxDescription(plat::draw::DrawContext& dc, const plat::draw::Rect& area) const;
  // The picture when it has a cell: true when drawn (the text area narrows).
  bool DrawFxPicture(plat::draw::DrawContext& dc, const plat::draw::Rect& field) const;
  // The value box below the description: (4, 16, 54, 32), moved down to
  // (4, 40, 54, 56) when the description is two lines (a literal "\n").
  plat::draw::Rect BelowDescriptionBox() const;
  // The text area of the fields whose picture stands at the top right:
  // (0, 0, right, 2 x height) when a picture is drawn, else the field.
  static plat::draw::Rect TextArea(const plat::draw::Rect& field, int right, bool pictureDrawn);
};

// The effects fields that show one number (the diffusion, size and pan
// fields): ids 7 to 9 are the value's type (-1 none, 0 long, any other
// double), its long and its double (infinity: none), ids 10 to 18 the
// picture (cell, list, grey list), the description and its second line, the
// copy state and the backgrounds (inactive, active, from images).
class ZELK_EXPORT FxNumberField : public FxField {
 protected:
  FxNumberField(ControlsLibrary* library, plat::draw::Point picturePoint, std::int32_t valueType);
  ~FxNumberField() override;

  bool SetAttribute(std::int16_t id, const ControlValue& value) override;

  std::int32_t _valueType;
  std::int32_t _longValue = 0;
  double _doubleValue = std::numeric_limits<double>::infinity();
};

// The effects fields of a value with a switch key (the time and frequency
// fields): ids 7 to 10 are the value's type (-1 none, 0 long, any other
// double or text), its long, its double (infinity: none) and its text, ids
// 11 to 15 the picture (cell, list, grey list), the description and its
// second line, ids 16 to 21 the switch key (value, off and on labels,
// active, the copy state, from images) and ids 22 to 24 the backgrounds
// (inactive, active, from images).
class ZELK_EXPORT FxSwitchedValueField : public FxField {
 protected:
  explicit FxSwitchedValueField(ControlsLibrary* library, plat::draw::Point picturePoint = {6, 20});
  ~FxSwitchedValueField() override;

  bool SetAttribute(std::int16_t id, const ControlValue& value) override;

  std::int32_t _valueType = -1;
  std::int32_t _longValue = 0;
  double _doubleValue = std::numeric_limits<double>::infinity();
  std::wstring _valueText;
};

// The diffusion and size fields: the number in the box below the description
// with its unit (a long 0 left out where the field hides it), the picture at
// the top right (49, 4), drawn last.
class ZELK_EXPORT FxAmountField : public FxNumberField {
 protected:
  FxAmountField(ControlsLibrary* library, std::wstring unit, bool hideLongZero);
  ~FxAmountField() override;

  void Draw(plat::draw::DrawContext& target, const plat::draw::Size& size) override;

 private:
  std::wstring _unit;
  bool _hideLongZero;
};

}  // namespace zelk
