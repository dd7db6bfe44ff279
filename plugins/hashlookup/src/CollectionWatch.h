#pragma once

// The sink the index keeps on one dynamic collection of an indexed item: it
// passes additions, removals and renames to the index on the collection's
// (the main) thread, and lets no exception reach the collection.

#include <cstdint>

#include "zelk/DynamicCollection.h"

namespace hashlookup {

class HashIndex;

class CollectionWatch final : public zelk::GenericDynamicCollectionEventSink {
 public:
  // Subscribes; the destructor unsubscribes.
  CollectionWatch(HashIndex& index, zelk::GenericDynamicCollection& collection, std::uint32_t parent);
  ~CollectionWatch();
  CollectionWatch(const CollectionWatch&) = delete;
  CollectionWatch& operator=(const CollectionWatch&) = delete;

  void added(zelk::GenericItem* item) override;
  void removing(zelk::GenericItem* item) override;
  void renamed(zelk::GenericItem* item) override;

 private:
  template <class Step>
  void guarded(const char* what, Step step);

  HashIndex& index_;
  zelk::GenericDynamicCollection& collection_;
  std::uint32_t parent_;
};

}  // namespace hashlookup
