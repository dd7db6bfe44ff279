#pragma once

// Collection implementations: CollectionImpl keeps the elements in insertion
// order and owns them; GenericCollectionImpl adds the untyped view's item
// search; AttributesImpl<N> is an item's attribute collection, creating every
// attribute with its change policy N.

#include <cstddef>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "zelk/AttributeImpl.h"
#include "zelk/Collection.h"
#include "zelk/ElementSlots.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Item.h"
#include "zelk/NameIndex.h"
#include "zelk/PlacedElements.h"
#include "zelk/SearchWalk.h"
#include "zelk/SharedName.h"

// C is the collection interface, T the element interface, TImpl the element
// implementation class, Slots how the collection holds its elements: each in a
// block of its own behind a pointer (ElementSlots), or side by side in place
// (PlacedElements, for a final class made by the collection itself).
template <class C, class T, class TImpl, template <class, class, std::size_t> class Slots = zelk::detail::ElementSlots>
class CollectionImpl : public C {
 protected:
  using Elements = Slots<TImpl, zelk::detail::NameIndex, zelk::detail::NameIndex::firstIndexed>;

 public:
  CollectionImpl() = default;
  CollectionImpl(const CollectionImpl&) = delete;
  CollectionImpl& operator=(const CollectionImpl&) = delete;
  virtual ~CollectionImpl() {
    if constexpr (!Elements::ownsElements) {
      for (TImpl* element : elements_) {
        delete element;
      }
    }
  }

  const T& find(const std::string& name) const override { return *found(findElement(name), name); }
  T& find(const std::string& name) override { return *found(findElement(name), name); }
  const T& getAt(std::size_t index) const override { return *elementAt(index); }
  T& getAt(std::size_t index) override { return *elementAt(index); }
  const T* lookup(const std::string& name) const override { return findElement(name); }
  T* lookup(const std::string& name) override { return findElement(name); }
  bool contains(const std::string& name) const override { return findElement(name) != nullptr; }
  std::size_t getCount() const override { return elementCount(); }

  void search(zelk::ConstSearch& search) const override { searchAttributes(*this, search); }
  void search(zelk::Search& search) override { searchAttributes(*this, search); }
  void search(zelk::ConstItemSearch<T>& search) const override { searchTyped(*this, search); }
  void search(zelk::ItemSearch<T>& search) override { searchTyped(*this, search); }
  void searchCollection(const std::string& name, zelk::ConstSearch& search) const override {
    zelk::detail::enterCollection(*this, name, search);
  }
  void searchCollection(const std::string& name, zelk::Search& search) override {
    zelk::detail::enterCollection(*this, name, search);
  }
  void reserve(std::size_t count) override { elements_.reserve(count); }
  void reserveMore(std::size_t count) override { elements_.reserve(elements_.size() + count); }
  std::size_t size() const override { return elementCount(); }

  // InvalidIndexException for an index at or beyond the count.
  virtual const TImpl* elementAt(std::size_t index) const { return elements_[checked(index)]; }
  virtual TImpl* elementAt(std::size_t index) { return elements_[checked(index)]; }
  virtual std::size_t elementCount() const { return elements_.size(); }
  virtual const TImpl* findElement(const std::string& name) const { return first(*this, name); }
  virtual TImpl* findElement(const std::string& name) { return first(*this, name); }

 protected:
  // Appends an element and takes it over (ElementSlots).
  TImpl& append(std::unique_ptr<TImpl> element) {
    elements_.push_back(element.get());
    TImpl& added = *element.release();
    indexAppended();
    return added;
  }
  // Makes an element in place (PlacedElements).
  template <class... Args>
  TImpl& emplace(Args&&... args) {
    TImpl& added = elements_.emplace_back(std::forward<Args>(args)...);
    indexAppended();
    return added;
  }

  // The first element of the name held there. A collection without a name
  // index (below the size that is indexed, or never looked up by text) tells
  // its elements by their names' entries in the name table, so no text is
  // compared; an indexed collection finds the text.
  template <class Self>
  static auto firstNamed(Self& self, const zelk::detail::SharedName& name) -> decltype(self.elementsAs(nullptr)) {
    if (self.elements_.side() != nullptr) {
      return first(self, name.str());
    }
    for (TImpl* element : self.elements_) {
      if (element->isNamed(name)) {
        return element;
      }
    }
    return nullptr;
  }

  template <class Self, class F>
  static void forEachElement(Self& self, F&& f) {
    for (std::size_t i = 0; i < self.elements_.size(); ++i) {
      f(*self.elementsAs(self.elements_[i]));
    }
  }

 private:
  std::size_t checked(std::size_t index) const {
    if (index >= elements_.size()) {
      zelk::detail::throwInvalidIndex();
    }
    return index;
  }
  template <class P>
  static P found(P element, const std::string& name) {
    if (element == nullptr) {
      zelk::detail::throwNotFound(name);
    }
    return element;
  }
  template <class Self>
  static auto first(Self& self, const std::string& name) -> decltype(self.elementsAs(nullptr)) {
    if (zelk::detail::NameIndex* const index = self.lookupIndex()) {
      const std::ptrdiff_t position = index->find(name, self.nameAt());
      return position == zelk::detail::NameIndex::none ? nullptr : self.elements_[static_cast<std::size_t>(position)];
    }
    for (TImpl* element : self.elements_) {
      if (sameName(element->getName(), name)) {
        return element;
      }
    }
    return nullptr;
  }
  // The names of one collection mostly differ in length: the sizes are
  // compared here, and only names of one size go on to their texts.
  static bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::char_traits<char>::compare(a.data(), b.data(), a.size()) == 0;
  }
  const TImpl* elementsAs(const TImpl* element) const { return element; }
  TImpl* elementsAs(TImpl* element) { return element; }

  auto nameAt() const {
    return [this](std::size_t position) -> const std::string& { return elements_[position]->getName(); };
  }
  // A large collection indexes its names at its first lookup by name and
  // keeps the index from then on; one never looked up by name (most of a
  // tree's large collections are walked by index, or not at all) carries
  // none. The index lives with the element array, which is large by then.
  // A rename anywhere (an I/O card naming its ports) leaves every index
  // untrusted: the first lookup after it indexes this collection afresh, so
  // a console that renamed once does not walk its large collections for the
  // rest of the session. Lookups run on the tree's owner thread.
  zelk::detail::NameIndex* lookupIndex() const {
    zelk::detail::NameIndex* index = elements_.side();
    if (index == nullptr) {
      if (elements_.size() < zelk::detail::NameIndex::firstIndexed || !elements_.hasSideRoom()) {
        return nullptr;
      }
      elements_.setSide(std::make_unique<zelk::detail::NameIndex>());
      index = elements_.side();
      index->rebuild(elements_.size(), nameAt());
    } else if (!index->current()) {
      index->rebuild(elements_.size(), nameAt());
    }
    return index;
  }
  // An append to an indexed collection indexes the new element, or the
  // whole collection after a rename.
  void indexAppended() {
    zelk::detail::NameIndex* const index = elements_.side();
    if (index == nullptr) {
      return;
    }
    const std::size_t count = elements_.size();
    if (!index->current()) {
      index->rebuild(count, nameAt());
    } else {
      index->add(count - 1, nameAt());
    }
  }

  template <class Self, class S>
  static void searchAttributes(Self& self, S& search) {
    zelk::detail::searchElements(
        search, [&self](auto&& f) { forEachElement(self, f); },
        [&self](const std::string& name) { return self.findElement(name); });
  }
  template <class Self, class S>
  static void searchTyped(Self& self, S& search) {
    zelk::detail::searchTypedItems(
        search, [&self](auto&& f) { forEachElement(self, f); },
        [&self](const std::string& name) { return self.findElement(name); });
  }

  Elements elements_;
};

// B is a CollectionImpl whose interface derives from zelk::GenericCollection.
// The concrete class supplies getName (a fixed name) and its own additions.
template <class B>
class GenericCollectionImpl : public B {
 public:
  using B::B;
  using B::search;

  void search(zelk::ConstItemSearch<zelk::GenericItem>& search) const override { searchGeneric(*this, search); }
  void search(zelk::ItemSearch<zelk::GenericItem>& search) override { searchGeneric(*this, search); }

 private:
  template <class Self, class S>
  static void searchGeneric(Self& self, S& search) {
    zelk::detail::searchItems(
        search, [&self](auto&& f) { B::forEachElement(self, f); },
        [&self](const std::string& name) { return self.findElement(name); });
  }
};

namespace zelk::detail {

// Calls f with the attribute's current value, typed by its type code; an
// untyped attribute calls nothing and gives false.
template <class F>
bool visitValue(const Attribute& attribute, F&& f) {
  switch (attribute.getType()) {
#define ZELK_VISIT_VALUE(Type, Name, Code, Param) \
  case Code:                                      \
    f(attribute.getValueAs##Name());              \
    return true;
    ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_VISIT_VALUE)
#undef ZELK_VISIT_VALUE
    default:
      return false;
  }
}

}  // namespace zelk::detail

template <int N>
class AttributesImpl : public CollectionImpl<zelk::Attributes, zelk::Attribute, AttributeBaseImpl> {
  using Base = CollectionImpl<zelk::Attributes, zelk::Attribute, AttributeBaseImpl>;

 public:
  using Base::lookup;
  using Base::search;

  // The attribute of the name held there, or null: code that holds the names
  // it looks up finds its attributes without comparing texts.
  AttributeBaseImpl* lookup(const zelk::detail::SharedName& name) { return Base::firstNamed(*this, name); }
  const AttributeBaseImpl* lookup(const zelk::detail::SharedName& name) const { return Base::firstNamed(*this, name); }

  // Copies the source's type and value; an untyped source gives a string
  // attribute with an empty value. A source of this library's own classes
  // (of any module) whose value was made to be shared shares it with the new
  // attribute instead (zelk::detail::SharedValue): a builder makes thousands
  // of attributes of one text from one source.
  zelk::Attribute& add(const std::string& name, const zelk::Attribute& source) override {
    return addCopy(name, source);
  }
  zelk::Attribute& add(const zelk::detail::SharedName& name, const zelk::Attribute& source) override {
    return addCopy(name, source);
  }

#define ZELK_ADD_ATTRIBUTE(Type, Name, Code, Param)                         \
  zelk::Attribute& add(const std::string& name, Param value) override {     \
    return append(std::make_unique<Attribute##Name##Impl<N>>(name, value)); \
  }
  ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_ADD_ATTRIBUTE)
#undef ZELK_ADD_ATTRIBUTE

  // The same, for the code that builds a tree: the attribute shares a name
  // the builder holds for all the attributes of that name it makes, instead
  // of finding the text in the name table for each.
#define ZELK_ADD_SHARED_NAME(Type, Name, Code, Param)                                \
  zelk::Attribute& add(const zelk::detail::SharedName& name, Param value) override { \
    return append(std::make_unique<Attribute##Name##Impl<N>>(name, value));          \
  }
  ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_ADD_SHARED_NAME)
#undef ZELK_ADD_SHARED_NAME

  // A current element that is empty selects by the search path's name list
  // (without testing a condition); a path has none and throws.
  void search(zelk::ConstSearch& search) const override { searchNamed(*this, search); }
  void search(zelk::Search& search) override { searchNamed(*this, search); }

  // For each typed attribute of the other collection: set the attribute of
  // that name here (the policy applies), or add one.
  virtual void merge(const zelk::Attributes& other) {
    for (std::size_t i = 0; i < other.getCount(); ++i) {
      const zelk::Attribute& source = other.getAt(i);
      AttributeBaseImpl* mine = findElement(source.getName());
      zelk::detail::visitValue(source, [&](const auto& value) {
        if (mine != nullptr) {
          mine->setValue(value);
        } else {
          add(source.getName(), value);
        }
      });
    }
  }

 private:
  // The name is a text or a held name.
  template <class Label>
  zelk::Attribute& addCopy(const Label& name, const zelk::Attribute& source) {
    switch (source.getType()) {
#define ZELK_ADD_SHARING(Type, Name, Code, Param)                                     \
  case Code:                                                                          \
    if constexpr (zelk::detail::kSharesValue<Type>) {                                 \
      if (zelk::Attribute* added = addSharing<Attribute##Name##Impl>(name, source)) { \
        return *added;                                                                \
      }                                                                               \
    }                                                                                 \
    break;
      ZELK_FOR_EACH_ATTRIBUTE_TYPE(ZELK_ADD_SHARING)
#undef ZELK_ADD_SHARING
      default:
        break;
    }
    zelk::Attribute* added = nullptr;
    zelk::detail::visitValue(source, [&](const auto& value) { added = &add(name, value); });
    return added != nullptr ? *added : add(name, std::wstring());
  }

  // The new attribute holds the source's block when the source is exactly
  // one of Leaf's two classes (type_info compares by name across modules)
  // and its value was made to be shared; null for any other source.
  template <template <int> class Leaf, class Label>
  zelk::Attribute* addSharing(const Label& name, const zelk::Attribute& source) {
    const std::type_info& type = typeid(source);
    if (type == typeid(Leaf<N>)) {
      return addHolding<Leaf>(name, static_cast<const Leaf<N>&>(source).stored());
    }
    if (type == typeid(Leaf<1 - N>)) {
      return addHolding<Leaf>(name, static_cast<const Leaf<1 - N>&>(source).stored());
    }
    return nullptr;
  }
  template <template <int> class Leaf, class Label, class Shared>
  zelk::Attribute* addHolding(const Label& name, const Shared& value) {
    return value.shareable() ? &append(std::make_unique<Leaf<N>>(name, value)) : nullptr;
  }

  template <class Self, class S>
  static void searchNamed(Self& self, S& search) {
    if (!search.current().empty()) {
      self.Base::search(search);
      return;
    }
    const std::vector<std::string> names = search.getNames();
    if (names.empty()) {
      throw zelk::InvalidSearchString{std::string()};
    }
    for (const std::string& name : names) {
      if (auto* attribute = self.findElement(name)) {
        search.addResult(attribute);
      }
    }
    search.endNames();
  }
};
