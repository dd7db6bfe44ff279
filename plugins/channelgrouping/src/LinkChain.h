#pragma once

// The link chains of the mixer tree, read and written through the items'
// reference attributes: LinkedChannels walks "Next Attached Channel" and
// "Last Attached Channel" of mixer channels, LinkedEffects the "... Effect"
// pair of mixer effects. The chains come back with every show, so a walk
// never trusts them: it stops after as many steps as the mixer has items of
// its kind, and a cycle is traced once per walker. Main thread only.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"

namespace channelgrouping {

struct LinkedChannels {
  using Item = mixer::Channel;
  using Reference = mixer::ChannelReference;
  static constexpr const char* next = "Next Attached Channel";
  static constexpr const char* previous = "Last Attached Channel";
  static constexpr const wchar_t* kind = L"channel";
  static const zelk::CollectionInterface<mixer::Channel>& items(const mixer::Mixer& mixer) { return mixer.channels(); }
};

struct LinkedEffects {
  using Item = mixer::Effect;
  using Reference = mixer::EffectReference;
  static constexpr const char* next = "Next Attached Effect";
  static constexpr const char* previous = "Last Attached Effect";
  static constexpr const wchar_t* kind = L"effect";
  static const zelk::CollectionInterface<mixer::Effect>& items(const mixer::Mixer& mixer) { return mixer.effects(); }
};

// A long attribute's value, or fallback when the item lacks it or it holds
// another type.
inline std::int32_t longAttribute(const zelk::Attributes& attributes, const char* name, std::int32_t fallback) {
  const zelk::Attribute* attribute = attributes.lookup(name);
  if (attribute == nullptr || attribute->getType() != zelk::kTypeLong) return fallback;
  return attribute->getValueAsLong();
}

template <class Linked>
class LinkChain {
 public:
  using T = typename Linked::Item;

  // limit: the number of items of this kind in the mixer (at least 1).
  explicit LinkChain(std::size_t limit) : limit_(std::max<std::size_t>(limit, 1)) {}

  std::size_t limit() const { return limit_; }

  T* next(const T& item) const { return referenced(item, Linked::next); }
  // Whether the item has neither a next nor a previous item, its two
  // attributes looked up by names held once.
  bool alone(const T& item) const {
    static const std::string nextName(Linked::next), previousName(Linked::previous);
    return referenced(item, nextName) == nullptr && referenced(item, previousName) == nullptr;
  }
  T* previous(const T& item) const { return referenced(item, Linked::previous); }

  // Sets the reference when the item has the attribute; null clears it.
  void setNext(T& item, T* target) const { write(item, Linked::next, target); }
  void setPrevious(T& item, T* target) const { write(item, Linked::previous, target); }

  // The first item of the item's chain, found along the previous
  // references; the item itself when they run in a cycle.
  T* first(T& item) const {
    T* current = &item;
    std::vector<T*> walked{current};
    for (std::size_t step = 1; step <= limit_; ++step) {
      T* before = previous(*current);
      if (before == nullptr) return current;
      if (std::find(walked.begin(), walked.end(), before) != walked.end()) break;
      walked.push_back(before);
      current = before;
    }
    traceCycle(item);
    return &item;
  }

  // The items of the item's chain from its first along the next references,
  // each once and at most limit of them.
  std::vector<T*> chain(T& item) const {
    std::vector<T*> items{first(item)};
    while (items.size() < limit_) {
      T* after = next(*items.back());
      if (after == nullptr) return items;
      if (std::find(items.begin(), items.end(), after) != items.end()) {
        traceCycle(item);
        return items;
      }
      items.push_back(after);
    }
    if (next(*items.back()) != nullptr) traceCycle(item);
    return items;
  }

  // Whether a and b are in one chain as the link page asks it: a is the first
  // item of b's chain or b the first of a's.
  bool sameChainByFirst(T& a, T& b) const { return first(b) == &a || first(a) == &b; }

  // "Width" of the chain's first item becomes the chain's size, of every
  // other item 0; an item without "Width" ends the update there.
  void updateWidth(T& item) const {
    const std::vector<T*> items = chain(item);
    for (std::size_t i = 0; i < items.size(); ++i) {
      zelk::Attribute* width = items[i]->getAttributes().lookup("Width");
      if (width == nullptr || width->getType() != zelk::kTypeLong) return;
      width->setValue(static_cast<std::int32_t>(i == 0 ? items.size() : 0));
    }
  }

 private:
  static T* referenced(const T& item, const std::string& name) {
    const zelk::Attribute* reference = item.getAttributes().lookup(name);
    if (reference == nullptr || reference->getType() != zelk::kTypeItemReference) return nullptr;
    return dynamic_cast<T*>(reference->getValueAsItemReference().getItem());
  }

  static void write(T& item, const char* name, T* target) {
    zelk::Attribute* reference = item.getAttributes().lookup(name);
    if (reference == nullptr || reference->getType() != zelk::kTypeItemReference) return;
    reference->setValue(target != nullptr ? target->getReference() : typename Linked::Reference());
  }

  void traceCycle(const T& item) const {
    if (cycleTraced_) return;
    cycleTraced_ = true;
    plat::debugOutput(std::wstring(L"ChannelGrouping: the link chain of ") + Linked::kind + L" \"" +
                      plat::fromUtf8(item.getName()) + L"\" runs in a cycle or past " + std::to_wstring(limit_) +
                      L" items; walks stop there\n");
  }

  std::size_t limit_;
  mutable bool cycleTraced_ = false;
};

}  // namespace channelgrouping
