// Data events: the three payloads, log messages from other threads, the
// queued fire and asynchronous subscribers.

#include <gtest/gtest.h>

#include <thread>

#include "DataEventImpl.h"
#include "StandardEventImpl.h"
#include "TestSupport.h"

namespace events::test {
namespace {

// Keeps each payload in a list of its own, while kinds and threads run across all three and so
// preserve the order of arrival between different payloads.
class RecordingDataSink : public DataEventSink {
 public:
  void onData(const LogmessageData& data) override {
    logs.push_back(data);
    threads.push_back(plat::currentThreadId());
    kinds.push_back("log");
  }
  void onData(const StringData& data) override {
    texts.push_back(data.text);
    threads.push_back(plat::currentThreadId());
    kinds.push_back("text");
  }
  void onData(const Data& data) override {
    bytes.push_back(data.bytes);
    threads.push_back(plat::currentThreadId());
    kinds.push_back("bytes");
    // Runs for byte payloads alone and after the recording, so a sink that unsubscribes itself in
    // the action has already counted the call.
    if (action) {
      action();
    }
  }

  std::vector<LogmessageData> logs;
  std::vector<std::wstring> texts;
  std::vector<std::vector<std::uint8_t>> bytes;
  std::vector<plat::ThreadId> threads;
  std::vector<std::string> kinds;
  std::function<void()> action;
};

TEST(DataEvent, EachPayloadReachesItsOwnOperationAtOnce) {
  DataEventImpl event("MIDIRX");
  RecordingDataSink sink;
  event.addEventSink(&sink);
  // Subscribed twice on purpose: the sink is then called twice for each fire.
  event.addEventSink(&sink);

  event.fire(LogmessageData{L"Core", 2, L"link up", 1700000000});
  event.fire(StringData{L"F0 7F"});
  event.fire(Data{{0xF0, 0x7F, 0xF7}});

  // No message loop has run up to here, so the six entries also show that a fire on the main
  // thread delivers before it returns.
  EXPECT_EQ(sink.kinds, (std::vector<std::string>{"log", "log", "text", "text", "bytes", "bytes"}));
  EXPECT_EQ(sink.logs[0].category, L"Core");
  EXPECT_EQ(sink.logs[0].type, 2);
  EXPECT_EQ(sink.logs[0].text, L"link up");
  EXPECT_EQ(sink.logs[0].time, 1700000000);
  EXPECT_EQ(sink.texts[1], L"F0 7F");
  EXPECT_EQ(sink.bytes[1], (std::vector<std::uint8_t>{0xF0, 0x7F, 0xF7}));
}

TEST(DataEvent, LogMessagesFromAWorkerArriveOnTheMainThreadInOrder) {
  DataEventImpl event("LogmessageEvent");
  RecordingDataSink sink;
  event.addEventSink(&sink);

  std::thread worker([&] {
    for (std::int32_t i = 0; i < 20; ++i) {
      event.fire(LogmessageData{L"Test", i, L"message " + std::to_wstring(i), i});
    }
    // Serves as the end marker. It is queued after the twenty log messages, so once it has arrived
    // they must all have been delivered.
    event.fireAsync(Data{{1, 2, 3}});
  });
  worker.join();
  // The worker has finished, but its fires wait for this thread's message loop, which has not run
  // yet.
  EXPECT_TRUE(sink.logs.empty());

  ASSERT_TRUE(pumpUntil([&] { return sink.bytes.size() == 1; }));
  ASSERT_EQ(sink.logs.size(), 20u);
  for (std::int32_t i = 0; i < 20; ++i) {
    EXPECT_EQ(sink.logs[i].type, i);
    EXPECT_EQ(sink.logs[i].text, L"message " + std::to_wstring(i));
  }
  EXPECT_EQ(sink.bytes[0], (std::vector<std::uint8_t>{1, 2, 3}));
  // Twenty log messages and the one byte payload make 21 calls, all on the thread that pumps.
  EXPECT_EQ(sink.threads, (std::vector<plat::ThreadId>(21, plat::currentThreadId())));
}

TEST(DataEvent, FireAsyncOnTheMainThreadDeliversACopyLater) {
  DataEventImpl event("Q47DataSend");
  RecordingDataSink sink;
  event.addEventSink(&sink);
  {
    Data payload{{7, 8}};
    event.fireAsync(payload);
    // The caller's payload is overwritten here and destroyed at the end of the block, both before
    // delivery. Receiving 7 and 8 later proves that the queue holds a copy.
    payload.bytes.assign({9});
  }
  EXPECT_TRUE(sink.bytes.empty());
  ASSERT_TRUE(pumpUntil([&] { return sink.bytes.size() == 1; }));
  EXPECT_EQ(sink.bytes[0], (std::vector<std::uint8_t>{7, 8}));
}

TEST(DataEvent, SinkRemovingItselfAndAnotherDuringDeliveryIsSafe) {
  DataEventImpl event("Q47DataReceive");
  RecordingDataSink first;
  RecordingDataSink second;
  event.addEventSink(&first);
  event.addEventSink(&second);
  // Runs inside the first sink's call, while the event is still going through its subscribers.
  first.action = [&] {
    event.removeEventSink(&first);
    event.removeEventSink(&second);
  };

  event.fire(Data{{1}});
  EXPECT_EQ(first.bytes.size(), 1u);
  // The second sink was unsubscribed before its turn, so even the fire already under way must skip
  // it.
  EXPECT_TRUE(second.bytes.empty());
  // Nobody is subscribed any more; the first sink's count stays at 1.
  event.fire(Data{{2}});
  EXPECT_EQ(first.bytes.size(), 1u);
}

TEST(DataEvent, DestroyedWithQueuedFiresDeliversNothing) {
  RecordingDataSink sink;
  {
    DataEventImpl event("WebRequest");
    event.addEventSink(&sink);
    event.fireAsync(StringData{L"late"});
  }
  // That nothing arrives cannot be waited for as a condition, so the loop runs for a fixed time in
  // which the queued fire would have come through.
  pumpFor(30ms);
  EXPECT_TRUE(sink.texts.empty());
}

// Asynchronous sinks hear the fire after every synchronous sink, on the
// thread that subscribed them; an unsubscription this thread never made
// must not silence the synchronous sinks.
TEST(AsyncSubscribers, HearTheFireAfterTheSynchronousSinks) {
  StandardEventImpl event("Jump");
  std::vector<std::string> journal;
  RecordingSink async(&journal, "async");
  RecordingSink sync(&journal, "sync");
  RecordingSink stranger;
  event.addEventSinkAsync(&async);
  event.addEventSink(&sync);
  // This sink was never subscribed. The call comes before the fire so that any harm it did to the
  // real subscriptions would show in the journal.
  event.removeEventSinkAsync(&stranger);

  event.fire(nullptr);
  // The synchronous sink ran within fire; the asynchronous one needs the message loop, although it
  // was subscribed first.
  EXPECT_EQ(journal, (std::vector<std::string>{"sync"}));
  ASSERT_TRUE(pumpUntil([&] { return async.calls() == 1; }));
  EXPECT_EQ(journal, (std::vector<std::string>{"sync", "async"}));

  event.removeEventSinkAsync(&async);
  event.fire(nullptr);
  pumpFor(30ms);
  EXPECT_EQ(async.calls(), 1u);
  // The second fire still reached the synchronous sink, so the missing asynchronous call comes
  // from the unsubscription and not from a fire that failed.
  EXPECT_EQ(sync.calls(), 2u);
}

}  // namespace
}  // namespace events::test
