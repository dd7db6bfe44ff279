#pragma once

// What the parts of the surface driver share: bay kinds and states, the
// model tables, the time limits and pauses (injectable), and the three sinks
// a bay object tells its manager through.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace rizeduzuvu {

enum BayKind : int { kRovudivado = 0, kDazedazo = 1, kRovudivadoKe1 = 2, kDazedazoKe1 = 3 };

enum BayState : int { kNotSet = 0, kNotConnected = 1, kConnected = 2, kDuplicateId = 3, kOk = 4, kFailed = 5 };

inline constexpr const wchar_t* kCategory = L"RizeDuzuvu";

// The bay type word of a kind ("Rovudivado" ...), empty for another number.
const wchar_t* bayTypeOf(int kind);
// "unknown", "not connected" ... as "Bay States" shows a state.
const wchar_t* stateListText(int state);
// "not set", "not connected" ... as a physical bay's "Status" shows a state;
// null for a value without a text.
const wchar_t* stateBayText(int state);
// The bays a model has (Ke1 1 ... Di6 5, 0 for another name).
int expectedBayCount(const std::wstring& product);
// The id of a model's control bay (0 for another name).
int controlBayId(const std::wstring& product);
// The desk type of a bay that is not connected, by model.
std::wstring deskTypeFor(const std::wstring& product);

// Time limits and pauses of the driver. Tests shorten them or count pauses.
struct Timing {
  std::chrono::milliseconds descriptorLimit{5000};
  std::chrono::milliseconds sendLimit{2000};
  std::chrono::milliseconds nudgePause{21};
  // The longest wait for a thread to end or to get ready; then SYSERROR.
  std::chrono::milliseconds threadLimit{10000};
  // How often a bay that went away is looked for while it is away.
  std::chrono::milliseconds arrivalPeriod{1000};
  std::function<void(std::chrono::milliseconds)> sleep;  // empty: the thread sleeps
  void pause(std::chrono::milliseconds span) const;
  // The moment the message limits count by (empty: the steady clock).
  std::function<std::chrono::steady_clock::time_point()> clock;
  std::chrono::steady_clock::time_point now() const { return clock ? clock() : std::chrono::steady_clock::now(); }
};

class BayStateSink {
 public:
  // A bay's state changed, on the thread whose transfer changed it.
  virtual void bayStateChanged() = 0;
  // A bay's device has gone (a read refused with ENODEV), on the reading
  // thread: the manager looks for it to come back.
  virtual void bayWentAway() = 0;

 protected:
  ~BayStateSink() = default;
};

class EventLogSink {
 public:
  // One input record (kind and value, byte order already swapped), on the
  // reading thread.
  virtual void logRecord(std::uint8_t bayId, std::uint8_t kind, std::uint16_t value) = 0;

 protected:
  ~EventLogSink() = default;
};

class WriteElementEventSink {
 public:
  // A writer of some bay marked itself changed: arms the write timer.
  virtual void elementChanged() = 0;

 protected:
  ~WriteElementEventSink() = default;
};

// A developer trace line (the debugger output), ended by a line break.
void trace(const std::wstring& text);

// Posts one message to the message log (type, text) in the driver's category.
using Poster = std::function<void(std::int32_t, const std::wstring&)>;

}  // namespace rizeduzuvu
