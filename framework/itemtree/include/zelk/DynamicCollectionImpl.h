#pragma once

// Dynamic collection implementations: the typed collection
// DynamicCollectionImpl, the untyped layer GenericDynamicCollectionImpl (the
// concrete class derives from it and adds only name()), the item base
// DynamicItemImpl and the sort and compare policies shared by all plug-ins.

#include <cstddef>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/text.h"
#include "zelk/DynamicCollection.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/ListenerList.h"
#include "zelk/NameIndex.h"
#include "zelk/SearchWalk.h"

// Sort(newItem, existing): whether the new item belongs after the existing one.
template <class T>
struct DontSort {
  bool operator()(const T&, const T&) const { return true; }
};

// Compare(name, item): whether the name designates the item. remove and
// rename match with the policy's ChangeCompare where it names one, else
// with the policy itself.
struct CompareCaseSensitive {
  bool operator()(const std::string& name, const zelk::GenericItem& item) const { return item.getName() == name; }
};

// Finds names without regard to case; remove and rename take the exact name,
// so an operation on a name the user typed in another case never hits an
// item it did not name.
struct CompareCaseInsensitive {
  using ChangeCompare = CompareCaseSensitive;
  bool operator()(const std::string& name, const zelk::GenericItem& item) const {
    return plat::equalsIgnoreAsciiCase(name, item.getName());
  }
};

namespace zelk::detail {

// What rename needs of an item: DynamicItemImpl gives it.
class NameSetter {
 public:
  virtual void setName(const std::string& name) = 0;

 protected:
  ~NameSetter() = default;
};

template <class Interface, class Pointer, class Cursor>
class ListIterator final : public Interface {
 public:
  ListIterator(Cursor cursor, Cursor end) : cursor_(cursor), end_(end) {}
  Pointer current() const override { return atEnd() ? nullptr : *cursor_; }
  void next() override {
    if (!atEnd()) {
      ++cursor_;
    }
  }
  bool atEnd() const override { return cursor_ == end_; }

 private:
  Cursor cursor_;
  Cursor end_;
};

}  // namespace zelk::detail

template <class T>
using DynamicCollectionIteratorImpl =
    zelk::detail::ListIterator<zelk::DynamicCollectionIterator<T>, T*, typename std::list<T*>::const_iterator>;
template <class T>
using DynamicCollectionConstIteratorImpl =
    zelk::detail::ListIterator<zelk::DynamicCollectionConstIterator<T>, const T*,
                               typename std::list<T*>::const_iterator>;

// Coll is the collection interface (GenericDynamicCollection first,
// DynamicCollection<T> second), Impl the item class create() makes.
//
// A collection that matches names exactly (CompareCaseSensitive) and has
// grown large finds its items by name through a name index, built at its
// first lookup by name once it holds NameIndex::firstIndexed items: an item
// added at the end and the last item taken out keep it, any other change
// moves positions and drops it until the next lookup, and a rename anywhere
// has it indexed afresh. A list of cues added one by one and cut from the
// end looks each name up in one probe.
template <class Coll, class T, class Impl, class Sort, class Compare>
class DynamicCollectionImpl : public Coll {
 public:
  DynamicCollectionImpl() = default;
  DynamicCollectionImpl(const DynamicCollectionImpl&) = delete;
  DynamicCollectionImpl& operator=(const DynamicCollectionImpl&) = delete;
  // Deletes the remaining items in order without telling any sink.
  ~DynamicCollectionImpl() override {
    for (T* item : items_) {
      delete item;
    }
  }

  using Coll::addEventSink;
  using Coll::removeEventSink;
  using Coll::search;

  void add(T* item) override {
    std::unique_ptr<T> owned(item);
    insertSorted(item);
    owned.release();
    ++count_;
    tellAdded(item);
  }
  T* create(const std::string& name) override {
    auto item = std::make_unique<Impl>(name);
    T* created = item.get();
    add(item.release());
    return created;
  }
  void remove(const std::string& name) override {
    const auto found = findForChange(name);
    if (found == items_.end()) {
      return;
    }
    T* item = *found;
    tellRemoving(item);
    forgetIndexed(found);
    delete item;
    items_.erase(found);
    --count_;
  }
  // The item itself, not the first of its name (names may repeat): as
  // remove. An item that is not a member does nothing.
  void removeItem(const T* item) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (*it != item) {
        continue;
      }
      T* member = *it;
      tellRemoving(member);
      forgetIndexed(it);
      delete member;
      items_.erase(it);
      --count_;
      return;
    }
  }
  void rename(const std::string& name, const std::string& newName) override {
    const auto found = findForChange(name);
    if (found == items_.end()) {
      return;
    }
    if (auto* setter = dynamic_cast<zelk::detail::NameSetter*>(*found)) {
      setter->setName(newName);
      tellRenamed(*found);
    }
  }
  void addEventSink(zelk::DynamicCollectionEventSink<T>* sink) override {
    if (!typedSinks_.contains(sink)) {
      typedSinks_.add(sink);
    }
  }
  void removeEventSink(zelk::DynamicCollectionEventSink<T>* sink) override { typedSinks_.remove(sink); }
  const T& get(const std::string& name) const override { return *existing(name); }
  T& get(const std::string& name) override { return *existing(name); }
  bool contains(const std::string& name) const override { return findFirst(name) != items_.end(); }
  zelk::DynamicCollectionConstIterator<T>* iterator() const override {
    return new DynamicCollectionConstIteratorImpl<T>(items_.begin(), items_.end());
  }
  zelk::DynamicCollectionIterator<T>* iterator() override {
    return new DynamicCollectionIteratorImpl<T>(items_.begin(), items_.end());
  }
  std::size_t size() const override { return count_; }
  bool empty() const override { return count_ == 0; }

  void search(zelk::ConstSearch& search) const override { searchAttributes(*this, search); }
  void search(zelk::Search& search) override { searchAttributes(*this, search); }
  void search(const std::string& name, zelk::ConstSearch& search) const override { enter(*this, name, search); }
  void search(const std::string& name, zelk::Search& search) override { enter(*this, name, search); }

 protected:
  virtual void tellAdded(T* item) {
    typedSinks_.forEach([item](zelk::DynamicCollectionEventSink<T>* sink) { sink->added(item); });
  }
  virtual void tellRemoving(T* item) {
    typedSinks_.forEach([item](zelk::DynamicCollectionEventSink<T>* sink) { sink->removing(item); });
  }
  virtual void tellRenamed(T* item) {
    typedSinks_.forEach([item](zelk::DynamicCollectionEventSink<T>* sink) { sink->renamed(item); });
  }

  template <class Self, class F>
  static void forEachItem(Self& self, F&& f) {
    for (T* item : self.items_) {
      f(*self.view(item));
    }
  }
  template <class Self>
  static auto firstItem(Self& self, const std::string& name) -> decltype(self.view(nullptr)) {
    const auto found = self.findFirst(name);
    return found == self.items_.end() ? nullptr : *found;
  }

 private:
  const T* view(const T* item) const { return item; }
  T* view(T* item) { return item; }

  using Cursor = typename std::list<T*>::const_iterator;
  static constexpr bool kIndexed = std::is_same_v<Compare, CompareCaseSensitive>;

  // The positions of the items, in order, and the index of their names.
  struct Index {
    std::vector<Cursor> positions;
    zelk::detail::NameIndex names;
    auto nameAt() const {
      return [this](std::size_t position) -> const std::string& {
        return static_cast<const zelk::GenericItem&>(**positions[position]).getName();
      };
    }
  };

  Cursor findFirst(const std::string& name) const {
    if constexpr (kIndexed) {
      if (const Index* index = lookupIndex()) {
        const std::ptrdiff_t position = index->names.find(name, index->nameAt());
        return position == zelk::detail::NameIndex::none ? items_.end()
                                                         : index->positions[static_cast<std::size_t>(position)];
      }
    }
    const Compare compare;
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (compare(name, static_cast<const zelk::GenericItem&>(**it))) {
        return it;
      }
    }
    return items_.end();
  }
  // The item remove and rename act on.
  Cursor findForChange(const std::string& name) const {
    if constexpr (requires { typename Compare::ChangeCompare; }) {
      const typename Compare::ChangeCompare compare;
      for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (compare(name, static_cast<const zelk::GenericItem&>(**it))) {
          return it;
        }
      }
      return items_.end();
    } else {
      return findFirst(name);
    }
  }
  T* existing(const std::string& name) const {
    const auto found = findFirst(name);
    if (found == items_.end()) {
      throw NotFoundExceptionImpl("'" + name + "' not found");
    }
    return *found;
  }
  // After the last item (from the back) the new one sorts after; else first.
  void insertSorted(T* item) {
    const Sort sort;
    for (auto it = items_.end(); it != items_.begin();) {
      --it;
      if (sort(*item, **it)) {
        indexInserted(items_.insert(std::next(it), item));
        return;
      }
    }
    items_.push_front(item);
    indexInserted(items_.begin());
  }

  // The index of a large collection, made or indexed afresh as it needs;
  // null while the collection is small. Lookups run on the owner's thread.
  const Index* lookupIndex() const {
    if (!index_) {
      if (count_ < zelk::detail::NameIndex::firstIndexed) {
        return nullptr;
      }
      index_ = std::make_unique<Index>();
      index_->positions.reserve(count_);
      for (auto it = items_.begin(); it != items_.end(); ++it) {
        index_->positions.push_back(it);
      }
      index_->names.rebuild(count_, index_->nameAt());
    } else if (!index_->names.current()) {
      index_->names.rebuild(index_->positions.size(), index_->nameAt());
    }
    return index_.get();
  }
  void indexInserted(Cursor inserted) {
    if (!index_) {
      return;
    }
    if (std::next(inserted) != items_.end()) {
      index_.reset();
      return;
    }
    index_->positions.push_back(inserted);
    if (index_->names.current()) {
      index_->names.add(index_->positions.size() - 1, index_->nameAt());
    } else {
      index_->names.rebuild(index_->positions.size(), index_->nameAt());
    }
  }
  // Before the item at the cursor goes (it is still alive).
  void forgetIndexed(Cursor leaving) {
    if (!index_) {
      return;
    }
    if (std::next(leaving) != items_.end() || index_->positions.back() != leaving) {
      index_.reset();
      return;
    }
    index_->names.removeLast(index_->positions.size() - 1, index_->nameAt());
    index_->positions.pop_back();
  }
  template <class Self, class S>
  static void searchAttributes(Self& self, S& search) {
    zelk::detail::searchElements(
        search, [&self](auto&& f) { forEachItem(self, f); },
        [&self](const std::string& name) { return firstItem(self, name); });
  }
  template <class Self, class S>
  static void enter(Self& self, const std::string& name, S& search) {
    zelk::detail::enterCollection(self, name, search);
  }

  std::list<T*> items_;
  std::size_t count_ = 0;
  mutable std::unique_ptr<Index> index_;
  zelk::detail::ListenerList<zelk::DynamicCollectionEventSink<T>> typedSinks_;
};

// Adds the untyped sinks (told after the typed ones) and the item search.
template <class Coll, class T, class Impl, class Sort, class Compare>
class GenericDynamicCollectionImpl : public DynamicCollectionImpl<Coll, T, Impl, Sort, Compare> {
  using Base = DynamicCollectionImpl<Coll, T, Impl, Sort, Compare>;

 public:
  using Base::addEventSink;
  using Base::removeEventSink;
  using Base::search;

  void addEventSink(zelk::GenericDynamicCollectionEventSink* sink) override { genericSinks_.add(sink); }
  void removeEventSink(zelk::GenericDynamicCollectionEventSink* sink) override { genericSinks_.remove(sink); }
  void search(zelk::ConstItemSearch<zelk::GenericItem>& search) const override { searchGeneric(*this, search); }
  void search(zelk::ItemSearch<zelk::GenericItem>& search) override { searchGeneric(*this, search); }

 protected:
  void tellAdded(T* item) override {
    Base::tellAdded(item);
    genericSinks_.forEach([item](zelk::GenericDynamicCollectionEventSink* sink) { sink->added(item); });
  }
  void tellRemoving(T* item) override {
    Base::tellRemoving(item);
    genericSinks_.forEach([item](zelk::GenericDynamicCollectionEventSink* sink) { sink->removing(item); });
  }
  void tellRenamed(T* item) override {
    Base::tellRenamed(item);
    genericSinks_.forEach([item](zelk::GenericDynamicCollectionEventSink* sink) { sink->renamed(item); });
  }

 private:
  template <class Self, class S>
  static void searchGeneric(Self& self, S& search) {
    zelk::detail::searchItems(
        search, [&self](auto&& f) { Base::forEachItem(self, f); },
        [&self](const std::string& name) { return Base::firstItem(self, name); });
  }

  zelk::detail::ListenerList<zelk::GenericDynamicCollectionEventSink> genericSinks_;
};

// The item base of dynamic-collection elements: an ItemImpl whose name can
// change after creation. I derives from GenericItem and DynamicItem<Ref>.
template <class I, class Ref, int N>
class DynamicItemImpl : public ItemImpl<I, Ref, N>, public zelk::detail::NameSetter {
 public:
  using ItemImpl<I, Ref, N>::ItemImpl;

  void setName(const std::string& name) override {
    if (&name != &this->getName()) {
      this->changeName(name);
    }
  }
};
