// Events reach the registering thread through its hidden window.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "MessageHandler.h"
#include "RecordingSinks.h"
#include "lumnet/Builders.h"
#include "platform/message_queue.h"

namespace lumnettest {
namespace {

using namespace lumnetlibrary;

void pump()
{
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
        plat::dispatchMessage(msg);
    }
}

TEST(HandBack, EventsArriveOnTheRegisteringThreadWhenItPumps)
{
    MessageHandler handler;
    RecordingConsumer sink;
    handler.addConsumerSink(&sink);
    std::thread network([&] { handler.postNodeEvent(NodeEvent::connected, 7); });
    network.join();
    EXPECT_TRUE(sink.calls.empty());
    pump();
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
    pump();
    EXPECT_EQ(sink.calls.size(), 2u);
}

TEST(HandBack, NodeEventsReachOnlyConsumerSinksAndMessagesEveryKind)
{
    MessageHandler handler;
    NullProvider provider;
    handler.addProviderSink(&provider);
    handler.postNodeEvent(NodeEvent::connected, 7);
    pump();
    EXPECT_EQ(provider.calls, 0);
    handler.postMessage(makeSetValue(LumnetAddressImpl(9), LumnetAddressImpl(1, 2, 3), 4, kTypeInt32, 5).bytes());
    pump();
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
    pump();
    handler.removeConsumerSink(&sink);
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0], L"connected 7.0.0");
}

}  // namespace
}  // namespace lumnettest
