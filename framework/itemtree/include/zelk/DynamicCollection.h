#pragma once

// Dynamic collections: child collections whose items are created, added,
// renamed and removed while the system runs. The collection owns its items;
// sinks hear "added", "removing" (while the item is still a member) and
// "renamed" synchronously on the caller's thread, typed sinks first, each kind
// in the order it subscribed. A sink unsubscribed while the sinks are being
// told is not called any more; one subscribed meanwhile hears the next change.

#include <cstddef>
#include <string>

#include "platform/api.h"
#include "zelk/Item.h"
#include "zelk/Search.h"

namespace zelk {

class ZELK_EXPORT GenericDynamicCollectionEventSink {
 public:
  virtual void added(GenericItem* item) = 0;
  virtual void removing(GenericItem* item) = 0;
  virtual void renamed(GenericItem* item) = 0;

 protected:
  ~GenericDynamicCollectionEventSink() = default;
};

template <class T>
class ZELK_EXPORT DynamicCollectionEventSink {
 public:
  virtual void added(T* item) = 0;
  virtual void removing(T* item) = 0;
  virtual void renamed(T* item) = 0;

 protected:
  ~DynamicCollectionEventSink() = default;
};

// Iterators are handed to the caller, who deletes them. They do not copy the
// items; changing the collection while one is in use is not supported.
class ZELK_EXPORT GenericDynamicCollectionConstIterator {
 public:
  virtual const GenericItem* current() const = 0;
  virtual void next() = 0;
  virtual bool atEnd() const = 0;
  virtual ~GenericDynamicCollectionConstIterator() = default;
};

class ZELK_EXPORT GenericDynamicCollectionIterator {
 public:
  virtual GenericItem* current() const = 0;
  virtual void next() = 0;
  virtual bool atEnd() const = 0;
  virtual ~GenericDynamicCollectionIterator() = default;
};

template <class T>
class ZELK_EXPORT DynamicCollectionConstIterator : public GenericDynamicCollectionConstIterator {
 public:
  const T* current() const override = 0;
};

template <class T>
class ZELK_EXPORT DynamicCollectionIterator : public GenericDynamicCollectionIterator {
 public:
  T* current() const override = 0;
};

class ZELK_EXPORT GenericDynamicCollection {
 public:
  virtual const std::string& name() const = 0;
  virtual void addEventSink(GenericDynamicCollectionEventSink* sink) = 0;
  // Removes the first entry of the sink; a sink not subscribed is ignored.
  virtual void removeEventSink(GenericDynamicCollectionEventSink* sink) = 0;
  virtual GenericDynamicCollectionConstIterator* iterator() const = 0;
  virtual GenericDynamicCollectionIterator* iterator() = 0;
  virtual std::size_t size() const = 0;
  // NotFoundException "'<name>' not found" when no item matches.
  virtual const GenericItem& get(const std::string& name) const = 0;
  virtual GenericItem& get(const std::string& name) = 0;
  virtual void search(ConstItemSearch<GenericItem>& search) const = 0;
  virtual void search(ItemSearch<GenericItem>& search) = 0;
  virtual void search(ConstSearch& search) const = 0;
  virtual void search(Search& search) = 0;
  virtual ~GenericDynamicCollection() = default;
};

template <class T>
class ZELK_EXPORT DynamicCollection {
 public:
  // Takes ownership and inserts where the sort policy says, then tells the sinks.
  virtual void add(T* item) = 0;
  // Makes an item of the implementation class from the name alone and adds it.
  virtual T* create(const std::string& name) = 0;
  // The first matching item: tells the sinks "removing", deletes it, takes it
  // out. An unknown name does nothing.
  virtual void remove(const std::string& name) = 0;
  // The first matching item gets the new name, then the sinks hear "renamed".
  virtual void rename(const std::string& name, const std::string& newName) = 0;
  // A typed sink is held at most once.
  virtual void addEventSink(DynamicCollectionEventSink<T>* sink) = 0;
  virtual void removeEventSink(DynamicCollectionEventSink<T>* sink) = 0;
  virtual const T& get(const std::string& name) const = 0;
  virtual T& get(const std::string& name) = 0;
  virtual bool contains(const std::string& name) const = 0;
  virtual DynamicCollectionConstIterator<T>* iterator() const = 0;
  virtual DynamicCollectionIterator<T>* iterator() = 0;
  virtual std::size_t size() const = 0;
  virtual bool empty() const = 0;
  // Attribute search over the items, and the step that enters this collection.
  virtual void search(ConstSearch& search) const = 0;
  virtual void search(Search& search) = 0;
  virtual void search(const std::string& name, ConstSearch& search) const = 0;
  virtual void search(const std::string& name, Search& search) = 0;

 protected:
  ~DynamicCollection() = default;
};

// The interface a plug-in derives its dynamic-collection interfaces from.
template <class T>
class ZELK_EXPORT DynamicCollectionInterface : public GenericDynamicCollection, public DynamicCollection<T> {
 public:
  using DynamicCollection<T>::addEventSink;
  using GenericDynamicCollection::addEventSink;
  using DynamicCollection<T>::removeEventSink;
  using GenericDynamicCollection::removeEventSink;
  using DynamicCollection<T>::search;
  using GenericDynamicCollection::search;
  DynamicCollectionConstIterator<T>* iterator() const override = 0;
  DynamicCollectionIterator<T>* iterator() override = 0;
  std::size_t size() const override = 0;
  const T& get(const std::string& name) const override = 0;
  T& get(const std::string& name) override = 0;
  void search(ConstSearch& search) const override = 0;
  void search(Search& search) override = 0;
};

// The item interface of dynamic-collection elements: as Item<Ref>.
template <class Ref>
class ZELK_EXPORT DynamicItem : public Item<Ref> {
 protected:
  ~DynamicItem() = default;
};

// GenericItem first, DynamicItem<Ref> second, shared operations declared once.
template <class Ref>
using DynamicItemInterface = ItemInterface<Ref, DynamicItem>;

}  // namespace zelk
