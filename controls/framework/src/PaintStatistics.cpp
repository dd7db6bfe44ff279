/*
 * Times paint passes and shows the last time, the average and the count as text on the context.
 * Stopwatch counts steady clock ticks, stop() converts them to milliseconds, and record() adds
 * them to the totals that lines() formats for draw().
 */
#include "zelk/PaintStatistics.h"

#include <chrono>
#include <sstream>

namespace zelk {

namespace draw = plat::draw;

// --- Stopwatch ---

std::uint64_t Stopwatch::now() { return std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()); }

// Ticks per second; a clock period of 1/1000000000 gives 1000000000.
std::uint64_t Stopwatch::frequency() {
  using Period = std::chrono::steady_clock::period;
  return std::uint64_t(Period::den / Period::num);
}

// Times an empty start and elapsed pair, so that later readings can leave out the cost of
// measuring.
Stopwatch::Stopwatch() {
  start();
  overhead_ = elapsed();
}

void Stopwatch::start() { start_ = now(); }

std::uint64_t Stopwatch::elapsed() const {
  const std::uint64_t ticks = now() - start_;
  // The values are unsigned, so a plain subtraction would wrap to a huge number when ticks is
  // below the overhead.
  return ticks > overhead_ ? ticks - overhead_ : 0;
}

// --- PaintStatistics ---

PaintStatistics::PaintStatistics() : frequency_(Stopwatch::frequency()), font_(L"Arial", 12, 400) {}

void PaintStatistics::stop() { record(double(stopwatch_.elapsed()) * 1000.0 / double(frequency_)); }

void PaintStatistics::record(double milliseconds) {
  current_ = milliseconds;
  total_ += milliseconds;
  ++count_;
}

std::vector<std::wstring> PaintStatistics::lines() const {
  std::wostringstream current, average, count;
  current << L"Curr: " << current_ << L"ms";
  average << L"Avg: " << (count_ != 0 ? total_ / count_ : 0.0) << L"ms";
  count << L"Count: " << count_;
  return {current.str(), average.str(), count.str()};
}

void PaintStatistics::draw(draw::DrawContext& target) const {
  const int saved = target.save();
  target.selectFont(font_);
  target.setBackgroundMode(draw::BackgroundMode::Opaque);
  target.setBackgroundColour(draw::rgb(255, 205, 155));
  target.setTextColour(draw::rgb(0, 0, 0));
  target.setTextAlign(draw::TextAlign::Left);
  int y = 5;
  for (const std::wstring& line : lines()) {
    target.textOut({5, y}, line);
    y += 10;
  }
  target.restore(saved);
}

}  // namespace zelk
