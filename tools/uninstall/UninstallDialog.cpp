#include "UninstallDialog.h"

#include "platform/message_queue.h"
#include "platform/window.h"
#include "platform/window/messages.h"

namespace draw = plat::draw;
namespace gui = plat::gui;

namespace {

const draw::Colour kFace = draw::rgb(240, 240, 240);
const draw::Colour kText = draw::rgb(0, 0, 0);
const draw::Colour kFrame = draw::rgb(160, 160, 160);
const draw::Colour kField = draw::rgb(255, 255, 255);
const draw::Colour kFocus = draw::rgb(0, 120, 215);
const draw::Colour kButton = draw::rgb(225, 225, 225);

const wchar_t kQuestion[] = L"Are you sure you want to remove Tallowmere Virtual Ke from your computer?";
const wchar_t kCheckBoxText[] = L"Remove Shows and Libraries";

}  // namespace

bool UninstallDialog::open(const draw::Rect& display) {
  gui::WindowStyle style;
  style.frame = gui::Frame::Caption;
  style.visible = true;
  style.background = kFace;
  const int left = display.left + (display.width() - width) / 2;
  const int top = display.top + (display.height() - height) / 2;
  return create(style, L"Uninstall Tallowmere Virtual Ke", {left, top, left + width, top + height});
}

UninstallDialog::Answer UninstallDialog::run() {
  plat::Msg message{};
  while (!answer_ && plat::getMessage(message)) {
    plat::dispatchMessage(message);
  }
  return answer_.value_or(Answer{});
}

void UninstallDialog::answer(bool yes) {
  if (answer_) return;
  answer_ = Answer{yes, yes && removeShows_};
  plat::postQuitMessage(0);
}

void UninstallDialog::press(int focus) {
  if (focus == checkBox) {
    removeShows_ = !removeShows_;
    invalidate();
  } else {
    answer(focus == yesButton);
  }
}

std::intptr_t UninstallDialog::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  switch (message) {
    case plat::WM_CLOSE:
      answer(false);
      return 0;
    case plat::WM_KEYDOWN:
      switch (wParam) {
        case gui::VK_TAB:
          focus_ = (focus_ + 1) % 3;
          invalidate();
          break;
        case gui::VK_SPACE:
          press(focus_);
          break;
        case gui::VK_RETURN:
          press(focus_ == checkBox ? yesButton : focus_);
          break;
        case gui::VK_ESCAPE:
          answer(false);
          break;
        default:
          break;
      }
      return 0;
    case gui::WM_LBUTTONDOWN: {
      const draw::Point at = gui::unpackPoint(lParam);
      if (checkBoxRect().contains(at) || checkBoxLabelRect().contains(at)) {
        focus_ = checkBox;
        press(checkBox);
      } else {
        for (const int button : {yesButton, noButton}) {
          if (buttonRect(button).contains(at)) {
            focus_ = button;
            press(button);
          }
        }
      }
      return 0;
    }
    default:
      break;
  }
  return Window::onMessage(message, wParam, lParam);
}

void UninstallDialog::onPaint(draw::DrawContext& dc, const draw::Rect&) {
  const draw::Size client = clientSize();
  dc.fillRect({0, 0, client.cx, client.cy}, kFace);
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  dc.setTextColour(kText);
  dc.selectFont(draw::Font(L"Arial", 12));
  draw::Rect question{20, 12, 420, 56};
  dc.drawText(kQuestion, question, draw::text::Left | draw::text::WordBreak | draw::text::NoPrefix);

  const draw::Rect box = checkBoxRect();
  dc.fillRect(box, kField);
  dc.frameRect(box, focus_ == checkBox ? kFocus : kFrame);
  if (removeShows_) {
    dc.selectPen(draw::Pen{kText, 2});
    dc.polyline({{box.left + 3, box.top + 8}, {box.left + 6, box.top + 12}, {box.left + 13, box.top + 4}});
  }
  draw::Rect label = checkBoxLabelRect();
  dc.drawText(kCheckBoxText, label, draw::text::Left | draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);

  for (const int button : {yesButton, noButton}) {
    const draw::Rect r = buttonRect(button);
    dc.fillRect(r, kButton);
    dc.frameRect(r, focus_ == button ? kFocus : kFrame, focus_ == button ? 2 : 1);
    draw::Rect caption = r;
    dc.drawText(button == yesButton ? L"Yes" : L"No", caption,
                draw::text::Center | draw::text::SingleLine | draw::text::VCenter | draw::text::NoPrefix);
  }
}
