#pragma once

// The element pointers of a collection, in order, in one word. Most
// collections of a tree are small (an item's attribute collection often holds
// one attribute, a control-mapping collection of a kind often none), so the
// word holds the one element itself, or null for none, and only a second
// element (or a reserve for more than one) makes a heap array, whose header
// keeps the count and the capacity, 32 bits each as the name index's
// positions are. Eight bytes, against a vector's 24 and its heap block.
// The array lives in the item-tree library's store like the items (any
// module frees into the store that made it), without the heap's size word.
// An array of SideFrom elements or more keeps one word after them for a
// table of the collection's own (a large collection's name index), owned
// here and moved with the array; the many small collections carry none.
//
// The word is an element pointer, so the element held in place is read as
// one; its lowest bit, set, marks the array's address instead: elements are
// objects of the store or the heap, aligned to a word, and never null.
//
// It does not own the elements; the collection deletes them.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "zelk/AttributeStore.h"

namespace zelk::detail {

template <class T, class Side, std::size_t SideFrom>
class ElementSlots {
  static_assert(SideFrom > 1, "an element held in place has no room for a side table");

 public:
  // The collection deletes the elements.
  static constexpr bool ownsElements = false;

  ElementSlots() = default;
  ElementSlots(const ElementSlots&) = delete;
  ElementSlots& operator=(const ElementSlots&) = delete;
  ~ElementSlots() {
    if (Array* array = heapArray()) {
      delete side();
      freeItem(array, bytesFor(array->capacity));
    }
  }

  std::size_t size() const {
    const Array* array = heapArray();
    return array != nullptr ? array->size : (word_ != nullptr ? 1 : 0);
  }
  bool empty() const { return size() == 0; }

  // No check: the caller keeps the index below size().
  T* operator[](std::size_t index) const { return data()[index]; }

  T* const* begin() const { return data(); }
  T* const* end() const { return data() + size(); }

  // Room for count elements in all, so that as many appends allocate
  // nothing; std::bad_alloc (nothing changed) when there is no memory.
  void reserve(std::size_t count) {
    if (count > capacity()) {
      moveTo(count);
    }
  }

  // Appends; a full array grows to twice and one more first (3, 7, 15, 31
  // elements: with the header, the sizes of the store's classes up to its
  // largest, as a plain array of 2, 4, 8, 16 and 32 pointers would take).
  // std::bad_alloc leaves it as it was.
  void push_back(T* element) {
    assert(element != nullptr && (reinterpret_cast<std::uintptr_t>(element) & kArrayTag) == 0);
    if (word_ == nullptr) {
      word_ = element;
      return;
    }
    const std::size_t count = size();
    if (count == capacity()) {
      moveTo(count * 2 + 1);
    }
    Array* array = heapArray();
    elementsOf(array)[array->size++] = element;
  }

  // The side table, or null (always, while the array is smaller than
  // SideFrom).
  Side* side() const {
    const Array* array = heapArray();
    return array != nullptr && hasSide(array->capacity) ? *sideOf(array) : nullptr;
  }
  // An array of SideFrom or more has room for a side table.
  bool hasSideRoom() const {
    const Array* array = heapArray();
    return array != nullptr && hasSide(array->capacity);
  }
  // Takes the side table over, deleting one held before; only for an array
  // of SideFrom or more (reserve first). The table is the holder's cache of
  // its elements (made at a lookup, through a constant holder): it lives in
  // the array, not in the word, so the elements stay as they are.
  void setSide(std::unique_ptr<Side> side) const {
    Side** slot = sideOf(heapArray());
    delete *slot;
    *slot = side.release();
  }

 private:
  // The header of a heap array; the element pointers follow it, and the
  // side table's word follows them in an array of SideFrom or more.
  struct Array {
    std::uint32_t size;
    std::uint32_t capacity;
  };
  static_assert(sizeof(Array) % alignof(T*) == 0);

  static constexpr std::uintptr_t kArrayTag = 1;

  static bool hasSide(std::size_t capacity) { return capacity >= SideFrom; }
  static std::size_t bytesFor(std::size_t capacity) {
    return sizeof(Array) + capacity * sizeof(T*) + (hasSide(capacity) ? sizeof(Side*) : 0);
  }
  static T** elementsOf(Array* array) { return reinterpret_cast<T**>(array + 1); }
  static T* const* elementsOf(const Array* array) { return reinterpret_cast<T* const*>(array + 1); }
  static Side** sideOf(const Array* array) {
    return reinterpret_cast<Side**>(const_cast<T**>(elementsOf(array)) + array->capacity);
  }

  Array* heapArray() const {
    const std::uintptr_t word = reinterpret_cast<std::uintptr_t>(word_);
    return (word & kArrayTag) != 0 ? reinterpret_cast<Array*>(word - kArrayTag) : nullptr;
  }
  std::size_t capacity() const {
    const Array* array = heapArray();
    return array != nullptr ? array->capacity : 1;
  }
  T* const* data() const {
    const Array* array = heapArray();
    return array != nullptr ? elementsOf(array) : &word_;
  }

  void moveTo(std::size_t capacity) {
    if (capacity > UINT32_MAX) {
      throw std::bad_alloc();
    }
    const std::size_t count = size();
    Array* bigger = static_cast<Array*>(allocateItem(bytesFor(capacity)));
    bigger->size = static_cast<std::uint32_t>(count);
    bigger->capacity = static_cast<std::uint32_t>(capacity);
    if (count > 0) {
      std::memcpy(elementsOf(bigger), data(), count * sizeof(T*));
    }
    if (hasSide(capacity)) {
      *sideOf(bigger) = side();
    }
    if (Array* old = heapArray()) {
      freeItem(old, bytesFor(old->capacity));
    }
    word_ = reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(bigger) | kArrayTag);
  }

  // The one element, null for none, or the tagged address of the array.
  T* word_ = nullptr;
};

}  // namespace zelk::detail
