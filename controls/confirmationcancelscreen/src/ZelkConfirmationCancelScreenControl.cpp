// ZelkConfirmationCancelScreenControl: a question of the console with a way
// out, 800 x 300: its title, its message and up to three answer keys, the
// positive one at (100, 200), the negative one at (350, 200) and cancel at
// (600, 200); a key without a label is left out.

#include <cstdint>
#include <string>

#include "zelk/ControlValue.h"
#include "zelk/DialogScreen.h"

namespace {

namespace draw = plat::draw;

class ZelkConfirmationCancelScreenControl final : public zelk::DialogScreen {
 public:
  using DialogScreen::DialogScreen;

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    DrawDialog(dc);
    DrawAnswerKey(dc, {100, 200, 200, 250}, positive_);
    DrawAnswerKey(dc, {350, 200, 450, 250}, negative_);
    DrawAnswerKey(dc, {600, 200, 700, 250}, cancel_);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_title}, {2, &_message}, {3, &positive_}, {4, &negative_}, {5, &cancel_}});
  }

 private:
  std::wstring positive_, negative_, cancel_;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkConfirmationCancelScreenControl)
