// Events across threads: fires queued for the main thread, and the event
// relays that deliver to sinks on their subscribers' threads.

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "AsyncTestSupport.h"
#include "events/DataEvent.h"
#include "events/DirectoryChangeEvent.h"
#include "events/StandardEvent.h"
#include "events/TimerEvent.h"
#include "zelk/AttributeImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace async_test {
namespace {

// What reached an event or a sink, in order, as text, with the thread.
class Journal {
 public:
  void write(const std::wstring& entry) {
    // Sinks write from listener threads while the test thread polls, so both vectors change under
    // one lock. That keeps them the same length, with threads_[i] naming the thread that wrote
    // entries_[i].
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
    threads_.push_back(plat::currentThreadId());
  }
  std::vector<std::wstring> entries() const {
    // Returns a copy made under the lock, so the caller can compare it while other threads go on
    // writing.
    std::lock_guard lock(mutex_);
    return entries_;
  }
  std::vector<plat::ThreadId> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  // Takes the lock through entries(). The mutex is not recursive, so this must not be called with
  // mutex_ already held.
  std::size_t count() const { return entries().size(); }

 private:
  mutable std::mutex mutex_;
  std::vector<std::wstring> entries_;
  std::vector<plat::ThreadId> threads_;
};

// The describe overloads turn a payload into text that can be compared; kLog gives "log Core/2/Fan
// failed/1700000000".
std::wstring describe(const events::LogmessageData& d) {
  return L"log " + d.category + L"/" + std::to_wstring(d.type) + L"/" + d.text + L"/" + std::to_wstring(d.time);
}
std::wstring describe(const events::StringData& d) { return L"text " + d.text; }
// Only the size is kept, so payloads of equal length look the same; kBytes gives "bytes 3".
std::wstring describe(const events::Data& d) { return L"bytes " + std::to_wstring(d.bytes.size()); }

// One sink type serves both relay kinds. The name prefix tells sinks apart when several share a
// journal.
class RecordingEventSink : public events::EventSink, public events::DataEventSink {
 public:
  explicit RecordingEventSink(Journal& journal, std::wstring name) : journal_(journal), name_(std::move(name)) {}
  // Records whether an originator was passed, not which one it was.
  void onEvent(events::EventSink* originator) override {
    journal_.write(name_ + (originator == nullptr ? L" event" : L" event from a sink"));
  }
  void onData(const events::LogmessageData& d) override { journal_.write(name_ + L" " + describe(d)); }
  void onData(const events::StringData& d) override { journal_.write(name_ + L" " + describe(d)); }
  void onData(const events::Data& d) override { journal_.write(name_ + L" " + describe(d)); }

 private:
  Journal& journal_;
  std::wstring name_;
};

// Events that only write down which of their fires ran.
class FakeStandardEvent
    : public GenericItemImpl<ItemImpl<events::StandardEvent, events::StandardEventReference, 0>, 0, 0> {
 public:
  explicit FakeStandardEvent(Journal& journal) : GenericItemImpl("Standard"), journal_(journal) {}
  events::DelayedFireHandle fireDelayed(events::EventSink*, std::uint32_t) override { return 0; }
  void fire(events::EventSink* originator) override {
    journal_.write(originator == nullptr ? L"standard" : L"standard from a sink");
  }
  // The overrides other than fire() write nothing, so a crossing that ended here instead of in
  // fire() would leave the journal short and the test's wait would fail.
  void fireAsync(events::EventSink*) override {}
  void cancelDelayedFire(events::DelayedFireHandle) override {}
  void addEventSink(events::EventSink*) override {}
  void removeEventSink(events::EventSink*) override {}
  void addEventSinkAsync(events::EventSink*) override {}
  void removeEventSinkAsync(events::EventSink*) override {}

 private:
  Journal& journal_;
};

// Each fire overload writes the bare description without a sink name, so an entry shows which
// payload type was chosen as well as its contents.
class FakeDataEvent : public GenericItemImpl<ItemImpl<events::DataEvent, events::DataEventReference, 0>, 0, 0> {
 public:
  explicit FakeDataEvent(Journal& journal) : GenericItemImpl("Data"), journal_(journal) {}
  void fire(const events::LogmessageData& d) override { journal_.write(describe(d)); }
  void fire(const events::StringData& d) override { journal_.write(describe(d)); }
  void fire(const events::Data& d) override { journal_.write(describe(d)); }
  void fireAsync(const events::LogmessageData&) override {}
  void fireAsync(const events::StringData&) override {}
  void fireAsync(const events::Data&) override {}
  void addEventSink(events::DataEventSink*) override {}
  void removeEventSink(events::DataEventSink*) override {}
  void addEventSinkAsync(events::DataEventSink*) override {}
  void removeEventSinkAsync(events::DataEventSink*) override {}

 private:
  Journal& journal_;
};

class FakeTimerEvent : public GenericItemImpl<ItemImpl<events::TimerEvent, events::TimerEventReference, 0>, 0, 0> {
 public:
  explicit FakeTimerEvent(Journal& journal) : GenericItemImpl("Timer"), journal_(journal) {}
  void addEventSink(events::EventSink*) override {}
  void removeEventSink(events::EventSink*) override {}
  void addEventSinkAsync(events::EventSink*) override {}
  void removeEventSinkAsync(events::EventSink*) override {}
  void fire() override { journal_.write(L"timer"); }
  void fireAsync() override {}
  void setPeriod(std::int32_t) override {}

 private:
  Journal& journal_;
};

class FakeWatch : public GenericItemImpl<
                      DynamicItemImpl<events::DirectoryChangeEvent, events::DirectoryChangeEventReference, 0>, 0, 0> {
 public:
  explicit FakeWatch(Journal& journal) : GenericItemImpl("Watch"), journal_(journal) {}
  void fire() override { journal_.write(L"watch"); }
  void addEventSink(events::DirectoryChangeEventSink*) override {}
  void removeEventSink(events::DirectoryChangeEventSink*) override {}

 private:
  Journal& journal_;
};

// One sample of each payload kind. The expected entries are built from these same constants
// through describe, so changing a value here needs no change in the tests.
const events::LogmessageData kLog{L"Core", 2, L"Fan failed", 1700000000};
const events::StringData kText{L"Copy done"};
const events::Data kBytes{{1, 2, 3}};

TEST(EventCrossing, FiresFromAnyThreadRunOnTheMainThreadInOrder) {
  Journal journal;
  FakeStandardEvent standard(journal);
  FakeDataEvent data(journal);
  FakeTimerEvent timer(journal);
  FakeWatch watch(journal);
  RecordingEventSink originator(journal, L"originator");

  plat::Thread::start(L"AsyncFirer", [&]() -> std::uint32_t {
    zelk::FireAsync(&standard, &originator);
    zelk::FireAsync(&standard, nullptr);
    zelk::FireAsync(&data, kLog);
    zelk::FireAsync(&data, kText);
    zelk::FireAsync(&data, kBytes);
    zelk::FireAsync(&timer);
    zelk::FireAsync(&watch);
    return 0;
  })->join();
  // The worker has been joined, so all seven fires have been requested, yet the main thread has
  // not pumped. An entry at this point would mean a fire ran on the worker itself.
  EXPECT_EQ(journal.count(), 0u);

  ASSERT_TRUE(pumpUntil([&] { return journal.count() == 7; }));
  const std::vector<std::wstring> expected = {L"standard from a sink", L"standard", describe(kLog), describe(kText),
                                              describe(kBytes), L"timer", L"watch"};
  EXPECT_EQ(journal.entries(), expected);
  // Seven copies of the main thread's id, one for each fire made by the worker.
  EXPECT_EQ(journal.threads(), std::vector<plat::ThreadId>(7, plat::currentThreadId()));
}

// Owns a relay made through the exports.
template <class Relay, void (*Create)(Relay**), void (*Destroy)(Relay*)>
struct RelayHandle {
  // The member initializer has already set relay to null when Create stores the new relay through
  // the pointer.
  RelayHandle() { Create(&relay); }
  ~RelayHandle() { Destroy(relay); }
  // A copy would hold the same pointer, and Destroy would then run twice on one relay.
  RelayHandle(const RelayHandle&) = delete;
  RelayHandle& operator=(const RelayHandle&) = delete;
  Relay* relay = nullptr;
};
using EventRelay = RelayHandle<zelk::AsyncEvent, &zelk::CreateAsyncEvent, &zelk::DestroyAsyncEvent>;
using DataEventRelay = RelayHandle<zelk::AsyncDataEvent, &zelk::CreateAsyncDataEvent, &zelk::DestroyAsyncDataEvent>;

TEST(EventCrossing, EventRelayCallsEachThreadsSinksOnThatThread) {
  Journal first;
  Journal second;
  RecordingEventSink twice(first, L"twice");
  RecordingEventSink once(second, L"once");
  // Locals are destroyed in reverse order, so the two threads go first, then the relay, then the
  // sinks and the journals they write to. Keep this order, because the sinks are never
  // unsubscribed here.
  EventRelay handle;
  LoopThread one;
  LoopThread two;
  one.run([&] {
    handle.relay->subscribe(&twice);
    // A second subscription of the same sink counts separately: one notify gives two "twice"
    // entries.
    handle.relay->subscribe(&twice);
  });
  two.run([&] { handle.relay->subscribe(&once); });

  // Called on the main thread, which has no sink of its own, so the recorded thread ids can only
  // match if the relay carried the call to the subscribing threads.
  handle.relay->notify(&twice);
  ASSERT_TRUE(waitUntil([&] { return first.count() == 2 && second.count() == 1; }));
  EXPECT_EQ(first.entries(), std::vector<std::wstring>(2, L"twice event from a sink"));
  EXPECT_EQ(first.threads(), std::vector<plat::ThreadId>(2, one.id()));
  EXPECT_EQ(second.threads(), std::vector<plat::ThreadId>{two.id()});
}

TEST(EventCrossing, DataRelayDeliversACopyOfEveryKind) {
  Journal journal;
  RecordingEventSink sink(journal, L"sink");
  DataEventRelay handle;
  LoopThread listener;
  listener.run([&] { handle.relay->subscribe(&sink); });
  {
    // Local copies that can be altered after the notify; kBytes is const and is passed directly.
    events::LogmessageData log = kLog;
    events::StringData text = kText;
    handle.relay->notify(log);
    handle.relay->notify(text);
    handle.relay->notify(kBytes);
    // The originals change and then go out of scope before the wait below, so a relay that kept
    // references would deliver the new text or read dead objects.
    log.text = L"changed after the notify";
    text.text = L"changed after the notify";
  }
  ASSERT_TRUE(waitUntil([&] { return journal.count() == 3; }));
  const std::vector<std::wstring> expected = {L"sink " + describe(kLog), L"sink " + describe(kText),
                                              L"sink " + describe(kBytes)};
  EXPECT_EQ(journal.entries(), expected);
  EXPECT_EQ(journal.threads(), std::vector<plat::ThreadId>(3, listener.id()));
}

// An attribute relay fixes its receivers when it notifies; an event relay
// looks its sinks up when the message arrives.
TEST(EventCrossing, SinkThatLeavesBeforeDeliveryHearsTheAttributeButNotTheEvent) {
  AttributeLongImpl<0> attribute{"Level", 0};
  RecordingReceiver receiver;
  Journal journal;
  RecordingEventSink sink(journal, L"sink");
  EventRelay handle;
  LoopThread listener;
  listener.run([&] {
    attribute.addEventSinkAsync(&receiver);
    handle.relay->subscribe(&sink);
  });

  listener.hold();
  // Posted, not run, because the held listener cannot execute it until the release below. It goes
  // in ahead of the two messages, so both sinks have left by the time those are handled.
  listener.post([&] {
    attribute.removeEventSinkAsync(&receiver);
    handle.relay->unsubscribe(&sink);
  });
  attribute.setValue(1);
  handle.relay->notify(nullptr);
  listener.release();
  // An empty task queued behind the messages. Once it has run they have been handled, which is
  // what makes the zero count below meaningful: an absence cannot be waited for.
  listener.run([] {});

  EXPECT_EQ(receiver.count(), 1u);
  EXPECT_EQ(journal.count(), 0u);
}

// A window's sinks are walked on its thread by the listener rules: a sink
// unsubscribed by an earlier one is not called any more, one subscribed
// meanwhile hears the next notify.
TEST(EventCrossing, ASinkMayChangeItsThreadsSinksWhileItIsCalled) {
  Journal journal;
  RecordingEventSink victim(journal, L"victim");
  RecordingEventSink late(journal, L"late");
  EventRelay handle;
  class Changer : public events::EventSink {
   public:
    explicit Changer(Journal& journal) : journal_(journal) {}
    void onEvent(events::EventSink*) override {
      journal_.write(L"changer");
      if (then) {
        // The exchange empties the member before the call, so the change happens on the first
        // event only and the second one just writes "changer". The function being run lives in the
        // temporary until it returns.
        std::exchange(then, nullptr)();
      }
    }
    std::function<void()> then;

   private:
    Journal& journal_;
  } changer(journal);
  // Set before the subscription, so the listener thread cannot read the member while it is being
  // assigned.
  changer.then = [&] {
    handle.relay->unsubscribe(&victim);
    handle.relay->subscribe(&late);
  };
  LoopThread listener;
  listener.run([&] {
    // The changer has to come before the victim. In the other order the victim would be called
    // before it could be removed.
    handle.relay->subscribe(&changer);
    handle.relay->subscribe(&victim);
  });

  handle.relay->notify(nullptr);
  ASSERT_TRUE(waitUntil([&] { return journal.count() >= 1; }));
  // The changer writes its entry before it changes the sinks, so the wait above can end while the
  // walk is still going on. This task runs after the walk, when a wrongly called victim or late
  // would already be in the journal.
  listener.run([] {});
  EXPECT_EQ(journal.entries(), std::vector<std::wstring>{L"changer"});

  handle.relay->notify(nullptr);
  // One entry from the first notify and two from the second make three. With >= a surplus entry
  // does not stall the wait, and the exact comparison below reports it.
  ASSERT_TRUE(waitUntil([&] { return journal.count() >= 3; }));
  listener.run([&] {
    handle.relay->unsubscribe(&changer);
    handle.relay->unsubscribe(&late);
  });
  const std::vector<std::wstring> expected = {L"changer", L"changer", L"late event"};
  EXPECT_EQ(journal.entries(), expected);
}

TEST(EventCrossing, DestroyedRelayDeliversNothingMore) {
  Journal journal;
  RecordingEventSink sink(journal, L"sink");
  // Held by pointer so that the relay can be destroyed in the middle of the test, while the sink
  // and the listener live on.
  auto handle = std::make_unique<EventRelay>();
  LoopThread listener;
  listener.run([&] { handle->relay->subscribe(&sink); });

  listener.hold();
  handle->relay->notify(nullptr);
  // The notify is still waiting in the held listener's queue and the sink is still subscribed, so
  // the message is handled after its relay has gone and must reach nobody.
  handle.reset();
  listener.release();
  listener.run([] {});
  EXPECT_EQ(journal.count(), 0u);
}

}  // namespace
}  // namespace async_test
