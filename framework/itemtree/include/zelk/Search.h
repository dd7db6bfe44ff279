#pragma once

// A search carries a parsed path with a cursor and collects what matches while
// items, collections and attributes walk it. Paths are narrow; elements are
// separated by backslashes; an element beginning with '*' matches everything at
// its position; the last element may carry a condition ('=', '<' or '>' and a
// value). Searches run on the thread that owns the trees and take no lock.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"

namespace zelk {

class Attribute;
class GenericItem;

class ZELK_EXPORT SearchSpecification {
 public:
  // Moves to the next element and returns it ("" at the end).
  virtual std::string next() = 0;
  // The element under the cursor, "" at the end.
  virtual std::string current() const = 0;
  virtual void advance() = 0;
  // True on the last element or at the end.
  virtual bool isLast() const = 0;
  // The element after the cursor's, "" when there is none.
  virtual std::string peekNext() const = 0;
  // Names for a name-list search; a path has none.
  virtual std::vector<std::string> getNames() const = 0;
  virtual void endNames() = 0;
  virtual bool hasCondition() const = 0;
  virtual std::wstring getConditionValue() const = 0;
  virtual std::string getConditionOperator() const = 0;
  // Save and restore the cursor; the walk always pairs them.
  virtual void pushPosition() = 0;
  virtual void popPosition() = 0;
  virtual ~SearchSpecification() = default;
};

// Collects attributes of mutable trees.
class ZELK_EXPORT Search : public SearchSpecification {
 public:
  virtual void addResult(Attribute* attribute) = 0;
  virtual std::vector<Attribute*> getResults() const = 0;
  // Whether a value satisfies the condition; an empty condition value always does.
  virtual bool matches(const std::wstring& value) const = 0;
  virtual bool matches(double value) const = 0;
  virtual bool matches(std::int32_t value) const = 0;
  virtual void enterLevel(const std::string& levelName) = 0;
};

// Collects attributes of constant trees.
class ZELK_EXPORT ConstSearch : public SearchSpecification {
 public:
  virtual void addResult(const Attribute* attribute) = 0;
  virtual std::vector<const Attribute*> getResults() const = 0;
  virtual bool matches(const std::wstring& value) const = 0;
  virtual bool matches(double value) const = 0;
  virtual bool matches(std::int32_t value) const = 0;
  virtual void enterLevel(const std::string& levelName) = 0;
};

// Collects items of type T (GenericItem for the generic walk).
template <class T>
class ZELK_EXPORT ItemSearch : public SearchSpecification {
 public:
  virtual void addItem(T* item) = 0;
  virtual std::vector<T*> getItems() const = 0;
  virtual void enterLevel(const std::string& levelName) = 0;
};

template <class T>
class ZELK_EXPORT ConstItemSearch : public SearchSpecification {
 public:
  virtual void addItem(const T* item) = 0;
  virtual std::vector<const T*> getItems() const = 0;
  virtual void enterLevel(const std::string& levelName) = 0;
};

// Hands an item search to a plug-in's root: the root itself is the find
// when the search ends at it, else the root searches the rest. A plug-in
// without a root finds nothing.
template <class Item, class S>
void forwardToRoot(Item* root, S& search) {
  if (root == nullptr) {
    return;
  }
  if (search.isLast()) {
    search.addItem(root);
    return;
  }
  search.advance();
  root->search(search);
}

}  // namespace zelk
