/*
 * Shows a help text in a small topmost window near the pointer. The text arrives by message or
 * through setText and is measured to size and place the window against the parent's client area.
 * The sink hears the rectangle before the window is shown, and an empty text hides it. Painting
 * has to use the margins and layout flags that the measuring assumed.
 */
#include "guiview/HelpWindow.h"

#include "guimessage/Messages.h"
#include "platform/draw/context.h"
#include "platform/draw/surface.h"
#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace guiview {

namespace draw = plat::draw;
namespace gui = plat::gui;

namespace {

constexpr int kWrapWidth = 588;
constexpr std::uint32_t kLayout = draw::text::WordBreak | draw::text::NoPrefix;

gui::WindowStyle helpStyle() {
  gui::WindowStyle style;
  style.frame = gui::Frame::Plain;
  style.visible = false;
  style.topmost = true;
  style.background = HelpWindow::kBackground;
  return style;
}

}  // namespace

HelpWindow::HelpWindow(plat::Hwnd parent, HelpWindowEventSink& sink, Pointer pointer)
    : parent_(parent), sink_(sink), pointer_(std::move(pointer)), font_(L"Arial", -12, 400) {
  if (!create(helpStyle(), L"", draw::Rect{0, 0, 1, 1}, parent))
    throw ExceptionImpl<zelk::Exception>(L"creating Help Window failed.");
}

void HelpWindow::setText(const std::string& utf8) {
  if (utf8.empty()) {
    show(false);
    sink_.helpHidden();
    return;
  }
  text_ = plat::fromUtf8(utf8);
  const draw::Rect rect = placement();
  sink_.helpShown(rect);
  bringToTop();
  show(true);
}

// Measures the text wrapped at kWrapWidth, adds 12 each way for the margins and places the result
// 25 below the pointer. For a pointer at (100, 100) and a text of 200 by 40 that is (100, 125) to
// (312, 177). Past the parent's right edge it moves left to end 10 short of it; past the bottom it
// flips to end 5 above the pointer.
draw::Rect HelpWindow::placement() {
  draw::Surface scratch(1, 1);
  draw::DrawContext dc(scratch);
  dc.selectFont(font_);
  draw::Rect measured{0, 0, kWrapWidth, 0};
  dc.drawText(text_, measured, kLayout | draw::text::CalcRect);
  const int w = measured.width(), h = measured.height();

  const draw::Point screen = pointer_ ? pointer_() : draw::Point{};
  const draw::Point p = gui::screenToClient(parent_, screen).value_or(draw::Point{});
  draw::Rect parentClient{0, 0, 0, 0};
  if (const gui::Window* owner = gui::Window::fromHandle(parent_)) {
    const draw::Size size = owner->clientSize();
    parentClient = {0, 0, size.cx, size.cy};
  }
  draw::Rect r{p.x, p.y + 25, p.x + w + 12, p.y + h + 37};
  if (r.right > parentClient.right) {
    const int by = r.right - parentClient.right + 10;
    r.left -= by;
    r.right -= by;
  }
  if (r.bottom > parentClient.bottom) {
    r.top = p.y - 17 - h;
    r.bottom = r.top + h + 12;
  }
  move(r);
  invalidate();
  return r;
}

std::intptr_t HelpWindow::onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message == guimessage::ChangeHelpTextMessage::number) {
    // Taken over outside the guard, so the message is freed on return even when its text could not
    // be shown.
    std::unique_ptr<guimessage::Message> received = guimessage::receive(message, wParam);
    zelk::runGuarded(L"Gui", L"the help text was not shown", [&] {
      if (const auto* help = dynamic_cast<const guimessage::ChangeHelpTextMessage*>(received.get()))
        setText(help->text());
    });
    return 1;
  }
  return Window::onMessage(message, wParam, lParam);
}

void HelpWindow::onPaint(draw::DrawContext& dc, const draw::Rect&) {
  const draw::Size size = clientSize();
  const draw::Rect client{0, 0, size.cx, size.cy};
  dc.frameRect(client, draw::rgb(0xC8, 0xC8, 0xC8));
  const draw::Rect inner{1, 1, client.right - 1, client.bottom - 1};
  dc.fillRect(inner, kBackground);
  dc.frameRect(inner, draw::rgb(0, 0, 0));
  dc.selectFont(font_);
  dc.setTextColour(draw::rgb(0, 0, 0));
  dc.setBackgroundMode(draw::BackgroundMode::Transparent);
  // 6 pixels on each side, matching the 12 that placement adds, so the lines break where they were
  // measured.
  draw::Rect box{6, 6, client.right - 6, client.bottom - 6};
  dc.drawText(text_, box, kLayout);
}

}  // namespace guiview
