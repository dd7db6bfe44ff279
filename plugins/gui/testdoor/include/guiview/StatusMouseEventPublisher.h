#pragma once

// The mouse of the bay windows, published into the status parameter "Gui" /
// "MouseEvent" as asynchronous sets (they reach the tree on the main thread):
// each button's press 1, long press 2 (held 500 ms), release 0 after a short
// and -1 after a long press; the wheel in notches with the pulse "Wheel
// Changed" 1, 0; and with every event and every move the pointer's
// "Position" and the "Shift" and "Ctrl" keys. Called on the GUI thread; the
// long-press expiry runs on the timers' thread. A release ends its button's
// timer, waiting for an expiry in progress, before it reads the long-press
// mark, so no 2 follows a release.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "guiview/Hosting.h"
#include "status/Status.h"
#include "zelk/Attribute.h"

namespace guiview {

// One-shot timers for the long presses.
class LongPressTimers {
 public:
  using Id = std::uint64_t;  // never 0
  virtual ~LongPressTimers() = default;
  virtual Id start(std::function<void()> expiry, std::uint32_t dueMs) = 0;
  // Ends the timer; an expiry that is running has returned when this returns.
  virtual void remove(Id id) = 0;
};

// Over a timer queue of its own.
std::unique_ptr<LongPressTimers> makeLongPressTimers();

class StatusMouseEventPublisher final : public MouseEventPublisher {
 public:
  static constexpr std::uint32_t kLongPressMs = 500;

  // The attributes of "Gui" / "MouseEvent" (zelk::NotFoundException when one is missing).
  StatusMouseEventPublisher(status::Status& status, std::unique_ptr<LongPressTimers> timers);
  ~StatusMouseEventPublisher();
  StatusMouseEventPublisher(const StatusMouseEventPublisher&) = delete;
  StatusMouseEventPublisher& operator=(const StatusMouseEventPublisher&) = delete;

  void leftButtonDown(plat::draw::Point screen, bool shift, bool control) override;
  void leftButtonUp(plat::draw::Point screen, bool shift, bool control) override;
  void rightButtonDown(plat::draw::Point screen, bool shift, bool control) override;
  void rightButtonUp(plat::draw::Point screen, bool shift, bool control) override;
  void mouseMoved(plat::draw::Point screen, bool shift, bool control) override;
  void wheelTurned(plat::draw::Point screen, bool shift, bool control, int notches) override;

  // The pointer's screen position at the last event or move (any thread).
  plat::draw::Point lastPosition() const;

 private:
  struct Button {
    zelk::Attribute* value = nullptr;
    LongPressTimers::Id timer = 0;  // GUI thread only
    std::atomic<bool> longPress{false};
  };
  void down(Button& button, plat::draw::Point screen, bool shift, bool control);
  void up(Button& button, plat::draw::Point screen, bool shift, bool control);
  void endTimer(Button& button);
  void publishPosition(plat::draw::Point screen, bool shift, bool control);

  zelk::Attribute* position_;
  zelk::Attribute* shift_;
  zelk::Attribute* ctrl_;
  zelk::Attribute* wheel_;
  zelk::Attribute* wheelChanged_;
  Button left_, right_;
  std::atomic<std::uint64_t> last_{0};
  std::unique_ptr<LongPressTimers> timers_;
};

}  // namespace guiview
