#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "zelk/NameIndex.h"

namespace {

using zelk::detail::NameIndex;

struct Names {
  std::vector<std::string> names;
  auto at() const {
    return [this](std::size_t position) -> std::string_view { return names[position]; };
  }
};

// Every name answers its first position, as a walk finds it, and a name not
// held answers none.
void expectFindsAsTheWalk(const NameIndex& index, const Names& held, const std::string& what) {
  std::unordered_map<std::string, std::ptrdiff_t> first;
  for (std::size_t i = 0; i < held.names.size(); ++i)
    first.emplace(held.names[i], static_cast<std::ptrdiff_t>(i));
  for (const auto& [name, position] : first) {
    ASSERT_EQ(index.find(name, held.at()), position) << what << ": " << name;
  }
  EXPECT_EQ(index.find("Not held", held.at()), NameIndex::none) << what;
  EXPECT_EQ(index.find("", held.at()), NameIndex::none) << what;
}

// An index keeps the walk's answers however it was filled: from its
// sixteenth element on, as a collection fills it, from the first, as the
// host's path memo does, or rebuilt at once; through every growth, with
// repeated names and a long run of one name before the rest.
TEST(NameIndex, AppendsAndRebuildsFindTheFirstOfEachName) {
  struct Case {
    const char* what;
    int count;
    int repeated;   // leading elements all of one name
    int duplicate;  // every duplicate-th name repeats an earlier one, 0: none
  };
  const Case cases[] = {
      {"just indexed", 16, 0, 0},
      {"a few hundred with duplicates", 432, 0, 5},
      {"thousands", 7000, 0, 0},
      {"thousands with duplicates", 9000, 0, 3},
      {"late names after a long run of one", 600, 5000, 0},
  };
  for (const Case& c : cases) {
    Names held;
    for (int i = 0; i < c.count + c.repeated; ++i) {
      if (i < c.repeated) {
        held.names.push_back("Same");
      } else if (c.duplicate > 0 && i % c.duplicate == c.duplicate - 1) {
        held.names.push_back(held.names[static_cast<std::size_t>(i / 2)]);
      } else {
        held.names.push_back("Mapping " + std::to_string(i));
      }
    }
    for (const std::size_t firstAdded : {NameIndex::firstIndexed, std::size_t{0}}) {
      const std::string what = std::string(c.what) + (firstAdded == 0 ? ", added from the first" : ", appended");
      NameIndex index;
      if (firstAdded > 0) index.rebuild(firstAdded, held.at());
      for (std::size_t i = firstAdded; i < held.names.size(); ++i) {
        index.add(i, held.at());
        // The newest name, unless an earlier element has it.
        const std::ptrdiff_t newest = index.find(held.names[i], held.at());
        ASSERT_NE(newest, NameIndex::none) << what << ", size " << i + 1;
        ASSERT_EQ(held.names[static_cast<std::size_t>(newest)], held.names[i]) << what << ", size " << i + 1;
        ASSERT_LE(static_cast<std::size_t>(newest), i) << what << ", size " << i + 1;
      }
      expectFindsAsTheWalk(index, held, what);
    }
    NameIndex rebuilt;
    rebuilt.rebuild(held.names.size(), held.at());
    expectFindsAsTheWalk(rebuilt, held, std::string(c.what) + ", rebuilt");
  }
}

// Taking out the last element keeps every other name found, however the
// probes of the names before it ran over its slot; a name an earlier element
// holds as well stays with that one.
TEST(NameIndex, RemovingTheLastKeepsTheOthersFound) {
  Names held;
  for (int i = 0; i < 3000; ++i) {
    held.names.push_back(i % 7 == 6 ? held.names[static_cast<std::size_t>(i / 3)] : "Cue " + std::to_string(i));
  }
  NameIndex index;
  index.rebuild(held.names.size(), held.at());
  while (!held.names.empty()) {
    const std::string last = held.names.back();
    index.removeLast(held.names.size() - 1, held.at());
    held.names.pop_back();
    if (held.names.size() % 97 == 0) {
      expectFindsAsTheWalk(index, held, "cut to " + std::to_string(held.names.size()));
    }
    const bool earlier = std::find(held.names.begin(), held.names.end(), last) != held.names.end();
    ASSERT_EQ(index.find(last, held.at()) != NameIndex::none, earlier) << last;
  }
  held.names.push_back("Again");
  index.add(0, held.at());
  EXPECT_EQ(index.find("Again", held.at()), 0);
}

}  // namespace
