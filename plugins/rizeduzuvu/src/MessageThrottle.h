#pragma once

// The messages of one source held to a count a second, so a bay that sends
// fault records without end cannot swamp the message log and the main
// thread. What is held back is counted and told in one line once the summary
// period since the first held-back one has passed ("bay 3: 12,417 fault
// records in 10 s").
//
// Threads: one object belongs to the thread of its source (a bay's reading
// thread); the moments are handed in.

#include <chrono>
#include <cstdint>
#include <string>

namespace rizeduzuvu {

class MessageThrottle {
 public:
  using Clock = std::chrono::steady_clock;

  MessageThrottle(std::uint32_t perSecond, std::chrono::seconds summaryPeriod)
      : perSecond_(perSecond), summaryPeriod_(summaryPeriod) {}

  // Whether one more message may go at `now`; false counts it as held back.
  bool admit(Clock::time_point now);
  // Once the summary period since the first held-back message has passed:
  // how many were held back (and the count starts again); else 0.
  std::uint64_t takeSummary(Clock::time_point now);
  // Whether a summary waits, and when it is due.
  bool summaryWaits() const { return heldBack_ != 0; }
  Clock::time_point summaryDue() const { return heldSince_ + summaryPeriod_; }
  std::chrono::seconds summaryPeriod() const { return summaryPeriod_; }

 private:
  std::uint32_t perSecond_;
  std::chrono::seconds summaryPeriod_;
  Clock::time_point secondStart_{};
  std::uint32_t inSecond_ = 0;
  std::uint64_t heldBack_ = 0;
  Clock::time_point heldSince_{};
};

// A count with a comma between each group of three digits ("12,417").
std::wstring groupedCount(std::uint64_t count);

}  // namespace rizeduzuvu
