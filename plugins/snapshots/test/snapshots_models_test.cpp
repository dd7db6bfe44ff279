// The shipped "Snapshot" level on every started model (checks of the
// program models_test, zelktest/model_checks.h): its long table, each
// attribute given its record code as the snapshot engine's level gives it,
// filled into a buffer of exactly the size getSnapshotSize tells, written to
// a file and read back, gives one record per stored attribute in the
// table's order with its key, its code and its current value (a reference as
// the long lookup's hash of the item, 0 for one it does not know).

#include <gtest/gtest.h>

#include <bit>
#include <iostream>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "hashlookup/HashLookup.h"
#include "platform/text.h"
#include "snapshots/SnapshotDataBuffer.h"
#include "snapshots/SnapshotRecords.h"
#include "zelktest/model_checks.h"

namespace snapshots_models {

class SnapshotsChecks {
 public:
  explicit SnapshotsChecks(const zelktest::StartedModel& model) : model_(model) {}

  void theSnapshotLevelIsWrittenAndReadBackWhole() {
    automation::Automation* root = automation::findAutomation(model_.host().plugins());
    hashlookup::HashLookup* lookups = hashlookup::findHashLookup(model_.host().plugins());
    ASSERT_NE(root, nullptr);
    ASSERT_NE(lookups, nullptr);
    const automation::LongAutomationAttributeTable& table = root->trees().find("Snapshot").longTable();
    const hashlookup::LongLookup& lookup = lookups->longLookup();

    // The codes the level gives, put back afterwards: the check leaves the tree as it found it.
    std::vector<std::pair<automation::AutomationAttribute*, std::int32_t>> states;
    for (automation::AutomationAttribute* attribute : table.entries()) {
      states.emplace_back(attribute, attribute->state());
      attribute->setState(snapshots::snapshotTypeCode(attribute->attribute()->getType()));
    }
    struct Restore {
      decltype(states)& saved;
      ~Restore() {
        for (auto& [attribute, state] : saved)
          attribute->setState(state);
      }
    } restore{states};

    snapshots::SnapshotDataBuffer written;
    written.fill(table, lookup);
    EXPECT_EQ(snapshots::SnapshotDataBuffer::getSnapshotSize(table), written.length());
    const std::wstring path = plat::fromUtf8((model_.scratch() / "Snapshot.snp_v3").string());
    written.write(path, {});
    snapshots::SnapshotDataBuffer read;
    read.read(path, {});
    ASSERT_EQ(read.image(), written.image());

    std::size_t records = 0;
    std::size_t mismatches = 0;
    auto entry = table.entries().begin();
    for (snapshots::RecordCursor cursor(read); !cursor.atEnd(); cursor.advance(), ++entry) {
      while (entry != table.entries().end() && (*entry)->state() == 0)
        ++entry;  // no code: no record
      ASSERT_NE(entry, table.entries().end()) << "more records than attributes";
      ++records;
      if (!sameRecord(cursor.record(), **entry, table, lookup) && ++mismatches <= 5) {
        ADD_FAILURE() << "record " << records << " differs from " << plat::toUtf8(lookup.path(table.keyOf(*entry)));
      }
    }
    EXPECT_EQ(mismatches, 0u);
    std::size_t coded = 0;
    for (const automation::AutomationAttribute* attribute : table.entries())
      coded += attribute->state() != 0;
    EXPECT_EQ(records, coded);
    EXPECT_GT(records, 0u);
    std::cout << "Snapshot level: " << records << " records, " << written.length() << " bytes" << std::endl;
  }

 private:
  static bool sameRecord(const snapshots::SnapshotRecord& record, const automation::AutomationAttribute& attribute,
                         const automation::LongAutomationAttributeTable& table, const hashlookup::LongLookup& lookup) {
    const zelk::Attribute& value = *attribute.attribute();
    if (record.key() != table.keyOf(&attribute) || record.code() != attribute.state()) return false;
    switch (record.code()) {
      case snapshots::kRecordLong:
        return record.longValue() == value.getValueAsLong();
      case snapshots::kRecordDouble:
        return std::bit_cast<std::uint64_t>(record.doubleValue()) ==
               std::bit_cast<std::uint64_t>(value.getValueAsDouble());
      case snapshots::kRecordString:
        return record.stringValue() == value.getValueAsString();
      case snapshots::kRecordItemReference: {
        const zelk::ItemReference& reference = value.getValueAsItemReference();
        return record.itemHash() == (lookup.containsReference(reference) ? lookup.getHash(reference) : 0);
      }
      case snapshots::kRecordLongArray:
        return record.longArray() == value.getValueAsLongArray();
      case snapshots::kRecordDoubleArray:
        return record.doubleArray() == value.getValueAsDoubleArray();
      case snapshots::kRecordStringArray:
        return record.stringArray() == value.getValueAsStringArray();
      default:
        return false;
    }
  }

  zelktest::StartedModel model_;
};

const zelktest::ModelChecks<SnapshotsChecks> kSnapshotsChecks{
    "Snapshots",
    {{"TheSnapshotLevelIsWrittenAndReadBackWhole", &SnapshotsChecks::theSnapshotLevelIsWrittenAndReadBackWhole}}};

}  // namespace snapshots_models
