#pragma once

// A name the layout looks up in many collections of a few shapes (the
// assign parameters of every channel, the attributes of every mixer
// parameter), held in the process's name table with the last few places
// where it was found. The element at such a place carries the name exactly
// when it holds the same entry of the table, so a hit compares addresses and
// no text, where a look-up by text hashes or compares the name in every
// collection. A miss looks the name up by text and remembers where it found
// it, in place of the place found longest ago. For collections whose names
// are unique (a mixer function's parameters, a parameter's attributes),
// where the element of the name is the first of it. Main thread only, as
// the layout.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "zelk/ExceptionImpl.h"
#include "zelk/SharedName.h"

namespace core {

class HeldName {
 public:
  explicit HeldName(std::string_view text) : name_(text) {}
  HeldName(const HeldName&) = delete;
  HeldName& operator=(const HeldName&) = delete;

  const std::string& str() const { return name_.str(); }

  // The element of the name in the collection, or null.
  template <class Collection>
  auto* lookupIn(Collection& collection) const {
    const std::size_t count = collection.getCount();
    for (const std::size_t place : places_) {
      if (place >= count) continue;
      auto& element = collection.getAt(place);
      if (&element.getName() == &name_.str()) return &element;
    }
    auto* found = collection.lookup(name_.str());
    if (found != nullptr) {
      for (std::size_t i = 0; i < count; ++i) {
        if (&collection.getAt(i) == found) {
          remember(i);
          break;
        }
      }
    }
    return found;
  }

  // The element of the name; the item tree's not-found exception without
  // one, as a look-up by text gives.
  template <class Collection>
  auto& findIn(Collection& collection) const {
    auto* found = lookupIn(collection);
    if (found == nullptr) zelk::detail::throwNotFound(name_.str());
    return *found;
  }

 private:
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  void remember(std::size_t place) const {
    std::copy_backward(places_.begin(), places_.end() - 1, places_.end());
    places_.front() = place;
  }

  zelk::detail::SharedName name_;
  // The latest first; kNowhere for none yet.
  mutable std::array<std::size_t, 4> places_{kNowhere, kNowhere, kNowhere, kNowhere};
};

}  // namespace core
