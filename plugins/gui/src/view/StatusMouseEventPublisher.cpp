/*
 * Publishes mouse input as asynchronous attributes: position, modifier keys, wheel and the state
 * of two buttons. A button's value goes to 1 on a press, to 2 when a timer finds it still held,
 * and on release to 0, or to -1 after a long press. A press starts the timer; the release, a new
 * press or the destructor ends it.
 */
#include "guiview/StatusMouseEventPublisher.h"

#include "platform/timer_queue.h"
#include "zelk/AsyncAttributes.h"

namespace guiview {

namespace {

class QueueTimers final : public LongPressTimers {
 public:
  // The period of 0 makes the timer fire once per press.
  Id start(std::function<void()> expiry, std::uint32_t dueMs) override {
    return queue_.createTimer(std::move(expiry), dueMs, 0);
  }
  void remove(Id id) override { queue_.deleteTimer(id); }

 private:
  plat::TimerQueue queue_;
};

zelk::Attribute& mouseAttribute(status::Status& status, const char* name) {
  return status.categories().find("Gui").parameters().find("MouseEvent").getAttributes().find(name);
}

}  // namespace

std::unique_ptr<LongPressTimers> makeLongPressTimers() { return std::make_unique<QueueTimers>(); }

StatusMouseEventPublisher::StatusMouseEventPublisher(status::Status& status, std::unique_ptr<LongPressTimers> timers)
    : position_(&mouseAttribute(status, "Position")),
      shift_(&mouseAttribute(status, "Shift")),
      ctrl_(&mouseAttribute(status, "Ctrl")),
      wheel_(&mouseAttribute(status, "Wheel")),
      wheelChanged_(&mouseAttribute(status, "Wheel Changed")),
      timers_(std::move(timers)) {
  left_.value = &mouseAttribute(status, "LeftButton");
  right_.value = &mouseAttribute(status, "RightButton");
}

// The expiry callbacks point into left_ and right_, so pending timers must go before these members
// do.
StatusMouseEventPublisher::~StatusMouseEventPublisher() {
  endTimer(left_);
  endTimer(right_);
}

void StatusMouseEventPublisher::leftButtonDown(plat::draw::Point screen, bool shift, bool control) {
  down(left_, screen, shift, control);
}
void StatusMouseEventPublisher::leftButtonUp(plat::draw::Point screen, bool shift, bool control) {
  up(left_, screen, shift, control);
}
void StatusMouseEventPublisher::rightButtonDown(plat::draw::Point screen, bool shift, bool control) {
  down(right_, screen, shift, control);
}
void StatusMouseEventPublisher::rightButtonUp(plat::draw::Point screen, bool shift, bool control) {
  up(right_, screen, shift, control);
}
void StatusMouseEventPublisher::mouseMoved(plat::draw::Point screen, bool shift, bool control) {
  publishPosition(screen, shift, control);
}

// The notches are set before the pulse on wheelChanged_, which marks each turn even when two in a
// row have equal notches.
void StatusMouseEventPublisher::wheelTurned(plat::draw::Point screen, bool shift, bool control, int notches) {
  publishPosition(screen, shift, control);
  zelk::SetAsyncLong(wheel_, notches);
  zelk::SetAsyncLong(wheelChanged_, 1);
  zelk::SetAsyncLong(wheelChanged_, 0);
}

void StatusMouseEventPublisher::down(Button& button, plat::draw::Point screen, bool shift, bool control) {
  endTimer(button);  // a press without its release (the capture was lost) starts again
  publishPosition(screen, shift, control);
  button.longPress.store(false);
  zelk::SetAsyncLong(button.value, 1);
  zelk::Attribute* value = button.value;
  std::atomic<bool>* longPress = &button.longPress;
  button.timer = timers_->start(
      [value, longPress] {
        longPress->store(true);
        zelk::SetAsyncLong(value, 2);
      },
      kLongPressMs);
}

// exchange reads and clears the flag in one step, so a long press ends in -1 once and a short one
// in 0.
void StatusMouseEventPublisher::up(Button& button, plat::draw::Point screen, bool shift, bool control) {
  endTimer(button);
  publishPosition(screen, shift, control);
  zelk::SetAsyncLong(button.value, button.longPress.exchange(false) ? -1 : 0);
}

// Id 0 stands for no timer, so a second call does nothing.
void StatusMouseEventPublisher::endTimer(Button& button) {
  if (button.timer == 0) return;
  timers_->remove(button.timer);
  button.timer = 0;
}

plat::draw::Point StatusMouseEventPublisher::lastPosition() const {
  const std::uint64_t packed = last_.load();
  return {std::int32_t(std::uint32_t(packed >> 32)), std::int32_t(std::uint32_t(packed))};
}

// Packs x into the high and y into the low 32 bits, so lastPosition reads both as one value. The
// casts to unsigned keep a negative y from spreading its sign over x: (5, -1) is stored as
// 0x00000005FFFFFFFF.
void StatusMouseEventPublisher::publishPosition(plat::draw::Point screen, bool shift, bool control) {
  last_.store(std::uint64_t(std::uint32_t(screen.x)) << 32 | std::uint32_t(screen.y));
  zelk::SetAsyncLongArray(position_, zelk::LongArray{screen.x, screen.y});
  zelk::SetAsyncLong(shift_, shift ? 1 : 0);
  zelk::SetAsyncLong(ctrl_, control ? 1 : 0);
}

}  // namespace guiview
