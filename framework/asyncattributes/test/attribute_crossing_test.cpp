// Attributes across threads: sets from other threads, listeners on other
// threads, values sent to a thread's own receivers.

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <string>

#include "AsyncTestSupport.h"
#include "zelk/AttributeImpl.h"

namespace async_test {
namespace {

// Records every synchronous notification: the value, the thread and the
// context's long (or -1 for a context that is not a long).
class MainSink : public zelk::AttributeEventSink {
 public:
  struct Heard {
    std::int32_t value;
    plat::ThreadId thread;
    std::int32_t context;
  };
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override {
    std::lock_guard lock(mutex_);
    heard_.push_back({attribute.getValueAsLong(), plat::currentThreadId(),
                      context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1});
  }
  std::vector<Heard> heard() const {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  std::size_t count() const { return heard().size(); }

 private:
  mutable std::mutex mutex_;
  std::vector<Heard> heard_;
};

class AttributeCrossing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(zelk::VerifyMainThread()) << "the test runs on the thread that loaded the library";
    level_.addEventSink(&sink_);
  }

  AttributeLongImpl<0> level_{"Level", 0};
  MainSink sink_;
};

TEST_F(AttributeCrossing, WorkerSetsArriveOnTheMainThreadInOrder) {
  constexpr std::int32_t kCount = 300;
  auto worker = plat::Thread::start(L"AsyncSetter", [this]() -> std::uint32_t {
    for (std::int32_t i = 1; i <= kCount; ++i) {
      level_.setValueAsync(i);
    }
    return 0;
  });
  ASSERT_TRUE(pumpUntil([&] { return sink_.count() == kCount; }));
  worker->join();

  std::vector<std::int32_t> values;
  for (const MainSink::Heard& heard : sink_.heard()) {
    values.push_back(heard.value);
    EXPECT_EQ(heard.thread, plat::currentThreadId());
  }
  EXPECT_EQ(values, oneTo(kCount));
  EXPECT_EQ(level_.getValueAsLong(), kCount);
}

// A surface's reading thread sets one value and waits for the next report,
// by which time the main thread has run the set; bursts come too. Each set
// then rides a batch that may take the place of one already run, or of one
// still running: none is lost, run twice or overtaken.
TEST_F(AttributeCrossing, SetsOneByOneAndInBurstsArriveOnceInOrder) {
  constexpr std::int32_t kRounds = 60;
  constexpr std::int32_t kBurst = 4;
  std::atomic<bool> done{false};
  auto worker = plat::Thread::start(L"AsyncSetter", [&]() -> std::uint32_t {
    std::int32_t next = 0;
    for (std::int32_t round = 0; round < kRounds; ++round) {
      level_.setValueAsync(++next);
      const std::size_t heard = static_cast<std::size_t>(next);
      if (!waitUntil([&] { return sink_.count() >= heard; })) break;
      for (std::int32_t i = 0; i < kBurst; ++i)
        level_.setValueAsync(++next);
    }
    done = true;
    return 0;
  });
  const std::size_t total = static_cast<std::size_t>(kRounds * (kBurst + 1));
  ASSERT_TRUE(pumpUntil([&] { return done && sink_.count() >= total; }, 20s));
  worker->join();
  pumpFor(20ms);

  std::vector<std::int32_t> values;
  for (const MainSink::Heard& heard : sink_.heard())
    values.push_back(heard.value);
  EXPECT_EQ(values, oneTo(kRounds * (kBurst + 1)));
}

TEST_F(AttributeCrossing, SetOnTheMainThreadWaitsForTheLoopBehindEarlierSets) {
  level_.setValueAsync(1);
  level_.setValueAsync(2);
  EXPECT_EQ(level_.getValueAsLong(), 0);
  EXPECT_EQ(sink_.count(), 0u);

  ASSERT_TRUE(pumpUntil([&] { return sink_.count() == 2; }));
  EXPECT_EQ(sink_.heard()[0].value, 1);
  EXPECT_EQ(sink_.heard()[1].value, 2);
}

TEST_F(AttributeCrossing, ContextCrossesAsALongHoldingItsFirstWord) {
  struct Case {
    zelk::Attribute::Value context;
    std::int32_t expected;
  };
  const Case cases[] = {
      {zelk::Attribute::Value(std::int32_t{7}), 7},
      {zelk::Attribute::Value::withTag(6, 9), 9},
      {zelk::Attribute::Value::withTag(1, -4), -4},
  };
  std::int32_t value = 0;
  for (const Case& c : cases) {
    level_.setValueAsync(++value, c.context);
  }
  ASSERT_TRUE(pumpUntil([&] { return sink_.count() == std::size(cases); }));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(sink_.heard()[i].context, cases[i].expected) << "case " << i;
  }
}

// The type is only checked where the set runs; its failure ends there and
// the main loop goes on with the next message.
TEST_F(AttributeCrossing, SetOfTheWrongTypeFailsAloneOnTheMainThread) {
  level_.setValueAsync(std::wstring(L"not a long"));
  level_.setValueAsync(3);
  ASSERT_TRUE(pumpUntil([&] { return sink_.count() == 1; }));
  EXPECT_EQ(level_.getValueAsLong(), 3);
}

TEST_F(AttributeCrossing, ListenerOnAnotherThreadHearsEveryChangeThere) {
  constexpr std::int32_t kCount = 200;
  RecordingReceiver receiver;
  LoopThread listener;
  listener.run([&] { level_.addEventSinkAsync(&receiver); });

  for (std::int32_t i = 1; i <= kCount; ++i) {
    level_.setValue(i);
  }
  ASSERT_TRUE(waitUntil([&] { return receiver.count() == kCount; }));
  EXPECT_EQ(receiver.longs(), oneTo(kCount));
  for (plat::ThreadId thread : receiver.threads()) {
    EXPECT_EQ(thread, listener.id());
  }
  listener.run([&] { level_.removeEventSinkAsync(&receiver); });
}

// An attribute makes its listeners' block at its first subscription, of
// either kind and from any thread: first subscriptions racing on three
// threads all land in one block, and every listener hears the set. The block
// takes over the attribute's name: a reference to it taken before stays good
// and is the one every thread reads after its subscription, and the losing
// blocks give no name back (the table ends as it began).
TEST(AttributeCrossingFirst, FirstSubscriptionsRacingOnThreeThreadsAllHear) {
  const std::size_t namesBefore = zelk::detail::SharedName::tableSize();
  for (int round = 0; round < 20; ++round) {
    AttributeLongImpl<0> fresh{"A fresh attribute of a long name", 0};
    const std::string& name = fresh.getName();
    MainSink sink;
    RecordingReceiver first, second;
    LoopThread one, two;
    std::atomic<bool> go{false};
    std::atomic<int> waiting{0};
    const std::string* seen[2] = {};
    const auto subscribe = [&](RecordingReceiver& receiver, const std::string*& seenName) {
      return [&fresh, &receiver, &seenName, &go, &waiting] {
        ++waiting;
        while (!go.load()) {
        }
        fresh.addEventSinkAsync(&receiver);
        seenName = &fresh.getName();
      };
    };
    one.post(subscribe(first, seen[0]));
    two.post(subscribe(second, seen[1]));
    while (waiting.load() < 2) {
    }
    go = true;
    fresh.addEventSink(&sink);
    one.run([] {});
    two.run([] {});

    EXPECT_EQ(name, "A fresh attribute of a long name") << "round " << round;
    EXPECT_EQ(&fresh.getName(), &name) << "round " << round;
    EXPECT_EQ(seen[0], &name) << "round " << round;
    EXPECT_EQ(seen[1], &name) << "round " << round;
    fresh.setValue(round + 1);
    EXPECT_EQ(sink.count(), 1u) << "round " << round;
    ASSERT_TRUE(waitUntil([&] { return first.count() == 1 && second.count() == 1; })) << "round " << round;
    one.run([&] { fresh.removeEventSinkAsync(&first); });
    two.run([&] { fresh.removeEventSinkAsync(&second); });
    fresh.removeEventSink(&sink);
  }
  EXPECT_EQ(zelk::detail::SharedName::tableSize(), namesBefore);
}

TEST_F(AttributeCrossing, ReceiverSubscribedTwiceHearsTwiceUntilBothAreGone) {
  RecordingReceiver twice;
  RecordingReceiver fence;  // subscribed last: when it has heard, so has everything before it
  LoopThread listener;
  listener.run([&] {
    level_.addEventSinkAsync(&twice);
    level_.addEventSinkAsync(&twice);
    level_.addEventSinkAsync(&fence);
  });
  const std::size_t expected[] = {2, 1, 0};
  for (std::int32_t round = 0; round < 3; ++round) {
    const std::size_t before = twice.count();
    level_.setValue(round + 1);
    ASSERT_TRUE(waitUntil([&] { return fence.count() == static_cast<std::size_t>(round + 1); }));
    listener.run([] {});  // the thread has finished dispatching the round
    EXPECT_EQ(twice.count() - before, expected[round]) << "round " << round;
    listener.run([&] { level_.removeEventSinkAsync(&twice); });
  }
  listener.run([&] { level_.removeEventSinkAsync(&fence); });
}

TEST_F(AttributeCrossing, UnsubscribeFromAnotherThreadRemovesNothing) {
  RecordingReceiver receiver;
  LoopThread listener;
  listener.run([&] { level_.addEventSinkAsync(&receiver); });
  level_.removeEventSinkAsync(&receiver);  // the main thread never subscribed it

  level_.setValue(5);
  ASSERT_TRUE(waitUntil([&] { return receiver.count() == 1; }));
  listener.run([&] { level_.removeEventSinkAsync(&receiver); });
}

TEST_F(AttributeCrossing, MainThreadReceiverHearsThroughItsOwnWindowAfterTheSet) {
  RecordingReceiver receiver;
  level_.addEventSinkAsync(&receiver);
  level_.setValueAsync(1);
  level_.setValueAsync(2);
  EXPECT_EQ(receiver.count(), 0u);

  ASSERT_TRUE(pumpUntil([&] { return receiver.count() == 2; }));
  EXPECT_EQ(receiver.longs(), oneTo(2));
  EXPECT_EQ(receiver.threads(), std::vector<plat::ThreadId>(2, plat::currentThreadId()));
  EXPECT_EQ(sink_.count(), 2u);
  level_.removeEventSinkAsync(&receiver);
}

// Sets that follow each other closely travel together, but never past
// anything else posted to the main thread in between: the worker's own
// thread messages, and sets made by the main thread itself.
TEST_F(AttributeCrossing, SetsKeepTheirPlaceAmongOtherMessagesToTheMainThread) {
  constexpr std::uint32_t kMarker = plat::WM_APP + 7;
  const plat::ThreadId mainThread = plat::currentThreadId();
  std::vector<std::int32_t> order;  // values set, and -n for the n-th marker
  class OrderSink : public zelk::AttributeEventSink {
   public:
    explicit OrderSink(std::vector<std::int32_t>& order) : order_(order) {}
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
      order_.push_back(attribute.getValueAsLong());
    }

   private:
    std::vector<std::int32_t>& order_;
  } orderSink(order);
  level_.addEventSink(&orderSink);

  std::vector<std::int32_t> expected;
  auto worker = plat::Thread::start(L"AsyncSetter", [&]() -> std::uint32_t {
    std::int32_t value = 0;
    for (std::int32_t marker = 1; marker <= 20; ++marker) {
      for (std::int32_t i = 0; i < marker % 4; ++i) {
        level_.setValueAsync(++value);
        expected.push_back(value);
      }
      plat::postThreadMessage(mainThread, kMarker, static_cast<std::uintptr_t>(marker), 0);
      expected.push_back(-marker);
    }
    return 0;
  });
  worker->join();

  const auto deadline = Clock::now() + 5s;
  plat::Msg msg;
  while (order.size() < expected.size() && Clock::now() < deadline) {
    if (!plat::peekMessage(msg, plat::PM_REMOVE)) {
      plat::msgWaitForMultipleObjects({}, 5, plat::QS_ALLEVENTS);
    } else if (msg.hwnd == 0 && msg.message == kMarker) {
      order.push_back(-static_cast<std::int32_t>(msg.wParam));
    } else {
      plat::dispatchMessage(msg);
    }
  }
  EXPECT_EQ(order, expected);
  level_.removeEventSink(&orderSink);
}

// Whether the thread of the kernel task sleeps ("S" in its stat line).
bool sleeping(int task) {
  std::ifstream stat("/proc/self/task/" + std::to_string(task) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S';
}

// The threads a set's handlers cross to are woken once the set is done, so
// they do not take the main thread's processor halfway through its chain of
// reactions; a handler that waits for such a thread wakes it first.
TEST_F(AttributeCrossing, ThreadsASetCrossesToWakeOnceItIsDone) {
  AttributeLongImpl<0> echo{"Echo", 0};
  std::atomic<bool> handlerDone{false};
  std::atomic<int> heardBeforeDone{0};
  auto heard = plat::Event::create(plat::Event::Reset::automatic, false);
  class EchoReceiver : public RecordingReceiver {
   public:
    EchoReceiver(std::atomic<bool>& done, std::atomic<int>& early, plat::Event& heard)
        : done_(done), early_(early), heard_(heard) {}
    void valueChanged(std::int32_t value) override {
      RecordingReceiver::valueChanged(value);
      if (!done_.load()) ++early_;
      heard_.set();
    }

   private:
    std::atomic<bool>& done_;
    std::atomic<int>& early_;
    plat::Event& heard_;
  } receiver(handlerDone, heardBeforeDone, *heard);
  LoopThread listener;
  int listenerTask = 0;
  listener.run([&] {
    echo.addEventSinkAsync(&receiver);
    listenerTask = static_cast<int>(::syscall(SYS_gettid));
  });

  class Echoing : public zelk::AttributeEventSink {
   public:
    Echoing(zelk::Attribute& echo, std::atomic<bool>& done, plat::Event& heard)
        : echo_(echo), done_(done), heard_(heard) {}
    void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) override {
      done_ = false;
      echo_.setValue(attribute.getValueAsLong());
      if (attribute.getValueAsLong() == 1) {
        // More work after the crossing; nothing here wakes the listener.
        std::this_thread::sleep_for(30ms);
      } else {
        waited = plat::waitForSingleObject(heard_, 5000);
      }
      done_ = true;
    }
    std::uint32_t waited = 0;

   private:
    zelk::Attribute& echo_;
    std::atomic<bool>& done_;
    plat::Event& heard_;
  } echoing(echo, handlerDone, *heard);
  level_.addEventSink(&echoing);

  // An awake listener takes what is queued for it at once: the set comes
  // once it sleeps.
  ASSERT_TRUE(waitUntil([&] { return sleeping(listenerTask); }));
  level_.setValueAsync(1);
  ASSERT_TRUE(pumpUntil([&] { return receiver.count() == 1; }));
  EXPECT_EQ(heardBeforeDone.load(), 0) << "the listener ran before the set was done";

  heard->reset();
  ASSERT_TRUE(waitUntil([&] { return sleeping(listenerTask); }));
  level_.setValueAsync(2);
  ASSERT_TRUE(pumpUntil([&] { return receiver.count() == 2; }));
  EXPECT_EQ(echoing.waited, plat::WAIT_OBJECT_0) << "the waiting handler did not wake the listener";
  EXPECT_EQ(receiver.longs(), oneTo(2));
  level_.removeEventSink(&echoing);
  listener.run([&] { echo.removeEventSinkAsync(&receiver); });
}

TEST_F(AttributeCrossing, NotifyWithoutSubscribersQueuesNothing) {
  RecordingReceiver receiver;
  level_.addEventSinkAsync(&receiver);
  level_.removeEventSinkAsync(&receiver);
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    plat::dispatchMessage(msg);
  }
  level_.setValue(3);
  EXPECT_EQ(plat::queuedMessageCount(), 0u);
}

// A sample value and the attribute class of each value type.
const zelk::ItemReference kItem(reinterpret_cast<const zelk::GenericItem*>(&kItem));

template <class T>
struct Sample;
#define ZELK_SAMPLE(Type, ImplClass, ...)                \
  template <>                                            \
  struct Sample<Type> {                                  \
    using Impl = ImplClass<0>;                           \
    static Type value() { return Type(__VA_ARGS__); }    \
  };
ZELK_SAMPLE(std::int32_t, AttributeLongImpl, -70000)
ZELK_SAMPLE(double, AttributeDoubleImpl, 0.125)
ZELK_SAMPLE(std::wstring, AttributeStringImpl, L"Stage Left")
ZELK_SAMPLE(zelk::ItemReference, AttributeItemReferenceImpl, kItem)
ZELK_SAMPLE(zelk::LongArray, AttributeLongArrayImpl, {1, -2, 3})
ZELK_SAMPLE(zelk::DoubleArray, AttributeDoubleArrayImpl, {0.5, -6.0})
ZELK_SAMPLE(zelk::StringArray, AttributeStringArrayImpl, {L"A", L"", L"C"})
ZELK_SAMPLE(zelk::ItemReferenceArray, AttributeItemReferenceArrayImpl, {kItem, zelk::ItemReference()})
ZELK_SAMPLE(zelk::LongList, AttributeLongListImpl, {4, 5})
ZELK_SAMPLE(zelk::DoubleList, AttributeDoubleListImpl, {7.25})
ZELK_SAMPLE(zelk::StringList, AttributeStringListImpl, {L"x", L"y"})
#undef ZELK_SAMPLE

template <class T>
class EveryValueType : public ::testing::Test {};
using ValueTypes = ::testing::Types<std::int32_t, double, std::wstring, zelk::ItemReference, zelk::LongArray,
                                    zelk::DoubleArray, zelk::StringArray, zelk::ItemReferenceArray, zelk::LongList,
                                    zelk::DoubleList, zelk::StringList>;
TYPED_TEST_SUITE(EveryValueType, ValueTypes);

TYPED_TEST(EveryValueType, SetAndSendCrossWithTheirOwnCopy) {
  using T = TypeParam;
  typename Sample<T>::Impl attribute("Typed", T{});
  RecordingReceiver receiver;
  attribute.addEventSinkAsync(&receiver);
  {
    T sample = Sample<T>::value();
    plat::Thread::start(L"AsyncTyped", [&]() -> std::uint32_t {
      attribute.setValueAsync(sample);
      return 0;
    })->join();
    sample = T{};  // the message holds its own copy
  }
  ASSERT_TRUE(pumpUntil([&] { return receiver.count() == 1; }));
  EXPECT_TRUE(zelk::detail::AttributeTraits<T>::get(attribute) == Sample<T>::value());

  attribute.sendValueAsync(&receiver);
  EXPECT_EQ(receiver.count(), 1u) << "a send arrives through the loop, not at once";
  ASSERT_TRUE(pumpUntil([&] { return receiver.count() == 2; }));
  for (const AnyValue& value : receiver.values()) {
    EXPECT_TRUE(std::get<T>(value) == Sample<T>::value());
  }
  attribute.removeEventSinkAsync(&receiver);
}

TEST(MainThread, VerifyMainThreadTellsTheThreadsApart) {
  EXPECT_TRUE(zelk::VerifyMainThread());
  EXPECT_FALSE(zelk::InitializeAsyncAttributes()) << "loading the library set it up already";

  std::atomic<int> onWorker{-1};
  plat::Thread::start(L"AsyncVerify", [&]() -> std::uint32_t {
    onWorker = zelk::VerifyMainThread() ? 1 : 0;
    return 0;
  })->join();
  EXPECT_EQ(onWorker.load(), 0);

  AttributeLongImpl<0> attribute{"Any", 0};
  RecordingReceiver receiver;
  LoopThread withWindow;
  bool verified = true;
  withWindow.run([&] {
    attribute.addEventSinkAsync(&receiver);  // gives the thread its window
    verified = zelk::VerifyMainThread();
    attribute.removeEventSinkAsync(&receiver);
  });
  EXPECT_FALSE(verified);
}

TEST(MainThread, NullRelaysAreIgnored) {
  zelk::DestroyAsyncAttribute(nullptr);
  zelk::DestroyAsyncEvent(nullptr);
  zelk::DestroyAsyncDataEvent(nullptr);
  zelk::SendAsyncLong(nullptr, 1);  // the main thread may have no window: dropped, never run
  pumpFor(20ms);
}

}  // namespace
}  // namespace async_test
