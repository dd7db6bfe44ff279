#pragma once

// An item that holds attributes and nothing else, for a test that needs
// attributes to bind without a tree of its own (the drivers' status look-ups:
// the attributes of the status parameters they use, all in one item, found by
// name alone).

#include <string>

#include "zelk/ItemImpl.h"

namespace zelktest {

class AttributeItemReference : public zelk::ItemReference {
 public:
  using ItemReference::ItemReference;
};
class AttributeItemInterface : public zelk::ItemInterface<AttributeItemReference> {};

class AttributeItem : public GenericItemImpl<ItemImpl<AttributeItemInterface, AttributeItemReference, 1>, 0, 0> {
 public:
  explicit AttributeItem(const std::string& name) : GenericItemImpl(name) {}

  // Throws the item tree's NotFoundException for a name it does not hold.
  zelk::Attribute& operator[](const std::string& name) { return getAttributes().find(name); }
  // A look-up by status category, parameter and name that goes by the name alone.
  auto byName() {
    return [this](const std::string&, const std::string&, const std::string& name) -> zelk::Attribute& {
      return (*this)[name];
    };
  }
};

}  // namespace zelktest
