/*
 * Chooses and builds the gain stages of a route. The choosing functions turn the sides of source
 * and target into a StageKind, and GainStages::stage() hands out the one shared instance of that
 * kind. Plain kinds answer from a constant or the attribute passed in; panner kinds turn a
 * position into an index of the pan table. Gain and audibility are separate answers: NoAudio still
 * reports 0 dB, so a caller has to ask passesAudio() too.
 */
#include "GainStages.h"

#include <algorithm>
#include <cstdlib>

namespace core {
namespace {

// The pan table's last index as the lookups clamp it: the shipped table's,
// whatever maximum index a table declares.
constexpr std::int32_t lastPanIndex = 60;

template <StageKind Kind>
const std::wstring& kindName();

#define ZELK_STAGE_NAME(kind)                      \
  template <>                                      \
  const std::wstring& kindName<StageKind::kind>() { \
    static const std::wstring name(L## #kind);     \
    return name;                                   \
  }
ZELK_STAGE_NAME(NoGain)
ZELK_STAGE_NAME(NoAudio)
ZELK_STAGE_NAME(Mute)
ZELK_STAGE_NAME(FaderGain)
ZELK_STAGE_NAME(Dim)
ZELK_STAGE_NAME(MonoPanner)
ZELK_STAGE_NAME(MonoToLeftPanner)
ZELK_STAGE_NAME(MonoToRightPanner)
ZELK_STAGE_NAME(MonoToCenterPanner)
ZELK_STAGE_NAME(LeftToMonoPanner)
ZELK_STAGE_NAME(RightToMonoPanner)
ZELK_STAGE_NAME(LeftToLeftBalance)
ZELK_STAGE_NAME(LeftToRightBalance)
ZELK_STAGE_NAME(LeftToCenterBalance)
ZELK_STAGE_NAME(RightToLeftBalance)
ZELK_STAGE_NAME(RightToRightBalance)
ZELK_STAGE_NAME(RightToCenterBalance)
#undef ZELK_STAGE_NAME

// Stages that need no table: a fixed gain, the fader's level or the mute.
template <StageKind Kind>
class PlainStage final : public GainStage {
 public:
  double gainDb(const zelk::Attribute& position, const zelk::Attribute&) const override { return gainDb(position); }
  double gainDb(const zelk::Attribute& position) const override {
    if constexpr (Kind == StageKind::FaderGain || Kind == StageKind::Dim) return position.getValueAsDouble();
    if constexpr (Kind == StageKind::MonoPanner) return -3.0;
    return 0.0;
  }
  bool passesAudio() const override { return Kind != StageKind::NoAudio; }
  bool passesAudio(const zelk::Attribute& onOff) const override {
    if constexpr (Kind == StageKind::Mute) return onOff.getValueAsLong() == 0;
    return passesAudio();
  }
  const std::wstring& typeName() const override { return kindName<Kind>(); }
};

// The table-driven stages; p is the position's long value.
template <StageKind Kind>
class Panner final : public GainStage {
 public:
  // Keeps a reference to the table, so table.values must not be null and the table has to outlive
  // the stage. With a maximum index of 60, h_ is 30, the index of position 0.
  explicit Panner(const PanTable& table) : table_(*table.values), n_(table.maxIndex), h_(table.maxIndex / 2) {}

  // Width matters only to the left and right mono panners. The centre panner falls back to the
  // form without width, and the remaining kinds answer 0 dB here whatever the position.
  double gainDb(const zelk::Attribute& position, const zelk::Attribute& width) const override {
    const std::int32_t p = position.getValueAsLong();
    if constexpr (Kind == StageKind::MonoToLeftPanner) return at(widthRuleIndex(p, width.getValueAsLong(), n_)) - 3.0;
    if constexpr (Kind == StageKind::MonoToRightPanner) return at(widthRuleIndex(-p, width.getValueAsLong(), n_)) - 3.0;
    if constexpr (Kind == StageKind::MonoToCenterPanner) return gainDb(position);
    return 0.0;
  }
  double gainDb(const zelk::Attribute& position) const override {
    if constexpr (Kind == StageKind::LeftToMonoPanner || Kind == StageKind::RightToMonoPanner ||
                  Kind == StageKind::LeftToCenterBalance || Kind == StageKind::RightToCenterBalance) {
      return -3.0;
    }
    if constexpr (Kind == StageKind::LeftToRightBalance || Kind == StageKind::RightToLeftBalance) return 0.0;
    const std::int32_t p = position.getValueAsLong();
    // The table starts at +3 dB, so taking off 3 brings a hard-panned source to unity. With h_ 30,
    // p = -30 reads index 0 and gives 3 - 3 = 0 dB, and p = 0 reads index 30 and gives -3 dB on
    // either leg; the right leg mirrors p.
    if constexpr (Kind == StageKind::MonoToLeftPanner) return at(p + h_) - 3.0;
    if constexpr (Kind == StageKind::MonoToRightPanner) return at(h_ - p) - 3.0;
    if constexpr (Kind == StageKind::MonoToCenterPanner) return at(std::abs(p) + h_) - 3.0;
    if constexpr (Kind == StageKind::LeftToLeftBalance) return at(p + h_);
    if constexpr (Kind == StageKind::RightToRightBalance) return at(h_ - p);
    return 0.0;
  }
  bool passesAudio() const override {
    return Kind != StageKind::LeftToRightBalance && Kind != StageKind::RightToLeftBalance;
  }
  bool passesAudio(const zelk::Attribute&) const override { return passesAudio(); }
  const std::wstring& typeName() const override { return kindName<Kind>(); }

 private:
  double at(std::int32_t index) const {
    // Clamping comes before the cast, since a negative index would otherwise become a huge
    // unsigned one. The width rule does overshoot: with a maximum index of 60, p = 30 at width 50
    // gives 85, read here as 60.
    return table_.getValueAsDouble(static_cast<std::uint32_t>(std::clamp(index, 0, lastPanIndex)));
  }

  const ValueTable& table_;
  std::int32_t n_;
  std::int32_t h_;
};

template <StageKind Kind>
std::unique_ptr<GainStage> makePanner(const std::function<PanTable()>& source) {
  // The table is fetched for every kind built here, so even one with a fixed -3 dB, such as
  // LeftToMonoPanner, cannot be made while the fetch fails.
  return std::make_unique<Panner<Kind>>(source());
}

std::unique_ptr<GainStage> makeStage(StageKind kind, const std::function<PanTable()>& source) {
  switch (kind) {
    case StageKind::NoGain: return std::make_unique<PlainStage<StageKind::NoGain>>();
    case StageKind::NoAudio: return std::make_unique<PlainStage<StageKind::NoAudio>>();
    case StageKind::Mute: return std::make_unique<PlainStage<StageKind::Mute>>();
    case StageKind::FaderGain: return std::make_unique<PlainStage<StageKind::FaderGain>>();
    case StageKind::Dim: return std::make_unique<PlainStage<StageKind::Dim>>();
    case StageKind::MonoPanner: return std::make_unique<PlainStage<StageKind::MonoPanner>>();
    case StageKind::MonoToLeftPanner: return makePanner<StageKind::MonoToLeftPanner>(source);
    case StageKind::MonoToRightPanner: return makePanner<StageKind::MonoToRightPanner>(source);
    case StageKind::MonoToCenterPanner: return makePanner<StageKind::MonoToCenterPanner>(source);
    case StageKind::LeftToMonoPanner: return makePanner<StageKind::LeftToMonoPanner>(source);
    case StageKind::RightToMonoPanner: return makePanner<StageKind::RightToMonoPanner>(source);
    case StageKind::LeftToLeftBalance: return makePanner<StageKind::LeftToLeftBalance>(source);
    case StageKind::LeftToRightBalance: return makePanner<StageKind::LeftToRightBalance>(source);
    case StageKind::LeftToCenterBalance: return makePanner<StageKind::LeftToCenterBalance>(source);
    case StageKind::RightToLeftBalance: return makePanner<StageKind::RightToLeftBalance>(source);
    case StageKind::RightToRightBalance: return makePanner<StageKind::RightToRightBalance>(source);
    case StageKind::RightToCenterBalance: return makePanner<StageKind::RightToCenterBalance>(source);
  }
  return nullptr;
}

}  // namespace

GainStages::GainStages(std::function<PanTable()> panTable) : panTable_(std::move(panTable)) {}
GainStages::~GainStages() = default;

const GainStage& GainStages::stage(StageKind kind) {
  // at() throws std::out_of_range for a value outside the enum, before makeStage() could return
  // null for it. A new kind needs stageKindCount raised as well as its own case and name.
  auto& slot = stages_.at(static_cast<std::size_t>(kind));
  if (!slot) slot = makeStage(kind, panTable_);
  return *slot;
}

StageKind stereoGainStage(std::int32_t sourceSide, std::int32_t targetSide, bool balanced) {
  if (sourceSide == 0) return StageKind::NoGain;
  const bool left = sourceSide < 0;
  if (targetSide == 0) return left ? StageKind::LeftToCenterBalance : StageKind::RightToCenterBalance;
  const bool sameLeg = left == (targetSide < 0);
  // Only the signs count, so -1 and -2 are the same side. Crossing sides is silent either way:
  // source -1 into target +2 gives NoAudio unbalanced and LeftToRightBalance balanced, and neither
  // passes audio.
  if (!balanced) return sameLeg ? StageKind::NoGain : StageKind::NoAudio;
  if (left) return sameLeg ? StageKind::LeftToLeftBalance : StageKind::LeftToRightBalance;
  return sameLeg ? StageKind::RightToRightBalance : StageKind::RightToLeftBalance;
}

StageKind monoGainStage(std::int32_t targetSide, std::int32_t panMode, bool panned) {
  if (!panned) return StageKind::MonoPanner;
  if (targetSide < 0) return StageKind::MonoToLeftPanner;
  if (targetSide > 0) return StageKind::MonoToRightPanner;
  return panMode == 1 ? StageKind::MonoToCenterPanner : StageKind::NoGain;
}

// A fixed left leg, -2, gets the right kind; the gain is the same -3 dB, and only the type name
// differs.
StageKind toMonoGainStage(std::int32_t sourceSide) {
  return sourceSide == -1 ? StageKind::LeftToMonoPanner : StageKind::RightToMonoPanner;
}

std::int32_t widthRuleIndex(std::int32_t p, std::int32_t w, std::int32_t maxIndex) {
  // Widths arrive from snapshots and peers as well as from the mixer's own
  // 0..100 parameter; outside that range the rule would divide by zero.
  w = std::clamp(w, 0, 100);
  const std::int32_t n = std::max(maxIndex, 0);
  const std::int32_t h = n / 2;
  const std::int32_t e = ((100 - w) * h) / 100;
  const std::int32_t room = n - e;
  if (room <= 0) return h + e;
  // With maxIndex 60 and w = 50, e is 15 and room 45, so p = -15 gives -20 + 30 + 15 = 25.
  // Multiplying first matters: in integers -15 / 45 is 0, and the position would be lost.
  return (p * n) / room + h + e;
}

}  // namespace core
