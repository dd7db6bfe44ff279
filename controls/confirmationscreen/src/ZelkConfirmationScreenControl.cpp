// ZelkConfirmationScreenControl: a question of the console, 800 x 300: its
// title, its message and up to two answer keys, the positive one at
// (200, 200) and the negative one at (500, 200); a key without a label is
// left out.

#include <cstdint>
#include <string>

#include "zelk/ControlValue.h"
#include "zelk/DialogScreen.h"

namespace {

namespace draw = plat::draw;

class ZelkConfirmationScreenControl final : public zelk::DialogScreen {
 public:
  using DialogScreen::DialogScreen;

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    DrawDialog(dc);
    DrawAnswerKey(dc, {200, 200, 300, 250}, positive_);
    DrawAnswerKey(dc, {500, 200, 600, 250}, negative_);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_title}, {2, &_message}, {3, &positive_}, {4, &negative_}});
  }

 private:
  std::wstring positive_, negative_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkConfirmationScreenControl)
