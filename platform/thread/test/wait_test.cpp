/*
 * Exercises waiting on a thread's message queue: window timers, posted messages, events, polled
 * descriptors and registered message numbers. The fixture gives its tests a window and an emptied
 * queue on their own thread, so leftovers are not mistaken for a test's messages. Where a wake-up
 * must come from outside, a second thread acts after 20 ms while the test thread waits. Time
 * limits are tight below and loose above, since load can delay a wake-up but not hasten it.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/window.h"
#include "test_support.h"

namespace plat {
namespace {

using test::Clock;
using test::msSince;
using test::quietProc;

class WaitTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureClass(L"Quiet", quietProc);
        test::drainQueue();
        window_ = createWindow(L"Quiet");
    }
    // Some tests leave their timer set, so the window goes first and the queue is emptied after
    // it; the next test shares this thread.
    void TearDown() override {
        destroyWindow(window_);
        test::drainQueue();
    }
    Hwnd window_ = 0;
};

TEST_F(WaitTest, WindowTimerTicksAtItsPeriod) {
    ASSERT_EQ(setTimer(window_, 3, 20), 3u);
    const auto start = Clock::now();
    std::vector<double> ticks;
    Msg msg;
    // The count is checked first, so the loop does not block for a seventh tick.
    while (ticks.size() < 6 && getMessage(msg)) {
        ASSERT_EQ(msg.message, WM_TIMER);
        ASSERT_EQ(msg.hwnd, window_);
        ASSERT_EQ(msg.wParam, 3u);
        ticks.push_back(msSince(start));
    }
    EXPECT_GE(ticks.front(), 19.0);
    // A late tick must not shorten the gap to the next one; the 19 leaves 1 ms for rounding of the
    // 20 ms period.
    for (std::size_t i = 1; i < ticks.size(); ++i) {
        EXPECT_GE(ticks[i] - ticks[i - 1], 19.0) << "tick " << i;
    }
    // Generous: a busy machine wakes late, but a timer that is not periodic never comes at all.
    EXPECT_LT(ticks.back(), 6 * 20 + 300.0);
    EXPECT_TRUE(killTimer(window_, 3));
    EXPECT_FALSE(killTimer(window_, 3));
    EXPECT_EQ(msgWaitForMultipleObjects({}, 40, QS_ALLINPUT), WAIT_TIMEOUT) << "no tick after kill";
}

TEST_F(WaitTest, WindowTimerWaitsBehindPostedMessagesAndNeverPilesUp) {
    setTimer(window_, 1, 10);
    const ThreadId self = currentThreadId();
    postThreadMessage(self, WM_USER, 0, 0);
    const auto start = Clock::now();
    Msg msg;
    // Keep one posted message queued for five periods: no WM_TIMER gets through.
    while (msSince(start) < 60) {
        ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
        ASSERT_EQ(msg.message, WM_USER) << "timer overtook a posted message";
        postThreadMessage(self, WM_USER, 0, 0);
    }
    // Each pass takes one message and posts one, so exactly one WM_USER is left here, and the
    // timer's turn comes after it.
    ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
    ASSERT_EQ(msg.message, WM_USER);
    ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_FALSE(peekMessage(msg, PM_REMOVE)) << "missed periods gave more than one WM_TIMER";
}

struct WakeCase {
    const char* name;
    std::function<void(ThreadId, Event&)> act;  // runs on another thread after 20 ms
    // With one handle in the list, index 0 is that handle and index 1, the handle count, stands
    // for input.
    std::uint32_t expected;                     // WAIT_OBJECT_0 + 0: the event, + 1: queued input
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const WakeCase& wakeCase, std::ostream* out) { *out << wakeCase.name; }

class MsgWaitTest : public WaitTest, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(MsgWaitTest, WakesOnHandleOrMessageElseTimesOut) {
    auto event = Event::create(Event::Reset::automatic, false);
    const ThreadId self = currentThreadId();
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        GetParam().act(self, *event);
    });
    Waitable* objects[] = {event.get()};
    const auto start = Clock::now();
    const std::uint32_t result = msgWaitForMultipleObjects(objects, 300, QS_ALLINPUT);
    // Taken before the join, so the other thread's ending does not count. Below 250 ms, the wake
    // cannot be the 300 ms timeout.
    const double elapsed = msSince(start);
    // The thread uses the event and this frame by reference, so it must end before they do.
    other.join();
    EXPECT_EQ(result, GetParam().expected);
    if (result == WAIT_TIMEOUT) {
        EXPECT_GE(elapsed, 299.0);
    } else {
        EXPECT_LT(elapsed, 250.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MsgWaitTest,
    ::testing::Values(WakeCase{"event", [](ThreadId, Event& e) { e.set(); }, WAIT_OBJECT_0},
                      WakeCase{"threadMessage",
                               [](ThreadId t, Event&) { postThreadMessage(t, WM_USER, 0, 0); }, WAIT_OBJECT_0 + 1},
                      WakeCase{"nothing", [](ThreadId, Event&) {}, WAIT_TIMEOUT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WaitTest, PostMessageMaskIgnoresTimersButTimerMaskWakes) {
    setTimer(window_, 1, 10);
    EXPECT_EQ(msgWaitForMultipleObjects({}, 50, QS_POSTMESSAGE), WAIT_TIMEOUT);
    // No handles are passed, so input is reported at index 0, which is WAIT_OBJECT_0 itself.
    EXPECT_EQ(msgWaitForMultipleObjects({}, 50, QS_TIMER), WAIT_OBJECT_0);
}

TEST_F(WaitTest, PollSourcePumpRunsWhenItsDescriptorIsReadable) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    UniqueFd readEnd(pipeFds[0]);
    UniqueFd writeEnd(pipeFds[1]);
    const ThreadId self = currentThreadId();
    PollSourceId source = addPollSource(readEnd.get(), [&] {
        char byte = 0;
        pollfd fd{readEnd.get(), POLLIN, 0};
        // The zero-timeout poll keeps the read from blocking if the pump runs with nothing in the
        // pipe. Byte 5 becomes message WM_USER + 5, which ends the getMessage below.
        if (::poll(&fd, 1, 0) == 1 && ::read(readEnd.get(), &byte, 1) == 1) {
            postThreadMessage(self, WM_USER + byte, 0, 0);
        }
    });
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        char byte = 5;
        ASSERT_EQ(::write(writeEnd.get(), &byte, 1), 1);
    });
    Msg msg;
    ASSERT_TRUE(getMessage(msg));
    writer.join();
    EXPECT_EQ(msg.message, WM_USER + 5);
    // Removed while readEnd is still open, so the source never refers to a closed descriptor.
    removePollSource(source);
}

TEST(RegisteredMessageTest, SameNameGivesSameNumberInTheRegisteredRange) {
    const std::uint32_t prepare = registerWindowMessage(L"ZelkPrepareHibernate");
    const std::uint32_t start = registerWindowMessage(L"ZelkStartHibernate");
    EXPECT_GE(prepare, REGISTERED_MESSAGE_FIRST);
    EXPECT_LE(prepare, REGISTERED_MESSAGE_LAST);
    EXPECT_NE(prepare, start);
    // Names match without regard to case; registeredWindowMessage only looks up, giving 0 for an
    // unknown name.
    EXPECT_EQ(registerWindowMessage(L"zelkpreparehibernate"), prepare);
    EXPECT_EQ(registeredWindowMessage(L"ZelkStartHibernate"), start);
    EXPECT_EQ(registeredWindowMessage(L"NeverRegistered"), 0u);
    EXPECT_EQ(registerWindowMessage(L""), 0u);
}

}  // namespace
}  // namespace plat
