#pragma once

// The message list of the control bay's menu: "Messages Up" and "Messages
// Down" move "Current Index" of the status parameter "MessageLog" by one, or
// by three when pressed again within the repeat threshold, and held jump to
// the oldest entry or switch on following the newest ("Draw Most Recent");
// "Messages Auto Scroll" toggles following; "Clear messages" (or a write of
// "Clear Command") clears the user-visible log. Presses arrive as button
// values: 1 down, 2 held, 0 released, -1 released after a hold.
//
// Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "zelk/Attribute.h"

namespace messagelog {
class MessageLog;
}
namespace status {
class Status;
}
namespace virtualdesk {
class VirtualDesk;
}

namespace menulogic {

// Milliseconds of a tick count that never goes back (wrapping, compared by
// unsigned difference).
using TickClock = std::function<std::uint32_t()>;
TickClock systemTicks();

class MessagesScreenLogic final : public zelk::AttributeEventSink {
 public:
  static constexpr std::uint32_t kRepeatThresholdMs = 250;

  // zelk::NotFoundException when a button, the status parameter or one of its
  // attributes is missing; nothing is subscribed then.
  MessagesScreenLogic(virtualdesk::VirtualDesk& desk, status::Status& status, messagelog::MessageLog& log,
                      TickClock clock);
  ~MessagesScreenLogic();
  MessagesScreenLogic(const MessagesScreenLogic&) = delete;
  MessagesScreenLogic& operator=(const MessagesScreenLogic&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void changed(zelk::Attribute& attribute);
  // 3 within the threshold of the previous press, else 1; remembers now.
  std::int32_t step(std::uint32_t& previous);

  zelk::Attribute& up_;
  zelk::Attribute& down_;
  zelk::Attribute& clear_;
  zelk::Attribute& autoScroll_;
  zelk::Attribute& currentIndex_;
  zelk::Attribute& drawMostRecent_;
  zelk::Attribute& messages_;
  zelk::Attribute& clearCommand_;
  messagelog::MessageLog& log_;
  TickClock clock_;
  std::uint32_t lastUp_ = 0;
  std::uint32_t lastDown_ = 0;
};

}  // namespace menulogic
