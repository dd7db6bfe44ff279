// ZelkPelmar901FrequencyControl: a dynamic-EQ band's centre frequency, in Hz
// below 1000 and in kHz from there, with its scale picture, the band's
// function-group label ("DEQ1" to "DEQ4") and its on/off key; the key is
// drawn again over the scale picture. The parameter field sequence (and its
// ids 1 to 23) for the rest.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

class ZelkPelmar901FrequencyControl final : public zelk::ParameterField {
 public:
  explicit ZelkPelmar901FrequencyControl(zelk::ControlsLibrary* library) : ParameterField(library) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFieldDescriptionStep(dc, field);
    DrawFrequency(dc, _frequency);
    if (!_functionGroup.empty())
      DrawFunctionGroup(dc, _functionGroup, _controlType + L" Indication", _active != 0, false);
    DrawFieldSwitch(dc, field);
    DrawFieldPicture(dc, field);
    DrawFieldSwitch(dc, field);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    if (id == 7) return value.store(_frequency);
    if (id == 24) return value.store(_functionGroup);
    return StoreSharedId(id, value);
  }

 private:
  double _frequency = std::numeric_limits<double>::infinity();  // Hz
  std::wstring _functionGroup;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkPelmar901FrequencyControl)
