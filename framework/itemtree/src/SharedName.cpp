#include "zelk/SharedName.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>

#include "platform/short_lock.h"

namespace zelk::detail {
namespace {

// Every attribute made asks the table for its name, a million times in a
// large model's start, so names are hashed a word at a time with a multiply
// and a fold, reading the last word where it ends (overlapping the one
// before) so that every read has a fixed width and none leaves the text.
struct NameHash {
  static std::uint64_t word(const char* at) {
    std::uint64_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  static std::uint64_t halfWord(const char* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
  }
  static std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
  }

  std::size_t operator()(std::string_view text) const {
    const char* at = text.data();
    const std::size_t size = text.size();
    std::uint64_t hash = mix(0x2545F4914F6CDD1Dull, size);
    if (size >= 8) {
      for (std::size_t i = 0; i + 8 < size; i += 8) {
        hash = mix(hash, word(at + i));
      }
      hash = mix(hash, word(at + size - 8));
    } else if (size >= 4) {
      hash = mix(hash, halfWord(at) | halfWord(at + size - 4) << 32);
    } else if (size > 0) {
      hash = mix(hash, std::uint64_t(std::uint8_t(at[0])) | std::uint64_t(std::uint8_t(at[size / 2])) << 8 |
                           std::uint64_t(std::uint8_t(at[size - 1])) << 16);
    }
    // The table takes its bucket from the low bits: a last multiply and fold
    // spreads names that differ in a digit or two ("Mode 1" to "Mode 999")
    // over them, where they crowded into a few buckets without it.
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }
};

// Whether two texts are the same, read as the hash reads them, in words that
// overlap at the end (the texts of equal hashes are nearly always the same,
// and a call into the C library's compare costs more than comparing a short
// name).
bool sameText(std::string_view a, std::string_view b) {
  const std::size_t size = a.size();
  if (size != b.size()) {
    return false;
  }
  if (size < 8) {
    if (size >= 4) {
      return NameHash::halfWord(a.data()) == NameHash::halfWord(b.data()) &&
             NameHash::halfWord(a.data() + size - 4) == NameHash::halfWord(b.data() + size - 4);
    }
    for (std::size_t i = 0; i < size; ++i) {
      if (a[i] != b[i]) {
        return false;
      }
    }
    return true;
  }
  for (std::size_t i = 0; i + 8 < size; i += 8) {
    if (NameHash::word(a.data() + i) != NameHash::word(b.data() + i)) {
      return false;
    }
  }
  return NameHash::word(a.data() + size - 8) == NameHash::word(b.data() + size - 8);
}

// An entry with its hash, which the table keeps so that it never hashes a
// text twice: not on a lookup's way past other entries, not when it grows,
// not when a name goes; and the next entry of its bucket. One heap block per
// name.
struct Node : SharedName::Entry {
  Node(std::string_view name, std::size_t nameHash) : Entry{std::string(name), 1}, hash(nameHash) {}
  std::size_t hash;
  Node* next = nullptr;
};

// The count of an entry changes under the table's lock while other threads
// read it to let a shared name go without the lock.
std::atomic_ref<std::size_t> countOf(const SharedName::Entry& entry) {
  return std::atomic_ref<std::size_t>(entry.users);
}

// A power of two of buckets, one word each, at least one for every two names
// (fewer words than the standard set's buckets; with the hash's spread a
// chain is short), so that a bucket is found with a mask; a lookup reads a
// text only where the hashes agree.
class NameTable {
 public:
  // The entry of that text, one more user of it; a new entry for a text not
  // in the table.
  const SharedName::Entry* acquire(std::string_view text) {
    const std::size_t hash = NameHash{}(text);
    const std::lock_guard<plat::ShortLock> hold(lock_);
    if (buckets_ != nullptr) {
      for (Node* node = buckets_[hash & mask_]; node != nullptr; node = node->next) {
        if (node->hash == hash && sameText(node->text, text)) {
          countOf(*node).fetch_add(1, std::memory_order_relaxed);
          return node;
        }
      }
    }
    if (buckets_ == nullptr || used_ + 1 > (mask_ + 1) * 2) {
      grow();
    }
    Node* const node = new Node(text, hash);
    Node*& bucket = buckets_[hash & mask_];
    node->next = bucket;
    bucket = node;
    ++used_;
    return node;
  }

  // One user fewer; the last one takes the entry out. SharedName drops a
  // count above one itself, in one try; a count that another thread changed
  // meanwhile still drops here without the lock: the lock only guards a
  // count of one going to none, which is when acquire could be finding the
  // entry again.
  void release(const SharedName::Entry* entry) {
    std::atomic_ref<std::size_t> users = countOf(*entry);
    std::size_t count = users.load(std::memory_order_relaxed);
    // A holder's reads of the text come before the last holder deletes it.
    while (count > 1) {
      if (users.compare_exchange_weak(count, count - 1, std::memory_order_release, std::memory_order_relaxed)) {
        return;
      }
    }
    const std::lock_guard<plat::ShortLock> hold(lock_);
    if (users.fetch_sub(1, std::memory_order_acq_rel) > 1) {
      return;
    }
    const Node* const node = static_cast<const Node*>(entry);
    Node** link = &buckets_[node->hash & mask_];
    while (*link != node) {
      link = &(*link)->next;
    }
    *link = node->next;
    delete node;
    if (--used_ == 0) {
      // The last name went: the buckets go too, so a process whose trees
      // are gone holds nothing of them.
      delete[] buckets_;
      buckets_ = nullptr;
      mask_ = 0;
    }
  }

  std::size_t size() {
    const std::lock_guard<plat::ShortLock> hold(lock_);
    return used_;
  }

 private:
  void grow() {
    const std::size_t count = buckets_ == nullptr ? kFirstBuckets : (mask_ + 1) * 2;
    Node** const bigger = new Node*[count]();
    const std::size_t mask = count - 1;
    if (buckets_ != nullptr) {
      for (std::size_t i = 0; i <= mask_; ++i) {
        for (Node* node = buckets_[i]; node != nullptr;) {
          Node* const next = node->next;
          node->next = bigger[node->hash & mask];
          bigger[node->hash & mask] = node;
          node = next;
        }
      }
      delete[] buckets_;
    }
    buckets_ = bigger;
    mask_ = mask;
  }

  // A process with few names (a tool, a test) holds a small table.
  static constexpr std::size_t kFirstBuckets = 8;

  plat::ShortLock lock_;
  Node** buckets_ = nullptr;
  std::size_t mask_ = 0;
  std::size_t used_ = 0;
};

// The one table of the process, for the names of every module. Never
// destroyed, so that an attribute destroyed late (by another static's
// destructor, in any module) still finds it.
NameTable& table() {
  alignas(NameTable) static unsigned char storage[sizeof(NameTable)];
  static NameTable* const instance = new (storage) NameTable;
  return *instance;
}

}  // namespace

const SharedName::Entry* SharedName::acquire(std::string_view text) { return table().acquire(text); }

void SharedName::release(const Entry* entry) { table().release(entry); }

std::size_t SharedName::tableSize() { return table().size(); }

const std::string& SharedName::emptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace zelk::detail
