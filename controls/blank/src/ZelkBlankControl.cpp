// ZelkBlankControl: an empty field in the colour of a field group (by the
// strip number's parity with zebra, else by its brightness), or a background
// picture; inactive, greyed or the blank background picture.

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;

class ZelkBlankControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkBlankControl(zelk::ControlsLibrary* library)
      : ControlBase(library), blank_(library->GetImageList(L"TCX Background Blank")) {}

  void Initialize(int width, int height) override {
    std::wstring suffix = _brightness;
    if (_zebra != 0) {
      const std::int32_t remainder = _stripNumber % 2;
      suffix = _stripNumber == -1 || remainder == 0 ? L"Bright" : L"Dark";
      dark_ = remainder == 1;
    } else if (_brightness == L"Dark") {
      dark_ = true;
    }
    ControlBase::Initialize(width, height, _controlType + L" " + suffix);
    if (fromImages_ != 0) SetImageLists(firstList_, secondList_, width, height);
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    const bool active = _active == 1;
    if (fromImages_ == 0) {
      FillBackground(dc, field, active);
    } else if (byBrightness_ == 0) {
      DrawImage(true, dc, 0, {0, 0}, 0);
    } else if (active) {
      DrawImage(dark_, dc, 0, {0, 0}, 0);
    } else if (blank_ != nullptr) {
      blank_->DrawAlpha(dc, 0, {0, 0});
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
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
      case 7:
        return value.store(firstList_);
      case 8:
        return value.store(fromImages_);
      case 9:
        return value.store(secondList_);
      case 10:
        return value.store(byBrightness_);
      case 11:
        return value.store(definitionName_);
      default:
        return false;
    }
  }

 private:
  std::int32_t _stripNumber = 0;
  std::int32_t _zebra = 0;  // non-zero: the colour by the strip number's parity
  std::wstring _controlType;
  std::wstring _brightness;
  std::int32_t _separator = 0;  // stored, not drawn
  std::int32_t _active = -1;
  std::wstring firstList_;
  std::int32_t fromImages_ = 0;  // non-zero: the background from images
  std::wstring secondList_;
  std::int32_t byBrightness_ = 0;  // non-zero: the first list when dark, the second otherwise
  std::wstring definitionName_;    // stored, not drawn
  bool dark_ = false;
  zelk::ImageList* blank_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBlankControl)
