#pragma once

// An open-addressing table of entry numbers, for the hash index: four bytes a
// slot, linear probing, removal by shifting the run back (no tombstones).
// The table keeps no keys; the caller's keyOf(entry) gives an entry's key, a
// number that is already well spread (a path hash, or a mixed address).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hashlookup {

class SlotTable {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  // The entry under the key, kNone when there is none.
  template <class KeyOf>
  std::uint32_t find(std::uint64_t key, const KeyOf& keyOf) const {
    if (slots_.empty()) {
      return kNone;
    }
    for (std::size_t i = home(key);; i = (i + 1) & mask_) {
      const std::uint32_t slot = slots_[i];
      if (slot == 0) {
        return kNone;
      }
      if (keyOf(slot - 1) == key) {
        return slot - 1;
      }
    }
  }

  // Enters the entry under its key; the caller has made sure no other entry
  // holds the key.
  template <class KeyOf>
  void insert(std::uint32_t entry, const KeyOf& keyOf) {
    if ((used_ + 1) * 10 > slots_.size() * 7) {
      grow(keyOf);
    }
    place(entry, keyOf(entry));
    ++used_;
  }

  // Takes the entry out; an entry that is not there changes nothing.
  template <class KeyOf>
  void erase(std::uint32_t entry, const KeyOf& keyOf) {
    if (slots_.empty()) {
      return;
    }
    std::size_t i = home(keyOf(entry));
    while (slots_[i] != entry + 1) {
      if (slots_[i] == 0) {
        return;
      }
      i = (i + 1) & mask_;
    }
    // Every later member of the run that may sit in the hole moves back.
    for (std::size_t j = (i + 1) & mask_; slots_[j] != 0; j = (j + 1) & mask_) {
      const std::size_t wanted = home(keyOf(slots_[j] - 1));
      const bool between = i <= j ? (wanted > i && wanted <= j) : (wanted > i || wanted <= j);
      if (!between) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = 0;
    --used_;
  }

  void clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    used_ = 0;
    mask_ = 0;
  }

  std::size_t bytes() const { return slots_.capacity() * sizeof(std::uint32_t); }

 private:
  std::size_t home(std::uint64_t key) const {
    return static_cast<std::size_t>((key ^ (key >> 29)) * 0x9E3779B97F4A7C15ull >> 32) & mask_;
  }

  void place(std::uint32_t entry, std::uint64_t key) {
    std::size_t i = home(key);
    while (slots_[i] != 0) {
      i = (i + 1) & mask_;
    }
    slots_[i] = entry + 1;
  }

  template <class KeyOf>
  void grow(const KeyOf& keyOf) {
    std::vector<std::uint32_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, 0);
    mask_ = slots_.size() - 1;
    for (std::uint32_t slot : old) {
      if (slot != 0) {
        place(slot - 1, keyOf(slot - 1));
      }
    }
  }

  std::vector<std::uint32_t> slots_;
  std::size_t used_ = 0;
  std::size_t mask_ = 0;
};

}  // namespace hashlookup
