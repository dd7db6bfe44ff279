#pragma once

// How deeply the solo objects' and the solo system's notifications nest. The
// solo rules re-enter (a cancel sets values other solos watch); the busy flag
// and the contexts end that, and this bound is the last guard: a handler
// entered deeper than kMost levels does nothing. The deepest level reached is
// kept for the tests. Main thread only.

#include <cstddef>

namespace miraksolo {

class NotificationDepth {
 public:
  static constexpr std::size_t kMost = 48;

  NotificationDepth();
  ~NotificationDepth();
  NotificationDepth(const NotificationDepth&) = delete;
  NotificationDepth& operator=(const NotificationDepth&) = delete;

  // True when this handler is nested deeper than kMost.
  bool tooDeep() const;

  static std::size_t deepest();
  static void resetDeepest();
};

}  // namespace miraksolo
