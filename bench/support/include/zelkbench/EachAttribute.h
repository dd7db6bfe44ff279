#pragma once

// Calls f with every attribute of an item and of all the items below it,
// depth first, an item's own attributes before its collections'.

#include <cstddef>

#include "zelk/Collection.h"
#include "zelk/Item.h"

namespace zelkbench {

template <class F>
void eachAttribute(const zelk::GenericItem& item, F&& f) {
  const zelk::Attributes& attributes = item.getAttributes();
  for (std::size_t i = 0; i < attributes.getCount(); ++i)
    f(attributes.getAt(i));
  for (std::size_t c = 0; c < item.getCollectionCount(); ++c) {
    const zelk::GenericCollection& collection = item.getCollection(c);
    for (std::size_t i = 0; i < collection.getCount(); ++i)
      eachAttribute(collection.getAt(i), f);
  }
}

}  // namespace zelkbench
