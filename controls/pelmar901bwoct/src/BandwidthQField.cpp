// The bandwidth/Q field, built into three libraries under their own class
// names (ZELK_BANDWIDTH_Q_CLASS): a band's width in octaves or its Q, as
// the definition feeds it, with its Q scale picture, or for a shelving band
// the shelf picture instead of the number; and its side-chain-solo or shelf
// key. The parameter field sequence's background, description and key.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

// The most digits after the point a placement may ask for.
constexpr std::int32_t kMostDigits = 6;

class ZELK_BANDWIDTH_Q_CLASS final : public zelk::ParameterField {
 public:
  explicit ZELK_BANDWIDTH_Q_CLASS(zelk::ControlsLibrary* library) : ParameterField(library) {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx + 1, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawFieldBackground(dc, field);
    DrawFieldDescriptionStep(dc, field);
    const bool shelf = _shelf == 1;
    if (!shelf && _q != std::numeric_limits<double>::infinity())
      DrawNumber(dc, {52, 5, 97, 19}, _q, L"", false, 4, std::clamp(_qValuePrecision, 0, kMostDigits), true, false);
    if (_pictureCell != -1) {
      FillBlackPatch(dc, library());
      const std::wstring& list =
          shelf ? (_active != 0 ? _shelfList : _shelfListGrey) : (_active != 0 ? _pictureList : _pictureListGrey);
      if (zelk::ImageList* picture = library()->GetImageList(list))
        picture->DrawAlpha(dc, shelf ? 1 : _pictureCell, {7, 20});
    }
    DrawFieldSwitch(dc, field);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_zebra},
                            {3, &_controlType},
                            {4, &_brightness},
                            {5, &_separator},
                            {6, &_active},
                            {7, &_q},
                            {8, &_pictureCell},
                            {9, &_pictureList},
                            {10, &_pictureListGrey},
                            {11, &_shelf},
                            {12, &_shelfList},
                            {13, &_shelfListGrey},
                            {14, &_fieldDescription},
                            {15, &_fieldSubDescription},
                            {16, &_switchValue},
                            {17, &_switchOffLabel},
                            {18, &_switchOnLabel},
                            {19, &_switchActive},
                            {20, &_qValuePrecision},
                            {21, &_parameterCopyState},
                            {22, &_buttonCopySate},
                            {23, &_isolationState},
                            {24, &_switchFromImages},
                            {25, &_backgroundInactive},
                            {26, &_backgroundActive},
                            {27, &_backgroundFromImages}});
  }

 private:
  double _q = std::numeric_limits<double>::infinity();
  std::int32_t _shelf = -1;
  std::wstring _shelfList, _shelfListGrey;
  std::int32_t _qValuePrecision = 1;
};

}  // namespace

ZELK_CONTROL_CLASS(ZELK_BANDWIDTH_Q_CLASS)
