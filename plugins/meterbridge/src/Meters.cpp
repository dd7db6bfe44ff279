/*
 * Keeps the current value of each mapped attribute and packs a channel's values into one word.
 * Meters::add creates the items and files them by group, index and category; subscribeAll then
 * connects them to their attributes, whose changes arrive through attributeChanged and end in the
 * atomic that word reads. The vector and maps have no lock, so adding must not overlap with
 * another thread's reading.
 */
#include "Meters.h"

#include <string_view>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/HandlerGuard.h"

namespace meterbridge {

namespace {

struct CategoryName {
  std::string_view name;
  MeterCategory category;
};

constexpr CategoryName kCategoryNames[] = {
    {"Level", MeterCategory::level},           {"Grm", MeterCategory::grm},           {"Gate", MeterCategory::gate},
    {"Gate On/Off", MeterCategory::gateOnOff}, {"Overload", MeterCategory::overload}, {"Peak", MeterCategory::peak},
};

// A level or peak byte: 0 at full scale (index 127), 127 at the bottom,
// computed as the bridge expects it, truncated in double precision.
std::uint32_t levelByte(const MeterItem* item) {
  // An empty slot gives 0xFF, which no value from 0 to 127 produces.
  if (item == nullptr) return 0xFFu;
  const double value = item->value();
  // Value 127 gives 0 and value 0 gives 127. A value above 127 makes the double negative; going
  // through int64 keeps that conversion defined.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>((1.0 - value / 127.0) * 127.0)) & 0xFFu;
}

}  // namespace

std::optional<MeterCategory> meterCategoryNamed(const std::string& name) {
  for (const CategoryName& entry : kCategoryNames) {
    if (entry.name == name) return entry.category;
  }
  return std::nullopt;
}

// Leaves no sink registered for a destroyed item. The attribute must outlive a subscribed item,
// since only a plain pointer is held.
MeterItem::~MeterItem() { subscribe(false); }

void MeterItem::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"MeterBridge", L"a meter value was not taken", [&] { take(attribute); });
}

void MeterItem::take(const zelk::Attribute& attribute) {
  // Relaxed order is enough: the number stands alone and publishes no other data.
  value_.store(attribute.getValueAsLong(), std::memory_order_relaxed);
}

void MeterItem::subscribe(bool on) {
  // Repeated calls change nothing, so the sink is neither added nor removed twice.
  if (on == subscribed_) return;
  subscribed_ = on;
  if (on) {
    attribute_->addEventSink(this);
    // Without this first read, value_ would stay 0 until the attribute next changes.
    zelk::runGuarded(L"MeterBridge", L"a meter value was not taken", [&] { take(*attribute_); });
  } else {
    attribute_->removeEventSink(this);
  }
}

// Bits 0-7 hold level, 8-15 peak, 16-23 grm times 4, 24-27 the gate and 28 overload. Level 127,
// peak 127, grm 5, gate 2 with gateOnOff 1, and overload 1 give 0x14140000. A channel with no
// items gives 0x00FFFFFF.
std::uint32_t MonoMeterChannel::word() const {
  std::uint32_t word = levelByte(item(MeterCategory::level));
  word |= levelByte(item(MeterCategory::peak)) << 8;
  const MeterItem* grm = item(MeterCategory::grm);
  word |= (grm != nullptr ? static_cast<std::uint32_t>(grm->value() * 4) & 0xFFu : 0xFFu) << 16;
  const MeterItem* gate = item(MeterCategory::gate);
  const MeterItem* gateOn = item(MeterCategory::gateOnOff);
  // Gate bits need both items. Off sets bit 27 whatever the gate value; on sets bit 24, 25 or 26
  // for gate 0, 1 or 2, and none for other values.
  if (gate != nullptr && gateOn != nullptr) {
    if (gateOn->value() != 1) {
      word |= 1u << 27;
    } else if (gate->value() >= 0 && gate->value() <= 2) {
      word |= 1u << (24 + gate->value());
    }
  }
  const MeterItem* overload = item(MeterCategory::overload);
  if (overload != nullptr && overload->value() == 1) word |= 1u << 28;
  return word;
}

bool Meters::add(MeterGroup group, std::int32_t index, const std::string& category, zelk::Attribute& attribute) {
  const std::optional<MeterCategory> slot = meterCategoryNamed(category);
  if (!slot) {
    plat::debugOutput(L"MeterBridge: meter type '" + plat::fromUtf8(category) + L"' not found\n");
    return false;
  }
  if (group == MeterGroup::none) {
    plat::debugOutput(L"MeterBridge: '" + plat::fromUtf8(attribute.getName()) +
                      L"' comes before any channel name; not mapped\n");
    return false;
  }
  auto item = std::make_shared<MeterItem>(index, attribute);
  items_.push_back(item);
  // The group number less one is the array index, so buses (2) use groups_[1]. An item replaced
  // here stays in items_, where it is still counted and subscribed.
  groups_[static_cast<std::size_t>(group) - 1][index].slots[static_cast<std::size_t>(*slot)] = std::move(item);
  return true;
}

void Meters::subscribeAll(bool on) {
  for (const std::shared_ptr<MeterItem>& item : items_)
    item->subscribe(on);
}

const MonoMeterChannel* Meters::channel(MeterGroup group, std::int32_t index) const {
  if (group == MeterGroup::none) return nullptr;
  const auto& channels = groups_[static_cast<std::size_t>(group) - 1];
  // find, unlike operator[], adds no empty channel for an unknown index.
  const auto found = channels.find(index);
  return found != channels.end() ? &found->second : nullptr;
}

}  // namespace meterbridge
