#pragma once

// The paint-time overlay of a control: how long its last Draw took, the mean
// over the paints measured since the overlay was switched on, and how many
// there were, drawn in the control's top-left corner on top of the control.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/draw/context.h"
#include "platform/draw/font.h"

namespace zelk {

// An interval timer on the steady clock, with its own cost taken out: made,
// it measures once how long a start and a read take together, and subtracts
// that from every reading.
class ZELK_EXPORT Stopwatch {
 public:
  Stopwatch();
  void start();
  // Ticks since start, less the timer's own cost (0 when it is more).
  std::uint64_t elapsed() const;
  // Ticks per second.
  static std::uint64_t frequency();
  std::uint64_t overhead() const { return overhead_; }

 private:
  static std::uint64_t now();
  std::uint64_t start_ = 0;
  std::uint64_t overhead_ = 0;
};

class ZELK_EXPORT PaintStatistics {
 public:
  PaintStatistics();

  void start() { stopwatch_.start(); }
  // Takes the stopwatch's reading as the time of the paint just ended.
  void stop();
  // Takes one paint's time in milliseconds.
  void record(double milliseconds);

  double current() const { return current_; }
  double total() const { return total_; }
  std::uint32_t count() const { return count_; }
  // "Curr: <ms>ms", "Avg: <ms>ms", "Count: <n>", numbers as a wide stream
  // writes them by default (six significant digits).
  std::vector<std::wstring> lines() const;
  // The three lines at (5, 5), (5, 15) and (5, 25) of the context: Arial
  // 12 pixels, black on an opaque RGB(255, 205, 155).
  void draw(plat::draw::DrawContext& target) const;

 private:
  double current_ = 0;
  double total_ = 0;
  std::uint32_t count_ = 0;
  Stopwatch stopwatch_;
  std::uint64_t frequency_;
  plat::draw::Font font_;
};

}  // namespace zelk
