/*
 * Paints the parts of a dialog: a textured background with title, rule and message, its answer
 * keys and a progress bar. The image lists are fetched once at construction, and the drawing
 * methods read them without changing the object. DrawDialog lays the background, so it has to run
 * before the keys and the bar, or it would cover them.
 */
#include "zelk/DialogScreen.h"

#include <cmath>

namespace zelk {

namespace draw = plat::draw;
namespace text = plat::draw::text;

namespace {

constexpr draw::Colour kDialogWhite = draw::rgb(255, 255, 255);
constexpr draw::Colour kDialogBarFill = draw::rgb(190, 190, 190);
constexpr int kDialogBarLeft = 101, kDialogBarWidth = 598;

}  // namespace

DialogScreen::DialogScreen(ControlsLibrary* library)
    : ControlBase(library),
      background_(library->GetImageList(L"Screen Textured Background 800_300")),
      key_(library->GetImageList(L"MENU SYSTEM DESK Screen Category Button OFF")),
      bar_(library->GetImageList(L"SCREEN File Operation In Progress BG")) {}

DialogScreen::~DialogScreen() = default;

void DialogScreen::Initialize(int width, int height) { ControlBase::Initialize(width, height, L"Field Bright"); }

int DialogScreen::ProgressRight(double progress) {
  // The test is negated because a comparison with NaN is false, so NaN returns here instead of
  // reaching the conversion to int.
  if (!(progress > 0.0)) return kDialogBarLeft;  // below 0, 0 or not a number
  if (progress > 1.0) progress = 1.0;
  // Truncated, not rounded: 0.5 gives 101 + 299 = 400, and 1.0 gives 699.
  return kDialogBarLeft + int(std::trunc(kDialogBarWidth * progress));
}

void DialogScreen::DrawDialog(draw::DrawContext& dc) const {
  if (background_ != nullptr) background_->DrawAlpha(dc, 0, {0, 0});
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.setTextColour(kDialogWhite);
  selectFont(dc, L"Confirmation Screen Title");
  draw::Rect title{50, 5, 750, 45};
  dc.drawText(_title, title, text::SingleLine | text::VCenter | text::Left | text::NoPrefix);
  dc.selectPen({kDialogWhite, 1, false});
  dc.moveTo({50, 50});
  dc.lineTo({750, 50});
  selectFont(dc, L"Confirmation Screen Message");
  draw::Rect message{100, 70, 750, 180};
  dc.drawText(_message, message, text::WordBreak | text::Left | text::Top | text::NoPrefix);
}

void DialogScreen::DrawAnswerKey(draw::DrawContext& dc, const draw::Rect& key, const std::wstring& label) const {
  // Without a label the key's picture is left out too.
  if (label.empty()) return;
  DrawImageButton(dc, key, label, L"Confirmation Screen Button Label", 0, -2, key_, key_, false, true, true);
}

void DialogScreen::DrawProgressBar(draw::DrawContext& dc, double progress) const {
  if (bar_ != nullptr) bar_->DrawAlpha(dc, 0, {100, 200});
  const int right = ProgressRight(progress);
  // Progress too small for one pixel, such as 0.001, leaves right at 101, and nothing is filled.
  if (right > kDialogBarLeft) dc.fillRect({kDialogBarLeft, 201, right, 211}, kDialogBarFill);
}

}  // namespace zelk
