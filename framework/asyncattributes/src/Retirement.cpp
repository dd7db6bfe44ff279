#include "Retirement.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

#include "Message.h"

namespace zelk::async {
namespace {

struct RetiredTable {
  std::atomic<std::uint64_t> nextSequence{1};
  std::atomic<std::uint64_t> inFlight{0};
  std::atomic<std::size_t> size{0};
  std::mutex mutex;
  // Target address -> counter value when it was last retired.
  std::unordered_map<const void*, std::uint64_t> retired;
};

// Never destroyed: messages may still be freed while the process exits.
RetiredTable& table() {
  static auto* instance = new RetiredTable;
  return *instance;
}

}  // namespace

std::uint64_t enterFlight() {
  RetiredTable& t = table();
  // Counted in flight before it takes its number: a retirement that sees no
  // message in flight therefore precedes every number still to be taken.
  t.inFlight.fetch_add(1);
  return t.nextSequence.fetch_add(1);
}

void leaveFlight() { table().inFlight.fetch_sub(1); }

void retireTarget(const void* target) {
  if (target == nullptr) {
    return;
  }
  RetiredTable& t = table();
  if (t.inFlight.load() == 0) {
    return;
  }
  std::lock_guard lock(t.mutex);
  if (t.inFlight.load() == 0) {
    return;
  }
  t.retired[target] = t.nextSequence.fetch_add(1);
  t.size.store(t.retired.size());
}

bool outlivedTarget(const Message& message) {
  RetiredTable& t = table();
  if (t.size.load() == 0) {
    return false;
  }
  std::lock_guard lock(t.mutex);
  auto it = t.retired.find(message.target());
  return it != t.retired.end() && message.sequence() < it->second;
}

void tidyRetired() {
  RetiredTable& t = table();
  if (t.size.load() == 0) {
    return;
  }
  std::lock_guard lock(t.mutex);
  // Under the lock, so no retirement can slip in between the test and the
  // clear: an entry made later was made while a message was in flight.
  if (t.inFlight.load() == 0) {
    t.retired.clear();
    t.size.store(0);
  }
}

}  // namespace zelk::async
