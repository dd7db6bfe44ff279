#include "zelk/SharedName.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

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

  // Not noexcept, so the map keeps each key's hash beside it and a lookup
  // never hashes the keys it passes on its way.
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

struct NameTable {
  std::mutex lock;
  // Keys view the text of their own entry, which never moves.
  std::unordered_map<std::string_view, std::unique_ptr<SharedName::Entry>, NameHash> entries;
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
    ++found->second->users;
    return found->second.get();
  }
  auto entry = std::make_unique<Entry>(Entry{std::string(text), 1});
  const Entry* made = entry.get();
  t.entries.emplace(std::string_view(made->text), std::move(entry));
  return made;
}

void SharedName::release(const Entry* entry) {
  NameTable& t = table();
  const std::lock_guard<std::mutex> lock(t.lock);
  const auto found = t.entries.find(std::string_view(entry->text));
  if (found == t.entries.end() || --found->second->users > 0) {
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
