#pragma once

// The meter map of the bridge: one MeterItem per mapped attribute, placed in
// one of six category slots of a channel of the inputs, the buses or the
// masters. Items follow their attributes on the main thread; the send thread
// reads their values (atomics) and encodes every channel into one word.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zelk/Attribute.h"

namespace meterbridge {

// The category slots of a channel, in slot order.
enum class MeterCategory : std::size_t { level, grm, gate, gateOnOff, overload, peak };
inline constexpr std::size_t kMeterCategories = 6;

// The category of a configuration name ("Level", "Peak", "Overload", "Grm",
// "Gate", "Gate On/Off"); none for any other name.
std::optional<MeterCategory> meterCategoryNamed(const std::string& name);

// The channel groups of the map.
enum class MeterGroup : int { none = 0, inputs = 1, buses = 2, masters = 3 };

class MeterItem final : public zelk::AttributeEventSink {
 public:
  MeterItem(std::int32_t index, zelk::Attribute& attribute) : index_(index), attribute_(&attribute) {}
  ~MeterItem();
  MeterItem(const MeterItem&) = delete;
  MeterItem& operator=(const MeterItem&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Follows the attribute (main thread), taking its value at once, or stops.
  void subscribe(bool on);
  // The last value taken; read by the send thread.
  std::int32_t value() const { return value_.load(std::memory_order_relaxed); }
  std::int32_t index() const { return index_; }
  const zelk::Attribute& attribute() const { return *attribute_; }

 private:
  void take(const zelk::Attribute& attribute);

  std::atomic<std::int32_t> value_{0};
  std::int32_t index_;
  zelk::Attribute* attribute_;
  bool subscribed_ = false;
};

// One channel slot of the bridge: an item per category, or none.
struct MonoMeterChannel {
  std::array<std::shared_ptr<MeterItem>, kMeterCategories> slots;

  const MeterItem* item(MeterCategory category) const { return slots[static_cast<std::size_t>(category)].get(); }
  // The channel's 32-bit word: level, peak and gain-reduction bytes, the gate
  // state and overload bits.
  std::uint32_t word() const;
};

class Meters {
 public:
  // Appends an item for the attribute and puts it into the category's slot
  // of the channel under the index (replacing an earlier one). False, and
  // nothing added, for a category name none of the six or a group none of
  // the three.
  bool add(MeterGroup group, std::int32_t index, const std::string& category, zelk::Attribute& attribute);
  // Subscribes every item to its attribute, or unsubscribes it (main thread).
  void subscribeAll(bool on);

  std::size_t count() const { return items_.size(); }
  const std::vector<std::shared_ptr<MeterItem>>& items() const { return items_; }
  // The channel under the index of the group, null when there is none.
  const MonoMeterChannel* channel(MeterGroup group, std::int32_t index) const;

 private:
  std::vector<std::shared_ptr<MeterItem>> items_;
  std::array<std::map<std::int32_t, MonoMeterChannel>, 3> groups_;
};

}  // namespace meterbridge
