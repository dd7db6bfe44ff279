// What happens when a crossing cannot go ahead: a full target queue, a
// window whose thread has ended, a target destroyed while its message was
// on the way.

#include <gtest/gtest.h>

#include "AsyncTestSupport.h"
#include "platform/text.h"
#include "zelk/AttributeImpl.h"

namespace async_test {
namespace {

class CrossingFailures : public ::testing::Test {
 protected:
  void SetUp() override { zelk::SetAsyncRetryPeriod(kRetryMs); }
  void TearDown() override {
    plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT);
    zelk::SetAsyncRetryPeriod(500);
    zelk::SetAsyncPendingLimit(100000);
    zelk::SetAsyncFailureReporter(nullptr, nullptr);
  }

  // Makes the sets 1..count of the attribute on a worker thread while the
  // main thread does not dispatch, and waits for the worker to finish.
  static void burstFromWorker(zelk::Attribute& attribute, std::int32_t count) {
    auto worker = plat::Thread::start(L"AsyncBurst", [&attribute, count]() -> std::uint32_t {
      for (std::int32_t i = 1; i <= count; ++i) {
        attribute.setValueAsync(i);
      }
      return 0;
    });
    worker->join();
  }

  // Records every value the attribute takes on the main thread.
  class ValueRecorder : public zelk::AttributeEventSink {
   public:
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
      values.push_back(attribute.getValueAsLong());
    }
    std::vector<std::int32_t> values;
  };

  static void recordReport(void* context, const std::wstring& text) {
    static_cast<std::vector<std::wstring>*>(context)->push_back(text);
  }

  static constexpr std::uint32_t kRetryMs = 20;
  AttributeLongImpl<0> level_{"Level", 0};
};

TEST_F(CrossingFailures, FullQueueHoldsEveryLaterMessageInOrderUntilTheRetry) {
  constexpr std::int32_t kCount = 20;
  RecordingReceiver receiver;
  LoopThread listener;
  listener.run([&] { level_.addEventSinkAsync(&receiver); });
  AttributeLongImpl<0> other{"Other", 0};

  listener.hold();
  plat::setMessageQueueLimit(4);
  for (std::int32_t i = 1; i <= kCount; ++i) {
    level_.setValue(i);
  }
  other.setValueAsync(7);  // for the main thread, but queued after the waiting ones
  pumpFor(std::chrono::milliseconds(3 * kRetryMs));
  EXPECT_EQ(other.getValueAsLong(), 0) << "a later message overtook the waiting ones";

  listener.release();
  ASSERT_TRUE(pumpUntil([&] { return receiver.count() == kCount && other.getValueAsLong() == 7; }, 3s));
  EXPECT_EQ(receiver.longs(), oneTo(kCount));

  plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT);
  listener.run([&] { level_.removeEventSinkAsync(&receiver); });
}

// A burst against a main thread that is busy: far more sets than its queue
// takes. Each message the main thread runs makes room for the next waiting
// one, so the burst goes through without the retry (here an hour away).
TEST_F(CrossingFailures, WaitingSetsGoOutAsSoonAsTheQueueHasRoom) {
  constexpr std::int32_t kCount = 2000;
  zelk::SetAsyncRetryPeriod(3600 * 1000);
  plat::setMessageQueueLimit(8);
  ValueRecorder recorder;
  level_.addEventSink(&recorder);

  burstFromWorker(level_, kCount);
  ASSERT_TRUE(pumpUntil([&] { return recorder.values.size() == kCount; }, 5s))
      << recorder.values.size() << " of " << kCount << " sets arrived";
  EXPECT_EQ(recorder.values, oneTo(kCount));
  level_.removeEventSink(&recorder);
}

// Past the limit of waiting messages a set is refused: traced at once on the
// setting thread and reported once on the main thread with the number
// refused; the sets accepted before (the main thread's queue and the waiting
// ones at least) still arrive, in order, and later sets go through again.
TEST_F(CrossingFailures, SetsBeyondTheWaitingLimitAreRefusedAndReported) {
  constexpr std::int32_t kQueue = 4;
  constexpr std::int32_t kWaiting = 10;
  constexpr std::int32_t kCount = 60;
  plat::setMessageQueueLimit(kQueue);
  zelk::SetAsyncPendingLimit(kWaiting);
  std::vector<std::wstring> reports;
  zelk::SetAsyncFailureReporter(&CrossingFailures::recordReport, &reports);
  ValueRecorder recorder;
  level_.addEventSink(&recorder);

  testing::internal::CaptureStderr();
  burstFromWorker(level_, kCount);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_NE(trace.find("asynchronous set was refused"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("refused", trace.find("refused") + 1), std::string::npos)
      << "one trace line per overflow, not one per set: " << trace;

  ASSERT_TRUE(pumpUntil([&] { return !reports.empty(); }, 3s));
  pumpFor(std::chrono::milliseconds(50));
  const auto accepted = static_cast<std::int32_t>(recorder.values.size());
  EXPECT_GE(accepted, kQueue + kWaiting);
  EXPECT_LT(accepted, kCount);
  EXPECT_EQ(recorder.values, oneTo(accepted));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind(std::to_wstring(kCount - accepted) + L" asynchronous sets", 0), 0u)
      << plat::toUtf8(reports[0]);

  level_.setValueAsync(99);
  ASSERT_TRUE(pumpUntil([&] { return level_.getValueAsLong() == 99; }));
  EXPECT_EQ(reports.size(), 1u) << "nothing more was refused";
  level_.removeEventSink(&recorder);
}

// A thread that subscribed and ended without unsubscribing leaves its
// window in the relay; messages for it are dropped, wherever they are in
// the order, and everything else still arrives.
TEST_F(CrossingFailures, WindowOfAnEndedThreadHoldsNothingBack) {
  for (const bool endedFirst : {true, false}) {
    SCOPED_TRACE(endedFirst ? "ended thread subscribed first" : "ended thread subscribed last");
    AttributeLongImpl<0> attribute{"Attribute", 0};
    RecordingReceiver orphan;
    RecordingReceiver receiver;
    auto subscribeOrphan = [&] {
      LoopThread ended;
      ended.run([&] { attribute.addEventSinkAsync(&orphan); });
    };
    if (endedFirst) {
      subscribeOrphan();
    }
    LoopThread listener;
    listener.run([&] { attribute.addEventSinkAsync(&receiver); });
    if (!endedFirst) {
      subscribeOrphan();
    }

    listener.hold();
    plat::setMessageQueueLimit(2);
    for (std::int32_t i = 1; i <= 6; ++i) {
      attribute.setValue(i);
    }
    listener.release();
    ASSERT_TRUE(pumpUntil([&] { return receiver.count() == 6; }, 3s));
    EXPECT_EQ(receiver.longs(), oneTo(6));
    EXPECT_EQ(orphan.count(), 0u);

    plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT);
    listener.run([&] { attribute.removeEventSinkAsync(&receiver); });
  }
}

TEST_F(CrossingFailures, MessagesLeftInAnEndedThreadsQueueAreFreedNotRun) {
  RecordingReceiver receiver;
  auto subscribed = plat::Event::create(plat::Event::Reset::manual, false);
  auto end = plat::Event::create(plat::Event::Reset::manual, false);
  auto thread = plat::Thread::start(L"AsyncEnding", [&]() -> std::uint32_t {
    level_.addEventSinkAsync(&receiver);
    subscribed->set();
    plat::waitForSingleObject(*end, plat::INFINITE);
    return 0;  // ends with the value still queued, never dispatched
  });
  plat::waitForSingleObject(*subscribed, plat::INFINITE);
  level_.setValue(1);
  end->set();
  thread->join();
  EXPECT_EQ(receiver.count(), 0u);
}

TEST_F(CrossingFailures, DestroyedReceiverHearsNothingMore) {
  auto doomed = std::make_unique<RecordingReceiver>();
  RecordingReceiver survivor;
  LoopThread listener;
  listener.run([&] {
    level_.addEventSinkAsync(doomed.get());
    level_.addEventSinkAsync(&survivor);
  });

  listener.hold();
  level_.setValue(1);  // one message for each receiver waits in the listener's queue
  doomed.reset();      // leaves the relay; its waiting message must not reach it
  level_.setValue(2);
  listener.release();
  ASSERT_TRUE(waitUntil([&] { return survivor.count() == 2; }));
  listener.run([&] { level_.removeEventSinkAsync(&survivor); });
}

TEST_F(CrossingFailures, DestroyedAttributeDropsTheSetsOnTheirWay) {
  auto doomed = std::make_unique<AttributeLongImpl<0>>("Doomed", 0);
  auto worker = plat::Thread::start(L"AsyncSetter", [&]() -> std::uint32_t {
    doomed->setValueAsync(1);
    doomed->setValueAsync(std::wstring(L"wrong type, never run"));
    return 0;
  });
  worker->join();
  doomed.reset();

  level_.setValueAsync(5);  // queued after them: once it has run, they have been handled
  ASSERT_TRUE(pumpUntil([&] { return level_.getValueAsLong() == 5; }));
}

}  // namespace
}  // namespace async_test
