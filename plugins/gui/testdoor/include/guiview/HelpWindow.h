#pragma once

// The help box of the surface emulation: a hidden child window of the
// emulation's main window that, given a text (message 1032, UTF-8), sizes
// itself to it (word-wrapped in 588 pixels, Arial 12), lies 25 pixels below
// the pointer (moved left by its overshoot and 10 more at the parent's right
// edge, above the pointer at its bottom edge) and paints a pale yellow box;
// an empty text hides it. Its sink is told where it shows and when it hides.
// GUI thread.

#include <functional>
#include <string>

#include "platform/window/window.h"

namespace guiview {

class HelpWindowEventSink {
 public:
  // The box's rectangle in the parent's client coordinates.
  virtual void helpShown(const plat::draw::Rect& rect) = 0;
  virtual void helpHidden() = 0;

 protected:
  ~HelpWindowEventSink() = default;
};

class HelpWindow final : public plat::gui::Window {
 public:
  // The pointer's last screen position.
  using Pointer = std::function<plat::draw::Point()>;
  static constexpr plat::draw::Colour kBackground = plat::draw::rgb(0xFF, 0xFF, 0xE1);

  // Throws zelk::Exception "creating Help Window failed." when the window
  // cannot be made.
  HelpWindow(plat::Hwnd parent, HelpWindowEventSink& sink, Pointer pointer);

  void setText(const std::string& utf8);
  // Places the box for the current text beside the pointer and returns its rectangle.
  plat::draw::Rect placement();
  const std::wstring& text() const { return text_; }

 protected:
  std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onPaint(plat::draw::DrawContext& dc, const plat::draw::Rect& invalid) override;

 private:
  plat::Hwnd parent_;
  HelpWindowEventSink& sink_;
  Pointer pointer_;
  std::wstring text_;
  plat::draw::Font font_;
};

}  // namespace guiview
