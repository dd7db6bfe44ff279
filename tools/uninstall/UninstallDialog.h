#pragma once

// The uninstaller's question as a window: the question, the check box
// "Remove Shows and Libraries" (not ticked at first), and the buttons Yes and
// No (Yes the default). Worked with the mouse or the keyboard: Tab moves the
// focus, Space ticks the box or presses the focused button, Enter presses the
// focused button (Yes while the box has the focus), Escape and the close box
// answer No.
//
// Threads: created, run and destroyed on one thread, which owns the window.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/draw/context.h"
#include "platform/window/window.h"

class UninstallDialog : public plat::gui::Window {
 public:
  struct Answer {
    bool yes = false;
    bool removeShows = false;
  };
  enum Focus { checkBox = 0, yesButton = 1, noButton = 2 };
  static constexpr int width = 440;
  static constexpr int height = 150;

  // Makes the window, centred on the display at the rectangle (the primary
  // one, as the caller finds it).
  bool open(const plat::draw::Rect& display);
  // Runs the message loop until the question is answered.
  Answer run();

  // Ticks the box before the window opens.
  void setRemoveShows(bool tick) { removeShows_ = tick; }
  bool removeShows() const { return removeShows_; }
  int focus() const { return focus_; }
  const std::optional<Answer>& answer() const { return answer_; }

  static plat::draw::Rect checkBoxRect() { return {20, 66, 36, 82}; }
  static plat::draw::Rect checkBoxLabelRect() { return {44, 60, 420, 88}; }
  static plat::draw::Rect buttonRect(int focus) {
    return focus == yesButton ? plat::draw::Rect{220, 104, 310, 134} : plat::draw::Rect{330, 104, 420, 134};
  }

 protected:
  std::intptr_t onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
  void onPaint(plat::draw::DrawContext& dc, const plat::draw::Rect& invalid) override;

 private:
  void answer(bool yes);
  void press(int focus);

  bool removeShows_ = false;
  int focus_ = yesButton;
  std::optional<Answer> answer_;
};
