// ZelkDateTimeControl: the menu page's 300 x 245 date and time panel, its
// title, the date and the time over their picture, and the "SETUP" key, lit
// while the set-up is active.

#include <cstdint>
#include <string>

#include "zelk/ControlBase.h"
#include "zelk/ControlImpl.h"

namespace {

namespace draw = plat::draw;
namespace text = plat::draw::text;

constexpr std::uint32_t kCentred = text::Center | text::VCenter | text::SingleLine;

// Draws a fixed layout over its background from three attributes: two ready-made strings and the
// set-up switch. Initialize has to run before the pictures can appear, since it is what looks them
// up. Draw paints from back to front, so the texts lie over the pictures, and takes the key's
// picture, caption colour and caption box from one test of the switch.
class ZelkDateTimeControl final : public zelk::ControlImpl, public zelk::ControlBase {
 public:
  explicit ZelkDateTimeControl(zelk::ControlsLibrary* library) : ControlBase(library) {}

  void Initialize(int width, int height) override {
    ControlBase::Initialize(width, height, L"MENU Dark");
    // The picture pointers are null until these lookups, and Draw tests each of them, so a missing
    // picture drops out while the texts are still drawn.
    background_ = library()->GetImageList(L"SCREEN MENU Function Background");
    picture_ = library()->GetImageList(L"SCREEN MENU Setting DateTime");
    setupOff_ = library()->GetImageList(L"SCREEN MENU Setting Setup Button OFF");
    setupOn_ = library()->GetImageList(L"SCREEN MENU Setting Setup Button ON");
    SetImageLists(L"SCREEN MENU Function Background", L"SCREEN MENU Function Background", width, height);
  }

 protected:
  void Draw(draw::DrawContext& target, const draw::Size& size) override {
    draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
    draw::DrawContext& dc = memory.dc();
    if (background_ != nullptr) background_->Draw(dc, 0, {0, 0}, 0);
    dc.setBackgroundMode(draw::BackgroundMode::Transparent);
    dc.setTextColour(draw::rgb(255, 255, 255));
    selectFont(dc, L"Menu");
    draw::Rect title{25, 0, 275, 50};
    // NoPrefix keeps the ampersand in the title as a character instead of a mnemonic mark.
    dc.drawText(L"DATE & TIME", title, text::Left | text::VCenter | text::SingleLine | text::NoPrefix);
    if (picture_ != nullptr) picture_->DrawAlpha(dc, 0, {25, 50});
    selectFont(dc, L"Date Time");
    draw::Rect date{50, 50, 150, 100}, time{160, 50, 300, 100};
    dc.drawText(_date, date, kCentred);
    dc.drawText(_time, time, kCentred);
    // Only the value 1 counts as active; any other number shows the key unlit.
    const bool active = _setupActive == 1;
    if (zelk::ImageList* key = active ? setupOn_ : setupOff_) key->DrawAlpha(dc, 0, {25, 125});
    dc.setTextColour(active ? draw::rgb(0, 0, 0) : draw::rgb(255, 255, 255));
    // The box is five pixels taller while active, which moves the centred caption from about y 147
    // to y 150.
    draw::Rect caption{25, 125, 125, active ? 175 : 170};
    dc.drawText(L"SETUP", caption, kCentred);
  }

  bool SetAttribute(std::int16_t id, const zelk::ControlValue& value) override {
    return zelk::StoreById(id, value, {{1, &_date}, {2, &_time}, {9, &_setupActive}});
  }

 private:
  // Date and time are drawn exactly as received; no formatting happens here.
  std::wstring _date;
  std::wstring _time;
  std::int32_t _setupActive = 0;
  zelk::ImageList* background_ = nullptr;
  zelk::ImageList* picture_ = nullptr;
  zelk::ImageList* setupOff_ = nullptr;
  zelk::ImageList* setupOn_ = nullptr;
};

}  // namespace

ZELK_CONTROL_CLASS(ZelkDateTimeControl)
