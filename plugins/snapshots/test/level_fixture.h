#pragma once

// What the level tests share: a console item holding one attribute of every
// snapshot type, each automated as the automation plug-in does it (plain, or
// dynamic update) and held by both table doubles under keys of its own; the
// two status switches; a level over them made on first use; snapshots of
// bytes spelled out; and a listener that records the sets it hears.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/AutomationAttributeImpl.h"
#include "automation/AutomationContext.h"
#include "snapshot_fixture.h"
#include "snapshots/Level.h"

namespace snapshotstest {

constexpr std::uint64_t kOtherHash = 0x0000000A0000000Bull;
constexpr std::uint32_t kOtherShortHash = 0x0A0B;

// The sets of an attribute as a listener hears them: a long's value and the
// context's long (0 for a set without one), and a hook run inside the set.
class Changes final : public zelk::AttributeEventSink {
 public:
  explicit Changes(zelk::Attribute& attribute) : attribute_(attribute) { attribute_.addEventSink(this); }
  ~Changes() { attribute_.removeEventSink(this); }
  Changes(const Changes&) = delete;
  Changes& operator=(const Changes&) = delete;

  void attributeChanged(zelk::Attribute& changed, const zelk::Attribute& context) override {
    if (changed.getType() == zelk::kTypeLong) {
      seen.emplace_back(changed.getValueAsLong(), context.getType() == zelk::kTypeLong ? context.getValueAsLong() : 0);
    }
    if (inside) inside();
  }

  std::vector<std::pair<std::int32_t, std::int32_t>> seen;
  std::function<void()> inside;

 private:
  zelk::Attribute& attribute_;
};

using Seen = std::vector<std::pair<std::int32_t, std::int32_t>>;

class LevelTest : public SnapshotTest {
 protected:
  LevelTest() {
    recalling = &status.getAttributes().add("Snapshot Being Recalled", std::int32_t{0});
    protection = &status.getAttributes().add("Protection Enabled", std::int32_t{0});
    context.setStatus(protection, nullptr);
    zelk::Attributes& a = item.getAttributes();
    gain = &a.add("Gain", std::int32_t{0});
    level = &a.add("Level", 0.0);
    name = &a.add("Name", std::wstring());
    source = &a.add("Source", zelk::ItemReference());
    longs = &a.add("Longs", zelk::LongArray());
    doubles = &a.add("Doubles", zelk::DoubleArray());
    texts = &a.add("Texts", zelk::StringArray());
    lookups.b.addItem(other.getReference(), kOtherHash, L"Console\\Other");
    lookups.a.addItem(other.getReference(), kOtherShortHash, L"Console\\Other");
  }

  // The attribute automated (plain, or dynamic update), held by the long
  // table under key and by the short one under key + 1000 (when given).
  automation::AutomationAttribute& automate(zelk::Attribute& attribute, std::uint64_t key, bool dynamic = false,
                                            bool inShortTable = true) {
    if (dynamic) {
      automated.push_back(std::make_unique<automation::AutomationAttributeDynamicUpdateImpl>(context, attribute));
    } else {
      automated.push_back(std::make_unique<automation::AutomationAttributeImpl>(context, attribute));
    }
    automation::AutomationAttribute& made = *automated.back();
    longTable.hold(made, key);
    if (inShortTable) shortTable.hold(made, static_cast<std::uint32_t>(key + 1000));
    return made;
  }
  // Every attribute of the item, keys 1 to 7 in type order.
  void automateAll() {
    std::uint64_t key = 1;
    for (zelk::Attribute* attribute : {gain, level, name, source, longs, doubles, texts})
      automate(*attribute, key++);
  }

  snapshots::Level& theLevel(const std::string& levelName = "Snapshot", std::int32_t capacity = 5) {
    if (!level_) {
      level_ = std::make_unique<snapshots::Level>(levelName, shortTable, longTable, lookups, wide("main"), capacity,
                                                  snapshots::LevelStatus{recalling, protection});
    }
    return *level_;
  }
  void dropLevel() { level_.reset(); }

  // A cached snapshot of a long-layout payload.
  std::unique_ptr<snapshots::SnapshotFile> longSnapshot(const std::wstring& path, const Bytes& payload) {
    auto file = std::make_unique<snapshots::SnapshotFile>("Snapshot", path);
    file->buffer.readImage(text(join({longHeader(), payload})));
    return file;
  }

  zelktest::AttributeItem status{"Status"};
  zelk::Attribute* recalling = nullptr;
  zelk::Attribute* protection = nullptr;
  automation::AutomationContext context;
  zelk::Attribute* gain = nullptr;
  zelk::Attribute* level = nullptr;
  zelk::Attribute* name = nullptr;
  zelk::Attribute* source = nullptr;
  zelk::Attribute* longs = nullptr;
  zelk::Attribute* doubles = nullptr;
  zelk::Attribute* texts = nullptr;
  std::vector<std::unique_ptr<automation::AutomationAttribute>> automated;

 private:
  std::unique_ptr<snapshots::Level> level_;
};

// Long-layout records.
inline Bytes longRecord(std::uint64_t key, std::int32_t value) {
  return join({longHead(1, 32, key), le32(static_cast<std::uint32_t>(value)), zeros(4)});
}
inline Bytes referenceRecord(std::uint64_t key, std::uint64_t itemHash) {
  return join({longHead(7, 40, key), le64(itemHash), zeros(8)});
}
inline Bytes pathRecord(std::uint64_t key) { return longHead(2, 24, key); }

}  // namespace snapshotstest
