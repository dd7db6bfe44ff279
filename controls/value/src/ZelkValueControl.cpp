// ZelkValueControl: the generic on/off field (channel and bus switches,
// snapshot-scope, MIDI, GPIO, mirroring and menu switches): a description
// with the sub-description under it, an optional function-group label and
// the key. While not valid, only the inactive background shows.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

class ZelkValueControl final : public zelk::ParameterField {
 public:
  explicit ZelkValueControl(zelk::ControlsLibrary* library) : ParameterField(library) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    if (_valid != 1) {
      DrawImage(false, dc, 0, {0, 0}, 0);
      return;
    }
    DrawFieldBackground(dc, field);
    // The outside device's identity two lines under the snapshot field's sub-description.
    const std::wstring sub =
        _fieldDescription == L"UA SNAPSHOT" ? _fieldSubDescription + L"\n\n" + _identity : _fieldSubDescription;
    DrawFieldDescription(dc, field, _fieldDescription, sub, _controlType + L" Indication", _active != 0,
                         _parameterCopyState > 0, true, _isolationState > 0);
    if (!_functionGroup.empty())
      DrawFunctionGroup(dc, _functionGroup, _controlType + L" Indication", _active != 0, _wrapFunctionGroup);
    DrawFieldSwitch(dc, field);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id == 17) {
      std::int32_t wrap = 0;
      if (!value.store(wrap)) return false;
      _wrapFunctionGroup = wrap == 1;
      return true;
    }
    // Id 15 marks the description and the key.
    if (id == 15 && value.store(_parameterCopyState)) {
      _buttonCopySate = _parameterCopyState;
      return true;
    }
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_zebra},
                            {3, &_controlType},
                            {4, &_brightness},
                            {5, &_separator},
                            {6, &_active},
                            {7, &_valid},
                            {8, &_fieldDescription},
                            {9, &_fieldSubDescription},
                            {10, &_functionGroup},
                            {11, &_switchValue},
                            {12, &_switchOffLabel},
                            {13, &_switchOnLabel},
                            {14, &_switchActive},
                            {16, &_isolationState},
                            {18, &_stored18},
                            {19, &_identity},
                            {20, &_switchFromImages},
                            {21, &_backgroundInactive},
                            {22, &_backgroundActive},
                            {23, &_backgroundFromImages},
                            {24, &_stored24}});
  }

 private:
  std::int32_t _valid = 1;
  std::wstring _functionGroup;
  bool _wrapFunctionGroup = false;
  std::int32_t _stored18 = 0;  // stored, not used
  std::wstring _identity;
  std::wstring _stored24;  // stored, not used
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkValueControl)
