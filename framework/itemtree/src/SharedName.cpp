#include "zelk/SharedName.h"

#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace zelk::detail {
namespace {

struct NameTable {
  std::mutex lock;
  // Keys view the text of their own entry, which never moves.
  std::unordered_map<std::string_view, std::unique_ptr<SharedName::Entry>> entries;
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
