#pragma once

// The elements of a collection of one final item class, kept in place: the
// collection makes each element in a block of its own, side by side with the
// elements made before it, and holds no pointer per element. A control
// mapping holds hundreds of thousands of small leaf items, made in runs of a
// known count (the builder reserves each item's children before it adds
// them), so a run takes one block: its header and the items, against a
// pointer slot for each item beside its own block.
//
// Elements never move (others hold their addresses): a collection whose
// blocks are full takes a further block, as large as all before it and one
// more (1, 2, 4, 8 ... elements when nobody reserves), or of the count a
// reserve asks for beyond the room it has. The blocks are full up to the one
// being filled; those after it are empty. A block of SideFrom elements or more
// keeps one word after them for the collection's side table (a large
// collection's name index); the first block with that room holds it, and a
// collection of small blocks only has none.
//
// The block lives in the item-tree library's store like the items (any
// module frees into the store that made it). The elements are destroyed in
// their order, then their blocks are given back.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "zelk/AttributeStore.h"

namespace zelk::detail {

template <class T, class Side, std::size_t SideFrom>
class PlacedElements {
  static_assert(std::is_final_v<T>, "a block holds objects of exactly its class");
  static_assert(alignof(T) <= alignof(void*), "the store aligns its blocks to a word");

  struct Block {
    std::uint32_t size;
    std::uint32_t capacity;
    Block* next;
  };
  static_assert(sizeof(Block) % alignof(T) == 0);

 public:
  // The collection destroys no element of its own: they are destroyed here.
  static constexpr bool ownsElements = true;

  PlacedElements() = default;
  PlacedElements(const PlacedElements&) = delete;
  PlacedElements& operator=(const PlacedElements&) = delete;
  ~PlacedElements() {
    delete side();
    for (Block* block = first_; block != nullptr;) {
      for (std::uint32_t i = 0; i < block->size; ++i) {
        std::destroy_at(elementsOf(block) + i);
      }
      Block* const next = block->next;
      freeItem(block, bytesFor(block->capacity));
      block = next;
    }
  }

  std::size_t size() const {
    std::size_t count = 0;
    for (const Block* block = first_; block != nullptr && block->size > 0; block = block->next) {
      count += block->size;
    }
    return count;
  }
  bool empty() const { return first_ == nullptr || first_->size == 0; }

  // No check: the caller keeps the index below size().
  T* operator[](std::size_t index) const {
    const Block* block = first_;
    while (index >= block->size) {
      index -= block->size;
      block = block->next;
    }
    return elementsOf(block) + index;
  }

  class Iterator {
   public:
    Iterator(const Block* block, std::uint32_t position) : block_(block), position_(position) { skipEnd(); }
    T* operator*() const { return elementsOf(block_) + position_; }
    Iterator& operator++() {
      ++position_;
      skipEnd();
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    // Past a block's last element on to the next block's first; the end is
    // the first block without elements, or none.
    void skipEnd() {
      if (block_ != nullptr && position_ == block_->size) {
        block_ = block_->next;
        position_ = 0;
      }
      if (block_ != nullptr && block_->size == 0) {
        block_ = nullptr;
      }
    }
    const Block* block_;
    std::uint32_t position_;
  };
  Iterator begin() const { return Iterator(first_, 0); }
  Iterator end() const { return Iterator(nullptr, 0); }

  // Room for count elements in all, so that as many appends allocate
  // nothing; std::bad_alloc (nothing changed) when there is no memory.
  void reserve(std::size_t count) {
    const std::size_t room = capacity();
    if (count > room) {
      addBlock(count - room);
    }
  }

  // Makes an element of the arguments after the last one; std::bad_alloc,
  // or what the element's constructor throws, leaves the elements as they
  // were (a block made for it stays, empty, for the next).
  template <class... Args>
  T& emplace_back(Args&&... args) {
    Block* block = firstWithRoom();
    if (block == nullptr) {
      block = addBlock(size() + 1);
    }
    T* const element = ::new (static_cast<void*>(elementsOf(block) + block->size)) T(std::forward<Args>(args)...);
    ++block->size;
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
  static T* elementsOf(const Block* block) {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(const_cast<Block*>(block)) + sizeof(Block));
  }
  static Side** sideOf(const Block* block) { return reinterpret_cast<Side**>(elementsOf(block) + block->capacity); }

  const Block* sideBlock() const {
    for (const Block* block = first_; block != nullptr; block = block->next) {
      if (hasSide(block->capacity)) {
        return block;
      }
    }
    return nullptr;
  }
  std::size_t capacity() const {
    std::size_t room = 0;
    for (const Block* block = first_; block != nullptr; block = block->next) {
      room += block->capacity;
    }
    return room;
  }
  Block* firstWithRoom() const {
    for (Block* block = first_; block != nullptr; block = block->next) {
      if (block->size < block->capacity) {
        return block;
      }
    }
    return nullptr;
  }
  Block* addBlock(std::size_t capacity) {
    if (capacity > UINT32_MAX) {
      throw std::bad_alloc();
    }
    Block* const block = static_cast<Block*>(allocateItem(bytesFor(capacity)));
    block->size = 0;
    block->capacity = static_cast<std::uint32_t>(capacity);
    block->next = nullptr;
    if (hasSide(capacity)) {
      *sideOf(block) = nullptr;
    }
    Block** link = &first_;
    while (*link != nullptr) {
      link = &(*link)->next;
    }
    *link = block;
    return block;
  }

  Block* first_ = nullptr;
};

}  // namespace zelk::detail
