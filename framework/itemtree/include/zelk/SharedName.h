#pragma once

// The name of an attribute or an item, shared by every one of that name: the
// Gain of one channel and the Gain of the next, or the mapping "Mode 3" of
// every control, hold the same text, so each carries a pointer instead of a
// string. The text lives in the process's one table (in the item-tree store
// library, libZelkItemStore.so) as long as a name uses it, whichever module
// made the name and whichever lets it go; the empty name is not in it and
// costs no lock, so a stack-held context attribute takes none. Names are made
// and destroyed on any thread; the table has its lock. Sharing a held name and
// letting go of one that others still hold stay inline and take no call into
// the library: only a lookup by text and the last user's going reach the
// table.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace zelk::detail {

class ZELK_EXPORT SharedName {
 public:
  explicit SharedName(std::string_view text) : entry_(text.empty() ? nullptr : acquire(text)) {}
  ~SharedName() {
    if (entry_ != nullptr) {
      letGo(entry_);
    }
  }
  SharedName(const SharedName&) = delete;
  SharedName& operator=(const SharedName&) = delete;

  const std::string& str() const { return textOf(entry_); }

  // Takes the new text before it lets the old go, so a text that is the old
  // name itself stays valid for the change. A reference from str() taken
  // before is not to be used after.
  void reset(std::string_view text) {
    const Entry* const old = entry_;
    entry_ = text.empty() ? nullptr : acquire(text);
    if (old != nullptr) {
      letGo(old);
    }
  }

  // How many different names the table holds (for tests).
  static std::size_t tableSize();

  // The table holds its entries in place (an entry never moves); the count
  // changes while the text, the table's key, stays.
  struct Entry {
    std::string text;
    mutable std::size_t users;
  };

  // The table holds one entry per text, so two names held at once are the
  // same text exactly when they hold the same entry (null for the empty
  // name).
  const Entry* entry() const noexcept { return entry_; }

  // For a holder that keeps the entry in a word it also uses for something
  // else (an attribute keeps its name or its listener block in one word):
  // take() gives the entry up without letting it go, and a SharedName made
  // with Adopted from it takes it over again; the text stays where it is.
  struct Adopted {};
  SharedName(Adopted, const Entry* entry) noexcept : entry_(entry) {}
  // One more user of the entry held here, for such a holder: a builder that
  // names thousands of attributes alike holds the name once and shares it,
  // without a lookup in the table (the name held here keeps the entry).
  const Entry* share() const noexcept {
    // The count cannot reach zero meanwhile, as this holder is one of them;
    // so the entry needs neither the lock nor an order with other counts.
    if (entry_ != nullptr) {
      usersOf(entry_).fetch_add(1, std::memory_order_relaxed);
    }
    return entry_;
  }
  const Entry* take() noexcept {
    const Entry* const entry = entry_;
    entry_ = nullptr;
    return entry;
  }
  static const std::string& textOf(const Entry* entry) { return entry != nullptr ? entry->text : emptyText(); }

 private:
  static std::atomic_ref<std::size_t> usersOf(const Entry* entry) { return std::atomic_ref<std::size_t>(entry->users); }

  // One user fewer. A count that stays above zero drops here without the
  // table's lock; the last user, when lookups could be finding the entry
  // again, and a holder that meets another thread's change of the count go
  // to the table.
  static void letGo(const Entry* entry) {
    std::atomic_ref<std::size_t> users = usersOf(entry);
    std::size_t count = users.load(std::memory_order_relaxed);
    // A holder's reads of the text come before the last holder deletes it.
    if (count > 1 &&
        users.compare_exchange_strong(count, count - 1, std::memory_order_release, std::memory_order_relaxed)) {
      return;
    }
    release(entry);
  }

  static const Entry* acquire(std::string_view text);
  static void release(const Entry* entry);
  static const std::string& emptyText();

  const Entry* entry_;
};

}  // namespace zelk::detail
