#pragma once

// The element pointers of a collection, in order. Most collections of a tree
// are small (an item's attribute collection often holds one attribute), so
// the first element is held in place and only a second one takes a heap
// array; the count and the capacity are 32 bits each, as the name index's
// positions are. Sixteen bytes, against a vector's 24 and its heap block.
// The array lives in the item-tree library's store like the items (any
// module frees into the store that made it), without the heap's size word.
// An array of SideFrom elements or more keeps one word after them for a
// table of the collection's own (a large collection's name index), owned
// here and moved with the array; the many small collections carry none.
//
// It does not own the elements; the collection deletes them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "zelk/AttributeStore.h"

namespace zelk::detail {

template <class T, class Side, std::size_t SideFrom>
class ElementSlots {
  static_assert(SideFrom > 1, "an array held in place has no room for a side table");

 public:
  ElementSlots() = default;
  ElementSlots(const ElementSlots&) = delete;
  ElementSlots& operator=(const ElementSlots&) = delete;
  ~ElementSlots() {
    if (onHeap()) {
      delete side();
      freeItem(many_, bytesFor(capacity_));
    }
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  // No check: the caller keeps the index below size().
  T* operator[](std::size_t index) const { return data()[index]; }

  T* const* begin() const { return data(); }
  T* const* end() const { return data() + size_; }

  // Room for count elements in all, so that as many appends allocate
  // nothing; std::bad_alloc (nothing changed) when there is no memory.
  void reserve(std::size_t count) {
    if (count > capacity_) {
      moveTo(count);
    }
  }

  // Appends; a full array doubles first. std::bad_alloc leaves it as it was.
  void push_back(T* element) {
    if (size_ == capacity_) {
      moveTo(std::size_t{capacity_} * 2);
    }
    data()[size_++] = element;
  }

  // The side table, or null (always, while the array is smaller than
  // SideFrom).
  Side* side() const { return hasSide(capacity_) ? *sideOf(many_, capacity_) : nullptr; }
  // Takes the side table over, deleting one held before; only for an array
  // of SideFrom or more (reserve first).
  void setSide(std::unique_ptr<Side> side) {
    Side** slot = sideOf(many_, capacity_);
    delete *slot;
    *slot = side.release();
  }

 private:
  static bool hasSide(std::size_t capacity) { return capacity >= SideFrom; }
  static std::size_t bytesFor(std::size_t capacity) {
    return capacity * sizeof(T*) + (hasSide(capacity) ? sizeof(Side*) : 0);
  }
  static Side** sideOf(T** array, std::size_t capacity) { return reinterpret_cast<Side**>(array + capacity); }
  bool onHeap() const { return capacity_ > 1; }
  T* const* data() const { return onHeap() ? many_ : &one_; }
  T** data() { return onHeap() ? many_ : &one_; }

  void moveTo(std::size_t capacity) {
    if (capacity > UINT32_MAX) {
      throw std::bad_alloc();
    }
    T** bigger = static_cast<T**>(allocateItem(bytesFor(capacity)));
    if (size_ > 0) {
      std::memcpy(bigger, data(), size_ * sizeof(T*));
    }
    if (hasSide(capacity)) {
      *sideOf(bigger, capacity) = side();
    }
    if (onHeap()) {
      freeItem(many_, bytesFor(capacity_));
    }
    many_ = bigger;
    capacity_ = static_cast<std::uint32_t>(capacity);
  }

  union {
    T* one_ = nullptr;
    T** many_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 1;
};

}  // namespace zelk::detail
