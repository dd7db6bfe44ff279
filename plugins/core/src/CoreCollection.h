#pragma once

// The collection building block of the core tree: a collection with a fixed
// name whose add makes a new item bound to the core's shared context (the
// mappings, the meter registry, the tables). An item hands the context to its
// child collections when it is made.

#include <cstddef>
#include <memory>
#include <string>

#include "CoreContext.h"
#include "zelk/ModelTreeItem.h"

namespace core {

class ContextBound {
 public:
  void setContext(CoreContext& context) { context_ = &context; }
  CoreContext& context() const { return *context_; }

 protected:
  ~ContextBound() = default;

 private:
  CoreContext* context_ = nullptr;
};

// Gives every child collection of the item that takes a context this one.
// Called by the constructor of each core item class.
template <class Item>
void shareContext(Item& item, CoreContext& context) {
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i) {
    if (auto* bound = dynamic_cast<ContextBound*>(&item.getCollection(i))) bound->setContext(context);
  }
}

template <class C, class T, class TImpl, CollectionName Name>
class CoreCollectionImpl : public GenericCollectionImpl<CollectionImpl<C, T, TImpl>>, public ContextBound {
 public:
  const std::string& getName() const override {
    static const std::string name(Name.text);
    return name;
  }
  T& add(const std::string& name) override { return this->append(std::make_unique<TImpl>(name, context())); }

  // The implementation objects, for the passes.
  TImpl& item(std::size_t index) { return *this->elementAt(index); }
  const TImpl& item(std::size_t index) const { return *this->elementAt(index); }
  std::size_t count() const { return this->elementCount(); }

  // Appends an item made elsewhere (a node of a bus or function); the
  // collection owns it from now on.
  TImpl& appendOwned(std::unique_ptr<TImpl> element) { return this->append(std::move(element)); }
};

}  // namespace core
