// ZelkFunctionGroupControl: the on/off field of a whole function group (the
// equaliser's "EQ On/Off"): the description, the key and the large group
// label, all lit while the group is on, over the blank equaliser background.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

class ZelkFunctionGroupControl final : public zelk::ParameterField {
 public:
  explicit ZelkFunctionGroupControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    _zebra = 1;  // bright or dark by the strip number, always
    _backgroundFromImages = 1;
    _backgroundActive = _backgroundInactive = L"TCX EQ Background Blank";
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawImage(false, dc, 0, {0, 0}, 0);
    if (_switchValue == -1) return;
    const bool on = _switchValue == 1;
    const std::wstring indication = _controlType + L" Indication";
    DrawFieldDescription(dc, field, _fieldDescription, _fieldSubDescription, indication, on, _parameterCopyState > 0,
                         false, _isolationState > 0);
    DrawFieldSwitch(dc, field);
    if (!_functionGroup.empty()) DrawFunctionGroup(dc, _functionGroup, indication, on, false);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    // Id 10 marks the description and the key.
    if (id == 10 && value.store(_parameterCopyState)) {
      _buttonCopySate = _parameterCopyState;
      return true;
    }
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_controlType},
                            {3, &_fieldDescription},
                            {4, &_fieldSubDescription},
                            {5, &_switchValue},
                            {6, &_switchOffLabel},
                            {7, &_switchOnLabel},
                            {8, &_functionGroup},
                            {9, &_switchActive},
                            {11, &_isolationState},
                            {12, &_switchFromImages}});
  }

 private:
  std::wstring _functionGroup;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFunctionGroupControl)
