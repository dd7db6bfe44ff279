// ZelkProgressBarScreenControl: the dialog shown while a file operation
// runs, 800 x 300: its title, its message and a bar filled by the completed
// fraction (a fraction outside 0 to 1 fills as the nearer end).

#include <cstdint>
#include <string>

#include "zelk/ControlValue.h"
#include "zelk/DialogScreen.h"

namespace {

namespace draw = plat::draw;

class ZelkProgressBarScreenControl final : public zelk::DialogScreen {
 public:
  using DialogScreen::DialogScreen;

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    DrawDialog(dc);
    DrawProgressBar(dc, progress_);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_title}, {2, &_message}, {3, &progress_}});
  }

 private:
  double progress_ = 0.0;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkProgressBarScreenControl)
