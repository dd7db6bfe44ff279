// The shipped "Snapshot" level on every started model (checks of the
// program models_test, zelktest/model_checks.h): its long table, each
// attribute given its record code as the snapshot engine's level gives it,
// filled into a buffer of exactly the size getSnapshotSize tells, written to
// a file and read back, gives one record per stored attribute in the
// table's order with its key, its code and its current value (a reference as
// the long lookup's hash of the item, 0 for one it does not know). And the
// level's recall with the real plug-ins listening: input 1's fader and
// input patch stored, changed and recalled come back, the fader's core word
// with them, inside "Snapshot Being Recalled". The plug-in "Snapshots"
// starts after what it reads, with one level per automation tree and the
// cache size Snapshots.xml gives it, and logs nothing; on Di6 its service
// stores input 1's fader and patch to a show folder and recalls them from
// the file, and a cut copy of the file fails with its log record.

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "core/Core.h"
#include "hashlookup/HashLookup.h"
#include "messagelog/MessageLog.h"
#include "platform/text.h"
#include "snapshots/Level.h"
#include "snapshots/SnapshotDataBuffer.h"
#include "snapshots/SnapshotRecords.h"
#include "snapshots/Snapshots.h"
#include "status/Status.h"
#include "xml/Document.h"
#include "xml/ZelkXml.h"
#include "zelktest/core_fader_word.h"
#include "zelktest/message_pump.h"
#include "zelktest/model_checks.h"

namespace snapshots_models {

// Runs four checks against a started model, and the table at the end of the file registers them by
// name. The first fills, writes and reads a buffer directly, the second recalls through a level
// built here, and the other two use the running plug-in by its interfaces. They depend on what the
// model holds, so attribute states, listeners and cached snapshots are put back. The two checks
// that move the fader leave it at the recalled level and therefore run in the last phase. Private
// helpers find the patch attribute, gather log texts and compare a record with an attribute.
class SnapshotsChecks {
 public:
  explicit SnapshotsChecks(const zelktest::StartedModel& model) : model_(model) {}

  // The buffer is compared twice: first the image read from the file with the image filled, then
  // the records of the read image with the live attributes. The second pass thus covers both the
  // filling and the reading, as the images are equal by then.
  void theSnapshotLevelIsWrittenAndReadBackWhole() {
    automation::Automation* root = automation::findAutomation(model_.host().plugins());
    hashlookup::HashLookup* lookups = hashlookup::findHashLookup(model_.host().plugins());
    ASSERT_NE(root, nullptr);
    ASSERT_NE(lookups, nullptr);
    const automation::LongAutomationAttributeTable& table = root->trees().find("Snapshot").longTable();
    const hashlookup::LongLookup& lookup = lookups->longLookup();

    // The codes the level gives, put back afterwards: the check leaves the tree as it found it.
    std::vector<std::pair<automation::AutomationAttribute*, std::int32_t>> states;
    // The old state is saved before it is overwritten, in the same pass. A type whose code comes
    // out as 0 leaves its attribute without a record, which the walk below allows for.
    for (automation::AutomationAttribute* attribute : table.entries()) {
      states.emplace_back(attribute, attribute->state());
      attribute->setState(snapshots::snapshotTypeCode(attribute->attribute()->getType()));
    }
    // The states go back in a destructor because a failing ASSERT returns from the method at once.
    // The struct refers to the list instead of copying it, so it must be declared after the list
    // and go before it.
    struct Restore {
      decltype(states)& saved;
      ~Restore() {
        for (auto& [attribute, state] : saved)
          attribute->setState(state);
      }
    } restore{states};

    snapshots::SnapshotDataBuffer written;
    written.fill(table, lookup);
    // The size is worked out from the table alone, so it has to agree with what fill laid down. It
    // depends on the states set above and must be asked while they still hold.
    EXPECT_EQ(snapshots::SnapshotDataBuffer::getSnapshotSize(table), written.length());
    const std::wstring path = plat::fromUtf8((model_.scratch() / "Snapshot.snp_v3").string());
    written.write(path, {});
    snapshots::SnapshotDataBuffer read;
    read.read(path, {});
    // A difference here ends the check, since walking the records of a wrong image would just
    // repeat the fault many times over.
    ASSERT_EQ(read.image(), written.image());

    std::size_t records = 0;
    std::size_t mismatches = 0;
    // Two positions move together, one over the records and one over the table. With states 1, 0
    // and 3, record 1 meets the first entry; then the entry steps to the second, is skipped on to
    // the third, and record 2 is compared there.
    auto entry = table.entries().begin();
    for (snapshots::RecordCursor cursor(read); !cursor.atEnd(); cursor.advance(), ++entry) {
      while (entry != table.entries().end() && (*entry)->state() == 0)
        ++entry;  // no code: no record
      // Stops before the end iterator is dereferenced in the comparison below.
      ASSERT_NE(entry, table.entries().end()) << "more records than attributes";
      ++records;
      // The counter rises only when the comparison fails, and the message is added for the first
      // five. With 200 differing records the log shows five paths, and the count of 200 appears in
      // the expectation after the loop.
      if (!sameRecord(cursor.record(), **entry, table, lookup) && ++mismatches <= 5) {
        ADD_FAILURE() << "record " << records << " differs from " << plat::toUtf8(lookup.path(table.keyOf(*entry)));
      }
    }
    EXPECT_EQ(mismatches, 0u);
    // The walk ends with the last record, so attributes left over at the end of the table would go
    // unnoticed there. Counting the coded attributes separately finds them.
    std::size_t coded = 0;
    for (const automation::AutomationAttribute* attribute : table.entries())
      coded += attribute->state() != 0;
    EXPECT_EQ(records, coded);
    // An empty table would pass all the comparisons above without testing anything.
    EXPECT_GT(records, 0u);
    std::cout << "Snapshot level: " << records << " records, " << written.length() << " bytes" << std::endl;
  }

  // The snapshot is made, cached and recalled in memory by a level that works on the tree's own
  // tables. Two things are followed: the attributes, and the core word the fader ends up in.
  void aRecalledSnapshotGivesBackInputOnesFaderAndPatch() {
    zelk::Plugins& host = model_.host().plugins();
    automation::Automation* root = automation::findAutomation(host);
    hashlookup::HashLookup* lookups = hashlookup::findHashLookup(host);
    core::Core* core = core::findCore(host);
    ASSERT_TRUE(root != nullptr && lookups != nullptr && core != nullptr);
    zelk::Attribute* patch = inputPatch(host, 1);
    zelk::Attribute* otherPatch = inputPatch(host, 2);
    ASSERT_TRUE(patch != nullptr && otherPatch != nullptr);
    if (!core->isInitialised()) core->initialise(host);
    const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
    const zelktest::PlacedFader fader = zelktest::placedFader(*core, layout, "1");
    ASSERT_TRUE(fader.placed != nullptr && fader.mixerLevel != nullptr);
    const_cast<coredriver::CoreParameterTable&>(layout.table).startAll();
    // Reads the word anew at each call, so the same expression gives the stored, the changed and
    // the recalled state.
    const auto faderWord = [&] { return zelktest::fieldOf(layout.table.words()[fader.placed->word()], *fader.placed); };

    automation::AutomationTree& tree = root->trees().find("Snapshot");
    const snapshots::LevelStatus status = snapshots::findLevelStatus(status::findStatus(host));
    ASSERT_TRUE(status.snapshotBeingRecalled != nullptr && status.protectionEnabled != nullptr);
    snapshots::Level level(tree.getName(), tree.shortTable(), tree.longTable(), *lookups,
                           plat::fromUtf8(model_.scratch().string()), 5, status);
    // The path is the name under which the cache finds the snapshot again. This check writes no
    // file there itself.
    const std::wstring path = L"D:\\Shows\\Check\\Snapshots\\Cue 1.snp_v3";
    fader.mixerLevel->setValue(-12.0);
    // The value is read back instead of assuming -12.0, so the recall is measured against what the
    // attribute really held when the snapshot was made. That makes exact equality a fair test.
    const double storedLevel = fader.mixerLevel->getValueAsDouble();
    const std::uint32_t storedWord = faderWord();
    const zelk::ItemReference storedPatch = patch->getValueAsItemReference();
    // With equal patches the change below would change nothing, and the recall would seem to work
    // without doing anything.
    ASSERT_NE(storedPatch, otherPatch->getValueAsItemReference()) << "input 2 is patched like input 1";
    level.insert(level.makeLong(path));

    fader.mixerLevel->setValue(-40.0);
    patch->setValue(otherPatch->getValueAsItemReference());
    // Both changes must have arrived before the recall; otherwise the old values found afterwards
    // would prove nothing.
    ASSERT_NE(faderWord(), storedWord);
    ASSERT_NE(patch->getValueAsItemReference(), storedPatch);

    // One listener of the fader stands for every reader of the switch.
    struct Heard final : zelk::AttributeEventSink {
      // Tells the switch from the fader by address. It must be set before the sink is added,
      // because a fader event reads the switch through it.
      zelk::Attribute* recalling = nullptr;
      std::vector<std::int32_t> switchSeen;
      // Holds the switch's value at the moment of each fader event, which shows whether the fader
      // was set inside or outside the recall.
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
    // Both registrations end before the first assertion on the result. A failed ASSERT would leave
    // the method and destroy the local sink while the attributes still pointed to it.
    fader.mixerLevel->removeEventSink(&heard);
    status.snapshotBeingRecalled->removeEventSink(&heard);

    ASSERT_TRUE(recalled);
    EXPECT_EQ(fader.mixerLevel->getValueAsDouble(), storedLevel);
    EXPECT_EQ(faderWord(), storedWord);
    EXPECT_EQ(patch->getValueAsItemReference(), storedPatch);
    // The switch has to go on once and off once. The single 1 on the next line means that the
    // fader was set exactly once, while the switch was on; a fader set after the switch-off would
    // give 0.
    EXPECT_EQ(heard.switchSeen, (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(heard.recallingAtFaderSet, std::vector<std::int32_t>{1});
    // Equal fader and patch values say nothing of the other attributes in the snapshot, so the
    // records still waiting are checked too.
    EXPECT_TRUE(level.cache().find(path)->pendingRecords.empty())
        << level.cache().find(path)->pendingRecords.size() << " records not applied";
  }

  void theEngineHasALevelPerTreeAndLogsNothing() {
    zelk::Plugins& host = model_.host().plugins();
    model_.expectStartedAfter(L"Snapshots", {L"Xml", L"Events", L"MessageLog", L"HashLookup", L"Automation"});
    // These plug-ins may be absent from a model. The order is compared where the start position
    // lies below the number of loaded plug-ins, and the others are passed over.
    for (const wchar_t* weak : {L"Mixer", L"Status", L"GraphicalUI", L"Patch", L"MirakMatrix", L"IO", L"StripLogic",
                                L"CueList", L"Isolation"}) {
      if (model_.startedAt(weak) < model_.host().loadedPlugins().size()) {
        EXPECT_LT(model_.startedAt(weak), model_.startedAt(L"Snapshots")) << plat::toUtf8(weak);
      }
    }
    // The cast gives null both when the plug-in is missing and when it does not offer this view,
    // and the assertion below stops on either.
    const auto* view = dynamic_cast<const snapshots::SnapshotsView*>(host.getPlugin(L"Snapshots"));
    automation::Automation* root = automation::findAutomation(host);
    xml::Xml* xml = xml::findXml(host);
    ASSERT_TRUE(view != nullptr && root != nullptr && xml != nullptr);
    // The expected cache sizes come from the same settings file through cacheCapacity, so the
    // check needs no table of numbers per model.
    const std::unique_ptr<xml::Document> settings = xml->createDocument();
    settings->load(host.getValue(L"MainDirectory") + L"\\system\\snapshots\\Snapshots.xml");
    std::set<std::string> trees;
    for (std::size_t i = 0; i < root->trees().getCount(); ++i)
      trees.insert(root->trees().getAt(i).getName());
    std::set<std::string> levels;
    for (const snapshots::LevelSummary& level : view->levels()) {
      levels.insert(level.name);
      EXPECT_EQ(level.cacheSize, snapshots::cacheCapacity(*settings, level.name)) << level.name;
      std::cout << "Snapshots level " << level.name << ": cache of " << level.cacheSize << std::endl;
    }
    // Comparing sets leaves the order of levels open, while a tree without a level and a level
    // without a tree both fail.
    EXPECT_EQ(levels, trees);
    expectNothingLogged();
  }

  // The service end to end: a store to a show folder, then a recall of the
  // file read back by the worker (its cache entry dropped first).
  void theServiceStoresAndRecallsInputOnesFaderAndPatchThroughAFile() {
    zelk::Plugins& host = model_.host().plugins();
    snapshots::Snapshots* service = snapshots::findSnapshots(host);
    core::Core* core = core::findCore(host);
    ASSERT_TRUE(service != nullptr && core != nullptr);
    zelk::Attribute* patch = inputPatch(host, 1);
    zelk::Attribute* otherPatch = inputPatch(host, 2);
    ASSERT_TRUE(patch != nullptr && otherPatch != nullptr);
    if (!core->isInitialised()) core->initialise(host);
    const zelktest::CoreWordLayout layout(*core, coredriver::CoreParameterTable::Ranges::none);
    const zelktest::PlacedFader fader = zelktest::placedFader(*core, layout, "1");
    ASSERT_TRUE(fader.mixerLevel != nullptr);

    // Keeps the calls in the order they arrive, as call, level and file name. The folder is
    // dropped, so a path ending in Snapshots/Cue 1.snp_v3 becomes "written Snapshot Cue 1.snp_v3"
    // wherever the scratch folder lies.
    struct Told final : snapshots::SnapshotsEventSink {
      std::vector<std::string> calls;
      void read(const std::string& level, const std::wstring& path, bool) override { note("read", level, path); }
      void written(const std::string& level, const std::wstring& path, bool) override { note("written", level, path); }
      void readFailed(const std::string& level, const std::wstring& path, bool) override {
        note("readFailed", level, path);
      }
      void writeFailed(const std::string& level, const std::wstring& path, bool) override {
        note("writeFailed", level, path);
      }
      void note(const char* call, const std::string& level, const std::wstring& path) {
        calls.push_back(std::string(call) + " " + level + " " +
                        std::filesystem::path(plat::toUtf8(path)).filename().string());
      }
    } told;
    // Pumps messages until the total number of calls reaches the count, for at most 60 seconds.
    // The count runs on over the whole check: 1 after the store, 2 after the recall, 3 after the
    // cut copy.
    const auto toldAtLeast = [&](std::size_t count) {
      return zelktest::pumpUntil([&] { return told.calls.size() >= count; }, std::chrono::seconds(60));
    };
    const std::filesystem::path folder = model_.scratch() / "Shows" / "Check" / "Snapshots";
    std::filesystem::create_directories(folder);
    const std::wstring path = plat::fromUtf8((folder / "Cue 1.snp_v3").string());
    service->addEventSink(&told);
    // The check's snapshots leave the cache with it: the list the cache
    // writes at the stop lies in the shipped program folder.
    struct PutBack {
      // Declared after the sink it refers to, so it is destroyed first and the service lets go of
      // the sink while that still exists. The star after the folder is meant to take in both Cue 1
      // and Cut, also when an assertion ends the check early.
      snapshots::Snapshots& service;
      snapshots::SnapshotsEventSink& sink;
      std::wstring folder;
      ~PutBack() {
        service.removeEventSink(&sink);
        service.removeCached("Snapshot", folder + L"*");
      }
    } putBack{*service, told, plat::fromUtf8(folder.string())};

    fader.mixerLevel->setValue(-12.0);
    const double storedLevel = fader.mixerLevel->getValueAsDouble();
    const zelk::ItemReference storedPatch = patch->getValueAsItemReference();
    ASSERT_NE(storedPatch, otherPatch->getValueAsItemReference());
    service->make("Snapshot", path, false, false);
    // The file has to be written before the cache entry is dropped below, or there would be
    // nothing left to recall from.
    ASSERT_TRUE(toldAtLeast(1));
    fader.mixerLevel->setValue(-40.0);
    patch->setValue(otherPatch->getValueAsItemReference());
    service->removeCached("Snapshot", path);
    // With the entry still cached, the recall could be served from memory and the file would go
    // untested.
    ASSERT_FALSE(service->isCached("Snapshot", path));
    service->apply("Snapshot", path, false);
    ASSERT_TRUE(toldAtLeast(2));
    // The whole list is compared, so a failure call or a repeated one shows up as well as a
    // missing one.
    EXPECT_EQ(told.calls, (std::vector<std::string>{"written Snapshot Cue 1.snp_v3", "read Snapshot Cue 1.snp_v3"}));
    EXPECT_EQ(fader.mixerLevel->getValueAsDouble(), storedLevel);
    EXPECT_EQ(patch->getValueAsItemReference(), storedPatch);
    // Has to come before the cut file is applied, since that one is expected to log an error.
    expectNothingLogged();

    // A copy cut in the middle of a record.
    const std::filesystem::path cut = folder / "Cut.snp_v3";
    std::filesystem::copy_file(folder / "Cue 1.snp_v3", cut);
    // Integer half plus 3 bytes: a file of 1000 bytes is cut to 503. The work is done on a copy
    // under another path, so the intact snapshot cannot stand in for it.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2 + 3);
    const std::wstring cutPath = plat::fromUtf8(cut.string());
    service->apply("Snapshot", cutPath, false);
    ASSERT_TRUE(toldAtLeast(3));
    EXPECT_EQ(told.calls.back(), "readFailed Snapshot Cut.snp_v3");
    const std::vector<std::wstring> texts = logged(messagelog::kError);
    // Must hold before the first text is looked at, as the list may be empty.
    ASSERT_EQ(texts.size(), 1u);
    // Searching backwards from position 0 can match at the very start only, so this tests the
    // prefix. The wording of the reason is left open.
    EXPECT_EQ(texts[0].rfind(L"Read exception: " + cutPath + L". Reason: ", 0), 0u) << plat::toUtf8(texts[0]);
  }

 private:
  // The "Input1" patch of the channel's input.
  static zelk::Attribute* inputPatch(zelk::Plugins& host, int channel) {
    // Channel 2 gives "Mixer\Channels\2\Functions\Input\Parameters\Input1\Attributes\Value". The
    // callers assert that the result is not null before they use it.
    return host.getAttribute("Mixer\\Channels\\" + std::to_string(channel) +
                             "\\Functions\\Input\\Parameters\\Input1\\Attributes\\Value");
  }
  // The types are flags that may be combined with |. Without a message log the list is empty.
  std::vector<std::wstring> logged(std::int32_t types) const {
    std::vector<std::wstring> texts;
    messagelog::MessageLog* log = messagelog::findMessageLog(model_.host().plugins());
    if (log == nullptr) return texts;
    for (const events::LogmessageData& message : log->getLogmessages({L"Snapshots", types}))
      texts.push_back(message.text);
    return texts;
  }
  // Each message becomes a failure of its own, so the test output shows the logged texts and not
  // just their number.
  void expectNothingLogged() const {
    for (const std::wstring& text :
         logged(messagelog::kError | messagelog::kSysError | messagelog::kWarning | messagelog::kSysWarning))
      ADD_FAILURE() << plat::toUtf8(text);
  }

  static bool sameRecord(const snapshots::SnapshotRecord& record, const automation::AutomationAttribute& attribute,
                         const automation::LongAutomationAttributeTable& table, const hashlookup::LongLookup& lookup) {
    const zelk::Attribute& value = *attribute.attribute();
    // The code is compared before the switch because it decides which value the record can be
    // asked for.
    if (record.key() != table.keyOf(&attribute) || record.code() != attribute.state()) return false;
    switch (record.code()) {
      case snapshots::kRecordLong:
        return record.longValue() == value.getValueAsLong();
      case snapshots::kRecordDouble:
        // Compares the bits, not the numbers: a NaN equals itself when its bits were kept, and
        // -0.0 does not pass for 0.0.
        return std::bit_cast<std::uint64_t>(record.doubleValue()) ==
               std::bit_cast<std::uint64_t>(value.getValueAsDouble());
      case snapshots::kRecordString:
        return record.stringValue() == value.getValueAsString();
      case snapshots::kRecordItemReference: {
        const zelk::ItemReference& reference = value.getValueAsItemReference();
        // The hash is asked for only after the lookup has said that it knows the reference.
        return record.itemHash() == (lookup.containsReference(reference) ? lookup.getHash(reference) : 0);
      }
      case snapshots::kRecordLongArray:
        return record.longArray() == value.getValueAsLongArray();
      case snapshots::kRecordDoubleArray:
        return record.doubleArray() == value.getValueAsDoubleArray();
      case snapshots::kRecordStringArray:
        return record.stringArray() == value.getValueAsStringArray();
      // A code without a value to compare, such as that of a path record, counts as a mismatch.
      default:
        return false;
    }
  }

  zelktest::StartedModel model_;
};

// An entry may add a list of models and a phase. The list is left empty where just the phase is
// wanted, and names Di6 for the check that goes through the service.
const zelktest::ModelChecks<SnapshotsChecks> kSnapshotsChecks{
    "Snapshots",
    {{"TheSnapshotLevelIsWrittenAndReadBackWhole", &SnapshotsChecks::theSnapshotLevelIsWrittenAndReadBackWhole},
     {"TheEngineHasALevelPerTreeAndLogsNothing", &SnapshotsChecks::theEngineHasALevelPerTreeAndLogsNothing},
     // The core's layout initialises the core where the start has not, so it runs last.
     {"ARecalledSnapshotGivesBackInputOnesFaderAndPatch",
      &SnapshotsChecks::aRecalledSnapshotGivesBackInputOnesFaderAndPatch,
      {},
      zelktest::ModelCheckPhase::last},
     {"TheServiceStoresAndRecallsInputOnesFaderAndPatchThroughAFile",
      &SnapshotsChecks::theServiceStoresAndRecallsInputOnesFaderAndPatchThroughAFile,
      {L"Di6"},
      zelktest::ModelCheckPhase::last}}};

}  // namespace snapshots_models
