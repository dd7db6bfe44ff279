/*
 * Carries single changes and whole word images to another thread as heap records whose pointers
 * travel in thread messages. relay and relayImage both go through send, which posts the record or,
 * when that fails, keeps it in backlog_. Later sends and drain retry the backlog from its front,
 * and a new record is posted only once the backlog is empty, so records leave in the order they
 * were made.
 */
#include "coredriver/ChangeRelay.h"

#include "platform/message_queue.h"
#include "platform/debug_output.h"

namespace coredriver {

ChangeRelay::ChangeRelay(std::uint32_t message, Trace trace) : message_(message), trace_(std::move(trace)) {
  if (!trace_) trace_ = [](const std::wstring& text) { plat::debugOutput(text); };
}

ChangeRelay::~ChangeRelay() = default;

void ChangeRelay::setTarget(plat::ThreadId thread) {
  std::lock_guard guard(lock_);
  target_ = thread;
}

void RelayedChange::applyTo(CoreChangeDispatcher& dispatcher) const {
  // Empty words mark a single change; relayImage keeps to this by sending no empty image.
  if (words.empty()) {
    dispatcher.apply(change);
  } else {
    dispatcher.assign(words);
  }
}

bool ChangeRelay::post(std::unique_ptr<RelayedChange>& record) {
  if (target_ == 0) return false;
  const auto result = plat::postThreadMessage(target_, message_, 0, reinterpret_cast<std::intptr_t>(record.get()));
  // On failure the caller's pointer still owns the record, so send can put it in the backlog.
  if (result != plat::PostResult::ok) return false;
  record.release();  // the link thread owns it now
  return true;
}

bool ChangeRelay::drainLocked() {
  while (!backlog_.empty()) {
    trace_(L"Core : Message queue full.\n");
    if (!post(backlog_.front())) return false;
    // A successful post has already emptied this pointer, so the pop deletes no record.
    backlog_.pop_front();
  }
  return true;
}

void ChangeRelay::send(std::unique_ptr<RelayedChange> record) {
  std::lock_guard guard(lock_);
  if (!record->words.empty()) backlog_.clear();  // the image holds every value they carried
  if (drainLocked() && post(record)) return;
  backlog_.push_back(std::move(record));
}

void ChangeRelay::relay(const CoreParameterChange& change) {
  auto record = std::make_unique<RelayedChange>();
  record->change = change;
  send(std::move(record));
}

void ChangeRelay::relayImage(std::span<const std::uint32_t> words) {
  auto record = std::make_unique<RelayedChange>();
  record->words.assign(words.begin(), words.end());
  if (record->words.empty()) return;  // no word, nothing to carry
  send(std::move(record));
}

bool ChangeRelay::drain() {
  std::lock_guard guard(lock_);
  return drainLocked();
}

std::size_t ChangeRelay::backlogSize() const {
  std::lock_guard guard(lock_);
  return backlog_.size();
}

std::unique_ptr<RelayedChange> ChangeRelay::take(const plat::Msg& message) const {
  if (message.hwnd != 0 || message.message != message_) return nullptr;
  return adopt(message.lParam);
}

std::unique_ptr<RelayedChange> ChangeRelay::adopt(std::intptr_t second) {
  // Each call makes a new owner, so a message's record may be adopted only once.
  return std::unique_ptr<RelayedChange>(reinterpret_cast<RelayedChange*>(second));
}

}  // namespace coredriver
