// ZelkLabelControl: one line of white text, vertically centred, left, right
// or centred, on no background of its own.

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Draws its stored text through a memory context, with a font that Initialize has looked up
// beforehand. The type, brightness and font name must therefore be stored before Initialize runs,
// while the text and its alignment are read afresh at each paint.
class ZelkLabelControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkLabelControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override {
    // The two names are joined with a space into one background name.
    ControlBase::Initialize(width, height, _controlType + L" " + _brightness);
    // The only font lookup: a font name stored later takes effect at the next Initialize.
    font_ = library()->GetFont(_font);
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    // With a null font the text is drawn in whatever font the context already has.
    if (font_ != nullptr) dc.selectFont(*font_);
    dc.setTextColour(draw::rgb(255, 255, 255));
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    // The inset is on the left only, so centred text sits 5 to the right of the field's middle: in
    // a width of 100 it centres on 55.
    draw::Rect box{10, 0, size.cx, size.cy};
    const std::uint32_t align = _justify == 0 ? text::Left : _justify == 2 ? text::Right : text::Center;
    dc.drawText(_label, box, text::SingleLine | text::VCenter | text::NoPrefix | align);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 1:
        return value.store(_controlType);
      case 2:
        return value.store(_brightness);
      case 3:
        return value.store(_active);
      case 4:
        return value.store(_label);
      case 5:
        return value.store(_font);
      case 6:
        return value.store(_justify);
      default:
        // An unknown id changes nothing and is reported as false.
        return false;
    }
  }

 private:
  std::wstring _controlType;
  std::wstring _brightness;
  std::int32_t _active = 0;  // stored, not drawn
  std::wstring _label;
  std::wstring _font;
  std::int32_t _justify = 0;  // 0 left, 2 right, any other centred
  const draw::Font* font_ = nullptr;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkLabelControl)
