// The shipped "Snapshot" level on every started model (checks of the
// program models_test, zelktest/model_checks.h): its long table, each
// attribute given its record code as the snapshot engine's level gives it,
// filled into a buffer of exactly the size getSnapshotSize tells, written to
// a file and read back, gives one record per stored attribute in the
// table's order with its key, its code and its current value (a reference as
// the long lookup's hash of the item, 0 for one it does not know). And the
// level's recall with the real plug-ins listening: input 1's fader and
// input patch stored, changed and recalled come back, the fader's core word
// with them, inside "Snapshot Being Recalled".

#include <gtest/gtest.h>

#include <bit>
#include <iostream>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "core/Core.h"
#include "hashlookup/HashLookup.h"
#include "platform/text.h"
#include "snapshots/Level.h"
#include "snapshots/SnapshotDataBuffer.h"
#include "snapshots/SnapshotRecords.h"
#include "status/Status.h"
#include "zelktest/core_fader_word.h"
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

  void aRecalledSnapshotGivesBackInputOnesFaderAndPatch() {
    zelk::Plugins& host = model_.host().plugins();
    automation::Automation* root = automation::findAutomation(host);
    hashlookup::HashLookup* lookups = hashlookup::findHashLookup(host);
    core::Core* core = core::findCore(host);
    ASSERT_TRUE(root != nullptr && lookups != nullptr && core != nullptr);
    const std::string input = "Mixer\\Channels\\1\\Functions\\Input\\Parameters\\";
    zelk::Attribute* patch = host.getAttribute(input + "Input1\\Attributes\\Value");
    zelk::Attribute* otherPatch =
        host.getAttribute("Mixer\\Channels\\2\\Functions\\Input\\Parameters\\Input1\\Attributes\\Value");
    ASSERT_TRUE(patch != nullptr && otherPatch != nullptr);
    if (!core->isInitialised()) core->initialise(host);
    const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
    const zelktest::PlacedFader fader = zelktest::placedFader(*core, layout, "1");
    ASSERT_TRUE(fader.placed != nullptr && fader.mixerLevel != nullptr);
    const_cast<coredriver::CoreParameterTable&>(layout.table).startAll();
    const auto faderWord = [&] { return zelktest::fieldOf(layout.table.words()[fader.placed->word()], *fader.placed); };

    automation::AutomationTree& tree = root->trees().find("Snapshot");
    const snapshots::LevelStatus status = snapshots::findLevelStatus(status::findStatus(host));
    ASSERT_TRUE(status.snapshotBeingRecalled != nullptr && status.protectionEnabled != nullptr);
    snapshots::Level level(tree.getName(), tree.shortTable(), tree.longTable(), *lookups,
                           plat::fromUtf8(model_.scratch().string()), 5, status);
    const std::wstring path = L"D:\\Shows\\Check\\Snapshots\\Cue 1.snp_v3";
    fader.mixerLevel->setValue(-12.0);
    const double storedLevel = fader.mixerLevel->getValueAsDouble();
    const std::uint32_t storedWord = faderWord();
    const zelk::ItemReference storedPatch = patch->getValueAsItemReference();
    ASSERT_NE(storedPatch, otherPatch->getValueAsItemReference()) << "input 2 is patched like input 1";
    level.insert(level.makeLong(path));

    fader.mixerLevel->setValue(-40.0);
    patch->setValue(otherPatch->getValueAsItemReference());
    ASSERT_NE(faderWord(), storedWord);
    ASSERT_NE(patch->getValueAsItemReference(), storedPatch);

    // One listener of the fader stands for every reader of the switch.
    struct Heard final : zelk::AttributeEventSink {
      zelk::Attribute* recalling = nullptr;
      std::vector<std::int32_t> switchSeen;
      std::vector<std::int32_t> recallingAtFaderSet;
      void attributeChanged(zelk::Attribute& changed, const zelk::Attribute&) override {
        if (&changed == recalling) {
          switchSeen.push_back(changed.getValueAsLong());
        } else {
          recallingAtFaderSet.push_back(recalling->getValueAsLong());
        }
      }
    } heard;
    heard.recalling = status.snapshotBeingRecalled;
    status.snapshotBeingRecalled->addEventSink(&heard);
    fader.mixerLevel->addEventSink(&heard);
    const bool recalled = level.recall(path);
    fader.mixerLevel->removeEventSink(&heard);
    status.snapshotBeingRecalled->removeEventSink(&heard);

    ASSERT_TRUE(recalled);
    EXPECT_EQ(fader.mixerLevel->getValueAsDouble(), storedLevel);
    EXPECT_EQ(faderWord(), storedWord);
    EXPECT_EQ(patch->getValueAsItemReference(), storedPatch);
    EXPECT_EQ(heard.switchSeen, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(heard.recallingAtFaderSet, std::vector<std::int32_t>{1});
    EXPECT_TRUE(level.cache().find(path)->pendingRecords.empty())
        << level.cache().find(path)->pendingRecords.size() << " records not applied";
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
    {{"TheSnapshotLevelIsWrittenAndReadBackWhole", &SnapshotsChecks::theSnapshotLevelIsWrittenAndReadBackWhole},
     // The core's layout initialises the core where the start has not, so it runs last.
     {"ARecalledSnapshotGivesBackInputOnesFaderAndPatch",
      &SnapshotsChecks::aRecalledSnapshotGivesBackInputOnesFaderAndPatch,
      {},
      zelktest::ModelCheckPhase::last}}};

}  // namespace snapshots_models
