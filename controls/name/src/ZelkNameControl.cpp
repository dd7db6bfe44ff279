// ZelkNameControl: a name centred in a raised box whose background and text
// colours follow a selected flag (exactly 1).

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

// Draws one line of text whose look is entirely set by attributes: SetAttribute stores the text, a
// font name, two pairs of colour names and the flag. Draw picks one pair by the flag and resolves
// the names through the library at each paint, so a newly delivered name takes effect at the next
// one. The size comes from Draw's argument.
class ZelkNameControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkNameControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  // The qualified call is needed because this two-argument override hides the base's
  // three-argument Initialize.
  void Initialize(int width, int height) override { ControlBase::Initialize(width, height, L"Field Bright"); }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    const draw::Rect field{0, 0, size.cx, size.cy};
    draw::MemoryDC memory(target, field);
    draw::DrawContext& dc = memory.dc();
    // Only 1 selects; 2 or -1 draws the normal colours, unlike a test for nonzero.
    const bool selected = selected_ == 1;
    dc.fillRect(field, library()->GetColor(selected ? selectedBackground_ : background_));
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(library()->GetColor(selected ? selectedText_ : text_));
    selectFont(dc, font_);
    draw::Rect box = field;
    dc.drawText(name_, box, text::Center | text::VCenter | text::SingleLine | text::NoPrefix);
    // Comes after the fill, which covers the whole field and would otherwise paint over the frame.
    DrawFrame(dc, field, false);
  }

  // The result tells whether the value was stored; an unknown id changes nothing and returns
  // false.
  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    switch (id) {
      case 1:
        return value.store(name_);
      case 2:
        return value.store(font_);
      case 3:
        return value.store(text_);
      case 4:
        return value.store(selectedText_);
      case 5:
        return value.store(background_);
      case 6:
        return value.store(selectedBackground_);
      case 7:
        return value.store(selected_);
      default:
        return false;
    }
  }

 private:
  std::wstring name_;
  std::wstring font_;
  std::wstring text_;                // the text's colour when not selected
  std::wstring selectedText_;        // and when selected
  std::wstring background_;          // the background's colour when not selected
  std::wstring selectedBackground_;  // and when selected
  std::int32_t selected_ = 0;        // exactly 1: selected
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkNameControl)
