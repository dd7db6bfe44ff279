// ZelkIPConfigControl: the network page's "IP CONFIG" field: how the device
// network's interface gets its address (a picture, one cell for DHCP, one
// for a fixed address) and the "SET" key that confirms a modified address.

#include <cstdint>
#include <string>

#include "zelk/ParameterField.h"

namespace {

namespace draw = plat::draw;

// Paints one settings field in layers: ground, mode picture, description, black patch and last the
// key, so each later layer lies over the earlier ones. SetAttribute only stores values by id, and
// Draw works everything out again from them at each paint.
class ZelkIPConfigControl final : public zelk::ParameterField {
 public:
  explicit ZelkIPConfigControl(zelk::ControlsLibrary* library) : ParameterField(library) {
    // The attribute table below has no id for the control type or brightness, so this constructor
    // sets them.
    _controlType = L"HalvornOrange";
    _brightness = L"Bright";
    _active = 0;
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    // Only exactly 1 counts as active; any other value takes the grey picture list and the unlit
    // description.
    const bool enabled = _active == 1;
    DrawFieldBackground(dc, field);
    // Image 1 stands for DHCP. Any other mode text, including the empty one before id 1 arrives,
    // gives image 2. A null list leaves the picture out.
    if (zelk::ImageList* list = library()->GetImageList(enabled ? _pictureList : _pictureListGrey))
      list->DrawAlpha(dc, _mode == L"DHCP" ? 1 : 2, {7, 20});
    DrawFieldDescription(dc, field, L"IP CONFIG", L"", L"HalvornOrange Indication", enabled, false, false, false);
    FillBlackPatch(dc, library());
    // The key is the last layer, so leaving here still gives a complete field without it.
    if (_keyShown != 1) return;
    const bool on = _keyPressed == 1;
    // With images, the pressed state chooses between two list names; otherwise it is passed to
    // DrawSwitch, which gets the caption SET.
    if (_switchFromImages != 0) {
      if (zelk::ImageList* key = library()->GetImageList(on ? _switchOnLabel : _switchOffLabel))
        key->DrawAlpha(dc, 0, {3, 67});
    } else {
      DrawSwitch(dc, field, library(), L"SET", L"HalvornOrange", on, true, false);
    }
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_mode},
                            {2, &_pictureList},
                            {3, &_pictureListGrey},
                            {4, &_active},
                            {5, &_keyShown},
                            {6, &_keyPressed},
                            {7, &_switchOffLabel},
                            {8, &_switchOnLabel},
                            {9, &_switchFromImages},
                            {10, &_backgroundInactive},
                            {11, &_backgroundActive},
                            {12, &_backgroundFromImages}});
  }

 private:
  std::wstring _mode;  // "DHCP" or another mode's name
  std::int32_t _keyShown = 0;
  std::int32_t _keyPressed = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkIPConfigControl)
