// ZelkGateLPFControl: the gate side-chain's hi-cut frequency ("HI" "CUT"),
// the frequency field with its texts, colours and pictures built in, and the
// external-key switch along its bottom edge.

#include <cstdint>
#include <limits>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

// Fills in the parts of a frequency field that are particular to this filter and leaves the
// painting sequence to ParameterField. The constructor sets the fixed texts and picture names,
// which no attribute id can change. Initialize chooses the background, and the two Draw overrides
// supply the value and the switch from what SetAttribute has stored.
class ZelkGateLPFControl final : public zelk::ParameterField {
 public:
  explicit ZelkGateLPFControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    _controlType = L"FILTER";
    _fieldDescription = L"HI";
    _fieldSubDescription = L"CUT";
    _pictureList = L"Hicut Frequency";
    _pictureListGrey = L"Hicut Frequency Grey";
  }

  // "FILTER Bright", or by the strip number's parity when zebra is exactly 1.
  void Initialize(int width, int height) override {
    // Strip number, zebra and background settings are read here, so they must be stored before
    // this call to count. ControlBase is called directly because the background's name is built
    // here.
    ControlBase::Initialize(width, height, L"FILTER " + BrightnessWord(_zebra == 1, _stripNumber, L"Bright"));
    if (_backgroundFromImages != 0) SetImageLists(_backgroundActive, _backgroundInactive, width, height);
  }

 protected:
  void DrawFieldValue(draw::DrawContext& dc, const draw::Rect&) const override { DrawFrequency(dc, _frequency); }

  void DrawFieldSwitch(draw::DrawContext& dc, const draw::Rect& field) const override {
    // -1 means no switch at all; any other value except 1 draws it as off.
    if (_switchValue == -1) return;
    const bool on = _switchValue == 1;
    if (_switchFromImages != 0) {
      // Looked up by name at each drawing, so a changed name shows without another Initialize.
      if (zelk::ImageList* key = library()->GetImageList(on ? _switchOnLabel : _switchOffLabel))
        key->DrawAlpha(dc, 0, {3, 67});
      // Leaves even when no picture was found, so the drawn switch never stands in for a missing
      // picture.
      return;
    }
    // The bottom 20 pixels are painted first, as the switch is drawn over them.
    dc.fillRect({field.left, field.bottom - 20, field.right, field.bottom}, library()->GetColor(L"DYN Dark"));
    DrawSwitch(dc, field, library(), L"EXTKey", L"DYN", on, true, _parameterCopyState > 0);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_zebra},
                            {3, &_active},
                            {4, &_frequency},
                            {5, &_pictureCell},
                            {6, &_switchValue},
                            {7, &_parameterCopyState},
                            {8, &_isolationState},
                            {9, &_switchOffLabel},
                            {10, &_switchOnLabel},
                            {11, &_switchFromImages},
                            {12, &_backgroundInactive},
                            {13, &_backgroundActive},
                            {14, &_backgroundFromImages}});
  }

 private:
  // Holds infinity until attribute 4 brings a frequency.
  double _frequency = std::numeric_limits<double>::infinity();  // Hz
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkGateLPFControl)
