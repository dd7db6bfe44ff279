// The level over table doubles and automated attributes of the tests' own:
// the recall of both layouts and undo, the codes it gives, the cache's
// eviction, wildcards and list file, the pending records and the
// dynamic-update attributes with their contexts, the missed-hash map, and
// recalls that a bad record or a listener ends.

#include <filesystem>

#include "level_fixture.h"
#include "snapshots/SnapshotExceptions.h"
#include "xml/Document.h"
#include "xml/XmlService.h"

namespace snapshotstest {
namespace {

// Tests put automated attributes into the table doubles, let theLevel() build a level, insert
// snapshots, change the live values and check what recall, undo or one of the two passes puts
// back. Snapshots come from makeLong and makeShort, which capture the current values, or from
// longSnapshot, where the bytes are spelled out so that a record can be malformed or name a key
// nobody holds. theLevel() hands out the same level, whatever its arguments, until dropLevel();
// loops therefore drop it at the end of each round to start the next with an empty cache.
const std::wstring kCue = L"D:\\Shows\\Rock\\Snapshots\\Cue 1.snp_v3";

// Derives all seven values from n, so one number identifies a whole state: 3 gives 3, 3.5, "Scene
// 3", the longs 3 and 4, the double 6.0 and the strings "a3" and "". The array must be in the
// order of RecallTest's all, since each index is set with a fixed type; expectValues repeats the
// same formulas, so the two have to change together.
void setAll(zelk::Attribute* const (&attributes)[7], std::int32_t n, const zelk::ItemReference& reference) {
  attributes[0]->setValue(std::int32_t{n});
  attributes[1]->setValue(n + 0.5);
  attributes[2]->setValue(L"Scene " + std::to_wstring(n));
  attributes[3]->setValue(reference);
  attributes[4]->setValue(zelk::LongArray{n, n + 1});
  attributes[5]->setValue(zelk::DoubleArray{n * 2.0});
  attributes[6]->setValue(zelk::StringArray{L"a" + std::to_wstring(n), L""});
}

class RecallTest : public LevelTest {
 protected:
  // Copies pointers that the LevelTest constructor has already filled, since a base class is
  // constructed before the members of the derived one. The order is also that of automateAll,
  // which gives the keys 1 to 7.
  zelk::Attribute* const all[7] = {gain, level, name, source, longs, doubles, texts};

  void expectValues(std::int32_t n, const zelk::ItemReference& reference, const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(gain->getValueAsLong(), n);
    EXPECT_EQ(level->getValueAsDouble(), n + 0.5);
    EXPECT_EQ(name->getValueAsString(), L"Scene " + std::to_wstring(n));
    EXPECT_EQ(source->getValueAsItemReference(), reference);
    EXPECT_EQ(longs->getValueAsLongArray(), (zelk::LongArray{n, n + 1}));
    EXPECT_EQ(doubles->getValueAsDoubleArray(), zelk::DoubleArray{n * 2.0});
    EXPECT_EQ(texts->getValueAsStringArray(), (zelk::StringArray{L"a" + std::to_wstring(n), L""}));
  }
};

TEST_F(RecallTest, BothLayoutsGiveBackEveryTypeAndUndoTwiceRestoresTheRecall) {
  automateAll();
  // Each round captures state 3, moves the live values to state 8 and recalls. The round ends with
  // dropLevel(), so the short layout starts with a level that has no undo state or cached snapshot
  // from the long one.
  for (const bool isShort : {false, true}) {
    SCOPED_TRACE(isShort ? "short layout" : "long layout");
    snapshots::Level& level = theLevel();
    setAll(all, 3, other.getReference());
    level.insert(isShort ? level.makeShort(kCue) : level.makeLong(kCue));
    // The version stored in the buffer is what tells the layouts apart later: 1 for short and 3
    // for long.
    EXPECT_EQ(level.cache().find(kCue)->buffer.version(), isShort ? 1 : 3);
    setAll(all, 8, zelk::ItemReference());
    ASSERT_TRUE(level.recall(kCue));
    expectValues(3, other.getReference(), "recalled");
    EXPECT_EQ(level.lastRecalledPath(), kCue);
    EXPECT_TRUE(level.cache().find(kCue)->pendingRecords.empty());
    // Undo exchanges states instead of only going back: the first call brings back state 8 from
    // before the recall, and the second returns to the recalled state 3.
    level.undo();
    expectValues(8, zelk::ItemReference(), "undone");
    level.undo();
    expectValues(3, other.getReference(), "redone");
    dropLevel();
  }
}

TEST_F(RecallTest, AVersionOneSnapshotGoesByTheShortTable) {
  automation::AutomationAttribute& automated = automate(*gain, 1);
  snapshots::Level& level = theLevel();
  gain->setValue(std::int32_t{4});
  level.insert(level.makeShort(kCue));
  // With the key gone from the long table, a recall that looked there would find nothing and leave
  // the 9 set below; getting 4 back shows that the version picks the table.
  longTable.remove(automated);  // only the short table still holds it
  gain->setValue(std::int32_t{9});
  ASSERT_TRUE(level.recall(kCue));
  EXPECT_EQ(gain->getValueAsLong(), 4);
}

TEST_F(RecallTest, TheLevelGivesEachAttributeItsRecordCodeAndListensToBothTables) {
  automateAll();
  // The attributes are automated before a level exists, so the 0 here is their state without one.
  // The codes checked below are then given by the level's constructor to attributes the tables
  // already hold.
  for (const auto& attribute : automated)
    EXPECT_EQ(attribute->state(), 0);
  theLevel();
  std::vector<std::int32_t> codes;
  for (const auto& attribute : automated)
    codes.push_back(attribute->state());
  // The codes are the odd numbers from 1 to 13 in type order, the same ones the records carry for
  // a value: 1 for a long, 3 for a double, up to 13 for a string array.
  EXPECT_EQ(codes, (std::vector<std::int32_t>{1, 3, 5, 7, 9, 11, 13}));
  // Arrives after the level was built, so its code can only come through the level's sink on a
  // table. A double gets 3, whatever its key.
  automation::AutomationAttribute& later = automate(item.getAttributes().add("Later", 1.5), 20);
  EXPECT_EQ(later.state(), 3);
  EXPECT_EQ(longTable.sinkCount(), 1u);
  EXPECT_EQ(shortTable.sinkCount(), 1u);
  // Destroying the level has to take its sinks out of both tables, which outlive it and would
  // otherwise call into a dead object on the next change.
  dropLevel();
  EXPECT_EQ(longTable.sinkCount(), 0u);
  EXPECT_EQ(shortTable.sinkCount(), 0u);
}

TEST_F(RecallTest, ConfigRecallsLikeAnyLevel) {
  automateAll();
  snapshots::Level& level = theLevel("Config", 1);
  setAll(all, 2, other.getReference());
  level.insert(level.makeLong(L"C:\\Config.snp_v3"));
  setAll(all, 5, zelk::ItemReference());
  ASSERT_TRUE(level.recall(L"C:\\Config.snp_v3"));
  expectValues(2, other.getReference(), "recalled");
  // A path that is not in the cache makes recall return false; it does not throw, unlike a path
  // with a star.
  EXPECT_FALSE(level.recall(L"C:\\Other.snp_v3"));
}

TEST_F(RecallTest, ListenersTellARecallFromTheTwoPasses) {
  automate(*gain, 1);
  snapshots::Level& level = theLevel();
  // Key 1 is held by "Gain" and applies at once. Nothing holds key 2 yet, so its record with the
  // value 7 is left for the attribute added further down.
  level.insert(longSnapshot(kCue, join({longRecord(1, 6), longRecord(2, 7)})));
  Changes heard(*recalling);
  ASSERT_TRUE(level.recall(kCue));
  EXPECT_EQ(heard.seen, (Seen{{1, 0}, {0, 0}}));  // the plain sets of a recall carry no context
  heard.seen.clear();
  zelk::Attribute& count = item.getAttributes().add("Count", std::int32_t{0});
  // The attribute arrives after the recall and as dynamic update, which puts it on the list that
  // the next dynamicUpdatePass works through using the last recalled snapshot.
  automate(count, 2, /*dynamic=*/true);
  level.dynamicUpdatePass();
  EXPECT_EQ(count.getValueAsLong(), 7);
  // The switch goes to 1 and back to 0 in each of the three operations, so its value alone does
  // not say which one runs. The context's long does: none for a recall, 1 for the dynamic-update
  // pass and 2 for the pending-record pass.
  EXPECT_EQ(heard.seen, (Seen{{1, 1}, {0, 1}}));
  heard.seen.clear();
  level.pendingRecordPass();
  EXPECT_EQ(heard.seen, (Seen{{1, 2}, {0, 2}}));
}

// Evictions and wildcards, through the level as the engine calls them.
class CacheTest : public LevelTest {
 protected:
  // Captures the values the attributes have now, so two writes with a set between them hold
  // different data even under one path.
  void write(snapshots::Level& level, const std::wstring& path) { level.insert(level.makeLong(path)); }
  std::vector<std::wstring> held(snapshots::Level& level) { return level.cache().paths(); }
};

TEST_F(CacheTest, WithCapacityOneASecondWriteEvictsTheFirst) {
  automate(*gain, 1);
  snapshots::Level& level = theLevel("Show", 1);
  write(level, L"D:\\A.snp_v3");
  write(level, L"D:\\B.snp_v3");
  EXPECT_EQ(held(level), std::vector<std::wstring>{L"D:\\B.snp_v3"});
  EXPECT_FALSE(level.isCached(L"D:\\A.snp_v3"));
  EXPECT_FALSE(level.recall(L"D:\\A.snp_v3"));  // the engine then reads its file
}

TEST_F(CacheTest, TheFewestHitsAreEvictedTheFirstInPathOrderAmongEquals) {
  automate(*gain, 1);
  // Both paths fill a cache of two, and the third write has to push one out. Only the hits, and
  // then the path order, may decide which.
  struct Case {
    const char* what;
    std::vector<std::wstring> hitPaths;  // recalled once each before the third write
    std::wstring evicted;
  } cases[] = {
      {"equal hits: the first path", {}, L"D:\\a"},
      {"one hit on the first: the other", {L"D:\\a"}, L"D:\\b"},
      {"beyond the BMP sorts before U+E000 (UTF-16 units)", {}, L"D:\\\U00010000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    snapshots::Level& level = theLevel("Snapshot", 2);
    // U+10000 is the larger code point, but in UTF-16 it is the pair D800 DC00, and D800 is below
    // E000. Comparing whole wide characters of 32 bits would evict the other path, so the cache
    // has to order its paths by UTF-16 units.
    const bool units = c.evicted.back() == L'\U00010000';
    // The path that sorts later is written first. With equal hits the evicted path is thus the
    // newer one, which rules out an eviction by age.
    const std::wstring first = units ? L"D:\\\uE000" : L"D:\\b";
    const std::wstring second = units ? L"D:\\\U00010000" : L"D:\\a";
    write(level, first);
    write(level, second);
    for (const std::wstring& path : c.hitPaths)
      ASSERT_TRUE(level.recall(path));
    write(level, L"D:\\c");
    EXPECT_FALSE(level.isCached(c.evicted));
    EXPECT_EQ(held(level).size(), 2u);
    dropLevel();
  }
}

TEST_F(CacheTest, AStarRemovesEveryPathHoldingTheFolderAndIsAlwaysCached) {
  automate(*gain, 1);
  snapshots::Level& level = theLevel("Snapshot", 5);
  for (const wchar_t* path :
       {L"D:\\Shows\\Rock\\Snapshots\\1.snp_v3", L"D:\\Shows\\Rock\\Snapshots\\2.snp_v3",
        L"E:\\Backup\\D:\\Shows\\Rock\\Snapshots\\3.snp_v3", L"D:\\Shows\\Pop\\Snapshots\\1.snp_v3"})
    write(level, path);
  // No held path matches this pattern; the star alone makes isCached answer true. A caller may
  // therefore not take that answer as leave to recall the path, which throws as the next check
  // shows.
  EXPECT_TRUE(level.isCached(L"x*"));
  EXPECT_THROW(level.recall(L"x*"), snapshots::NotFoundInCache);
  // The text before the star is looked for anywhere in a path, not just at its start, so the entry
  // under E:\Backup goes too. Only the Pop path lacks it.
  level.removeCached(L"D:\\Shows\\Rock\\*");
  EXPECT_EQ(held(level), std::vector<std::wstring>{L"D:\\Shows\\Pop\\Snapshots\\1.snp_v3"});
  level.removeCached(L"D:\\Shows\\Pop\\Snapshots\\2.snp_v3");  // not held: nothing
  level.removeCached(L"D:\\Shows\\Pop\\Snapshots\\1.snp_v3");
  EXPECT_TRUE(held(level).empty());
}

TEST_F(CacheTest, AStarRenameRekeysAndLeavesTheFilesPaths) {
  automate(*gain, 1);
  snapshots::Level& level = theLevel("Snapshot", 3);
  write(level, L"D:\\Shows\\Rock\\Cue.snp_v3");
  write(level, L"D:\\Shows\\Rock\\Rock\\Cue.snp_v3");
  write(level, L"D:\\Shows\\Pop\\Cue.snp_v3");
  // Each path has the text replaced once, at its first occurrence: Rock\Rock\Cue becomes
  // Jazz\Rock\Cue, not Jazz\Jazz\Cue.
  level.renameCached(L"\\Rock\\*", L"\\Jazz\\*");
  EXPECT_EQ(held(level),
            (std::vector<std::wstring>{L"D:\\Shows\\Jazz\\Cue.snp_v3", L"D:\\Shows\\Jazz\\Rock\\Cue.snp_v3",
                                       L"D:\\Shows\\Pop\\Cue.snp_v3"}));
  // A rename with a star changes the key in the cache only. The snapshot file keeps the path it
  // was made with, in contrast to the rename of a single path that follows.
  EXPECT_EQ(level.cache().find(L"D:\\Shows\\Jazz\\Cue.snp_v3")->path, L"D:\\Shows\\Rock\\Cue.snp_v3");
  // One path: the entry moves, its file takes the new path, and it gains a
  // hit, so that a write into the full cache evicts another (here the first
  // path of those without a hit, not the first path).
  level.renameCached(L"D:\\Shows\\Pop\\Cue.snp_v3", L"D:\\0.snp_v3");
  EXPECT_EQ(level.cache().find(L"D:\\0.snp_v3")->path, L"D:\\0.snp_v3");
  write(level, L"D:\\A");
  EXPECT_EQ(held(level), (std::vector<std::wstring>{L"D:\\0.snp_v3", L"D:\\A", L"D:\\Shows\\Jazz\\Rock\\Cue.snp_v3"}));
}

TEST_F(CacheTest, AWriteOfAHeldPathReplacesItsSnapshotAndTheListIsWrittenAtTheEnd) {
  automate(*gain, 1);
  // The level was given "main" as its base folder and puts its list into system\snapshots below
  // it, under a name built from its own: "Show" gives ShowCache.xml.
  std::filesystem::create_directories(at("main") / "system" / "snapshots");
  snapshots::Level& level = theLevel("Show", 1);
  gain->setValue(std::int32_t{1});
  write(level, L"D:\\Shows\\R&B\\Show.snp_v3");
  gain->setValue(std::int32_t{2});
  write(level, L"D:\\Shows\\R&B\\Show.snp_v3");
  gain->setValue(std::int32_t{3});
  ASSERT_TRUE(level.recall(L"D:\\Shows\\R&B\\Show.snp_v3"));
  // Three values tell the outcomes apart: 1 would be the first snapshot still in place, 3 the live
  // value left untouched, and 2 is the snapshot of the second write.
  EXPECT_EQ(gain->getValueAsLong(), 2);
  // The list is written as the level is destroyed, so the file can only be read after this. The
  // ampersand in the path must come out escaped for the list to remain valid XML.
  dropLevel();
  const std::string list = text(fileBytes(at("main") / "system" / "snapshots" / "ShowCache.xml"));
  EXPECT_NE(list.find("<FileName>D:\\Shows\\R&amp;B\\Show.snp_v3</FileName>"), std::string::npos) << list;
}

TEST_F(CacheTest, TheCacheSizeComesFromTheSettingsFile) {
  const std::filesystem::path file = at("Snapshots.xml");
  writeBytes(file, bytesOf("<Snapshots><Levels>"
                           "<Level><Name>Snapshot</Name><CacheSize>5</CacheSize></Level>"
                           "<Level><Name>Config</Name><CacheSize>0</CacheSize></Level>"
                           "<Level><Name>Snapshot</Name><CacheSize>9</CacheSize></Level>"
                           "</Levels></Snapshots>"));
  const std::unique_ptr<xml::XmlService> service = xml::createXmlService();
  const std::unique_ptr<xml::Document> settings = service->createDocument();
  settings->load(plat::fromUtf8(file.string()));
  // Of two entries with the same name the first counts, hence 5 and not 9. A size of 0 is raised
  // to 1, and a level without an entry gets 1 as well, so the capacity is at least one in each of
  // these cases.
  EXPECT_EQ(snapshots::cacheCapacity(*settings, "Snapshot"), 5);
  EXPECT_EQ(snapshots::cacheCapacity(*settings, "Config"), 1);
  EXPECT_EQ(snapshots::cacheCapacity(*settings, "Product"), 1);
}

// Records that could not be applied, and the pass that applies them later.
class PendingTest : public LevelTest {};

TEST_F(PendingTest, ARecordWhoseAttributeAppearsLaterIsAppliedUnderItsFirstProtection) {
  automation::AutomationAttribute& automated = automate(*gain, 1);
  automate(*level, 2);
  snapshots::Level& level = theLevel();
  gain->setValue(std::int32_t{4});
  level.insert(level.makeLong(kCue));
  // Taken out of both tables after the snapshot was made, so its record names a key that the
  // recall cannot resolve. The record for "Level" stays applicable, which is why one entry and not
  // two is pending.
  longTable.remove(automated);
  shortTable.remove(automated);
  gain->setValue(std::int32_t{9});
  protection->setValue(std::int32_t{1});
  ASSERT_TRUE(level.recall(kCue));
  EXPECT_EQ(gain->getValueAsLong(), 9);
  // The record stands at the start of the payload, which gives the 0. The 1 is the protection in
  // force at the recall, kept so that a later pass can apply the record under it even though the
  // switch has moved on.
  EXPECT_EQ(level.cache().find(kCue)->pendingRecords, (std::map<std::size_t, std::int32_t>{{0, 1}}));

  protection->setValue(std::int32_t{0});
  level.pendingRecordPass();  // still missing: stays pending
  EXPECT_EQ(level.cache().find(kCue)->pendingRecords.size(), 1u);

  longTable.hold(automated, 1);
  Changes protectionHeard(*protection);
  Changes gainHeard(*gain);
  // Neither state of the switch, so a hook that never ran would not pass for a reading of 0 or 1.
  std::int32_t protectionAtSet = -1;
  gainHeard.inside = [&] { protectionAtSet = protection->getValueAsLong(); };
  level.pendingRecordPass();
  EXPECT_EQ(gain->getValueAsLong(), 4);
  EXPECT_EQ(protectionAtSet, 1);
  EXPECT_EQ(protection->getValueAsLong(), 0);
  // Protection is 0 now but was 1 at the recall, so the pass raises it for the set and lowers it
  // afterwards. The hook inside the set of "Gain" sees the 1.
  EXPECT_EQ(protectionHeard.seen, (Seen{{1, 0}, {0, 0}}));
  EXPECT_TRUE(level.cache().find(kCue)->pendingRecords.empty());

  protectionHeard.seen.clear();
  // With nothing pending the pass leaves protection alone, so its listeners are not woken for no
  // reason.
  level.pendingRecordPass();
  EXPECT_TRUE(protectionHeard.seen.empty());
}

TEST_F(PendingTest, ProtectionIsSetOnlyWhereAPendingRecordsValueDiffers) {
  snapshots::Level& level = theLevel();
  level.insert(longSnapshot(kCue, join({longRecord(1, 6), longRecord(2, 7)})));
  // The switch is already on when the two records become pending and stays on until the pass, so
  // the stored and the current value agree and no set is due.
  protection->setValue(std::int32_t{1});
  ASSERT_TRUE(level.recall(kCue));
  Changes protectionHeard(*protection);
  level.pendingRecordPass();
  EXPECT_TRUE(protectionHeard.seen.empty());
  EXPECT_EQ(level.cache().find(kCue)->pendingRecords.size(), 2u);
}

TEST_F(PendingTest, AListenerThatThrowsLeavesBothSwitchesAsTheyWere) {
  automation::AutomationAttribute& automated = automate(*gain, 1);
  snapshots::Level& level = theLevel();
  level.insert(level.makeLong(kCue));
  longTable.remove(automated);
  protection->setValue(std::int32_t{1});
  ASSERT_TRUE(level.recall(kCue));
  // The pending record remembers 1. Turning the switch off makes the pass change it before it
  // applies the record, so there is something to put back when the listener throws.
  protection->setValue(std::int32_t{0});
  longTable.hold(automated, 1);
  gain->setValue(std::int32_t{5});
  Changes gainHeard(*gain);
  gainHeard.inside = [] { throw NotFoundExceptionImpl("listener"); };
  EXPECT_THROW(level.pendingRecordPass(), zelk::NotFoundException);
  EXPECT_EQ(protection->getValueAsLong(), 0);
  EXPECT_EQ(recalling->getValueAsLong(), 0);
}

// A recall that a bad record or a listener ends halfway.
TEST_F(RecallTest, AnAbortedRecallPutsTheRecallSwitchBackAndKeepsWhatWasApplied) {
  automate(*gain, 1);
  zelk::Attribute& count = item.getAttributes().add("Count", std::int32_t{0});
  automate(count, 2);
  // The second record fails in three ways: 26 bytes leave 2 after the fixed 24 where a long needs
  // 4; a length of 64 exceeds the 32 bytes present; and a sound record reaches a listener that
  // throws. Records are checked one at a time as the walk gets to them, so the first is applied
  // before the second can fail.
  struct Case {
    const char* what;
    Bytes second;  // after the first record, which sets "Gain" to 6
    bool listenerThrows;
  } cases[] = {
      {"a record too short for its value", join({longHead(1, 26, 2), zeros(2)}), false},
      {"a record running past the payload", join({longHead(1, 64, 2), zeros(8)}), false},
      {"a listener of the second attribute throws", longRecord(2, 7), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    snapshots::Level& level = theLevel();
    gain->setValue(std::int32_t{0});
    level.insert(longSnapshot(kCue, join({longRecord(1, 6), c.second})));
    Changes countHeard(count);
    if (c.listenerThrows) countHeard.inside = [] { throw NotFoundExceptionImpl("listener"); };
    EXPECT_ANY_THROW(level.recall(kCue));
    EXPECT_EQ(gain->getValueAsLong(), 6);
    EXPECT_EQ(recalling->getValueAsLong(), 0);
    // A path counts as recalled only after the whole snapshot went through. The level is new in
    // each round, so an earlier success cannot show up here.
    EXPECT_TRUE(level.lastRecalledPath().empty());
    dropLevel();
  }
}

TEST_F(RecallTest, AnItemReferenceGoesThroughTheMissedHashMap) {
  constexpr std::uint64_t kOldKey = 77;
  constexpr std::uint64_t kOldItemHash = 0x5151;
  automate(*source, 4);
  longTable.mapKey(kOldKey, 4);
  // Keys of attributes and hashes of items go through the same map: 77 leads to key 4, and 0x5151
  // to the hash of the other item. A record with one old number applies, while one with both stays
  // pending, and the recall still returns true.
  longTable.mapKey(kOldItemHash, kOtherHash);
  struct Case {
    const char* what;
    Bytes record;
    bool applied;
  } cases[] = {
      {"a renamed point's old key", referenceRecord(kOldKey, kOtherHash), true},
      {"the old hash of the stored item", referenceRecord(4, kOldItemHash), true},
      {"an old key and an old item hash", referenceRecord(kOldKey, kOldItemHash), false},
      {"a key nothing maps", referenceRecord(78, kOtherHash), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    source->setValue(zelk::ItemReference());
    snapshots::Level& level = theLevel();
    level.insert(longSnapshot(kCue, c.record));
    ASSERT_TRUE(level.recall(kCue));
    EXPECT_EQ(source->getValueAsItemReference(), c.applied ? other.getReference() : zelk::ItemReference());
    EXPECT_EQ(level.cache().find(kCue)->pendingRecords.empty(), c.applied);
    dropLevel();
  }
}

// A dynamic-update attribute that appears after the recall takes the first
// record of its key that applies, as a walk of the payload from its start
// finds it.
TEST_F(RecallTest, TheDynamicUpdatePassTakesTheFirstRecordOfItsKeyThatApplies) {
  constexpr std::uint64_t kKey = 40;
  // No item is registered under this hash, so a record with it has the right key but cannot be
  // applied. A hash of 0 is different: it stands for the null reference and does apply.
  constexpr std::uint64_t kUnknownItem = 0x999;
  struct Case {
    const char* what;
    Bytes payload;
    zelk::ItemReference expected;
  } cases[] = {
      {"the key twice, the first not applicable",
       join({longRecord(1, 5), referenceRecord(kKey, kUnknownItem), referenceRecord(kKey, kOtherHash)}),
       other.getReference()},
      {"the key twice, both applicable: the first", join({referenceRecord(kKey, kOtherHash), referenceRecord(kKey, 0)}),
       other.getReference()},
      {"a path record of the key first", join({pathRecord(kKey), referenceRecord(kKey, kOtherHash)}),
       other.getReference()},
      {"a null reference applies", join({referenceRecord(kKey, kUnknownItem), referenceRecord(kKey, 0)}),
       zelk::ItemReference()},
      {"no record of the key", join({longRecord(1, 5), referenceRecord(41, kOtherHash)}), item.getReference()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    snapshots::Level& level = theLevel();
    level.insert(longSnapshot(kCue, c.payload));
    ASSERT_TRUE(level.recall(kCue));
    // A value that no record can produce: the payloads lead to the other item or to null, so
    // finding this item again means that the pass set nothing.
    source->setValue(item.getReference());
    automation::AutomationAttribute& arrived = automate(*source, kKey, /*dynamic=*/true);
    level.dynamicUpdatePass();
    EXPECT_EQ(source->getValueAsItemReference(), c.expected);
    // Left in the tables, the attribute would already hold key 40 in the next round and take its
    // record in the recall itself instead of in the pass.
    longTable.remove(arrived);
    shortTable.remove(arrived);
    dropLevel();
  }
}

TEST_F(RecallTest, AttributesThatArriveBeforeAnyRecallAreDroppedByThePass) {
  // The level has to exist before the attribute is automated, since it learns of arrivals through
  // its sinks on the tables.
  snapshots::Level& level = theLevel();
  automate(*gain, 1, /*dynamic=*/true);
  level.dynamicUpdatePass();  // nothing recalled yet: the list goes
  level.insert(longSnapshot(kCue, longRecord(9, 5)));
  ASSERT_TRUE(level.recall(kCue));
  gain->setValue(std::int32_t{3});
  level.dynamicUpdatePass();
  EXPECT_EQ(gain->getValueAsLong(), 3);
}

}  // namespace
}  // namespace snapshotstest
