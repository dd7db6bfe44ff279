#pragma once

// The name index of a large collection: an open-addressed table of element
// positions by the hash of their names, so that a lookup by name costs one
// probe instead of a walk over every element. It keeps the first element of
// each name, as the walk finds it. Names are read through the caller's
// nameAt(position) and compared on every hit, so the table holds no text.
//
// An item's name can change after it joined its collection (a renamed port);
// every rename counts in renameCount(), and an index built before the last
// rename is not trusted: its collection indexes its elements afresh at its
// next lookup. The count is one for the process (in the item-tree store
// library), since an item made by one module's code sits in collections
// whose lookups run in another's.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/api.h"

namespace zelk::detail {

// Read and counted inline: a variable of the library, not a call into it.
extern ZELK_EXPORT std::atomic<std::uint32_t> renameCounter;

inline std::atomic<std::uint32_t>& renameCount() { return renameCounter; }

class NameIndex {
 public:
  // Collections smaller than this are walked.
  static constexpr std::size_t firstIndexed = 16;
  static constexpr std::ptrdiff_t none = -1;

  // Whether no rename happened since the index was built.
  bool current() const { return renames_ == renameCount().load(std::memory_order_relaxed); }

  // Indexes the first count elements afresh.
  template <class NameAt>
  void rebuild(std::size_t count, NameAt&& nameAt) {
    renames_ = renameCount().load(std::memory_order_relaxed);
    slots_.assign(capacityFor(count), Slot{});
    used_ = 0;
    for (std::size_t i = 0; i < count; ++i) {
      place(static_cast<std::uint32_t>(i), nameAt);
    }
  }

  // Indexes the element at position, unless an earlier one has its name.
  template <class NameAt>
  void add(std::size_t position, NameAt&& nameAt) {
    if ((used_ + 1) * 2 > slots_.size()) {
      grow();
    }
    place(static_cast<std::uint32_t>(position), nameAt);
  }

  // Forgets the element at position, the last one the collection holds (an
  // element taken out before others moves them: index afresh instead). Its
  // name is read through nameAt before it goes; an element whose name an
  // earlier one has is not in the index, and nothing changes. An index that a
  // rename left untrusted is left as it is: it is indexed afresh anyway.
  template <class NameAt>
  void removeLast(std::size_t position, NameAt&& nameAt) {
    if (!current() || slots_.empty()) {
      return;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(nameAt(position)) & mask; slots_[i].position != 0; i = (i + 1) & mask) {
      if (slots_[i].position == position + 1) {
        erase(i);
        return;
      }
    }
  }

  // The position of the first element of that name, or none.
  template <class NameAt>
  std::ptrdiff_t find(std::string_view name, NameAt&& nameAt) const {
    const std::uint32_t hash = hashOf(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      const Slot& slot = slots_[i];
      if (slot.position == 0) {
        return none;
      }
      if (slot.hash == hash && nameAt(slot.position - 1) == name) {
        return static_cast<std::ptrdiff_t>(slot.position - 1);
      }
    }
  }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t position = 0;  // element position + 1; 0: empty
  };

  static std::uint32_t hashOf(std::string_view name) {
    const std::size_t full = std::hash<std::string_view>{}(name);
    return static_cast<std::uint32_t>(full ^ (full >> 32));
  }
  static std::size_t capacityFor(std::size_t count) {
    std::size_t capacity = 32;
    while (capacity < count * 2) {
      capacity *= 2;
    }
    return capacity;
  }

  template <class NameAt>
  void place(std::uint32_t position, NameAt& nameAt) {
    const std::string_view name = nameAt(position);
    const std::uint32_t hash = hashOf(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.position == 0) {
        slot = Slot{hash, position + 1};
        ++used_;
        return;
      }
      if (slot.hash == hash && nameAt(slot.position - 1) == name) {
        return;
      }
    }
  }

  // Takes the slot out and moves up the slots after it whose probe began at
  // or before it, so that every probe still meets its slot before an empty one.
  void erase(std::size_t hole) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = (hole + 1) & mask; slots_[i].position != 0; i = (i + 1) & mask) {
      const std::size_t home = slots_[i].hash & mask;
      if (((i - home) & mask) >= ((i - hole) & mask)) {
        slots_[hole] = slots_[i];
        hole = i;
      }
    }
    slots_[hole] = Slot{};
    --used_;
  }

  void grow() {
    std::vector<Slot> old(capacityFor(used_ + 1), Slot{});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.position == 0) {
        continue;
      }
      std::size_t i = slot.hash & mask;
      while (slots_[i].position != 0) {
        i = (i + 1) & mask;
      }
      slots_[i] = slot;
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::uint32_t renames_ = 0;
};

}  // namespace zelk::detail
