/*
 * Counts messages in windows of one second, where a window opens with the first message that comes
 * a second or more after the last one opened.
 */
#include "MessageThrottle.h"

namespace rizeduzuvu {

bool MessageThrottle::admit(Clock::time_point now) {
  if (now - secondStart_ >= std::chrono::seconds(1)) {
    secondStart_ = now;
    inSecond_ = 0;
  }
  if (inSecond_ < perSecond_) {
    ++inSecond_;
    return true;
  }
  if (heldBack_++ == 0) heldSince_ = now;
  return false;
}

std::uint64_t MessageThrottle::takeSummary(Clock::time_point now) {
  if (heldBack_ == 0 || now < summaryDue()) return 0;
  const std::uint64_t count = heldBack_;
  heldBack_ = 0;
  return count;
}

std::wstring groupedCount(std::uint64_t count) {
  std::wstring digits = std::to_wstring(count);
  // Works from the right, so earlier inserts do not shift later ones: 1234567 becomes 1234,567 and
  // then 1,234,567.
  for (std::size_t at = digits.size(); at > 3; at -= 3)
    digits.insert(at - 3, 1, L',');
  return digits;
}

}  // namespace rizeduzuvu
