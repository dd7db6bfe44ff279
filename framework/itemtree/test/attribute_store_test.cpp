#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestTree.h"
#include "platform/messages.h"
#include "zelk/AttributeStore.h"
#include "zelk/CollectionImpl.h"
#include "zelk/SharedName.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Attributes of every size class a tree uses, made and destroyed on four
// threads at once, interleaved: each keeps its value, and when they are all
// gone the store holds nothing more than before.
TEST(AttributeStore, AttributesOfEverySizeOnManyThreadsKeepTheirValuesAndAllComeBack) {
  const std::size_t before = zelk::detail::attributeStoreBytes();
  constexpr int kThreads = 4;
  constexpr int kPerThread = 6000;
  std::vector<std::thread> threads;
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong] {
      AttributesImpl<1> attributes;
      std::vector<std::unique_ptr<AttributeBaseImpl>> loose;
      for (int i = 0; i < kPerThread; ++i) {
        const std::string name = "A" + std::to_string(i % 50);
        switch (i % 4) {
          case 0:
            attributes.add(name, std::int32_t{i});
            break;
          case 1:
            attributes.add(name, 0.5 * i);
            break;
          case 2:
            attributes.add(name, std::to_wstring(i));
            break;
          default:
            attributes.add(name, zelk::LongArray{i, t});
            break;
        }
        // Loose attributes go and come back while the collection grows.
        loose.push_back(std::make_unique<AttributeLongImpl<1>>("Loose", i));
        if (i % 3 == 0) loose.erase(loose.begin() + static_cast<std::ptrdiff_t>(loose.size() / 2));
      }
      for (int i = 0; i < kPerThread; ++i) {
        const zelk::Attribute& a = attributes.getAt(static_cast<std::size_t>(i));
        const bool right = i % 4 == 0   ? a.getValueAsLong() == i
                           : i % 4 == 1 ? a.getValueAsDouble() == 0.5 * i
                           : i % 4 == 2 ? a.getValueAsString() == std::to_wstring(i)
                                        : a.getValueAsLongArray() == zelk::LongArray{i, t};
        wrong[static_cast<std::size_t>(t)] += right ? 0 : 1;
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
  EXPECT_EQ(zelk::detail::attributeStoreBytes(), before);
}

TEST(AttributeStore, FreedPlacesAreReusedAndLargeBlocksStandAlone) {
  const std::size_t before = zelk::detail::attributeStoreBytes();
  std::vector<void*> blocks;
  for (int i = 0; i < 1000; ++i)
    blocks.push_back(zelk::detail::allocateAttribute(40));
  const std::size_t full = zelk::detail::attributeStoreBytes();
  EXPECT_GT(full, before);
  // Blocks of one size never overlap.
  for (std::size_t i = 1; i < blocks.size(); ++i) {
    const auto distance = static_cast<char*>(blocks[i]) - static_cast<char*>(blocks[i - 1]);
    EXPECT_TRUE(distance >= 40 || distance <= -40) << i;
  }
  zelk::detail::freeAttribute(blocks[500]);
  void* again = zelk::detail::allocateAttribute(36);
  EXPECT_EQ(again, blocks[500]);
  EXPECT_EQ(zelk::detail::attributeStoreBytes(), full);
  blocks[500] = again;

  // Larger than any size class: a block of its own, outside the slabs.
  void* large = zelk::detail::allocateAttribute(5000);
  static_cast<char*>(large)[4999] = 1;
  EXPECT_EQ(zelk::detail::attributeStoreBytes(), full);
  zelk::detail::freeAttribute(large);
  zelk::detail::freeAttribute(nullptr);

  for (void* block : blocks)
    zelk::detail::freeAttribute(block);
  EXPECT_EQ(zelk::detail::attributeStoreBytes(), before);
}

// In the sanitized build a freed block stays poisoned, also once its slab is
// empty and has gone back to its arena: a pointer kept to an object of a tree
// that is gone (a cache of the tree's attributes) is then reported where it
// is read, not found later as a value of another tree.
TEST(AttributeStore, FreedBlocksStayPoisonedWhenTheirSlabEmpties) {
#if defined(__SANITIZE_ADDRESS__)
  // A size no other test of the program uses, so these blocks fill slabs of
  // their own.
  constexpr std::size_t kSize = 1000;
  std::vector<void*> blocks;
  for (int i = 0; i < 40; ++i)
    blocks.push_back(zelk::detail::allocateAttribute(kSize));
  for (void* block : blocks)
    EXPECT_FALSE(__asan_address_is_poisoned(block));
  zelk::detail::freeAttribute(blocks[3]);
  EXPECT_TRUE(__asan_address_is_poisoned(blocks[3])) << "a freed block of a slab in use";
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i != 3) zelk::detail::freeAttribute(blocks[i]);
  }
  for (std::size_t i = 0; i < blocks.size(); ++i)
    EXPECT_TRUE(__asan_address_is_poisoned(static_cast<char*>(blocks[i]) + kSize / 2)) << "block " << i;
  // Made again from the slabs given back, a block is whole and usable.
  void* again = zelk::detail::allocateAttribute(kSize);
  EXPECT_EQ(__asan_region_is_poisoned(again, kSize), nullptr);
  static_cast<char*>(again)[kSize - 1] = 1;
  zelk::detail::freeAttribute(again);
#else
  GTEST_SKIP() << "only the build with AddressSanitizer poisons";
#endif
}

// Items up to a kilobyte live in the slabs, each size in its own class
// (blocks of one size never overlap, their last byte is theirs; enough of
// them to fill two slabs need a new one), larger ones in the C++ heap; when
// they go the store is as before.
TEST(AttributeStore, ItemsUpToAKilobyteTakeTheirPlaceInTheSlabs) {
  struct Case {
    std::size_t size;
    bool inSlabs;
  };
  const Case cases[] = {{8, true}, {264, true}, {265, true}, {600, true}, {1024, true}, {1025, false}};
  for (const Case& c : cases) {
    const std::size_t before = zelk::detail::attributeStoreBytes();
    std::vector<char*> blocks;
    for (std::size_t i = 0; i < 2 * 16384 / c.size + 2; ++i) {
      blocks.push_back(static_cast<char*>(zelk::detail::allocateItem(c.size)));
      blocks.back()[0] = 1;
      blocks.back()[c.size - 1] = 2;
    }
    std::sort(blocks.begin(), blocks.end());
    for (std::size_t i = 1; i < blocks.size(); ++i)
      EXPECT_GE(static_cast<std::size_t>(blocks[i] - blocks[i - 1]), c.size) << c.size << " at " << i;
    EXPECT_EQ(zelk::detail::attributeStoreBytes() > before, c.inSlabs) << c.size;
    for (char* block : blocks)
      zelk::detail::freeItem(block, c.size);
    EXPECT_EQ(zelk::detail::attributeStoreBytes(), before) << c.size;
  }
}

// The names of the process's threads.
std::vector<std::string> threadNames() {
  std::vector<std::string> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    names.push_back(name);
  }
  return names;
}

// The store's helper waits for requests until asked, for as long as the
// test runs: the test's own loops, unoptimised and instrumented, take longer
// than the helper's idle time on a loaded machine.
class HelperWaitsUntilAsked {
 public:
  HelperWaitsUntilAsked() { zelk::detail::setAttributeStoreHelperIdleTime(plat::INFINITE); }
  ~HelperWaitsUntilAsked() { zelk::detail::setAttributeStoreHelperIdleTime(0); }
  HelperWaitsUntilAsked(const HelperWaitsUntilAsked&) = delete;
  HelperWaitsUntilAsked& operator=(const HelperWaitsUntilAsked&) = delete;
};

// Slabs come from arenas of 2 MiB: blocks enough for several arenas, given
// back in an interleaved order and made again, never overlap and keep their
// bytes, and when they go the store is as before, each time. From the third
// arena on a helper thread makes two arenas ready ahead, which the store
// takes as it grows; once nothing more is asked of it for its idle time, the
// helper gives the ready arenas back and ends.
TEST(AttributeStore, SlabsFromSeveralArenasComeBackAndAreMadeAgain) {
  const HelperWaitsUntilAsked waits;
  constexpr std::size_t kSize = 1000;
  constexpr std::size_t kBlocks = 6 * (std::size_t{2} << 20) / kSize;
  const std::size_t before = zelk::detail::attributeStoreBytes();
  for (int round = 0; round < 2; ++round) {
    std::vector<unsigned char*> blocks;
    for (std::size_t i = 0; i < kBlocks; ++i) {
      blocks.push_back(static_cast<unsigned char*>(zelk::detail::allocateItem(kSize)));
      std::fill_n(blocks.back(), kSize, static_cast<unsigned char>(i));
    }
    EXPECT_GE(zelk::detail::attributeStoreBytes() - before, kBlocks * kSize);
    // Every other block first: each slab and arena empties only at the end.
    for (std::size_t start : {std::size_t{1}, std::size_t{0}}) {
      for (std::size_t i = start; i < blocks.size(); i += 2) {
        const bool intact = std::all_of(blocks[i], blocks[i] + kSize,
                                        [i](unsigned char b) { return b == static_cast<unsigned char>(i); });
        EXPECT_TRUE(intact) << "round " << round << " block " << i;
        zelk::detail::freeItem(blocks[i], kSize);
      }
    }
    EXPECT_EQ(zelk::detail::attributeStoreBytes(), before) << "round " << round;
  }
  const auto helperLeft = [] {
    const std::vector<std::string> names = threadNames();
    return std::find(names.begin(), names.end(), "ItemStore pages") != names.end();
  };
  const auto waitFor = [](auto done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  };
  // The last round makes two ready, which stay while the helper waits.
  EXPECT_TRUE(waitFor([] { return zelk::detail::attributeStoreReadyBytes() == 2 * (std::size_t{2} << 20); }));
  EXPECT_TRUE(helperLeft());
  // With a short idle time it waits again, then gives them back and ends.
  zelk::detail::setAttributeStoreHelperIdleTime(1);
  EXPECT_TRUE(waitFor([&] { return !helperLeft(); }));
  EXPECT_EQ(zelk::detail::attributeStoreReadyBytes(), 0U);
}

// An item too large for the slabs, which takes its block from the C++ heap.
class WideItem final : public GenericItemImpl<ItemImpl<demo::Insert, demo::InsertReference, 1>, 0, 0> {
 public:
  explicit WideItem(const std::string& name) : GenericItemImpl(name) { payload_[sizeof payload_ - 1] = 1; }

 private:
  char payload_[1100] = {};
};

// Items share their names as attributes do and live in the store: renames
// to the item's own name and to another item's keep every name readable
// (AddressSanitizer sees a freed text), an item above a kilobyte stands outside the
// slabs and is freed by its size through its interface, and when the items
// go the name table and the store are as before.
TEST(AttributeStore, ItemsShareTheirNamesAndGiveBackTheirPlaces) {
  const std::size_t storeBefore = zelk::detail::attributeStoreBytes();
  const std::size_t namesBefore = zelk::detail::SharedName::tableSize();
  {
    demo::ChannelsImpl channels("Channels");
    demo::ChannelImpl& first = channels.create("Channel with a name too long to hold in place");
    const std::size_t names = zelk::detail::SharedName::tableSize();
    demo::ChannelImpl& second = channels.create(first.getName());
    EXPECT_EQ(&first.getName(), &second.getName());
    EXPECT_EQ(zelk::detail::SharedName::tableSize(), names);
    EXPECT_GT(zelk::detail::attributeStoreBytes(), storeBefore);

    first.rename(first.getName());
    EXPECT_EQ(first.getName(), "Channel with a name too long to hold in place");
    second.rename("Second");
    first.rename(second.getName());
    EXPECT_EQ(first.getName(), "Second");
    EXPECT_EQ(channels.lookup("Channel with a name too long to hold in place"), nullptr);
    // The long name went with its last user; "Second" came in its place.
    EXPECT_EQ(zelk::detail::SharedName::tableSize(), names);
    first.rename("First");
    EXPECT_EQ(&channels.find("First"), &first);
    EXPECT_EQ(&channels.find("Second"), &second);

    const std::size_t store = zelk::detail::attributeStoreBytes();
    std::unique_ptr<zelk::GenericItem> wide = std::make_unique<WideItem>("Wide");
    EXPECT_EQ(wide->getName(), "Wide");
    EXPECT_EQ(zelk::detail::attributeStoreBytes(), store);
  }
  EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore);
  EXPECT_EQ(zelk::detail::attributeStoreBytes(), storeBefore);
}

}  // namespace
