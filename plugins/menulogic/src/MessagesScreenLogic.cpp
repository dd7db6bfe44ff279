/*
 * Moves through the message list by writing status attributes, in one of two modes: following the
 * newest message, or standing at an index. Events of the four buttons and the clear command all
 * reach changed, which drops releases and then branches on the attribute's address. Up and Down
 * each keep their own time of the last press, from which step chooses the stride.
 */
#include "MessagesScreenLogic.h"

#include <chrono>

#include "MenuParts.h"
#include "messagelog/MessageLog.h"
#include "zelk/HandlerGuard.h"

namespace menulogic {

namespace {
constexpr char kCategory[] = "System Information";
constexpr char kParameter[] = "MessageLog";
}  // namespace

TickClock systemTicks() {
  return [] {
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days; step's unsigned
    // subtraction allows for that.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
  };
}

MessagesScreenLogic::MessagesScreenLogic(virtualdesk::VirtualDesk& desk, status::Status& status,
                                         messagelog::MessageLog& log, TickClock clock)
    : up_(buttonValue(desk.bays().find(kControlBay), "Messages Up")),
      down_(buttonValue(desk.bays().find(kControlBay), "Messages Down")),
      clear_(buttonValue(desk.bays().find(kControlBay), "Clear messages")),
      autoScroll_(buttonValue(desk.bays().find(kControlBay), "Messages Auto Scroll")),
      currentIndex_(statusAttribute(status, kCategory, kParameter, "Current Index")),
      drawMostRecent_(statusAttribute(status, kCategory, kParameter, "Draw Most Recent")),
      messages_(statusAttribute(status, kCategory, kParameter, "Messages")),
      clearCommand_(statusAttribute(status, kCategory, kParameter, "Clear Command")),
      log_(log),
      clock_(std::move(clock)) {
  // The index and the follow flag are written by changed but not watched, so these writes do not
  // come back here as events.
  for (zelk::Attribute* watched : {&up_, &down_, &clear_, &autoScroll_, &clearCommand_})
    watched->addEventSink(this);
}

MessagesScreenLogic::~MessagesScreenLogic() {
  for (zelk::Attribute* watched : {&up_, &down_, &clear_, &autoScroll_, &clearCommand_})
    watched->removeEventSink(this);
}

void MessagesScreenLogic::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a message-list key was not handled", [&] { changed(attribute); });
}

std::int32_t MessagesScreenLogic::step(std::uint32_t& previous) {
  const std::uint32_t now = clock_();
  // Unsigned subtraction stays right across a wrap: previous 4294967200 and now 100 differ by 196,
  // which gives 3. A difference of exactly 250 gives 1.
  const std::int32_t result = now - previous < kRepeatThresholdMs ? 3 : 1;
  previous = now;
  return result;
}

void MessagesScreenLogic::changed(zelk::Attribute& attribute) {
  const std::int32_t value = attribute.getValueAsLong();
  // Drops the releases (0 and -1); otherwise letting go of the auto-scroll key would undo its own
  // press.
  if (value < 1) return;
  if (&attribute == &up_) {
    // While following, Up only ends the following: the index stays and no press time is recorded.
    if (drawMostRecent_.getValueAsLong() == 1) {
      drawMostRecent_.setValue(std::int32_t{0});
    } else if (value == 1) {
      const std::int32_t index = currentIndex_.getValueAsLong() - step(lastUp_);
      // Stops at the oldest entry: from index 1 a stride of 3 gives -2, stored as 0.
      currentIndex_.setValue(index > 0 ? index : std::int32_t{0});
    } else if (value == 2) {
      currentIndex_.setValue(std::int32_t{0});
    }
  } else if (&attribute == &down_) {
    if (drawMostRecent_.getValueAsLong() != 0) return;
    if (value == 1) {
      const std::int32_t last = static_cast<std::int32_t>(messages_.getValueAsStringList().size()) - 1;
      const std::int32_t index = currentIndex_.getValueAsLong() + step(lastDown_);
      // Stops at the newest entry: with 10 messages, index 8 plus 3 gives 11, stored as 9.
      currentIndex_.setValue(index < last ? index : last);
    } else if (value == 2) {
      drawMostRecent_.setValue(std::int32_t{1});
    }
  } else if (&attribute == &clear_ || &attribute == &clearCommand_) {
    log_.clear();
    currentIndex_.setValue(std::int32_t{0});
  } else if (&attribute == &autoScroll_) {
    drawMostRecent_.setValue(drawMostRecent_.getValueAsLong() == 1 ? std::int32_t{0} : std::int32_t{1});
  }
}

}  // namespace menulogic
