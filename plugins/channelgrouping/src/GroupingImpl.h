#pragma once

// The engine behind both grouping services: links and unlinks items in the
// mixer tree's chains and carries a change made on one item to its link
// partners and ganged items, as a copy or as a relative move through a value
// table with an overrange memory. GangT answers isGanged(item) and members()
// (the ganged items in set order). Main thread only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "LinkChain.h"
#include "copypaste/CopyPaste.h"
#include "maplogic/TableStep.h"
#include "mixer/Mixer.h"
#include "tables/Tables.h"
#include "zelk/Attribute.h"

namespace channelgrouping {

// The function and parameter named by a change, as the engine finds them on
// one item.
struct NamedTarget {
  mixer::Parameter* parameter = nullptr;
  zelk::Attribute* attribute = nullptr;
};

// Whether a function or parameter follows its partners: no "Link", or one
// that is not 0.
inline bool followsLink(const zelk::Attributes& attributes) { return longAttribute(attributes, "Link", 1) != 0; }

template <class Linked, class GangT>
class GroupingImpl {
 public:
  using T = typename Linked::Item;

  explicit GroupingImpl(std::size_t limit) : chains_(limit) {}

  const LinkChain<Linked>& chains() const { return chains_; }

  bool isGanged(T& item, const GangT& gang) const { return gang.isGanged(item); }

  bool isLinked(T& item) const { return longAttribute(chains_.first(item)->getAttributes(), "Width", 0) > 1; }

  void linkList(const std::vector<T*>& items, copypaste::CopyPaste* copy) {
    if (items.empty() || items.front() == nullptr) return;
    T& head = *items.front();
    for (std::size_t i = 1; i < items.size(); ++i) {
      if (items[i] == nullptr || items[i - 1] == nullptr) continue;
      if (copy != nullptr) copy->copyChannelFunctions(head.functions(), items[i]->functions());
      attach(*items[i - 1], *items[i]);
    }
  }

  void linkPair(T& first, T& second, bool fromSecond, copypaste::CopyPaste* copy) {
    if (copy != nullptr) {
      T& from = fromSecond ? second : first;
      T& to = fromSecond ? first : second;
      copy->copyChannelFunctions(from.functions(), to.functions());
      copy->copyChannelAttributes(from.getAttributes(), to.getAttributes());
    }
    attach(first, second);
  }

  // Links b after a. Every chain stays symmetric: a's former next follows b
  // (b's own tail, if any, is left as a chain of its own), b leaves the chain
  // it stood in, and b already in a's chain is taken out of it first.
  void attach(T& a, T& b) {
    if (chains_.next(a) == &b || &a == &b) {
      chains_.updateWidth(a);
      return;
    }
    const std::vector<T*> own = chains_.chain(a);
    if (std::find(own.begin(), own.end(), &b) != own.end()) takeOut(b);
    std::vector<T*> touched;
    if (T* before = chains_.previous(b); before != nullptr && before != &a) {
      if (chains_.next(*before) == &b) chains_.setNext(*before, nullptr);
      touched.push_back(before);
    }
    if (T* after = chains_.next(a); after != nullptr) {
      if (T* tail = chains_.next(b); tail != nullptr && tail != after) {
        if (chains_.previous(*tail) == &b) chains_.setPrevious(*tail, nullptr);
        touched.push_back(tail);
      }
      chains_.setNext(b, after);
      chains_.setPrevious(*after, &b);
    }
    chains_.setNext(a, &b);
    chains_.setPrevious(b, &a);
    chains_.updateWidth(a);
    for (T* item : touched)
      chains_.updateWidth(*item);
  }

  // Separates a and b: when b is a's next the chain splits between them;
  // otherwise a leaves its chain and its former neighbours close the gap.
  void unlink(T& a, T& b) {
    T* joinedNeighbour = nullptr;
    if (chains_.next(a) == &b) {
      chains_.setNext(a, nullptr);
      chains_.setPrevious(b, nullptr);
    } else if (&a != &b) {
      joinedNeighbour = takeOut(a);
    }
    chains_.updateWidth(a);
    chains_.updateWidth(b);
    if (joinedNeighbour != nullptr) chains_.updateWidth(*joinedNeighbour);
  }

  void assignToLinked(T& item, const GangT& gang, const zelk::Attribute& source, const std::string& function,
                      const std::string& parameter, const std::string& attribute) {
    // An item alone in its chain and in no gang has nobody to tell: most
    // changes (a paste writes hundreds) end here.
    if (chains_.alone(item) && !gang.isGanged(item)) return;
    const Change change{function, parameter, attribute};
    Visited visited{&item};
    if (longAttribute(item.getAttributes(), "Unlink", 0) == 0) {
      chainCopy(item, change, source, true, visited);
    }
    if (!gang.isGanged(item)) return;
    for (T* member : gang.members()) {
      if (contains(visited, member)) continue;
      copyTo(*member, change, source, false);
      visited.push_back(member);
      chainCopy(*member, change, source, false, visited);
    }
  }

  void changeLinkedBy(T& item, const GangT& gang, double delta, const tables::Table& table, const std::string& function,
                      const std::string& parameter, const std::string& attribute) {
    const Change change{function, parameter, attribute};
    foldGangedOverrange(item, gang, function, parameter);
    resetChainOverrange(item, function, parameter);
    Visited visited{&item};
    chainMove(item, change, delta, table, true, visited);
    if (!gang.isGanged(item)) return;
    for (T* member : gang.members()) {
      if (contains(visited, member)) continue;
      moveBy(*member, change, delta, table, false);
      visited.push_back(member);
      chainMove(*member, change, delta, table, false, visited);
    }
  }

  void registerUnlinkedAttribute(const std::string& function, const std::string& parameter,
                                 const std::string& attribute) {
    unlinked_.insert({function, parameter, attribute});
  }

  // What a ganged item's move left beyond the table is folded back into the
  // other ganged items' values before the next move.
  void foldGangedOverrange(T& item, const GangT& gang, const std::string& function, const std::string& parameter) {
    if (!gang.isGanged(item)) return;
    zelk::Attribute* own = overrangeOf(item, function, parameter);
    if (own == nullptr) return;
    const double o = own->getValueAsDouble();
    own->setValue(0.0);
    if (o == 0) return;
    Visited visited{&item};
    for (T* member : gang.members()) {
      if (contains(visited, member)) continue;
      visited.push_back(member);
      zelk::Attribute* rest = overrangeOf(*member, function, parameter);
      if (rest == nullptr) continue;
      mixer::Parameter& named = *findParameter(*member, function, parameter, false);
      zelk::Attribute* value = named.getAttributes().lookup("Value");
      if (value == nullptr) value = named.getAttributes().lookup("AudioValue");
      if (value == nullptr) continue;
      const double r = rest->getValueAsDouble();
      rest->setValue(0.0);
      if (value->getType() == zelk::kTypeLong) {
        value->setValue(static_cast<std::int32_t>(value->getValueAsLong() + static_cast<std::int32_t>(std::trunc(r)) -
                                                  static_cast<std::int32_t>(std::trunc(o))));
      } else if (value->getType() == zelk::kTypeDouble) {
        value->setValue(value->getValueAsDouble() + r - o);
      }
    }
  }

 private:
  struct Change {
    const std::string& function;
    const std::string& parameter;
    const std::string& attribute;
  };
  // Few items take part in one change (a gang and its partners): a vector
  // searched from the front beats a node set.
  using Visited = std::vector<T*>;

  static bool contains(const Visited& visited, T* item) {
    return std::find(visited.begin(), visited.end(), item) != visited.end();
  }

  // Takes the item out of its chain, joining its neighbours; gives the one
  // neighbour whose chain is left (null when it had none).
  T* takeOut(T& item) {
    T* before = chains_.previous(item);
    T* after = chains_.next(item);
    if (after != nullptr) chains_.setNext(item, nullptr);
    if (before != nullptr) chains_.setPrevious(item, nullptr);
    if (before != nullptr && chains_.next(*before) == &item) chains_.setNext(*before, after);
    if (after != nullptr && chains_.previous(*after) == &item) chains_.setPrevious(*after, before);
    return before != nullptr ? before : after;
  }

  // The item's function and parameter of that name; with checked, each must
  // follow its link. Null when either is missing (or does not follow).
  static mixer::Parameter* findParameter(T& item, const std::string& function, const std::string& parameter,
                                         bool checked) {
    mixer::Function* named = item.functions().lookup(function);
    if (named == nullptr || (checked && !followsLink(named->getAttributes()))) return nullptr;
    mixer::Parameter* found = named->parameters().lookup(parameter);
    if (found == nullptr || (checked && !followsLink(found->getAttributes()))) return nullptr;
    return found;
  }

  static zelk::Attribute* overrangeOf(T& item, const std::string& function, const std::string& parameter) {
    if (function.empty()) return nullptr;
    mixer::Parameter* named = findParameter(item, function, parameter, false);
    if (named == nullptr) return nullptr;
    zelk::Attribute* overrange = named->getAttributes().lookup("Overrange");
    return overrange != nullptr && overrange->getType() == zelk::kTypeDouble ? overrange : nullptr;
  }

  // The linked test of a change on an item: a missing function counts as
  // linked, as does an empty function name.
  static bool changeFollows(T& item, const Change& change) {
    if (change.function.empty()) return true;
    const mixer::Function* named = item.functions().lookup(change.function);
    if (named == nullptr) return true;
    if (!followsLink(named->getAttributes())) return false;
    const mixer::Parameter* found = named->parameters().lookup(change.parameter);
    return found == nullptr || followsLink(found->getAttributes());
  }

  bool stopsAtChain(T& item, const Change& change, bool checked) const {
    if (checked && !changeFollows(item, change)) return true;
    return unlinked_.count({change.function, change.parameter, change.attribute}) != 0;
  }

  static zelk::Attribute* targetOf(T& item, const Change& change, bool checked) {
    if (change.function.empty()) return item.getAttributes().lookup(change.attribute);
    mixer::Parameter* named = findParameter(item, change.function, change.parameter, checked);
    return named != nullptr ? named->getAttributes().lookup(change.attribute) : nullptr;
  }

  static void copyTo(T& item, const Change& change, const zelk::Attribute& source, bool checked) {
    if (zelk::Attribute* target = targetOf(item, change, checked)) target->assign(source);
  }

  void chainCopy(T& item, const Change& change, const zelk::Attribute& source, bool checked, Visited& visited) {
    if (stopsAtChain(item, change, checked)) return;
    for (T* partner : chains_.chain(item)) {
      if (contains(visited, partner)) continue;
      copyTo(*partner, change, source, checked);
      visited.push_back(partner);
    }
  }

  void chainMove(T& item, const Change& change, double delta, const tables::Table& table, bool checked,
                 Visited& visited) {
    if (stopsAtChain(item, change, checked)) return;
    for (T* partner : chains_.chain(item)) {
      if (contains(visited, partner)) continue;
      moveBy(*partner, change, delta, table, checked);
      visited.push_back(partner);
    }
  }

  void resetChainOverrange(T& item, const std::string& function, const std::string& parameter) {
    zelk::Attribute* own = overrangeOf(item, function, parameter);
    if (own == nullptr) return;
    own->setValue(0.0);
    for (T* partner : chains_.chain(item)) {
      if (partner == &item) continue;
      if (zelk::Attribute* other = overrangeOf(*partner, function, parameter)) other->setValue(0.0);
    }
  }

  template <class V>
  static V clampWithOverrange(V x, V lo, V hi, zelk::Attribute& overrange) {
    const double r = overrange.getValueAsDouble();
    if (r != 0) x += std::is_integral_v<V> ? static_cast<V>(std::trunc(r)) : static_cast<V>(r);
    if (x < lo) {
      overrange.setValue(static_cast<double>(x - lo));
      return lo;
    }
    if (x > hi) {
      overrange.setValue(static_cast<double>(x - hi));
      return hi;
    }
    overrange.setValue(0.0);
    return x;
  }

  static void moveBy(T& item, const Change& change, double delta, const tables::Table& table, bool checked) {
    const auto steps = static_cast<std::int32_t>(std::trunc(delta));
    if (change.function.empty()) {
      if (zelk::Attribute* own = item.getAttributes().lookup(change.attribute)) {
        maplogic::stepThroughTable(*own, table, steps);
      }
      return;
    }
    mixer::Parameter* named = findParameter(item, change.function, change.parameter, checked);
    if (named == nullptr) return;
    zelk::Attribute* target = named->getAttributes().lookup(change.attribute);
    if (target == nullptr) return;
    zelk::Attribute& overrange = named->getAttributes().find("Overrange");
    const std::int32_t lo = table.getMinIndex();
    const std::int32_t hi = table.getMaxIndex();
    const bool byIndex = table.isIncrementIndex();
    if (target->getType() == zelk::kTypeLong) {
      if (byIndex) {
        const std::int32_t i = clampWithOverrange(table.getIndex(target->getValueAsLong()) + steps, lo, hi, overrange);
        target->setValue(table.getValueAsLong(static_cast<std::uint32_t>(i)));
      } else {
        const std::int32_t low = table.getValueAsLong(static_cast<std::uint32_t>(lo));
        const std::int32_t high = table.getValueAsLong(static_cast<std::uint32_t>(hi));
        target->setValue(clampWithOverrange(target->getValueAsLong() + steps, low, high, overrange));
      }
    } else if (target->getType() == zelk::kTypeDouble) {
      if (byIndex) {
        const std::int32_t i =
            clampWithOverrange(table.getIndex(target->getValueAsDouble()) + steps, lo, hi, overrange);
        target->setValue(table.getValueAsDouble(static_cast<std::uint32_t>(i)));
      } else {
        const double low = table.getValueAsDouble(static_cast<std::uint32_t>(lo));
        const double high = table.getValueAsDouble(static_cast<std::uint32_t>(hi));
        target->setValue(clampWithOverrange(target->getValueAsDouble() + delta, low, high, overrange));
      }
    }
  }

  LinkChain<Linked> chains_;
  std::set<std::tuple<std::string, std::string, std::string>> unlinked_;
};

}  // namespace channelgrouping
