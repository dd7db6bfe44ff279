#pragma once

// Collections of an item: the typed view Collection<T>, the untyped view
// GenericCollection that framework code walks, and the attribute collection.
// Elements stay in insertion order and are owned by their collection; names
// are narrow and compared exactly; a lookup takes the first match.

#include <cstddef>
#include <string>

#include "platform/api.h"
#include "zelk/Attribute.h"
#include "zelk/Search.h"

namespace zelk {

class GenericItem;
namespace detail {
class SharedName;
}

template <class T>
class ZELK_EXPORT Collection {
 public:
  // NotFoundException "find() '<name>' not found" when no element has the name.
  virtual const T& find(const std::string& name) const = 0;
  virtual T& find(const std::string& name) = 0;
  // InvalidIndexException for an index at or beyond the count.
  virtual const T& getAt(std::size_t index) const = 0;
  virtual T& getAt(std::size_t index) = 0;
  // Null when no element has the name.
  virtual const T* lookup(const std::string& name) const = 0;
  virtual T* lookup(const std::string& name) = 0;
  virtual bool contains(const std::string& name) const = 0;
  virtual std::size_t getCount() const = 0;
  // Attribute search over the elements: '*' lets every element search, a name
  // the element of that name; an empty element throws InvalidSearchString.
  virtual void search(ConstSearch& search) const = 0;
  virtual void search(Search& search) = 0;
  // Item search: adds each chosen element whose attribute sub-search found something.
  virtual void search(ConstItemSearch<T>& search) const = 0;
  virtual void search(ItemSearch<T>& search) = 0;
  // Enters the collection under that name (or '*') and searches its elements.
  virtual void searchCollection(const std::string& name, ConstSearch& search) const = 0;
  virtual void searchCollection(const std::string& name, Search& search) = 0;
  virtual void reserve(std::size_t count) = 0;
  virtual void reserveMore(std::size_t count) = 0;
  virtual std::size_t size() const = 0;

 protected:
  ~Collection() = default;
};

class ZELK_EXPORT GenericCollection {
 public:
  virtual const std::string& getName() const = 0;
  virtual std::size_t getCount() const = 0;
  virtual const GenericItem& find(const std::string& name) const = 0;
  virtual GenericItem& find(const std::string& name) = 0;
  virtual const GenericItem& getAt(std::size_t index) const = 0;
  virtual GenericItem& getAt(std::size_t index) = 0;
  // The first item of the name, through the collection's name index; null
  // when it holds none (find throws instead).
  virtual const GenericItem* lookupItem(const std::string& name) const = 0;
  virtual GenericItem* lookupItem(const std::string& name) = 0;
  // Item search; the cursor is on the collection's name.
  virtual void search(ConstItemSearch<GenericItem>& search) const = 0;
  virtual void search(ItemSearch<GenericItem>& search) = 0;
  virtual void search(ConstSearch& search) const = 0;
  virtual void search(Search& search) = 0;
  virtual ~GenericCollection() = default;
};

// The interface a plug-in derives its child-collection interfaces from: both
// views at once, with the operations they share declared once so that calls
// through the plug-in's interface are not ambiguous.
template <class T>
class ZELK_EXPORT CollectionInterface : public GenericCollection, public Collection<T> {
 public:
  using Collection<T>::search;
  using GenericCollection::search;
  const T& find(const std::string& name) const override = 0;
  T& find(const std::string& name) override = 0;
  const T& getAt(std::size_t index) const override = 0;
  T& getAt(std::size_t index) override = 0;
  const GenericItem* lookupItem(const std::string& name) const final { return this->lookup(name); }
  GenericItem* lookupItem(const std::string& name) final { return this->lookup(name); }
  std::size_t getCount() const override = 0;
  void search(ConstSearch& search) const override = 0;
  void search(Search& search) override = 0;
};

class ZELK_EXPORT Attributes : public Collection<Attribute> {
 public:
  // A new attribute of the source's type and current value.
  virtual Attribute& add(const std::string& name, const Attribute& source) = 0;
  // A new attribute of the value's type, with the collection's change policy.
  // Names are not checked against existing attributes and nobody is told.
  virtual Attribute& add(const std::string& name, const StringList& value) = 0;
  virtual Attribute& add(const std::string& name, const DoubleList& value) = 0;
  virtual Attribute& add(const std::string& name, const LongList& value) = 0;
  virtual Attribute& add(const std::string& name, const ItemReferenceArray& value) = 0;
  virtual Attribute& add(const std::string& name, const StringArray& value) = 0;
  virtual Attribute& add(const std::string& name, const DoubleArray& value) = 0;
  virtual Attribute& add(const std::string& name, const LongArray& value) = 0;
  virtual Attribute& add(const std::string& name, const ItemReference& value) = 0;
  virtual Attribute& add(const std::string& name, const std::wstring& value) = 0;
  virtual Attribute& add(const std::string& name, const double& value) = 0;
  virtual Attribute& add(const std::string& name, std::int32_t value) = 0;
  // The same, named by a name the caller holds (zelk/SharedName.h): a builder
  // that makes thousands of attributes of one name shares it instead of
  // finding the text in the process's name table for each.
  virtual Attribute& add(const detail::SharedName& name, const Attribute& source) = 0;
  virtual Attribute& add(const detail::SharedName& name, const StringList& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const DoubleList& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const LongList& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const ItemReferenceArray& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const StringArray& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const DoubleArray& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const LongArray& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const ItemReference& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const std::wstring& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, const double& value) = 0;
  virtual Attribute& add(const detail::SharedName& name, std::int32_t value) = 0;

 protected:
  ~Attributes() = default;
};

}  // namespace zelk
