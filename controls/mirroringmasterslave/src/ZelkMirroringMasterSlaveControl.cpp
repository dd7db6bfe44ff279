// ZelkMirroringMasterSlaveControl: the network page's "MIRRORING" field:
// the mirroring mode as a picture, one cell per mode, and the "SET" key,
// lit while mirroring is enabled.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

// Most of the settings live in the ParameterField base; this class adds the mode and the four
// image lists. SetAttribute stores list names only, Initialize turns them into pictures, and Draw
// chooses between the grey and the lit set by the active flag.
class ZelkMirroringMasterSlaveControl final : public zelk::ParameterField {
 public:
  explicit ZelkMirroringMasterSlaveControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    _controlType = L"HalvornOrange";
    _brightness = L"Bright";
    _active = 0;
  }

  // The pictures' and the key's lists as they stand now: later names show
  // at the next Initialize.
  void Initialize(int width, int height) override {
    ParameterField::Initialize(width, height);
    // An empty name clears the pointer, so a list whose name was removed is no longer drawn after
    // the next Initialize. Draw tests each pointer before using it.
    pictureGrey_ = _pictureListGrey.empty() ? nullptr : library()->GetImageList(_pictureListGrey);
    picture_ = _pictureList.empty() ? nullptr : library()->GetImageList(_pictureList);
    keyOff_ = _switchOffLabel.empty() ? nullptr : library()->GetImageList(_switchOffLabel);
    keyOn_ = _switchOnLabel.empty() ? nullptr : library()->GetImageList(_switchOnLabel);
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    // Only exactly 1 counts as enabled; any other value gives the grey picture and the unlit key.
    const bool enabled = _active == 1;
    DrawFieldBackground(dc, field);
    // Mode 0 shows cell 1 and every other mode shows cell 2.
    if (zelk::ImageList* list = enabled ? picture_ : pictureGrey_) list->DrawAlpha(dc, _mode == 0 ? 1 : 2, {7, 20});
    DrawFieldDescription(dc, field, L"MIRRORING", L"", L"HalvornOrange Indication", enabled, false, false, false);
    FillBlackPatch(dc, library());
    // The flag alone decides how the key is made: with 1 and no image list loaded, no key appears,
    // as there is no fallback to the drawn "SET" key.
    if (_switchFromImages == 1) {
      if (zelk::ImageList* key = enabled ? keyOn_ : keyOff_) key->DrawAlpha(dc, 0, {3, 67});
    } else {
      DrawSwitch(dc, field, library(), L"SET", L"HalvornOrange", enabled, true, false);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_mode},
                            {2, &_pictureList},
                            {3, &_pictureListGrey},
                            {4, &_active},
                            {5, &_switchOffLabel},
                            {6, &_switchOnLabel},
                            {7, &_switchFromImages},
                            {8, &_backgroundInactive},
                            {9, &_backgroundActive},
                            {10, &_backgroundFromImages}});
  }

 private:
  std::int32_t _mode = 0;
  zelk::ImageList* pictureGrey_ = nullptr;
  zelk::ImageList* picture_ = nullptr;
  zelk::ImageList* keyOff_ = nullptr;
  zelk::ImageList* keyOn_ = nullptr;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkMirroringMasterSlaveControl)
