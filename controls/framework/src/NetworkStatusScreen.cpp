/*
 * Paints the network status page: a background, a row of category buttons with Network marked as
 * current, and four page buttons of which the one matching page_ is highlighted. The image lists
 * are looked up once in the constructor and reused on each paint. Attribute 1 selects the page,
 * and the next Draw reads it. DrawStateBox is a separate helper for a captioned state field.
 */
#include "zelk/NetworkStatusScreen.h"

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

namespace {

constexpr std::uint32_t kPageButtonCentred = text::SingleLine | text::Center | text::VCenter | text::NoPrefix;
constexpr const wchar_t* kNetworkPages[] = {L"Address", L"Wireless Mic", L"Quillbox", L"Mirroring"};

}  // namespace

NetworkStatusScreen::NetworkStatusScreen(ControlsLibrary* library)
    : TableBase(library),
      background_(library->GetImageList(L"SCREEN MENU Function Background")),
      off_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")),
      on_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button ON")) {}

NetworkStatusScreen::~NetworkStatusScreen() = default;

void NetworkStatusScreen::Initialize(int, int) {}

// Any id other than 1 is refused before the value is looked at. The page number is not range
// checked: outside 0 to 3, Draw simply highlights no button.
bool NetworkStatusScreen::SetAttribute(std::int16_t id, const ControlValue& value) {
  return id == 1 && value.store(page_);
}

void NetworkStatusScreen::DrawBackground(draw::DrawContext& dc, int x, int y) {
  if (background_ != nullptr) background_->Draw(dc, 0, {x, y}, 0);
}

void NetworkStatusScreen::Draw(draw::DrawContext& target, const draw::Size& size) {
  draw::MemoryDC memory(target, {0, 0, size.cx, size.cy});
  draw::DrawContext& dc = memory.dc();
  DrawBackground(dc, 0, 0);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  DrawCategoryButton(dc, SystemCategory::Network, L"Main Menu", on_, off_, true);
  for (SystemCategory other : {SystemCategory::Stagebox, SystemCategory::LocalIO, SystemCategory::Desk})
    DrawCategoryButton(dc, other, L"Main Menu", on_, off_, false);
  // Set again so that the captions below do not depend on the mode the category buttons leave
  // behind.
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  selectFont(dc, L"Menu Bold");
  for (int index = 0; index < 4; ++index) {
    const bool shown = index == page_;
    // Buttons are 47 high and repeat every 50 pixels, so index 2 spans y 121 to 168.
    draw::Rect button{1, 21 + 50 * index, 98, 68 + 50 * index};
    if (ImageList* picture = shown ? on_ : off_) picture->DrawAlpha(dc, 0, {button.left, button.top});
    dc.setTextColour(library()->GetColor(shown ? L"Black" : L"White"));
    dc.drawText(kNetworkPages[index], button, kPageButtonCentred);
  }
}

// When ok is true, colourName is ignored and the box gets a fixed grey ground with a green outline
// and text; otherwise colourName fills it under black text. Pen and brush are put back, but the
// text colour stays changed, and the background mode is whatever the caller has set.
void NetworkStatusScreen::DrawStateBox(draw::DrawContext& dc, const draw::Rect& box, const wchar_t* state,
                                       const wchar_t* colourName, bool ok) const {
  if (ok) {
    dc.fillRect(box, library()->GetColor(L"Grey 90"));
    const draw::Pen pen = dc.selectPen({library()->GetColor(L"Green"), 1, false});
    const draw::Brush brush = dc.selectBrush({draw::rgb(90, 90, 90), false});
    dc.rectangle(box);
    dc.selectBrush(brush);
    dc.selectPen(pen);
    dc.setTextColour(library()->GetColor(L"Green"));
  } else {
    dc.fillRect(box, library()->GetColor(colourName));
    dc.setTextColour(library()->GetColor(L"Black"));
  }
  draw::Rect within = box;
  dc.drawText(state, within, kPageButtonCentred);
}

}  // namespace zelk
