#pragma once

// The elements of a collection of one final item class, kept in place: the
// collection makes its elements side by side in blocks of its own and holds
// no pointer per element. A control mapping holds hundreds of thousands of
// small leaf items, made in runs of a known count (the builder reserves each
// item's children before it adds them), so a run takes one block: its header
// and the items, against a pointer slot for each item beside its own block.
//
// Elements never move (others hold their addresses): a collection whose
// runs are full takes a further one, as large as all before it and one more
// (1, 2, 4, 8 ... elements when nobody reserves), or of the count a reserve
// asks for beyond the room it has. A run of one element is the element alone,
// as a collection behind pointers holds its only element (a control with one
// mapping costs that mapping and nothing more); a longer run is a block whose
// header keeps its count and capacity, 32 bits each. The runs are full up to
// the one being filled; those after it are empty. The collection's word is
// its one run, or the tagged address of an array of its runs' words. A block
// of SideFrom elements or more keeps one word after them for the collection's
// side table (a large collection's name index); the first block with that
// room holds it, and a collection of small runs only has none.
//
// Runs and the array live in the item-tree library's store like the items
// (any module frees into the store that made it). The elements are destroyed
// in their order, then their runs are given back.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "zelk/AttributeStore.h"

namespace zelk::detail {

template <class T, class Side, std::size_t SideFrom>
class PlacedElements {
  static_assert(std::is_final_v<T>, "a run holds objects of exactly its class");
  static_assert(alignof(T) <= alignof(void*), "the store aligns its blocks to a word");
  static_assert(alignof(T) >= 2, "the lowest bit of a run's word tells a lone element");
  static_assert(SideFrom > 1, "a lone element has no room for a side table");

  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
  };
  static_assert(sizeof(Block) % alignof(T) == 0);
  // The words of a collection's runs when it has more than one.
  struct Runs {
    std::uint32_t count;
    std::uint32_t capacity;
  };

  // A run's word: a block's address, or a lone element's with kLone set.
  // The collection's word: empty, one run's word, or the array's address
  // with kRuns set.
  static constexpr std::uintptr_t kLone = 1;
  static constexpr std::uintptr_t kRuns = 2;

 public:
  // The collection destroys no element of its own: they are destroyed here.
  static constexpr bool ownsElements = true;

  PlacedElements() = default;
  PlacedElements(const PlacedElements&) = delete;
  PlacedElements& operator=(const PlacedElements&) = delete;
  ~PlacedElements() {
    delete side();
    const std::size_t runs = runCount();
    for (std::size_t r = 0; r < runs; ++r) {
      const std::uintptr_t run = runAt(r);
      T* const elements = elementsOf(run);
      for (std::size_t i = 0; i < sizeOf(run); ++i) {
        std::destroy_at(elements + i);
      }
      freeRun(run);
    }
    if (Runs* array = runArray()) {
      freeItem(array, runsBytes(array->capacity));
    }
  }

  std::size_t size() const {
    std::size_t count = 0;
    const std::size_t runs = runCount();
    for (std::size_t r = 0; r < runs; ++r) {
      count += sizeOf(runAt(r));
    }
    return count;
  }
  bool empty() const { return word_ == 0 || sizeOf(runAt(0)) == 0; }

  // No check: the caller keeps the index below size().
  T* operator[](std::size_t index) const {
    std::size_t r = 0;
    for (std::uintptr_t run = runAt(r); index >= sizeOf(run); run = runAt(++r)) {
      index -= sizeOf(run);
    }
    return elementsOf(runAt(r)) + index;
  }

  class Iterator {
   public:
    Iterator(const PlacedElements& owner, std::size_t run) : owner_(&owner), run_(run) { skipEnd(); }
    T* operator*() const { return elementsOf(owner_->runAt(run_)) + position_; }
    Iterator& operator++() {
      ++position_;
      skipEnd();
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    // Past a run's last element on to the next run's first; the end is the
    // first run without elements, or past the last.
    void skipEnd() {
      const std::size_t runs = owner_->runCount();
      if (run_ < runs && position_ == sizeOf(owner_->runAt(run_))) {
        ++run_;
        position_ = 0;
      }
      if (run_ < runs && sizeOf(owner_->runAt(run_)) == 0) {
        run_ = runs;
      }
    }
    const PlacedElements* owner_;
    std::size_t run_;
    std::size_t position_ = 0;
  };
  Iterator begin() const { return Iterator(*this, 0); }
  Iterator end() const { return Iterator(*this, runCount()); }

  // Room for count elements in all, so that as many appends allocate
  // nothing, but for the first element when it is to be the only one: that
  // the append makes alone. std::bad_alloc (nothing changed) when there is
  // no memory.
  void reserve(std::size_t count) {
    const std::size_t room = capacity();
    if (count > room && !(room == 0 && count == 1)) {
      addBlock(count - room);
    }
  }

  // Makes an element of the arguments after the last one; std::bad_alloc,
  // or what the element's constructor throws, leaves the elements as they
  // were (a block made for it stays, empty, for the next).
  template <class... Args>
  T& emplace_back(Args&&... args) {
    const std::size_t runs = runCount();
    for (std::size_t r = 0; r < runs; ++r) {
      const std::uintptr_t run = runAt(r);
      if ((run & kLone) == 0 && blockOf(run)->size < blockOf(run)->capacity) {
        return makeIn(blockOf(run), std::forward<Args>(args)...);
      }
    }
    const std::size_t count = size();
    if (count > 0) {
      return makeIn(addBlock(count + 1), std::forward<Args>(args)...);
    }
    // The first element, unreserved, stands alone.
    roomForRun();
    void* const storage = allocateItem(sizeof(T));
    T* element;
    try {
      element = ::new (storage) T(std::forward<Args>(args)...);
    } catch (...) {
      freeItem(storage, sizeof(T));
      throw;
    }
    addRun(reinterpret_cast<std::uintptr_t>(element) | kLone);
    return *element;
  }

  // The side table, or null (always, while no block has room for one).
  Side* side() const {
    const Block* block = sideBlock();
    return block != nullptr ? *sideOf(block) : nullptr;
  }
  bool hasSideRoom() const { return sideBlock() != nullptr; }
  // Takes the side table over, deleting one held before; only while
  // hasSideRoom(). The table is the holder's cache of its elements (made at
  // a lookup, through a constant holder).
  void setSide(std::unique_ptr<Side> side) const {
    Side** slot = sideOf(sideBlock());
    delete *slot;
    *slot = side.release();
  }

 private:
  static bool hasSide(std::size_t capacity) { return capacity >= SideFrom; }
  static std::size_t bytesFor(std::size_t capacity) {
    return sizeof(Block) + capacity * sizeof(T) + (hasSide(capacity) ? sizeof(Side*) : 0);
  }
  static std::size_t runsBytes(std::size_t capacity) { return sizeof(Runs) + capacity * sizeof(std::uintptr_t); }
  static Block* blockOf(std::uintptr_t run) { return reinterpret_cast<Block*>(run); }
  static T* elementsOf(std::uintptr_t run) {
    if ((run & kLone) != 0) {
      return reinterpret_cast<T*>(run - kLone);
    }
    return reinterpret_cast<T*>(reinterpret_cast<char*>(blockOf(run)) + sizeof(Block));
  }
  static std::size_t sizeOf(std::uintptr_t run) { return (run & kLone) != 0 ? 1 : blockOf(run)->size; }
  static std::size_t capacityOf(std::uintptr_t run) { return (run & kLone) != 0 ? 1 : blockOf(run)->capacity; }
  static Side** sideOf(const Block* block) {
    return reinterpret_cast<Side**>(elementsOf(reinterpret_cast<std::uintptr_t>(block)) + block->capacity);
  }
  static std::uintptr_t* runsOf(Runs* array) { return reinterpret_cast<std::uintptr_t*>(array + 1); }
  static void freeRun(std::uintptr_t run) {
    if ((run & kLone) != 0) {
      freeItem(elementsOf(run), sizeof(T));
    } else {
      freeItem(blockOf(run), bytesFor(blockOf(run)->capacity));
    }
  }

  Runs* runArray() const { return (word_ & kRuns) != 0 ? reinterpret_cast<Runs*>(word_ - kRuns) : nullptr; }
  std::size_t runCount() const {
    const Runs* array = runArray();
    return array != nullptr ? array->count : (word_ != 0 ? 1 : 0);
  }
  std::uintptr_t runAt(std::size_t r) const {
    Runs* const array = runArray();
    return array != nullptr ? runsOf(array)[r] : word_;
  }

  const Block* sideBlock() const {
    const std::size_t runs = runCount();
    for (std::size_t r = 0; r < runs; ++r) {
      const std::uintptr_t run = runAt(r);
      if ((run & kLone) == 0 && hasSide(blockOf(run)->capacity)) {
        return blockOf(run);
      }
    }
    return nullptr;
  }
  std::size_t capacity() const {
    std::size_t room = 0;
    const std::size_t runs = runCount();
    for (std::size_t r = 0; r < runs; ++r) {
      room += capacityOf(runAt(r));
    }
    return room;
  }

  template <class... Args>
  static T& makeIn(Block* block, Args&&... args) {
    T* const element = ::new (static_cast<void*>(elementsOf(reinterpret_cast<std::uintptr_t>(block)) + block->size))
        T(std::forward<Args>(args)...);
    ++block->size;
    return *element;
  }

  // Room for one more run's word, so that adding it cannot fail.
  void roomForRun() {
    if (word_ == 0) {
      return;
    }
    Runs* const array = runArray();
    const std::size_t count = array != nullptr ? array->count : 1;
    if (array != nullptr && count < array->capacity) {
      return;
    }
    const std::size_t capacity = count * 2;
    if (capacity > UINT32_MAX) {
      throw std::bad_alloc();
    }
    Runs* const bigger = static_cast<Runs*>(allocateItem(runsBytes(capacity)));
    bigger->count = static_cast<std::uint32_t>(count);
    bigger->capacity = static_cast<std::uint32_t>(capacity);
    if (array != nullptr) {
      std::memcpy(runsOf(bigger), runsOf(array), count * sizeof(std::uintptr_t));
      freeItem(array, runsBytes(array->capacity));
    } else {
      runsOf(bigger)[0] = word_;
    }
    word_ = reinterpret_cast<std::uintptr_t>(bigger) | kRuns;
  }
  // After roomForRun.
  void addRun(std::uintptr_t run) {
    if (word_ == 0) {
      word_ = run;
    } else {
      Runs* const array = runArray();
      runsOf(array)[array->count++] = run;
    }
  }
  Block* addBlock(std::size_t capacity) {
    if (capacity > UINT32_MAX) {
      throw std::bad_alloc();
    }
    roomForRun();
    Block* const block = static_cast<Block*>(allocateItem(bytesFor(capacity)));
    block->size = 0;
    block->capacity = static_cast<std::uint32_t>(capacity);
    if (hasSide(capacity)) {
      *sideOf(block) = nullptr;
    }
    addRun(reinterpret_cast<std::uintptr_t>(block));
    return block;
  }

  std::uintptr_t word_ = 0;
};

}  // namespace zelk::detail
