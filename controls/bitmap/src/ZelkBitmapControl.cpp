// ZelkBitmapControl: one cell of a named image list at the control's top
// left, drawn straight onto the target (a cell outside the list draws
// nothing).

#include <cstdint>
#include <string>

#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;

class ZelkBitmapControl final : public zelk::ControlImpl {
 public:
  explicit ZelkBitmapControl(zelk::ControlsLibrary* library) : library_(library) {}

  void Initialize(int, int) override {}

 protected:
  void Draw(draw::DrawContext& target, const draw::Size&) override {
    if (zelk::ImageList* list = library_->GetImageList(list_)) list->Draw(target, cell_, {0, 0}, 0);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 1:
        return value.store(list_);
      case 2:
        return value.store(cell_);
      default:
        return false;
    }
  }

 private:
  zelk::ControlsLibrary* library_;
  std::wstring list_;
  std::int32_t cell_ = 0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkBitmapControl)
