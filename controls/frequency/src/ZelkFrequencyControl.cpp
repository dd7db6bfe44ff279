// ZelkFrequencyControl: the field of a filter's, an equaliser band's, the
// de-esser's or the oscillator's frequency, in Hz below 1000 and in kHz from
// there, right-aligned at the field's top right; the parameter field
// sequence for the rest.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

class ZelkFrequencyControl final : public zelk::ParameterField {
 public:
  explicit ZelkFrequencyControl(zelk::ControlsLibrary* library) : ParameterField(library) {}

 protected:
  void DrawFieldValue(draw::DrawContext& dc, const draw::Rect&) const override { DrawFrequency(dc, _frequency); }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return id == 7 ? value.store(_frequency) : StoreSharedId(id, value);
  }

 private:
  double _frequency = std::numeric_limits<double>::infinity();  // Hz
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkFrequencyControl)
