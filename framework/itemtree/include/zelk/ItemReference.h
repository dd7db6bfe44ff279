#pragma once

// A reference is a plain address of an item (or, for AttributeReference, of an
// attribute) held in one place. It owns nothing and does not keep its target
// alive; two references are equal when they hold the same address.

#include "platform/api.h"

namespace zelk {

class GenericItem;
class Attribute;

class ZELK_EXPORT ItemReference {
 public:
  ItemReference() = default;
  explicit ItemReference(const GenericItem* item) : target_(item) {}
  ItemReference(const ItemReference&) = default;
  ItemReference& operator=(const ItemReference&) = default;
  virtual ~ItemReference() = default;

  // The referenced item, null for a reference to nothing.
  GenericItem* getItem() const { return static_cast<GenericItem*>(const_cast<void*>(target_)); }
  bool isNull() const { return target_ == nullptr; }

  friend bool operator==(const ItemReference& a, const ItemReference& b) { return a.target_ == b.target_; }

 protected:
  explicit ItemReference(const Attribute* attribute) : target_(attribute) {}
  const void* target() const { return target_; }

 private:
  const void* target_ = nullptr;
};

class ZELK_EXPORT AttributeReference : public ItemReference {
 public:
  AttributeReference() = default;
  explicit AttributeReference(const Attribute* attribute) : ItemReference(attribute) {}

  // The referenced attribute, null for a reference to nothing.
  Attribute* getAttribute() const { return static_cast<Attribute*>(const_cast<void*>(target())); }
};

}  // namespace zelk
