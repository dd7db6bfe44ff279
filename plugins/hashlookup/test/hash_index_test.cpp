// The index on a small tree of its own: path hashes in both widths, the way
// back to items, attributes and paths, the dynamic collection's changes, a
// fixed collection that grows after the start, and readers on another
// thread while the tree changes.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "DeskTree.h"
#include "HashIndex.h"
#include "zelk/HashBytes.h"

namespace {

using hashlookup::EntryKind;
using hashlookup::HashIndex;
using hashlookup::HashWidth;

using desktree::attributeHash;
using desktree::itemHash;

class HashIndexTest : public testing::Test {
 protected:
  void SetUp() override {
    desk_.bays().create("1");
    desk_.bays().create("2");
    desk_.scenes().create("Intro");
  }
  void build(HashIndex& index) { index.build({{L"PhysicalDesk", &desk_}}); }

  static std::uint64_t hashOf(const HashIndex& index, const void* target, EntryKind kind,
                              HashWidth width = HashWidth::longHashes) {
    std::uint64_t hash = 0;
    return index.hashOf(target, kind, width, hash) ? hash : 0;
  }
  static const zelk::Attribute* attribute(zelk::GenericItem& item, const char* name) {
    return &item.getAttributes().find(name);
  }

  desktree::DeskImpl desk_;
  HashIndex index_{std::chrono::milliseconds(0)};
};

TEST_F(HashIndexTest, EveryItemAndAttributeByPathBothWaysAndWidths) {
  build(index_);
  zelk::GenericItem& scene = desk_.scenes().get("Intro");
  struct Case {
    const void* target;
    EntryKind kind;
    std::string path;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {static_cast<zelk::GenericItem*>(&desk_), EntryKind::item, "PhysicalDesk", itemHash("PhysicalDesk")},
      {attribute(desk_, "Name"), EntryKind::attribute, "PhysicalDesk\\Attributes\\Name",
       attributeHash("PhysicalDesk", "Name")},
      {static_cast<zelk::GenericItem*>(&desk_.bays().find("2")), EntryKind::item, "PhysicalDesk\\Bays\\2",
       itemHash("PhysicalDesk\\Bays\\2")},
      {attribute(desk_.bays().find("2"), "Label"), EntryKind::attribute, "PhysicalDesk\\Bays\\2\\Attributes\\Label",
       attributeHash("PhysicalDesk\\Bays\\2", "Label")},
      {&scene, EntryKind::item, "PhysicalDesk\\Scenes\\Intro", itemHash("PhysicalDesk\\Scenes\\Intro")},
      {attribute(scene.getCollection(0).find("B"), "Value"), EntryKind::attribute,
       "PhysicalDesk\\Scenes\\Intro\\Layers\\B\\Attributes\\Value",
       attributeHash("PhysicalDesk\\Scenes\\Intro\\Layers\\B", "Value")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(hashOf(index_, c.target, c.kind), c.hash);
    EXPECT_EQ(hashOf(index_, c.target, c.kind, HashWidth::shortHashes), c.hash & 0xFFFFFFFFu);
    EXPECT_EQ(index_.targetOf(c.hash, c.kind, HashWidth::longHashes), c.target);
    EXPECT_EQ(index_.targetOf(c.hash & 0xFFFFFFFFu, c.kind, HashWidth::shortHashes), c.target);
    const EntryKind other = c.kind == EntryKind::item ? EntryKind::attribute : EntryKind::item;
    EXPECT_EQ(index_.targetOf(c.hash, other, HashWidth::longHashes), nullptr);
    EXPECT_EQ(hashOf(index_, c.target, other), 0u);
    EXPECT_EQ(index_.pathOf(c.hash, HashWidth::longHashes), std::wstring(c.path.begin(), c.path.end()));
    EXPECT_EQ(index_.pathOf(c.hash & 0xFFFFFFFFu, HashWidth::shortHashes),
              index_.pathOf(c.hash, HashWidth::longHashes));
  }
  // 2 + 2 × 3 + (2 + 2 × 2): the desk, bays, scene and layers with their attributes.
  EXPECT_EQ(index_.counts().items, 6u);
  EXPECT_EQ(index_.counts().attributes, 8u);
  EXPECT_FALSE(index_.knows(0, HashWidth::longHashes));
  EXPECT_FALSE(index_.knows(itemHash("PhysicalDesk\\Bays\\3"), HashWidth::longHashes));
  EXPECT_FALSE(index_.knows(itemHash("PhysicalDesk"), HashWidth::shortHashes)) << "a long hash is no short one";

  index_.clear();
  EXPECT_EQ(hashOf(index_, &desk_, EntryKind::item), 0u);
  EXPECT_EQ(index_.pathOf(itemHash("PhysicalDesk"), HashWidth::longHashes), L"");
}

// A desk of enough bays for the start walk to share them out among threads,
// indexed after the small one: every bay and its attributes answer their
// paths both ways (the paths rebuilt through the parents), the counts cover
// both trees, and the scenes of the large one, walked at its root, are still
// followed.
TEST_F(HashIndexTest, ATreeWalkedOnSeveralThreadsAnswersEveryPathAfterAnother) {
  desktree::DeskImpl large;
  constexpr int kBays = 600;
  for (int i = 0; i < kBays; ++i) {
    large.bays().create(std::to_string(i));
  }
  large.scenes().create("Late");
  index_.build({{L"PhysicalDesk", &desk_}, {L"VirtualDesk", &large}});
  int wrong = 0;
  for (int i = 0; i < kBays; ++i) {
    zelk::GenericItem& bay = large.bays().find(std::to_string(i));
    const std::string path = "VirtualDesk\\Bays\\" + std::to_string(i);
    const std::uint64_t label = attributeHash(path, "Label");
    wrong += hashOf(index_, &bay, EntryKind::item) == itemHash(path) ? 0 : 1;
    wrong += index_.targetOf(label, EntryKind::attribute, HashWidth::longHashes) == attribute(bay, "Label") ? 0 : 1;
    const std::string labelPath = path + "\\Attributes\\Label";
    wrong += index_.pathOf(label, HashWidth::longHashes) == std::wstring(labelPath.begin(), labelPath.end()) ? 0 : 1;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(index_.pathOf(attributeHash("VirtualDesk\\Scenes\\Late\\Layers\\B", "Value"), HashWidth::longHashes),
            L"VirtualDesk\\Scenes\\Late\\Layers\\B\\Attributes\\Value");
  EXPECT_EQ(hashOf(index_, &desk_.bays().find("2"), EntryKind::item), itemHash("PhysicalDesk\\Bays\\2"));
  // The small desk's 6 and 8, the large one's desk, bays, scene and layers.
  EXPECT_EQ(index_.counts().items, 6u + 1u + kBays + 3u);
  EXPECT_EQ(index_.counts().attributes, 8u + 1u + 2u * kBays + 3u);
  zelk::GenericItem* later = large.scenes().create("Later");
  EXPECT_EQ(hashOf(index_, later, EntryKind::item), itemHash("VirtualDesk\\Scenes\\Later"));
  index_.clear();  // before the large desk, whose scenes it watches, goes
}

TEST_F(HashIndexTest, FollowsTheDynamicCollection) {
  build(index_);
  desktree::ScenesImpl& scenes = desk_.scenes();

  zelk::GenericItem* verse = scenes.create("Verse");
  const std::string versePath = "PhysicalDesk\\Scenes\\Verse";
  EXPECT_EQ(hashOf(index_, verse, EntryKind::item), itemHash(versePath));
  const zelk::Attribute* layerValue = attribute(verse->getCollection(0).find("A"), "Value");
  EXPECT_EQ(hashOf(index_, layerValue, EntryKind::attribute), attributeHash(versePath + "\\Layers\\A", "Value"));

  // A second scene of one name: the later one is refused, the first keeps it.
  zelk::GenericItem* twin = scenes.create("Verse");
  EXPECT_EQ(hashOf(index_, twin, EntryKind::item), 0u);
  EXPECT_EQ(hashOf(index_, twin, EntryKind::item, HashWidth::shortHashes), 0u);
  EXPECT_EQ(index_.targetOf(itemHash(versePath), EntryKind::item, HashWidth::longHashes), verse);
  EXPECT_EQ(index_.counts().refusedLong, 6u);  // the twin, its attribute, both layers and theirs
  scenes.remove("Verse");                      // the first of the name
  EXPECT_EQ(index_.targetOf(itemHash(versePath), EntryKind::item, HashWidth::longHashes), nullptr);

  // Renamed: the scene and its whole subtree hash anew, the old hashes are gone.
  scenes.rename("Verse", "Chorus");
  const std::string chorusPath = "PhysicalDesk\\Scenes\\Chorus";
  EXPECT_EQ(hashOf(index_, twin, EntryKind::item), itemHash(chorusPath));
  const zelk::Attribute* twinLayer = attribute(twin->getCollection(0).find("B"), "Value");
  EXPECT_EQ(hashOf(index_, twinLayer, EntryKind::attribute), attributeHash(chorusPath + "\\Layers\\B", "Value"));
  EXPECT_EQ(
      index_.targetOf(attributeHash(chorusPath + "\\Layers\\B", "Value"), EntryKind::attribute, HashWidth::longHashes),
      twinLayer);
  EXPECT_EQ(index_.pathOf(itemHash(chorusPath + "\\Layers\\B"), HashWidth::longHashes),
            L"PhysicalDesk\\Scenes\\Chorus\\Layers\\B");
  EXPECT_FALSE(index_.knows(attributeHash(versePath + "\\Layers\\B", "Value"), HashWidth::longHashes));
  EXPECT_EQ(index_.counts().refusedLong, 0u);

  // Removed: forgotten before it is deleted; an item made afterwards (at
  // whatever address) has its own hash only.
  scenes.remove("Chorus");
  EXPECT_FALSE(index_.knows(itemHash(chorusPath), HashWidth::longHashes));
  EXPECT_FALSE(index_.knows(attributeHash(chorusPath + "\\Layers\\B", "Value"), HashWidth::longHashes));
  zelk::GenericItem* outro = scenes.create("Outro");
  EXPECT_EQ(hashOf(index_, outro, EntryKind::item), itemHash("PhysicalDesk\\Scenes\\Outro"));
  EXPECT_EQ(index_.targetOf(itemHash(chorusPath), EntryKind::item, HashWidth::longHashes), nullptr);
  EXPECT_EQ(index_.counts().items, 6u + 3u);  // and the outro with its layers
}

// The tables grow while scenes come in after the start; a twin entered as a
// table grows is refused all the same, and every scene still answers.
TEST_F(HashIndexTest, ScenesAddedWhileTheTablesGrowKeepTheirHashesAndRefuseTwins) {
  build(index_);
  desktree::ScenesImpl& scenes = desk_.scenes();
  std::vector<zelk::GenericItem*> added;
  std::vector<zelk::GenericItem*> twins;
  for (int n = 0; n < 200; ++n) {
    added.push_back(scenes.create("S" + std::to_string(n)));
    if (n % 16 == 0) twins.push_back(scenes.create("S" + std::to_string(n)));
  }
  for (std::size_t n = 0; n < added.size(); ++n) {
    const std::string path = "PhysicalDesk\\Scenes\\S" + std::to_string(n);
    ASSERT_EQ(hashOf(index_, added[n], EntryKind::item), itemHash(path)) << path;
    EXPECT_EQ(index_.targetOf(itemHash(path), EntryKind::item, HashWidth::longHashes), added[n]) << path;
    EXPECT_EQ(index_.targetOf(itemHash(path) & 0xFFFFFFFFu, EntryKind::item, HashWidth::shortHashes), added[n]) << path;
    const zelk::Attribute* layerValue = attribute(added[n]->getCollection(0).find("A"), "Value");
    EXPECT_EQ(
        index_.targetOf(attributeHash(path + "\\Layers\\A", "Value"), EntryKind::attribute, HashWidth::longHashes),
        layerValue)
        << path;
  }
  for (zelk::GenericItem* twin : twins) {
    EXPECT_EQ(hashOf(index_, twin, EntryKind::item), 0u);
    EXPECT_EQ(hashOf(index_, twin, EntryKind::item, HashWidth::shortHashes), 0u);
  }
  EXPECT_EQ(index_.counts().refusedLong, 6u * twins.size());  // each twin, its attribute, both layers and theirs
}

// A second build after removals enters all of its trees: the numbers the
// removed entries left free are not taken by a walk whose entries the tables
// only take at its end.
TEST_F(HashIndexTest, ASecondBuildAfterRemovalsEntersEveryEntryOfItsTrees) {
  desktree::DeskImpl other;
  zelk::GenericItem& bay = other.bays().create("1");
  HashIndex index{std::chrono::milliseconds(0)};  // let go before the trees it watches
  build(index);
  desk_.scenes().create("Verse");
  desk_.scenes().remove("Verse");
  index.build({{L"VirtualDesk", &other}});
  const std::string path = "VirtualDesk\\Bays\\1";
  EXPECT_EQ(hashOf(index, &bay, EntryKind::item), itemHash(path));
  EXPECT_EQ(index.targetOf(itemHash(path), EntryKind::item, HashWidth::longHashes), &bay);
  EXPECT_EQ(index.targetOf(attributeHash(path, "Label"), EntryKind::attribute, HashWidth::longHashes),
            attribute(bay, "Label"));
  EXPECT_EQ(index.targetOf(itemHash("PhysicalDesk\\Bays\\2"), EntryKind::item, HashWidth::longHashes),
            &desk_.bays().find("2"));
}

TEST_F(HashIndexTest, ItemMadeWhereARemovedOneWasAnswersOnlyItsOwnHash) {
  build(index_);
  static_assert(sizeof(desktree::RecycledScene) <= 1024);
  auto* old = new desktree::RecycledScene("Old");
  desk_.scenes().add(old);
  const void* oldAddress = static_cast<zelk::GenericItem*>(old);
  const std::uint64_t oldHash = itemHash("PhysicalDesk\\Scenes\\Old");
  ASSERT_EQ(hashOf(index_, oldAddress, EntryKind::item), oldHash);
  desk_.scenes().remove("Old");

  auto* fresh = new desktree::RecycledScene("New");
  ASSERT_EQ(static_cast<const void*>(static_cast<zelk::GenericItem*>(fresh)), oldAddress) << "not the same block";
  EXPECT_EQ(hashOf(index_, oldAddress, EntryKind::item), 0u) << "not indexed before it is added";
  desk_.scenes().add(fresh);
  EXPECT_EQ(hashOf(index_, oldAddress, EntryKind::item), itemHash("PhysicalDesk\\Scenes\\New"));
  EXPECT_EQ(hashOf(index_, attribute(*fresh, "Number"), EntryKind::attribute),
            attributeHash("PhysicalDesk\\Scenes\\New", "Number"));
  for (HashWidth width : {HashWidth::longHashes, HashWidth::shortHashes}) {
    const std::uint64_t hash = width == HashWidth::longHashes ? oldHash : oldHash & 0xFFFFFFFFu;
    EXPECT_EQ(index_.targetOf(hash, EntryKind::item, width), nullptr);
    EXPECT_FALSE(index_.knows(hash, width));
    EXPECT_EQ(index_.pathOf(hash, width), L"");
  }
  EXPECT_FALSE(index_.knows(attributeHash("PhysicalDesk\\Scenes\\Old", "Number"), HashWidth::longHashes));
  desk_.scenes().remove("New");
}

TEST_F(HashIndexTest, FixedCollectionThatGrewIsFoundOnTheNextMiss) {
  auto now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
  HashIndex index(std::chrono::milliseconds(100), [&now] { return now; });
  build(index);
  zelk::GenericItem& third = desk_.bays().create("3");
  const std::uint64_t hash = itemHash("PhysicalDesk\\Bays\\3");
  // The first miss searches; the next search waits for the interval.
  EXPECT_EQ(index.targetOf(hash, EntryKind::item, HashWidth::longHashes), &third);
  zelk::GenericItem& fourth = desk_.bays().create("4");
  EXPECT_EQ(hashOf(index, &fourth, EntryKind::item), 0u);
  now += std::chrono::milliseconds(100);
  EXPECT_EQ(hashOf(index, &fourth, EntryKind::item), itemHash("PhysicalDesk\\Bays\\4"));
  EXPECT_EQ(hashOf(index, attribute(fourth, "Label"), EntryKind::attribute),
            attributeHash("PhysicalDesk\\Bays\\4", "Label"));
  // A miss on another thread leaves the index alone.
  zelk::GenericItem& fifth = desk_.bays().create("5");
  now += std::chrono::milliseconds(100);
  std::uint64_t elsewhere = 1;
  std::thread([&] { elsewhere = hashOf(index, &fifth, EntryKind::item); }).join();
  EXPECT_EQ(elsewhere, 0u);
  EXPECT_EQ(hashOf(index, &fifth, EntryKind::item), itemHash("PhysicalDesk\\Bays\\5"));
}

TEST_F(HashIndexTest, ReadersOnAnotherThreadSeeConsistentAnswers) {
  build(index_);
  desktree::ScenesImpl& scenes = desk_.scenes();
  const desktree::ReaderTally tally = desktree::readWhile(
      desktree::scenePaths("PhysicalDesk", 8), [&] { desktree::churnScenes(scenes, 1000, 8); },
      [this](const desktree::KnownPath& k) {
        const std::wstring shortPath = index_.pathOf(k.hash & 0xFFFFFFFFu, HashWidth::shortHashes);
        const EntryKind other = k.attribute ? EntryKind::item : EntryKind::attribute;
        const bool wrong = (!shortPath.empty() && shortPath != k.path) ||
                           index_.targetOf(k.hash, other, HashWidth::longHashes) != nullptr;
        return std::make_pair(index_.pathOf(k.hash, HashWidth::longHashes), wrong);
      });
  EXPECT_EQ(tally.faults, 0);
  EXPECT_GT(tally.seen, 0);
  // Whatever is left answers its own path.
  std::unique_ptr<zelk::GenericDynamicCollectionIterator> it(
      static_cast<zelk::GenericDynamicCollection&>(scenes).iterator());
  for (; !it->atEnd(); it->next()) {
    std::uint64_t hash = 0;
    if (index_.hashOf(it->current(), EntryKind::item, HashWidth::longHashes, hash)) {
      EXPECT_EQ(hash, itemHash("PhysicalDesk\\Scenes\\" + it->current()->getName()));
    }
  }
}

}  // namespace
