// The index's slot table at its growth edges: entries put in one by one or
// all at once end in a table of the same size, and every one of them is
// found under its key, keys shared by several entries and keys whose probes
// start at one slot included.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "SlotTable.h"

namespace {

using hashlookup::SlotTable;

struct Keyed {
  std::uint32_t key;
  std::uint32_t entry;
};

// Key of entry n: every fourth shares its key with the one before it.
std::uint32_t keyOf(std::uint32_t n) { return n % 4 == 3 ? (n - 1) * 977u : n * 977u; }

std::multiset<std::uint32_t> entriesUnder(const SlotTable& table, std::uint32_t key) {
  std::multiset<std::uint32_t> found;
  table.visit(key, [&](std::uint32_t entry) {
    found.insert(entry);
    return false;
  });
  return found;
}

TEST(SlotTable, OneByOneAndAllAtOnceGrowAlikeAndFindEveryEntry) {
  // 64 slots hold 44 entries (seven tenths, rounded down), 128 hold 89.
  struct Case {
    std::uint32_t count;
    std::size_t capacity;
  };
  const Case cases[] = {{1, 64}, {44, 64}, {45, 128}, {89, 128}, {90, 256}, {1000, 2048}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::vector<Keyed> keyed;
    for (std::uint32_t n = 0; n < c.count; ++n) {
      keyed.push_back({keyOf(n), n});
    }
    SlotTable oneByOne;
    for (const Keyed& k : keyed) {
      oneByOne.insert(k.entry, k.key);
    }
    SlotTable allAtOnce;
    allAtOnce.insertAll(keyed.data(), keyed.size());
    EXPECT_EQ(oneByOne.capacity(), c.capacity);
    EXPECT_EQ(allAtOnce.capacity(), c.capacity);
    for (const SlotTable* table : {&oneByOne, &allAtOnce}) {
      for (const Keyed& k : keyed) {
        std::multiset<std::uint32_t> expected{k.entry};
        if (k.entry % 4 == 3) expected.insert(k.entry - 1);
        if (k.entry % 4 == 2 && k.entry + 1 < c.count) expected.insert(k.entry + 1);
        ASSERT_EQ(entriesUnder(*table, k.key), expected) << "entry " << k.entry;
      }
    }
    // Half of them again, on top: the table grows on from where it is.
    allAtOnce.insertAll(keyed.data(), keyed.size() / 2);
    for (std::uint32_t n = 0; n < keyed.size() / 2; ++n) {
      oneByOne.insert(keyed[n].entry, keyed[n].key);
    }
    EXPECT_EQ(allAtOnce.capacity(), oneByOne.capacity());
    EXPECT_EQ(entriesUnder(allAtOnce, keyed[0].key), entriesUnder(oneByOne, keyed[0].key));
    EXPECT_EQ(entriesUnder(allAtOnce, keyed[0].key).count(0), c.count > 1 ? 2u : 1u);
  }
  SlotTable empty;
  empty.insertAll(static_cast<const Keyed*>(nullptr), 0);
  EXPECT_TRUE(entriesUnder(empty, 0).empty());
}

// A table that reaches its edge by insertUnlessVisited grows there too, and
// what was visited stays out.
TEST(SlotTable, InsertUnlessVisitedAtTheGrowthEdge) {
  SlotTable table;
  for (std::uint32_t n = 0; n < 45; ++n) {
    EXPECT_TRUE(table.insertUnlessVisited(n, keyOf(n), [](std::uint32_t) { return false; }));
    EXPECT_EQ(table.capacity(), n < 44 ? 64u : 128u) << n;
  }
  EXPECT_FALSE(table.insertUnlessVisited(99, keyOf(44), [](std::uint32_t other) { return other == 44; }));
  EXPECT_EQ(entriesUnder(table, keyOf(44)), (std::multiset<std::uint32_t>{44}));
}

}  // namespace
