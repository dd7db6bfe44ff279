#pragma once

// Turning templates into items: the creation walk (an item gains the children
// and attributes its template lists, each child with its whole subtree before
// the next), the completion walk (items built earlier are found again by name
// and one more child collection is filled) and the two attribute rules.
//
// A level describes one kind of item of a builder's chain: the collection its
// children go to (none for a leaf), the level of those children and the
// attribute rule. Levels reach the typed collections of the model trees
// through their own accessors, so one walk serves every tree.
//
// Before a walk touches a tree, the same walk is checked against the
// templates alone: every template an entry names must exist in the
// collection the entry points at, so a description that is not consistent
// ends in a DescriptionError naming the entry's file, line and template, with
// the tree as it was.

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "treefactory/DescriptionReader.h"
#include "zelk/Item.h"

namespace treefactory {

// `Defaults`: every attribute starts at its type's default, an attribute
// "Name" takes the item's name. `Values`: the entries' Value texts, an
// attribute "Name" without a Value takes the item's name.
enum class AttributeRule { Defaults, Values };

struct Level {
  AttributeRule rule = AttributeRule::Defaults;
  // The level of the children; null for a leaf.
  const Level* child = nullptr;
  // On the item's child collection of this level (not set for a leaf).
  std::function<zelk::GenericItem&(zelk::GenericItem&, const std::string&)> add;
  std::function<zelk::GenericItem&(zelk::GenericItem&, const std::string&)> find;
  std::function<void(zelk::GenericItem&, std::size_t)> reserveMore;
};

// A leaf level.
inline Level leafLevel(AttributeRule rule) { return Level{rule, nullptr, {}, {}, {}}; }

// A level whose children live in the collection `get` gives of an item of
// type Parent.
template <class Parent, class Get>
Level collectionLevel(AttributeRule rule, const Level& child, Get get) {
  Level level;
  level.rule = rule;
  level.child = &child;
  level.add = [get](zelk::GenericItem& item, const std::string& name) -> zelk::GenericItem& {
    return get(static_cast<Parent&>(item)).add(name);
  };
  level.find = [get](zelk::GenericItem& item, const std::string& name) -> zelk::GenericItem& {
    return get(static_cast<Parent&>(item)).find(name);
  };
  level.reserveMore = [get](zelk::GenericItem& item, std::size_t count) {
    get(static_cast<Parent&>(item)).reserveMore(count);
  };
  return level;
}

// Adds one attribute per entry to the item, in entry order; never replaces.
void applyAttributes(zelk::GenericItem& item, const Entries& entries, AttributeRule rule);

// The creation walk: the item gains the children and attributes of the named
// template of the collection. No collection: nothing. Undefined name: no
// entries (the check below refuses it first).
void instantiate(const Level& level, zelk::GenericItem& item, const std::wstring& templateName, const Types* types);

// The completion walk along the chain: every level but the last finds the
// existing child of each entry's name (zelk::NotFoundException when there is
// none) and goes on with it; the last adds new children of its level and
// instantiates them. Adds no attributes to the items it passes.
void complete(const std::vector<const Level*>& chain, zelk::GenericItem& item, const std::wstring& templateName,
              const Types* types);

// Checks walks before they run: every named template must exist.
class WalkCheck {
 public:
  // The named top template, and below it every template the creation walk
  // would use. `askedBy` is the entry that names the template (null for the
  // top one, which is then named by the collection).
  void instantiation(const Level& level, const std::wstring& templateName, const Types* types,
                     const TypeFactory* askedBy = nullptr);
  // Every template the completion walk along the chain would use.
  void completion(const std::vector<const Level*>& chain, const std::wstring& templateName, const Types* types,
                  const TypeFactory* askedBy = nullptr);

 private:
  void completion(const std::vector<const Level*>& chain, std::size_t depth, const std::wstring& templateName,
                  const Types* types, const TypeFactory* askedBy);
  // A template checked once at one level is not checked again.
  std::set<std::pair<const Level*, const Types::Template*>> checked_;
};

// One walk of a builder's sequence: the links it needs (retargets), then a
// creation walk at `creation` or a completion walk along `chain`, on the
// named template of `top`.
struct Walk {
  std::function<void()> arrange;
  const Types* top = nullptr;
  const Level* creation = nullptr;
  std::vector<const Level*> chain;
};

// Checks every walk with its links in place: DescriptionError for a template
// that is not there.
void checkWalks(const std::vector<Walk>& walks, const std::wstring& templateName);

// Checks every walk with its links in place, then runs the walks in order on
// the item: a description fault raises before the item changes.
void runWalks(const std::vector<Walk>& walks, zelk::GenericItem& item, const std::wstring& templateName);

}  // namespace treefactory
