// ZelkBusFormatControl: a bus's format ("Bus Format", a picture with one cell
// per format) and its pre-EQ switch; drawn only while the bus is visible.

#include <cstdint>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"
#include "zelk/SwitchBase.h"

namespace {

namespace draw = plat::draw;

// Draws a bus's format picture and its pre-EQ switch from values that SetAttribute stores by id.
// Initialize picks the background once and fetches the picture list; Draw then reads the stored
// values, and each half appears on its own validity flag.
class ZelkBusFormatControl final : public zelk::ControlImpl,
                                   public zelk::ControlBase,
                                   public zelk::SwitchBase,
                                   public zelk::EncoderBase {
 public:
  explicit ZelkBusFormatControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override {
    // In C++ -1 % 2 is -1, so without the first test a strip number of -1 would count as odd and
    // turn the field dark.
    const bool odd = _stripNumber != -1 && _stripNumber % 2 != 0;
    ControlBase::Initialize(width, height, odd ? L"GREY Dark" : L"GREY Bright");
    format_ = library()->GetImageList(L"Bus Format");
    SetImageLists(L"TCX DYN Background Light", L"TCX DYN Background Blank", width, height);
  }

 protected:
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value,
                           {{1, &_stripNumber},
                            {2, &_visible},
                            {3, &_formatCell},
                            {4, &_switchValue},
                            {5, &_switchValid},
                            {6, &_formatValid},
                            {7, &_switchActive}});
  }

  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    if (_visible != 1) return;
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    DrawImage(false, dc, 0, {0, 0}, 0);
    // A valid format whose cell is -1 still gets its label, without patch or picture.
    if (_formatValid == 1) {
      DrawFieldDescription(dc, field, L"FORMAT", L"", L"GREY Indication", true, false, false, false);
      if (_formatCell != -1) {
        FillBlackPatch(dc, library());
        // The list may be null; the black patch then stays empty.
        if (format_ != nullptr) format_->DrawAlpha(dc, _formatCell, {7, 20});
      }
    }
    if (_switchValid == 1 && _switchValue != -1)
      DrawSwitch(dc, field, library(), L"PREEQ", L"GREY", _switchValue == 1, _switchActive == 1, false);
  }

 private:
  // The -1 defaults keep the control blank until values arrive, while the switch counts as active
  // from the start.
  std::int32_t _stripNumber = 0, _visible = -1, _formatCell = -1, _switchValue = -1, _switchValid = -1,
               _formatValid = -1, _switchActive = 1;
  zelk::ImageList* format_ = nullptr;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBusFormatControl)
