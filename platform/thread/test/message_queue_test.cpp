/*
 * Runs the message queue, the windows tied to it and their timers from several threads, and checks
 * what arrives, in which order, and what becomes of messages that are never dispatched. The
 * fixture registers two window classes. One procedure stores what it receives in a global vector;
 * the other takes over a heap int carried in wParam, and its discard hook counts the ints dropped
 * undelivered. Tests post or send to a window of their own thread or of another one, then read
 * these globals, which is why SetUp empties them before each test.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "test_support.h"

namespace plat {
namespace {

using test::Clock;
using test::msSince;
using test::quietProc;

// Records window messages (not WM_CREATE/WM_DESTROY) per receiving window.
std::mutex gRecordMutex;
// Filled on the thread that owns the receiving window, hence the mutex. Entries stand in dispatch
// order, which the concurrency test depends on.
std::vector<Msg> gRecorded;

// Answers with the id of the thread it runs on, so a sender can tell from the result alone where
// the procedure was executed.
std::intptr_t recordingProc(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // Creation and destruction are left out so that the number of records equals the number of
    // messages a test posted or sent.
    if (message != WM_CREATE && message != WM_DESTROY) {
        std::lock_guard lock(gRecordMutex);
        gRecorded.push_back(Msg{hwnd, message, wParam, lParam});
    }
    return static_cast<std::intptr_t>(currentThreadId());
}

// Messages of this class carry an owned int that only the discard hook frees
// when they are dropped (ASan reports a leak otherwise).
std::atomic<int> gDiscarded{0};

// The pointer returned by takeOwned is dropped at the end of the statement, so a payload that is
// dispatched is freed here without raising gDiscarded.
std::intptr_t payloadProc(Hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    if (message == WM_USER) {
        takeOwned<int>(wParam);
    }
    return 0;
}

// Runs for messages of the class that leave the queue without reaching its procedure. Only WM_USER
// carries an owned object; for another message, wParam is a plain number and must not be handed to
// dropOwned.
void freePayload(const Msg& msg) {
    if (msg.message == WM_USER) {
        dropOwned(msg.wParam);
        ++gDiscarded;
    }
}

class MessageQueueTest : public ::testing::Test {
protected:
    // The counters are reset after the drain, so nothing that the drain sets off is counted in the
    // coming test.
    void SetUp() override {
        test::ensureClass(L"Recorder", recordingProc);
        test::ensureClass(L"Payload", payloadProc, freePayload);
        test::drainQueue();
        gRecorded.clear();
        gDiscarded = 0;
    }
    // A test may have lowered the limit; without this the next one would start with a queue that
    // fills after a few posts.
    void TearDown() override {
        setMessageQueueLimit(DEFAULT_MESSAGE_QUEUE_LIMIT);
        test::drainQueue();
    }
};

// Each sender has its own message number and counts its posts in wParam. Order is required only
// within one sender; how the four interleave is left open.
TEST_F(MessageQueueTest, MessagesOfEachSenderArriveInOrderUnderConcurrency) {
    test::LoopThread receiver(L"Recorder");
    constexpr int kSenders = 4;
    constexpr std::uintptr_t kPerSender = 2000;
    std::vector<std::thread> senders;
    for (int s = 0; s < kSenders; ++s) {
        // The loop variable s is copied because it changes while the thread runs. The receiver is
        // captured by reference and outlives the senders, which are joined below.
        senders.emplace_back([&, s] {
            for (std::uintptr_t i = 0; i < kPerSender; ++i) {
                ASSERT_EQ(postMessage(receiver.hwnd(), WM_USER + s, i, 0), PostResult::ok);
            }
        });
    }
    for (auto& sender : senders) {
        sender.join();
    }
    // The quit comes after every posted message, so the loop has dispatched them all.
    ASSERT_EQ(postThreadMessage(receiver.thread().id(), WM_QUIT, 0, 0), PostResult::ok);
    ASSERT_TRUE(receiver.thread().join(5000));
    std::lock_guard lock(gRecordMutex);
    // 4 senders with 2000 posts each make 8000 records: nothing lost, nothing delivered twice.
    ASSERT_EQ(gRecorded.size(), kSenders * kPerSender);
    // Holds the wParam due next from each sender. A record WM_USER + 2 belongs to sender 2 and
    // must carry next[2], which then goes up by one.
    std::array<std::uintptr_t, kSenders> next{};
    for (const Msg& msg : gRecorded) {
        auto sender = msg.message - WM_USER;
        ASSERT_EQ(msg.wParam, next[sender]) << "sender " << sender;
        ++next[sender];
    }
}

// Uses up a limit of three, then posts to targets that have ended, been destroyed or never
// existed, to see that the two failures are reported apart.
TEST_F(MessageQueueTest, PostFailureTellsFullQueueFromGoneTarget) {
    setMessageQueueLimit(3);
    ensureMessageQueue();
    const ThreadId self = currentThreadId();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(postThreadMessage(self, WM_USER, i, 0), PostResult::ok);
    }
    // Posts 0, 1 and 2 took the three places, so the fourth is turned away.
    EXPECT_EQ(postThreadMessage(self, WM_USER, 3, 0), PostResult::queueFull);
    Hwnd own = createWindow(L"Recorder");
    // A window has no queue of its own: posts to it count against the limit of the thread that
    // owns it, which is already full.
    EXPECT_EQ(postMessage(own, WM_USER, 0, 0), PostResult::queueFull);

    // One thread ends after having had a queue, the other without ever asking for one. A post to
    // either reports the target as gone.
    auto ended = Thread::start(L"Ended", [] {
        ensureMessageQueue();
        return 0u;
    });
    ended->join();
    auto neverQueued = Thread::start(L"NoQueue", [] { return 0u; });
    const ThreadId neverQueuedId = neverQueued->id();
    neverQueued->join();
    EXPECT_EQ(postThreadMessage(ended->id(), WM_USER, 0, 0), PostResult::gone);
    EXPECT_EQ(postThreadMessage(neverQueuedId, WM_USER, 0, 0), PostResult::gone);
    EXPECT_TRUE(destroyWindow(own));
    // The three thread messages are still queued here, yet the answer is gone and not queueFull: a
    // missing target takes precedence over a full queue.
    EXPECT_EQ(postMessage(own, WM_USER, 0, 0), PostResult::gone);
    EXPECT_EQ(postMessage(0, WM_USER, 0, 0), PostResult::gone);

    Msg msg;
    ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
    EXPECT_EQ(postThreadMessage(self, WM_USER, 4, 0), PostResult::ok) << "room again after one was taken";
}

// The owner returns without destroying its window, so the end of the thread has to do it. The join
// also makes the handle written by the owner readable here.
TEST_F(MessageQueueTest, WindowsOfAnEndedThreadAreGone) {
    Hwnd orphan = 0;
    auto owner = Thread::start(L"Owner", [&] {
        orphan = createWindow(L"Recorder");
        return 0u;
    });
    owner->join();
    EXPECT_FALSE(isWindow(orphan));
    EXPECT_EQ(postMessage(orphan, WM_USER, 0, 0), PostResult::gone);
    // recordingProc would have answered with a thread id, so zero shows that no procedure ran and
    // that the send did not block.
    EXPECT_EQ(sendMessage(orphan, WM_USER, 0, 0), 0);
}

std::atomic<int> gDestroyCalls{0};

// Tries to destroy its window again while it is being destroyed. The inner call must return false,
// otherwise WM_DESTROY would recurse. All messages go on to defWindowProc, which is what turns
// WM_CLOSE into a destruction.
std::intptr_t selfDestroyingProc(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_DESTROY) {
        ++gDestroyCalls;
        EXPECT_FALSE(destroyWindow(hwnd)) << "a second destruction from inside WM_DESTROY";
    }
    return defWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(MessageQueueTest, DestroyRunsOnceAndCloseDestroysThroughTheDefaultProcedure) {
    test::ensureClass(L"SelfDestroying", selfDestroyingProc);
    gDestroyCalls = 0;
    Hwnd window = createWindow(L"SelfDestroying");
    EXPECT_TRUE(destroyWindow(window));
    EXPECT_EQ(gDestroyCalls, 1);
    EXPECT_FALSE(isWindow(window));

    window = createWindow(L"SelfDestroying");
    ASSERT_EQ(postMessage(window, WM_CLOSE, 0, 0), PostResult::ok);
    Msg msg;
    ASSERT_TRUE(getMessage(msg));
    // getMessage only fetches WM_CLOSE; the window goes away during this call, raising the count
    // from 1 to 2.
    dispatchMessage(msg);
    EXPECT_FALSE(isWindow(window));
    EXPECT_EQ(gDestroyCalls, 2);
}

// Covers three ways for a message to miss its window. gDiscarded is not reset between them, so it
// climbs from 3 to 4 to 6.
TEST_F(MessageQueueTest, DroppedMessagesGoThroughTheDiscardHook) {
    // Queued when the window is destroyed.
    Hwnd window = createWindow(L"Payload");
    for (int i = 0; i < 3; ++i) {
        auto payload = std::make_unique<int>(i);
        ASSERT_EQ(postOwned(window, WM_USER, payload), PostResult::ok);
    }
    // This one is addressed to the thread and not to the window, so it has to survive the
    // destruction below.
    ASSERT_EQ(postThreadMessage(currentThreadId(), WM_APP, 0, 0), PostResult::ok);
    destroyWindow(window);
    EXPECT_EQ(gDiscarded, 3);
    EXPECT_EQ(queuedMessageCount(), 1u) << "only the window's messages are dropped";

    // Taken from the queue, then the window destroyed before dispatch.
    test::drainQueue();
    window = createWindow(L"Payload");
    auto nine = std::make_unique<int>(9);
    ASSERT_EQ(postOwned(window, WM_USER, nine), PostResult::ok);
    Msg msg;
    ASSERT_TRUE(getMessage(msg));
    // The message now lives in msg and no longer in the queue, so destroying the window cannot
    // drop it. Dispatch finds the window gone, passes the message to the hook and returns 0.
    destroyWindow(window);
    EXPECT_EQ(dispatchMessage(msg), 0);
    EXPECT_EQ(gDiscarded, 4);

    // Still queued when the owner thread ends.
    Hwnd remote = 0;
    auto ready = Event::create(Event::Reset::automatic, false);
    auto posted = Event::create(Event::Reset::automatic, false);
    // The owner never fetches a message. The first event tells the poster that the handle is
    // filled in; the second keeps the owner alive until both payloads are queued, so that only its
    // end can dispose of them.
    auto owner = Thread::start(L"Owner", [&] {
        remote = createWindow(L"Payload");
        ready->set();
        waitForSingleObject(*posted, INFINITE);
        return 0u;
    });
    waitForSingleObject(*ready, INFINITE);
    for (int i = 0; i < 2; ++i) {
        auto payload = std::make_unique<int>(i);
        ASSERT_EQ(postOwned(remote, WM_USER, payload), PostResult::ok);
    }
    posted->set();
    owner->join();
    EXPECT_EQ(gDiscarded, 6);
}

// Starts a timer and queues a payload for itself, then refuses to be created.
std::intptr_t refusingProc(Hwnd hwnd, std::uint32_t message, std::uintptr_t, std::intptr_t) {
    // Only WM_CREATE does the work; its answer of -1 is what makes createWindow fail.
    if (message != WM_CREATE) {
        return 0;
    }
    setTimer(hwnd, 1, USER_TIMER_MINIMUM);
    auto payload = std::make_unique<int>(1);
    postOwned(hwnd, WM_USER, payload);
    return -1;
}

// The procedure has a timer and a queued payload by the time it refuses, so createWindow must undo
// both before it returns 0.
TEST_F(MessageQueueTest, ARefusedCreateLeavesNoTimerOrMessageBehind) {
    test::ensureClass(L"Refusing", refusingProc, freePayload);
    EXPECT_EQ(createWindow(L"Refusing"), 0u);
    EXPECT_EQ(gDiscarded, 1) << "the payload queued during the refused create is freed at once";
    EXPECT_EQ(queuedMessageCount(), 0u);
    // Four timer periods pass without any input; a surviving timer would end this wait early.
    EXPECT_EQ(msgWaitForMultipleObjects({}, 4 * USER_TIMER_MINIMUM, QS_ALLINPUT), WAIT_TIMEOUT)
        << "a timer of the refused window still ticks";
    Msg msg;
    EXPECT_FALSE(peekMessage(msg, PM_REMOVE));
}

std::atomic<int> gUnloadedDiscards{0};

void countDiscard(const Msg&) { ++gUnloadedDiscards; }

// The first window shows that the hook counts both dropped messages; the second drops one after
// its class is unregistered, and the count must stay at 2.
TEST_F(MessageQueueTest, AnUnregisteredClassNoLongerHearsOfDroppedMessages) {
    gUnloadedDiscards = 0;
    ASSERT_TRUE(registerClass(WindowClass{L"Unloading", quietProc, countDiscard}));
    EXPECT_FALSE(registerClass(WindowClass{L"UNLOADING", quietProc, countDiscard})) << "names ignore case";
    Hwnd window = createWindow(L"Unloading");
    ASSERT_EQ(postMessage(window, WM_APP, 0, 0), PostResult::ok);
    ASSERT_EQ(postMessage(window, WM_APP, 1, 0), PostResult::ok);
    Msg msg;
    // Looking without removing leaves both messages queued for the destruction to drop.
    ASSERT_TRUE(peekMessage(msg, PM_NOREMOVE));
    destroyWindow(window);
    EXPECT_EQ(gUnloadedDiscards, 2);

    window = createWindow(L"Unloading");
    ASSERT_EQ(postMessage(window, WM_APP, 0, 0), PostResult::ok);
    // Done while a window of the class exists and holds a queued message. Afterwards the name can
    // neither be unregistered again nor used for a new window.
    EXPECT_TRUE(unregisterClass(L"Unloading"));
    EXPECT_FALSE(unregisterClass(L"Unloading"));
    EXPECT_TRUE(isWindow(window)) << "its windows keep working";
    EXPECT_EQ(createWindow(L"Unloading"), 0u);
    destroyWindow(window);
    EXPECT_EQ(gUnloadedDiscards, 2) << "the hook of an unregistered class was called";
}

TEST_F(MessageQueueTest, QuitEndsTheLoopAfterQueuedMessagesWithItsCode) {
    ASSERT_EQ(postThreadMessage(currentThreadId(), WM_USER, 1, 0), PostResult::ok);
    // The quit is held back until the queue is empty: the message posted after it still comes out
    // first, giving 1, 2, then the quit with code 7.
    postQuitMessage(7);
    ASSERT_EQ(postThreadMessage(currentThreadId(), WM_USER, 2, 0), PostResult::ok);
    Msg msg;
    ASSERT_TRUE(getMessage(msg));
    EXPECT_EQ(msg.wParam, 1u);
    ASSERT_TRUE(getMessage(msg));
    EXPECT_EQ(msg.wParam, 2u);
    // False marks the quit, but msg is filled in all the same, with the exit code in wParam.
    EXPECT_FALSE(getMessage(msg));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7u);

    // A posted WM_QUIT keeps its place among the other messages.
    test::LoopThread loop(L"Recorder");
    // The wParam of the quit, 3, becomes the exit code of the loop thread.
    ASSERT_EQ(postThreadMessage(loop.thread().id(), WM_QUIT, 3, 0), PostResult::ok);
    ASSERT_TRUE(loop.thread().join(2000));
    EXPECT_EQ(loop.thread().exitCode(), 3u);
}

// A loop thread busy in a plain wait on an event (not a message wait) when
// the event is set and the quit message posted ends at once, whenever in
// its wait the two arrive.
TEST_F(MessageQueueTest, AQuitPostedDuringAPlainWaitEndsTheLoop) {
    // The delays fall at different points of the 50 ms waits below: 0 to 20 in the first, 60 in
    // the second, 110 in the third.
    for (int delayMs : {0, 1, 5, 20, 60, 110}) {
        // Both events are shared with the lambda by value, so they stay alive for a loop thread
        // that outlasts this iteration.
        std::shared_ptr<Event> stopping = Event::create(Event::Reset::manual, false);
        std::shared_ptr<Event> busy = Event::create(Event::Reset::manual, false);
        std::unique_ptr<Thread> loop = Thread::start(L"waiting loop", [stopping, busy]() -> std::uint32_t {
            ensureMessageQueue();
            // A message to itself brings the thread into the wait from inside its message loop.
            postThreadMessage(currentThreadId(), WM_USER, 0, 0);
            Msg msg;
            while (getMessage(msg)) {
                if (msg.message != WM_USER) continue;
                busy->set();
                // Unsignalled, the ten waits last about 500 ms. Once the manual event is set it
                // stays set, so the remaining attempts return at once and getMessage can see the
                // quit.
                for (int attempt = 0; attempt < 10; ++attempt)
                    waitForSingleObject(*stopping, 50);
            }
            return 0;
        });
        ASSERT_EQ(waitForSingleObject(*busy, 5000), WAIT_OBJECT_0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        stopping->set();
        ASSERT_EQ(postThreadMessage(loop->id(), WM_QUIT, 0, 0), PostResult::ok);
        EXPECT_TRUE(loop->join(5000)) << "quit " << delayMs << " ms into the wait";
        // Letting go of a thread that is still running keeps its destructor from being called on
        // leaving the scope.
        if (!loop->hasEnded()) (void)loop.release();
    }
}

TEST_F(MessageQueueTest, PeekWithoutRemoveLeavesTheMessage) {
    Msg msg;
    EXPECT_FALSE(peekMessage(msg, PM_NOREMOVE));
    ASSERT_EQ(postThreadMessage(currentThreadId(), WM_USER, 5, 0), PostResult::ok);
    // The same message is seen twice, first left in place and then removed; the last peek finds
    // the queue empty again and returns false without waiting.
    ASSERT_TRUE(peekMessage(msg, PM_NOREMOVE));
    ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 5u);
    EXPECT_FALSE(peekMessage(msg, PM_REMOVE));
}

TEST_F(MessageQueueTest, SendRunsOnTheOwnerThreadAndWaitsForTheAnswer) {
    test::LoopThread receiver(L"Recorder");
    const auto answer = sendMessage(receiver.hwnd(), WM_USER, 1, 0);
    EXPECT_EQ(answer, static_cast<std::intptr_t>(receiver.thread().id()));
    {
        std::lock_guard lock(gRecordMutex);
        ASSERT_EQ(gRecorded.size(), 1u) << "the procedure has run when send returns";
    }
    Hwnd own = createWindow(L"Recorder");
    // No loop runs on this thread, so a send to its own window has to call the procedure directly.
    EXPECT_EQ(sendMessage(own, WM_USER, 0, 0), static_cast<std::intptr_t>(currentThreadId()));
    destroyWindow(own);
}

// Window procedure of the cross-send test: WM_USER sends WM_USER + 1 to the
// window named in wParam and adds one to its answer.
std::intptr_t relayProc(Hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == WM_USER) {
        // With lParam 4 the inner send answers 4 * 10 = 40, and this returns 41.
        return sendMessage(static_cast<Hwnd>(wParam), WM_USER + 1, 0, lParam) + 1;
    }
    return message == WM_USER + 1 ? lParam * 10 : 0;
}

TEST_F(MessageQueueTest, ThreadsSendingToEachOtherDoNotDeadlock) {
    test::ensureClass(L"Relay", relayProc);
    test::LoopThread a(L"Relay");
    Hwnd own = createWindow(L"Relay");
    // Our send waits in A, whose procedure sends back to us while we wait.
    EXPECT_EQ(sendMessage(a.hwnd(), WM_USER, own, 4), 41);

    // Two threads send to each other at the same moment.
    test::LoopThread b(L"Relay");
    std::atomic<int> arrived{0};
    std::intptr_t fromA = 0;
    std::intptr_t fromB = 0;
    // Builds a thread that sends to one window and names the other as the relay target. The two
    // threads use opposite directions, so each loop sends to the other and must go on answering
    // while it waits.
    auto crossing = [&](Hwnd from, Hwnd to, std::intptr_t* result) {
        return Thread::start(L"Crossing", [&, from, to, result] {
            ++arrived;
            // Spins until both threads have arrived, so that the two sends overlap.
            while (arrived < 2) {
            }
            *result = sendMessage(to, WM_USER, from, 2);
            return 0u;
        });
    };
    // Each sender is a plain thread; the windows' loops are what must keep serving.
    auto first = crossing(b.hwnd(), a.hwnd(), &fromA);
    auto second = crossing(a.hwnd(), b.hwnd(), &fromB);
    ASSERT_TRUE(first->join(5000));
    ASSERT_TRUE(second->join(5000));
    // lParam 2 comes back as 2 * 10 + 1 = 21 in both directions.
    EXPECT_EQ(fromA, 21);
    EXPECT_EQ(fromB, 21);
    destroyWindow(own);
}

// The owner has a window but never serves its queue, so the sender can only be released by the
// thread's end.
TEST_F(MessageQueueTest, SendToAThreadThatEndsWithoutAnsweringReturnsZero) {
    Hwnd window = 0;
    auto ready = Event::create(Event::Reset::manual, false);
    auto owner = Thread::start(L"Silent", [&] {
        window = createWindow(L"Recorder");
        ready->set();
        // Keeps the owner alive for a while, giving the send time to begin before the thread ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return 0u;
    });
    waitForSingleObject(*ready, INFINITE);
    EXPECT_EQ(sendMessage(window, WM_USER, 0, 0), 0);
}

}  // namespace
}  // namespace plat
