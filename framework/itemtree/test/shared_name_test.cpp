#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AttributeTestSupport.h"
#include "zelk/CollectionImpl.h"
#include "zelk/SharedName.h"

namespace {

using zelk::detail::SharedName;

std::string modeName(std::size_t i) { return "Mode " + std::to_string(i); }

// Names that differ only in their digits, as a tree's are, held twice each:
// the table grows through them, and names taken out in a scattered order
// leave every other one reachable (one no longer found would come back as a
// second entry of its text, at another address).
TEST(SharedName, NamesStayFoundThroughGrowthAndScatteredRemoval) {
  const std::size_t before = SharedName::tableSize();
  constexpr std::size_t kNames = 3000;
  std::vector<std::unique_ptr<SharedName>> first, second;
  for (std::size_t i = 0; i < kNames; ++i) {
    first.push_back(std::make_unique<SharedName>(modeName(i)));
    second.push_back(std::make_unique<SharedName>(modeName(i)));
  }
  EXPECT_EQ(SharedName::tableSize(), before + kNames);
  auto checkHeld = [&](const char* phase) {
    int wrong = 0;
    for (std::size_t i = 0; i < kNames; ++i) {
      if (first[i] == nullptr) continue;
      const SharedName again(modeName(i));
      wrong += first[i]->str() == modeName(i) && &again.str() == &first[i]->str() ? 0 : 1;
    }
    EXPECT_EQ(wrong, 0) << phase;
  };
  checkHeld("grown");

  // One holder of each goes: every count drops, no entry leaves.
  for (auto& name : second)
    name.reset();
  EXPECT_EQ(SharedName::tableSize(), before + kNames);
  // Every third, then every other of the rest from the back: buckets lose
  // entries from their heads, middles and ends.
  std::size_t left = kNames;
  for (std::size_t i = 0; i < kNames; i += 3, --left)
    first[i].reset();
  checkHeld("every third gone");
  for (std::size_t i = 0; i < kNames; i += 2) {
    std::unique_ptr<SharedName>& fromBack = first[kNames - 1 - i];
    if (fromBack != nullptr) {
      fromBack.reset();
      --left;
    }
  }
  checkHeld("every other gone");
  EXPECT_EQ(SharedName::tableSize(), before + left);
  first.clear();
  EXPECT_EQ(SharedName::tableSize(), before);
}

// Texts of every length up to a few words that differ in one character, at
// the start, the middle or the end, are different names; the same text is
// the same name.
// Attributes made with a name a builder holds share its one entry; the entry
// stays while any of them has it, after the holder went, also once a
// subscription moved it into an attribute's listener block; the last to go
// takes it out. The empty name shares nothing.
TEST(SharedName, AttributesSharingAHeldNameKeepItAfterTheHolderGoes) {
  const std::size_t before = SharedName::tableSize();
  auto holder = std::make_unique<SharedName>("Shared Gain");
  auto attributes = std::make_unique<AttributesImpl<1>>();
  zelk::Attribute& listened = attributes->add(*holder, std::int32_t{1});
  zelk::Attribute& text = attributes->add(*holder, std::wstring(L"value"));
  EXPECT_EQ(&listened.getName(), &holder->str());
  EXPECT_EQ(&text.getName(), &holder->str());
  EXPECT_EQ(SharedName::tableSize(), before + 1);
  itemtree_test::RecordingSink sink;
  listened.addEventSink(&sink);
  holder.reset();
  EXPECT_EQ(SharedName::tableSize(), before + 1);
  EXPECT_EQ(listened.getName(), "Shared Gain");
  EXPECT_EQ(text.getName(), "Shared Gain");
  EXPECT_EQ(&attributes->find("Shared Gain"), &listened);
  const SharedName again("Shared Gain");
  EXPECT_EQ(&again.str(), &text.getName()) << "a lookup finds the shared entry, not a second one";
  listened.removeEventSink(&sink);
  attributes.reset();
  EXPECT_EQ(SharedName::tableSize(), before + 1) << "held by 'again' only";

  const SharedName empty("");
  AttributesImpl<0> unnamed;
  EXPECT_EQ(unnamed.add(empty, 0.5).getName(), "");
  EXPECT_EQ(SharedName::tableSize(), before + 1);
}

TEST(SharedName, TextsDifferingInOneCharacterAreDifferentNames) {
  const std::size_t before = SharedName::tableSize();
  for (std::size_t length = 1; length <= 20; ++length) {
    const std::string text(length, 'a');
    const SharedName name(text);
    const SharedName same(std::string(length, 'a'));
    EXPECT_EQ(&name.str(), &same.str()) << length;
    for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
      std::string other = text;
      other[at] = 'b';
      const SharedName different(other);
      EXPECT_EQ(different.str(), other) << length << " at " << at;
      EXPECT_NE(&different.str(), &name.str()) << length << " at " << at;
    }
  }
  EXPECT_EQ(SharedName::tableSize(), before);
}

// Threads take and let go of names at once: names that others hold (their
// counts drop without the table's lock) and a name nobody else holds, which
// leaves the table and comes back over and over while other threads look it
// up; attributes share the name the test holds meanwhile. Every name reads
// right throughout, and afterwards only what the test still holds is in the
// table.
TEST(SharedName, NamesTakenAndLetGoOnManyThreadsKeepTheirCounts) {
  const std::size_t before = SharedName::tableSize();
  const SharedName held("Gain of every channel");
  const std::vector<std::string> texts = {"Gain of every channel", "Mute", "Transient name"};
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // One name held at a time, so each count rises and falls.
      std::vector<std::unique_ptr<SharedName>> mine;
      for (int i = 0; i < kRounds; ++i) {
        const std::string& text = texts[static_cast<std::size_t>(i + t) % texts.size()];
        mine.push_back(std::make_unique<SharedName>(text));
        wrong[static_cast<std::size_t>(t)] += mine.back()->str() == text ? 0 : 1;
        // The held entry shared while the table hands it out and takes it back.
        const AttributeLongImpl<1> sharing(held, i);
        wrong[static_cast<std::size_t>(t)] += sharing.getName() == texts[0] ? 0 : 1;
        if (mine.size() > 1) mine.erase(mine.begin());
      }
    });
  }
  for (std::thread& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(wrong[static_cast<std::size_t>(t)], 0) << "thread " << t;
  EXPECT_EQ(held.str(), "Gain of every channel");
  EXPECT_EQ(SharedName::tableSize(), before + 1);
}

}  // namespace
