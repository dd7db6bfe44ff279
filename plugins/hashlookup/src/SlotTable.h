#pragma once

// The open-addressing tables of the hash index: an entry number and its
// 32-bit key a slot, so a probe reads no entry until the key matches;
// several entries may share a key. Linear probing over a power of two of
// slots, removal by shifting the run back (no tombstones), grown at seven
// tenths full. The slots come zeroed (calloc, a mapped block): a table of a
// million entries is not written once with zeros and then again with its
// slots, and a large block's pages are zeroed by the system as they are
// first touched.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/mapped_block.h"

namespace hashlookup {

namespace slots {

inline std::size_t spread(std::uint64_t key) {
  return static_cast<std::size_t>((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull >> 32);
}

inline std::size_t capacityFor(std::size_t count) {
  std::size_t capacity = 64;
  while (capacity * 7 < count * 10) {
    capacity *= 2;
  }
  return capacity;
}

// Closes the hole a removal leaves in a run: every later member of the run
// that may sit there moves back. Home(slot) gives a slot's wanted position.
template <class Slot, class Home>
void eraseAt(Slot* table, std::size_t mask, std::size_t hole, const Home& home) {
  for (std::size_t j = (hole + 1) & mask; !(table[j] == Slot{}); j = (j + 1) & mask) {
    const std::size_t wanted = home(table[j]) & mask;
    const bool between = hole <= j ? (wanted > hole && wanted <= j) : (wanted > hole || wanted <= j);
    if (!between) {
      table[hole] = table[j];
      hole = j;
    }
  }
  table[hole] = Slot{};
}

}  // namespace slots

class SlotTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // Calls visit(entry) for each entry under the key, in no set order, until
  // visit answers true.
  template <class Visit>
  void visit(std::uint32_t key, const Visit& visit) const {
    if (capacity_ == 0) {
      return;
    }
    for (std::size_t i = slots::spread(key) & mask_; slots_[i].entry != 0; i = (i + 1) & mask_) {
      if (slots_[i].key == key && visit(slots_[i].entry - 1)) {
        return;
      }
    }
  }

  // Brings the key's first slot towards the cache, for a visit soon after.
  void prefetch(std::uint32_t key) const {
    if (capacity_ != 0) {
      __builtin_prefetch(&slots_[slots::spread(key) & mask_]);
    }
  }

  void insert(std::uint32_t entry, std::uint32_t key) {
    if (full()) {
      rebuild(slots::capacityFor(used_ + 1));
    }
    place({entry + 1, key});
    ++used_;
  }

  // insert() of count entries, each with its key (members entry and key),
  // in that order: the table grows once, to what the last insert() would
  // grow it to, and the entries go in without a check of their room each.
  template <class Keyed>
  void insertAll(const Keyed* keyed, std::size_t count) {
    reserve(used_ + count);
    Slot* const slots = slots_.get();
    const std::size_t mask = mask_;
    for (const Keyed* end = keyed + count; keyed != end; ++keyed) {
      std::size_t i = slots::spread(keyed->key) & mask;
      while (slots[i].entry != 0) {
        i = (i + 1) & mask;
      }
      slots[i] = {keyed->entry + 1, keyed->key};
    }
    used_ += count;
  }

  // visit(entry) for each entry under the key, as visit() does, and when
  // none answers true, the entry goes in under the key at the slot that
  // probe ended at: where insert would put it, one probe instead of two.
  // True when it went in.
  template <class Visit>
  bool insertUnlessVisited(std::uint32_t entry, std::uint32_t key, const Visit& visit) {
    if (full()) {
      bool visited = false;
      this->visit(key, [&](std::uint32_t other) { return visited = visit(other); });
      if (!visited) {
        insert(entry, key);
      }
      return !visited;
    }
    std::size_t i = slots::spread(key) & mask_;
    for (; slots_[i].entry != 0; i = (i + 1) & mask_) {
      if (slots_[i].key == key && visit(slots_[i].entry - 1)) {
        return false;
      }
    }
    slots_[i] = {entry + 1, key};
    ++used_;
    return true;
  }

  void reserve(std::size_t count) {
    if (slots::capacityFor(count) > capacity_) {
      rebuild(slots::capacityFor(count));
    }
  }

  // Takes the entry out of its key; one that is not there changes nothing.
  void erase(std::uint32_t entry, std::uint32_t key) {
    if (capacity_ == 0) {
      return;
    }
    for (std::size_t i = slots::spread(key) & mask_; slots_[i].entry != 0; i = (i + 1) & mask_) {
      if (slots_[i].entry == entry + 1) {
        slots::eraseAt(slots_.get(), mask_, i, [](const Slot& slot) { return slots::spread(slot.key); });
        --used_;
        return;
      }
    }
  }

  void clear() {
    slots_.reset();
    capacity_ = 0;
    used_ = 0;
    mask_ = 0;
    limit_ = 0;
  }

  std::size_t bytes() const { return capacity_ * sizeof(Slot); }
  // The slots' memory (null before the first reserve or insert), for a
  // thread that faults its pages in ahead of the inserts.
  void* storage() const { return slots_.get(); }
  std::size_t capacity() const { return capacity_; }
  std::size_t slotOf(std::uint32_t key) const { return slots::spread(key) & mask_; }

 private:
  struct Slot {
    std::uint32_t entry = 0;  // entry number + 1, 0 when empty
    std::uint32_t key = 0;
    friend bool operator==(const Slot& a, const Slot& b) { return a.entry == b.entry; }
  };

  // Another entry would take the table past seven tenths full.
  bool full() const { return used_ >= limit_; }

  void place(const Slot& slot) {
    std::size_t i = slots::spread(slot.key) & mask_;
    while (slots_[i].entry != 0) {
      i = (i + 1) & mask_;
    }
    slots_[i] = slot;
  }

  // A table of a huge page and more is a mapped block (zeroed too), whose
  // pages are faulted a huge page at a time.
  struct FreeSlots {
    std::size_t bytes;  // no initializer, which the table's own constructor could not use here
    void operator()(Slot* slots) const {
      if (plat::isMappedSize(bytes)) {
        plat::unmapBlock(slots, bytes);
      } else {
        std::free(slots);
      }
    }
  };
  using Slots = std::unique_ptr<Slot[], FreeSlots>;

  static Slots zeroedSlots(std::size_t capacity) {
    const std::size_t bytes = capacity * sizeof(Slot);
    if (plat::isMappedSize(bytes)) {
      return Slots(static_cast<Slot*>(plat::mapBlock(bytes)), FreeSlots{bytes});
    }
    Slots slots(static_cast<Slot*>(std::calloc(capacity, sizeof(Slot))), FreeSlots{bytes});
    if (!slots) {
      throw std::bad_alloc();
    }
    return slots;
  }

  void rebuild(std::size_t capacity) {
    Slots old = zeroedSlots(capacity);
    old.swap(slots_);
    const std::size_t oldCapacity = capacity_;
    capacity_ = capacity;
    mask_ = capacity - 1;
    limit_ = capacity * 7 / 10;
    for (std::size_t i = 0; i < oldCapacity; ++i) {
      if (old[i].entry != 0) {
        place(old[i]);
      }
    }
  }

  Slots slots_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  std::size_t mask_ = 0;
  // The most entries the table holds before it grows: used + 1 > 7/10 of
  // the capacity exactly when used reaches its whole part.
  std::size_t limit_ = 0;
};

}  // namespace hashlookup
