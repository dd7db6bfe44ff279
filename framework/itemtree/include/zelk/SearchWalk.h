#pragma once

// The steps of the search walk shared by collections, items and dynamic
// collections, each written once for constant and mutable trees.

#include <string>
#include <type_traits>

#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelk/SearchImpl.h"

namespace zelk::detail {

// Items are walked through their GenericItem view (a plug-in's item interface
// has the search operations of two bases); attributes through their own.
template <class E>
auto& searchable(E& element) {
  if constexpr (std::is_base_of_v<GenericItem, std::remove_const_t<E>>) {
    using View = std::conditional_t<std::is_const_v<E>, const GenericItem, GenericItem>;
    return static_cast<View&>(element);
  } else {
    return element;
  }
}

// The attribute sub-search and item sub-search that follow an item search.
template <class S>
struct SubSearches;
template <class T>
struct SubSearches<ConstItemSearch<T>> {
  using Attribute = ConstSearchImpl;
  using Item = ConstItemSearchImpl<GenericItem>;
};
template <class T>
struct SubSearches<ItemSearch<T>> {
  using Attribute = SearchImpl;
  using Item = ItemSearchImpl<GenericItem>;
};

// The name of the attribute collection in search paths.
inline const std::string& attributesName() {
  static const std::string name = "Attributes";
  return name;
}

inline std::string requireElement(std::string element) {
  if (element.empty()) {
    throw InvalidSearchString{element};
  }
  return element;
}

// Saves the cursor for its scope and restores it at the end.
class PositionGuard {
 public:
  explicit PositionGuard(SearchSpecification& search) : search_(search) { search_.pushPosition(); }
  ~PositionGuard() { search_.popPosition(); }
  PositionGuard(const PositionGuard&) = delete;
  PositionGuard& operator=(const PositionGuard&) = delete;

 private:
  SearchSpecification& search_;
};

// Attribute search over elements: '*' lets every element search, a name the
// first element of that name. forEach(f) calls f on every element in order;
// findFirst(name) gives the first match or null.
template <class S, class ForEach, class FindFirst>
void searchElements(S& search, ForEach&& forEach, FindFirst&& findFirst) {
  const std::string current = requireElement(search.current());
  if (current[0] == '*') {
    forEach([&search](auto& element) { searchable(element).search(search); });
  } else if (auto* element = findFirst(current)) {
    searchable(*element).search(search);
  }
}

// Enters a collection under its name, when the next element is that name or
// begins with '*', and runs the collection's attribute search.
template <class Collection, class S>
void enterCollection(Collection& collection, const std::string& name, S& search) {
  SearchLevelGuard level(search, name);
  const std::string element = search.next();
  if (!element.empty() && (element[0] == '*' || element == name)) {
    search.advance();
    collection.search(search);
  }
}

// Whether an attribute sub-search following the item search finds something
// below the item.
template <class S, class E>
bool attributesMatch(S& search, E& element) {
  typename SubSearches<S>::Attribute sub(search);
  searchable(element).search(sub);
  return sub.hasResults();
}

// Below a chosen element of a generic or dynamic collection: an attribute
// condition ("Attributes" next), or the element's own item search.
template <class S, class E>
void searchBelow(S& search, E& element) {
  if (search.peekNext() == attributesName()) {
    if (attributesMatch(search, element)) {
      search.addItem(&element);
    }
    return;
  }
  search.advance();
  typename SubSearches<S>::Item sub(search);
  searchable(element).search(sub);
  for (auto* found : sub.getItems()) {
    search.addItem(found);
  }
}

// Item search of a generic or dynamic collection; the cursor is on its name.
template <class S, class ForEach, class FindFirst>
void searchItems(S& search, ForEach&& forEach, FindFirst&& findFirst) {
  const std::string element = requireElement(search.next());
  if (element[0] == '*') {
    const std::string part = element.substr(1);
    forEach([&](auto& item) {
      const std::string& name = searchable(item).getName();
      SearchLevelGuard level(search, name);
      if (!search.isLast()) {
        searchBelow(search, item);
      } else if (part.empty() || name.find(part) != std::string::npos) {
        search.addItem(&item);
      }
    });
  } else if (auto* item = findFirst(element)) {
    if (search.isLast()) {
      search.addItem(item);
    } else {
      searchBelow(search, *item);
    }
  }
}

// Item search of a typed collection: each chosen element whose attribute
// sub-search finds something.
template <class S, class ForEach, class FindFirst>
void searchTypedItems(S& search, ForEach&& forEach, FindFirst&& findFirst) {
  const std::string current = requireElement(search.current());
  auto visit = [&search](auto& element) {
    if (attributesMatch(search, element)) {
      search.addItem(&element);
    }
  };
  if (current[0] == '*') {
    forEach(visit);
  } else if (auto* element = findFirst(current)) {
    visit(*element);
  }
}

}  // namespace zelk::detail
