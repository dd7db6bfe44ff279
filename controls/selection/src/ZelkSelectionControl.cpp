// ZelkSelectionControl: a choice shown as a selector picture, one cell per
// choice (input format, pan mode, insert and direct-out position, monitor
// format, bus type, meter position, units, brightness settings), with an
// optional on/off key. While not valid: the inactive background, or a grey
// field with a raised frame.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

class ZelkSelectionControl final : public zelk::ParameterField {
 public:
  explicit ZelkSelectionControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    _zebra = 1;  // bright or dark by the strip number, always
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    if (_valid == 1) {
      DrawFieldBackground(dc, field);
      DrawFieldDescriptionStep(dc, field);
      DrawFieldPicture(dc, field);
      if (_switchValid == 1) DrawFieldSwitch(dc, field);
    } else if (_backgroundFromImages != 0) {
      DrawImage(false, dc, 0, {0, 0}, 0);
    } else {
      FillBackground(dc, field, false);
      DrawFrame(dc, field, false);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_controlType},
                            {3, &_active},
                            {4, &_valid},
                            {5, &_pictureCell},
                            {6, &_pictureList},
                            {7, &_pictureListGrey},
                            {8, &_fieldDescription},
                            {9, &_fieldSubDescription},
                            {10, &_switchValue},
                            {11, &_switchOffLabel},
                            {12, &_switchOnLabel},
                            {13, &_switchValid},
                            {14, &_switchActive},
                            {15, &_separator},
                            {16, &_parameterCopyState},
                            {17, &_isolationState},
                            {18, &_switchFromImages},
                            {19, &_backgroundInactive},
                            {20, &_backgroundActive},
                            {21, &_backgroundFromImages}});
  }

 private:
  std::int32_t _valid = -1;
  std::int32_t _switchValid = -1;  // the key only when 1
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkSelectionControl)
