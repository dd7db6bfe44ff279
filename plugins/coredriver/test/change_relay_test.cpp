/*
 * Checks that ChangeRelay loses no change and keeps the order when the message queue is full or no
 * target thread is set. The test thread plays both sides: it relays changes, names itself as the
 * target and reads its own queue, so no timing is involved. What cannot be posted waits in the
 * backlog until drain or a later relay call moves it on.
 */
#include <gtest/gtest.h>

#include "coredriver/ChangeRelay.h"
#include "platform/message_queue.h"
#include "platform/thread.h"

using namespace coredriver;

namespace {

constexpr std::uint32_t kChange = 1028;

// Sets the queue limit for one scope and puts the old one back, so that a small limit does not
// reach the next test.
class QueueLimit {
 public:
  explicit QueueLimit(std::size_t limit) : old_(plat::messageQueueLimit()) { plat::setMessageQueueLimit(limit); }
  ~QueueLimit() { plat::setMessageQueueLimit(old_); }

 private:
  std::size_t old_;
};

// Takes every queued change of the calling thread, in order.
std::vector<CoreParameterChange> takeAll(const ChangeRelay& relay) {
  std::vector<CoreParameterChange> changes;
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    if (auto record = relay.take(msg)) changes.push_back(record->change);
  }
  return changes;
}

}  // namespace

TEST(ChangeRelayOrder, BurstBeyondTheQueueArrivesWholeAndInOrder) {
  plat::ensureMessageQueue();
  QueueLimit limit(100);
  std::wstring traced;
  ChangeRelay relay(kChange, [&](const std::wstring& text) { traced += text; });
  relay.setTarget(plat::currentThreadId());

  std::vector<CoreParameterChange> received;
  for (std::int32_t i = 0; i < 1000; ++i) {
    // The value doubles as a sequence number, so the check at the end finds a lost, doubled or
    // swapped change.
    relay.relay({i % 3, 0, 0xFF, i});  // three words, interleaved
    // Each round relays 250 changes into a queue with room for 100 before anything is read, so a
    // backlog must build up.
    if (i % 250 == 249) {
      for (const auto& c : takeAll(relay)) received.push_back(c);
    }
  }
  EXPECT_GT(relay.backlogSize(), 0U);
  // Reading after each drain makes room for the next one, and the last batch is still read before
  // the loop ends.
  while (relay.backlogSize() > 0) {
    relay.drain();
    for (const auto& c : takeAll(relay)) received.push_back(c);
  }
  ASSERT_EQ(received.size(), 1000U);
  for (std::int32_t i = 0; i < 1000; ++i) {
    EXPECT_EQ(received[static_cast<std::size_t>(i)].value, i);
    EXPECT_EQ(received[static_cast<std::size_t>(i)].word, i % 3);
  }
  EXPECT_NE(traced.find(L"Core : Message queue full.\n"), std::wstring::npos);
}

TEST(ChangeRelayOrder, ChangesBeforeTheLinkThreadWaitInTheBacklog) {
  plat::ensureMessageQueue();
  ChangeRelay relay(kChange, [](const std::wstring&) {});
  relay.relay({0, 0, 1, 1});
  relay.relay({0, 0, 1, 0});
  EXPECT_EQ(relay.backlogSize(), 2U);
  relay.setTarget(plat::currentThreadId());
  // There is no drain call here: this relay must send the two waiting changes ahead of its own.
  // The values 1, 0, 1 would show it overtaking them.
  relay.relay({0, 0, 1, 1});
  const auto changes = takeAll(relay);
  ASSERT_EQ(changes.size(), 3U);
  EXPECT_EQ(changes[0].value, 1);
  EXPECT_EQ(changes[1].value, 0);
  EXPECT_EQ(changes[2].value, 1);
  plat::Msg other{0, kChange + 1, 0, 0};
  EXPECT_EQ(relay.take(other), nullptr);
}

// An image carries every value: changes still waiting before it are dropped,
// changes after it follow it in order, and it lands in the word image whole.
TEST(ChangeRelayOrder, AnImageReplacesWhatWaitedBeforeIt) {
  plat::ensureMessageQueue();
  ChangeRelay relay(kChange, [](const std::wstring&) {});
  relay.relay({0, 0, 0xFF, 1});
  relay.relay({1, 0, 0xFF, 2});
  relay.relayImage(std::vector<std::uint32_t>{7, 8, 9});
  relay.relay({2, 0, 0xFF, 4});
  // The image and the change after it; the two earlier changes are gone.
  EXPECT_EQ(relay.backlogSize(), 2U);
  relay.setTarget(plat::currentThreadId());
  ASSERT_TRUE(relay.drain());

  CoreChangeDispatcher dispatcher;
  dispatcher.createMessageImage(3);
  std::vector<std::unique_ptr<RelayedChange>> records;
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    if (auto record = relay.take(msg)) records.push_back(std::move(record));
  }
  ASSERT_EQ(records.size(), 2U);
  EXPECT_EQ(records[0]->words, (std::vector<std::uint32_t>{7, 8, 9}));
  EXPECT_TRUE(records[1]->words.empty());
  for (const auto& record : records) record->applyTo(dispatcher);
  EXPECT_EQ(dispatcher.image()->word(0), 7U);
  EXPECT_EQ(dispatcher.image()->word(1), 8U);
  // The image sets word 2 to 9 and the later change makes it 4; applied the other way round, 9
  // would remain.
  EXPECT_EQ(dispatcher.image()->word(2), 4U);
}
