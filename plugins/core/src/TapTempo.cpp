#include "core/TapTempo.h"

#include <chrono>
#include <numeric>
#include <string>
#include <utility>

#include "platform/debug_output.h"

namespace core {

PrecisionTapTimer::PrecisionTapTimer(Counter counter, std::int64_t frequency)
    : counter_(std::move(counter)), frequency_(frequency), last_(counter_()) {}

std::int64_t PrecisionTapTimer::elapsed() {
  const std::int64_t now = counter_();
  const std::int64_t ms = (now - last_) * 1000 / frequency_;
  last_ = now;
  return ms;
}

SimpleTapTimer::SimpleTapTimer(TickCount tickCount) : tickCount_(std::move(tickCount)), last_(tickCount_()) {}

std::int64_t SimpleTapTimer::elapsed() {
  const std::uint32_t now = tickCount_();
  const std::uint32_t ms = now - last_;  // modulo 2^32 across the wrap
  last_ = now;
  return ms;
}

std::unique_ptr<TapTimer> createTapTimer() {
  using Clock = std::chrono::steady_clock;
  // Counts per second of the monotonic clock; the product below stays in 64
  // bits for intervals of years at nanosecond resolution.
  constexpr std::int64_t frequency = Clock::period::den / Clock::period::num;
  if constexpr (frequency >= 1000) {
    return std::make_unique<PrecisionTapTimer>(
        [] { return static_cast<std::int64_t>(Clock::now().time_since_epoch().count()); }, frequency);
  } else {
    return std::make_unique<SimpleTapTimer>([] {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
      return static_cast<std::uint32_t>(ms.count());
    });
  }
}

void TapTempo::selectTempo(zelk::Attribute& tempo, std::int32_t tableMaximum) {
  tempo_ = &tempo;
  tableMaximum_ = tableMaximum;
  tapTime_ = tableMaximum;
}

void TapTempo::clearTempo() {
  tempo_ = nullptr;
  tableMaximum_ = 0;
}

void TapTempo::tap(std::int32_t elapsed) {
  if (tempo_ == nullptr) return;
  const double c = elapsed;
  const double t = tapTime_;
  if (elapsed >= tableMaximum_ || c > 1.33 * t || c < 0.67 * t) {
    intervals_.clear();
    tapTime_ = elapsed;
    plat::debugOutput(L"TapTime first press\n");
    return;
  }
  if (intervals_.size() == maxIntervals) intervals_.pop_front();
  intervals_.push_back(elapsed);
  // The intervals are below the table's maximum and positive here, so the
  // sum and the unsigned division stay in range.
  const auto sum = std::accumulate(intervals_.begin(), intervals_.end(), std::uint32_t{0},
                                   [](std::uint32_t s, std::int32_t v) { return s + static_cast<std::uint32_t>(v); });
  tapTime_ = static_cast<std::int32_t>(sum / static_cast<std::uint32_t>(intervals_.size()));
  std::wstring trace = L"Values = [ ";
  for (std::int32_t v : intervals_) trace += std::to_wstring(v) + L" ";
  trace += L"], TapTime = " + std::to_wstring(tapTime_) + L"\n";
  plat::debugOutput(trace);
  tempo_->setValue(tapTime_);
}

namespace {
constexpr const char* timerEventName = "20ms";
constexpr std::int32_t tickMs = 20;
}  // namespace

TapIndication::TapIndication(events::TimerEvents& timerEvents, zelk::Attribute& indication)
    : indication_(indication) {
  timerEvent_ = timerEvents.lookup(timerEventName);
  if (timerEvent_ == nullptr) timerEvent_ = timerEvents.create(timerEventName, tickMs);
}

TapIndication::~TapIndication() {
  // The mixer tree outlives the core tree: switching the light off is safe.
  try {
    indication_.setValue(std::int32_t{0});
  } catch (...) {
    // A sink of the indication failed; the indication is gone with us anyway.
  }
  follow(false);
  if (tempo_ != nullptr) tempo_->removeEventSink(this);
}

void TapIndication::setTempo(zelk::Attribute* tempo) {
  if (tempo_ != nullptr) tempo_->removeEventSink(this);
  tempo_ = tempo;
  if (tempo_ != nullptr) tempo_->addEventSink(this);
  restart();
}

void TapIndication::restart() {
  // A negative tempo is no tempo: the light stays off.
  const std::int32_t ms = tempo_ != nullptr ? tempo_->getValueAsLong() : 0;
  period_ = ms > 0 ? static_cast<std::uint32_t>(ms / tickMs) : 0;
  tick_ = 0;
  // Without a period every tick would only switch the light off: it goes
  // off now and the ticks stop until a tempo comes.
  if (tempo_ != nullptr && period_ == 0) indication_.setValue(std::int32_t{0});
  follow(tempo_ != nullptr && period_ > 0);
}

void TapIndication::follow(bool ticks) {
  if (ticks == following_) return;
  if (ticks) {
    timerEvent_->addEventSink(this);
  } else {
    timerEvent_->removeEventSink(this);
  }
  following_ = ticks;
}

void TapIndication::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == tempo_) restart();
}

void TapIndication::onEvent(events::EventSink*) {
  if (tempo_ == nullptr) return;
  const std::uint32_t n = period_;
  const std::uint32_t last = n == 0 ? 0 : n - 1;
  if (tick_ >= last) {
    indication_.setValue(std::int32_t{0});
    tick_ = 0;
    return;
  }
  const std::uint32_t onTicks = n >= 10 ? 5 : n / 2;
  indication_.setValue(std::int32_t{tick_ < onTicks ? 1 : 0});
  ++tick_;
}

namespace {
zelk::Attribute& tapTempoValue(mixer::Effect& effect, const std::string& parameter) {
  return effect.functions().find("Tap Tempo").parameters().find(parameter).getAttributes().find("AudioValue");
}
}  // namespace

EngineTap::EngineTap(mixer::Effect& effect, events::TimerEvents& timerEvents, std::unique_ptr<TapTimer> timer) {
  zelk::Attribute& tap = tapTempoValue(effect, "Tap");
  zelk::Attribute& indication = tapTempoValue(effect, "Tap Indication");
  indication_ = std::make_unique<TapIndication>(timerEvents, indication);
  timer_ = std::move(timer);
  // Last, so a failure above leaves no subscription behind.
  tap.addEventSink(this);
  tap_ = &tap;
}

EngineTap::~EngineTap() {
  if (tap_ != nullptr) tap_->removeEventSink(this);
}

void EngineTap::selectTempo(zelk::Attribute* tempo, const tables::Table* tempoTable) {
  if (tempo != nullptr && tempoTable != nullptr) {
    taps_.selectTempo(*tempo, tempoTable->getMaxIndex());
  } else {
    taps_.clearTempo();
    tempo = nullptr;
  }
  indication_->setTempo(tempo);
}

void EngineTap::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute != tap_ || taps_.tempo() == nullptr) return;
  // The low 32 bits of the interval, as a signed number.
  taps_.tap(static_cast<std::int32_t>(static_cast<std::uint32_t>(timer_->elapsed())));
}

}  // namespace core
