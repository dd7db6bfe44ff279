#pragma once

// Gain stages: what one route of a source into a bus leg does with the
// mixer settings it follows. A stage answers whether the route carries audio
// and which gain in dB it applies; a node adds the dB of its stages and
// sends the linear gain. Stages hold no per-route state, so a node swaps its
// stage by swapping a pointer. The twelve panners read their pan law from
// the value table "panDb" (61 entries: +3.0 dB at index 0 down to 0 dB at
// the centre index 30, a constant-power fall to -25.6 dB at 59 and -200 at
// 60). Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Conversion.h"
#include "zelk/Attribute.h"

namespace core {

class GainStage {
 public:
  virtual ~GainStage() = default;
  // Positions and widths are read as longs, fader levels as doubles; the
  // stage keeps none of the attributes.
  virtual double gainDb(const zelk::Attribute& position, const zelk::Attribute& width) const = 0;
  virtual double gainDb(const zelk::Attribute& position) const = 0;
  virtual bool passesAudio() const = 0;
  // Only Mute reads the switch; every other stage answers as passesAudio().
  virtual bool passesAudio(const zelk::Attribute& onOff) const = 0;
  // The kind's name, "NoGain", "MonoToLeftPanner", ...
  virtual const std::wstring& typeName() const = 0;

};

enum class StageKind : std::int32_t {
  NoGain,
  NoAudio,
  Mute,
  FaderGain,
  Dim,
  MonoPanner,
  MonoToLeftPanner,
  MonoToRightPanner,
  MonoToCenterPanner,
  LeftToMonoPanner,
  RightToMonoPanner,
  LeftToLeftBalance,
  LeftToRightBalance,
  LeftToCenterBalance,
  RightToLeftBalance,
  RightToRightBalance,
  RightToCenterBalance,
};
inline constexpr std::size_t stageKindCount = 17;

// The pan-law table the panners read, with its maximum index.
struct PanTable {
  const ValueTable* values = nullptr;
  std::int32_t maxIndex = 0;
};

// The stages of one core: one instance per kind, made on first request. A
// panner kind fetches the pan table then; when that fails (no "panDb") the
// error leaves the request and the next request tries again.
class GainStages {
 public:
  explicit GainStages(std::function<PanTable()> panTable);
  ~GainStages();
  GainStages(const GainStages&) = delete;
  GainStages& operator=(const GainStages&) = delete;

  const GainStage& stage(StageKind kind);

 private:
  std::function<PanTable()> panTable_;
  std::array<std::unique_ptr<GainStage>, stageKindCount> stages_;
};

// Sides: negative left (-1 a channel's own side, -2 a fixed left leg),
// positive right, 0 centre or mono.
// One side of a stereo source (or a bus leg) into one leg of a bus.
StageKind stereoGainStage(std::int32_t sourceSide, std::int32_t targetSide, bool balanced);
// A mono source into one leg: MonoPanner when not panned.
StageKind monoGainStage(std::int32_t targetSide, std::int32_t panMode, bool panned);
// One side of a stereo source into a mono bus: only -1 counts as left.
StageKind toMonoGainStage(std::int32_t sourceSide);

// The pan table's index for position p and width w (clamped to 0..100) by
// the width rule: p + h at width 100, N at width 0 for a centred source. A
// table whose maximum index leaves no room (0) gives h + e, never a division
// by zero.
std::int32_t widthRuleIndex(std::int32_t p, std::int32_t w, std::int32_t maxIndex);

}  // namespace core
