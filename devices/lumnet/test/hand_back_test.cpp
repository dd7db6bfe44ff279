// Events reach the registering thread through its hidden window.

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "MessageHandler.h"
#include "RecordingSinks.h"
#include "lumnet/Builders.h"
#include "platform/message_queue.h"
#include "zelktest/message_pump.h"

namespace lumnettest {
namespace {

using namespace lumnetlibrary;

TEST(HandBack, EventsArriveOnTheRegisteringThreadWhenItPumps)
{
    MessageHandler handler;
    RecordingConsumer sink;
    handler.addConsumerSink(&sink);
    std::thread network([&] { handler.postNodeEvent(NodeEvent::connected, 7); });
    network.join();
    EXPECT_TRUE(sink.calls.empty());
    zelktest::pumpMessages();
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0], L"connected 7.0.0");
    handler.removeConsumerSink(&sink);
}

TEST(HandBack, ASinkRemovedWithQueuedEventsGetsThemFirstThenNoMore)
{
    MessageHandler handler;
    RecordingConsumer sink;
    handler.addConsumerSink(&sink);
    handler.postNodeEvent(NodeEvent::connected, 7);
    handler.postNodeEvent(NodeEvent::disconnected, 7);
    handler.removeConsumerSink(&sink);
    ASSERT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[1], L"disconnected 7.0.0");
    handler.postNodeEvent(NodeEvent::removed, 7);
    zelktest::pumpMessages();
    EXPECT_EQ(sink.calls.size(), 2u);
}

TEST(HandBack, NodeEventsReachOnlyConsumerSinksAndMessagesEveryKind)
{
    MessageHandler handler;
    NullProvider provider;
    handler.addProviderSink(&provider);
    handler.postNodeEvent(NodeEvent::connected, 7);
    zelktest::pumpMessages();
    EXPECT_EQ(provider.calls, 0);
    handler.postMessage(makeSetValue(LumnetAddressImpl(9), LumnetAddressImpl(1, 2, 3), 4, kTypeInt32, 5).bytes());
    zelktest::pumpMessages();
    EXPECT_EQ(provider.calls, 1);
    handler.removeProviderSink(&provider);
}

TEST(HandBack, EventsForAThreadThatEndedAreFreed)
{
    MessageHandler handler;
    RecordingConsumer sink;
    std::thread caller([&] { handler.addConsumerSink(&sink); });
    caller.join();
    // The window's thread is gone: the post fails and nothing leaks (the
    // sanitizer run would tell).
    handler.postNodeEvent(NodeEvent::connected, 7);
    EXPECT_TRUE(sink.calls.empty());
}

// Events that wait in the queue of a thread that ends without pumping go
// with its window, freed by the class's discard hook.
TEST(HandBack, EventsLeftInTheQueueOfAnEndingThreadAreFreed)
{
    MessageHandler handler;
    RecordingConsumer sink;
    std::promise<void> registered;
    std::promise<void> posted;
    std::thread caller([&] {
        handler.addConsumerSink(&sink);
        registered.set_value();
        posted.get_future().wait();
    });
    registered.get_future().wait();
    handler.postNodeEvent(NodeEvent::connected, 7);
    handler.postMessage(makeSetValue(LumnetAddressImpl(9), LumnetAddressImpl(1, 2, 3), 4, kTypeInt32, 5).bytes());
    posted.set_value();
    caller.join();
    EXPECT_TRUE(sink.calls.empty());
}

// An event the window's queue refuses is dropped at once: neither delivered
// later nor leaked.
TEST(HandBack, AnEventTheFullQueueRefusesIsDropped)
{
    struct QueueLimit {
        QueueLimit() { plat::setMessageQueueLimit(1); }
        ~QueueLimit() { plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT); }
    };
    MessageHandler handler;
    RecordingConsumer sink;
    handler.addConsumerSink(&sink);
    {
        QueueLimit limit;
        handler.postNodeEvent(NodeEvent::connected, 7);
        handler.postNodeEvent(NodeEvent::disconnected, 7);
    }
    zelktest::pumpMessages();
    handler.removeConsumerSink(&sink);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0], L"connected 7.0.0");
}

// A sink may change its thread's sinks while it is called: one removed (and
// gone) is not called any more, one added waits for the next event, and a
// thread that removes its last sinks from inside a call can register again.
TEST(HandBack, SinksChangedDuringADeliveryFollowTheListenerRules)
{
    MessageHandler handler;
    struct Changing : RecordingConsumer {
        std::function<void()> then;
        void nodeConnected(const LumnetAddress& a) override
        {
            RecordingConsumer::nodeConnected(a);
            if (then) {
                std::exchange(then, nullptr)();
            }
        }
    };
    Changing first;
    auto second = std::make_unique<RecordingConsumer>();
    RecordingConsumer late;
    handler.addConsumerSink(&first);
    handler.addConsumerSink(second.get());
    first.then = [&] {
        handler.removeConsumerSink(second.get());
        second.reset();
        handler.addConsumerSink(&late);
    };
    handler.postNodeEvent(NodeEvent::connected, 7);
    zelktest::pumpMessages();
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(late.calls.empty());

    first.then = [&] {
        handler.removeConsumerSink(&late);
        handler.removeConsumerSink(&first);
    };
    handler.postNodeEvent(NodeEvent::connected, 8);
    zelktest::pumpMessages();
    EXPECT_EQ(first.calls.size(), 2u);
    EXPECT_TRUE(late.calls.empty());

    handler.addConsumerSink(&late);
    handler.postNodeEvent(NodeEvent::disconnected, 8);
    zelktest::pumpMessages();
    ASSERT_EQ(late.calls.size(), 1u);
    EXPECT_EQ(late.calls[0], L"disconnected 8.0.0");
    EXPECT_EQ(first.calls.size(), 2u);
    handler.removeConsumerSink(&late);
}

TEST(HandBack, ATextSinkMayRemoveItselfWhileItIsCalled)
{
    Dispatch dispatch;
    struct Leaving : DispatchEventSink {
        Dispatch* dispatch = nullptr;
        std::vector<std::wstring> texts;
        void onDispatch(const std::wstring& text) override
        {
            texts.push_back(text);
            dispatch->removeSink(this);
        }
    } leaving;
    leaving.dispatch = &dispatch;
    dispatch.addSink(&leaving);
    dispatch.post(L"one");
    dispatch.post(L"two");
    zelktest::pumpMessages();
    EXPECT_EQ(leaving.texts, (std::vector<std::wstring>{L"one", L"two"}));  // what waited comes before the removal
    dispatch.post(L"three");
    zelktest::pumpMessages();
    EXPECT_EQ(leaving.texts.size(), 2u);
}

}  // namespace
}  // namespace lumnettest
