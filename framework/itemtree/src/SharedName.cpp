#include "zelk/SharedName.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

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

  using is_transparent = void;

  // Not noexcept, so the table keeps each entry's hash beside it and a
  // lookup never hashes the entries it passes on its way.
  std::size_t operator()(const SharedName::Entry& entry) const { return (*this)(std::string_view(entry.text)); }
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
    return static_cast<std::size_t>(hash ^ (hash >> 32));
  }
};

// Entries are compared by their text, and found by a text alone.
struct NameEqual {
  using is_transparent = void;
  bool operator()(const SharedName::Entry& a, const SharedName::Entry& b) const { return a.text == b.text; }
  bool operator()(std::string_view a, const SharedName::Entry& b) const { return a == b.text; }
  bool operator()(const SharedName::Entry& a, std::string_view b) const { return a.text == b; }
};

struct NameTable {
  std::mutex lock;
  // One node per name with its entry in it, which never moves.
  std::unordered_set<SharedName::Entry, NameHash, NameEqual> entries;
};

// Never destroyed, so that an attribute destroyed late (by another static's
// destructor) still finds it. When the last name goes the table gives its
// buckets back, so a module unloaded with its attributes gone leaves nothing.
NameTable& table() {
  alignas(NameTable) static unsigned char storage[sizeof(NameTable)];
  static NameTable* const instance = new (storage) NameTable;
  return *instance;
}

}  // namespace

const SharedName::Entry* SharedName::acquire(std::string_view text) {
  NameTable& t = table();
  const std::lock_guard<std::mutex> lock(t.lock);
  const auto found = t.entries.find(text);
  if (found != t.entries.end()) {
    ++found->users;
    return &*found;
  }
  return &*t.entries.insert(Entry{std::string(text), 1}).first;
}

void SharedName::release(const Entry* entry) {
  NameTable& t = table();
  const std::lock_guard<std::mutex> lock(t.lock);
  const auto found = t.entries.find(std::string_view(entry->text));
  if (found == t.entries.end() || --found->users > 0) {
    return;
  }
  t.entries.erase(found);
  if (t.entries.empty()) {
    decltype(t.entries)().swap(t.entries);
  }
}

std::size_t SharedName::tableSize() {
  NameTable& t = table();
  const std::lock_guard<std::mutex> lock(t.lock);
  return t.entries.size();
}

const std::string& SharedName::emptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace zelk::detail
