#include "Retirement.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <unordered_map>

#include "Message.h"

namespace zelk::async {
namespace {

// The two counters live on cache lines of their own: senders write the
// first, the receiving threads the second, and neither line is shared with
// the table.
struct RetiredTable {
  // The next number to take; every message and every retirement takes one.
  alignas(64) std::atomic<std::uint64_t> entered{1};
  // Messages deleted, plus retirements: entered - left messages are alive.
  alignas(64) std::atomic<std::uint64_t> left{1};
  alignas(64) std::atomic<std::size_t> size{0};
  std::mutex mutex;
  // Target address -> counter value when it was last retired.
  std::unordered_map<const void*, std::uint64_t> retired;
};

// Never destroyed: messages may still be freed while the process exits.
RetiredTable& table() {
  static auto* instance = new RetiredTable;
  return *instance;
}

// Messages made and deleted per group of targets (by address), in two
// tables: the making thread writes the one, the running thread the other, so
// a burst of messages for one target moves no cache line between them. A
// group has live messages while its two counts differ.
constexpr std::size_t kTargetGroups = 4096;
using GroupCounts = std::array<std::atomic<std::uint32_t>, kTargetGroups>;
alignas(64) GroupCounts messagesMade{};
alignas(64) GroupCounts messagesGone{};

std::size_t groupOf(const void* target) {
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
  return static_cast<std::size_t>(((address >> 4) * 0x9E3779B97F4A7C15ull) >> 52);
}

// Deletions are read first: every one of them follows its message's making,
// so the makings read after include it, and a message alive for the group
// keeps the two apart.
bool anyAliveFor(const void* target) {
  const std::size_t group = groupOf(target);
  const std::uint32_t gone = messagesGone[group].load();
  return messagesMade[group].load() != gone;
}

// Whether a message may be alive. `left` is read first: a message alive at
// that moment was counted by `entered` before it, so it is never missed (a
// message made and deleted in between only makes the answer "yes").
bool anyInFlight(const RetiredTable& t) {
  const std::uint64_t left = t.left.load();
  return t.entered.load() != left;
}

}  // namespace

// A message made before a retirement reads a number below the one the
// retirement records, a message made after it one at least as high; a
// message that exists when the retirement looks is counted in flight (itself
// or through its batch), so the retirement is recorded.
std::uint64_t currentSequence() { return table().entered.load(); }

void enterFlight() { table().entered.fetch_add(1); }

void leaveFlight(std::uint64_t messages) { table().left.fetch_add(messages); }

std::uint64_t messagesInFlight() {
  const RetiredTable& t = table();
  const std::uint64_t left = t.left.load();
  return t.entered.load() - left;
}

void messageMade(const void* target) { messagesMade[groupOf(target)].fetch_add(1); }

void messageGone(const void* target) { messagesGone[groupOf(target)].fetch_add(1); }

// A message made for the target before its retirement is counted until it is
// deleted; with none left for any target of its group there is nothing to drop.
void retireTarget(const void* target) {
  if (target == nullptr || !anyAliveFor(target)) {
    return;
  }
  RetiredTable& t = table();
  if (!anyInFlight(t)) {
    return;
  }
  std::lock_guard lock(t.mutex);
  if (!anyInFlight(t)) {
    return;
  }
  // Messages made from now on read a higher number than every earlier one.
  t.retired[target] = t.entered.fetch_add(1) + 1;
  t.left.fetch_add(1);  // the step taken is no message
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
  if (!anyInFlight(t)) {
    t.retired.clear();
    t.size.store(0);
  }
}

}  // namespace zelk::async
