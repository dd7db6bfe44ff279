#include "platform/wake_hold.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "test_support.h"

namespace plat {
namespace {

using namespace std::chrono_literals;

// Counts the WM_USER messages its windows run and signals each one.
std::atomic<int> gRun{0};
std::shared_ptr<Event> gRunSignal;

std::intptr_t countingProc(Hwnd, std::uint32_t message, std::uintptr_t, std::intptr_t) {
    if (message == WM_USER) {
        ++gRun;
        gRunSignal->set();
    }
    return 0;
}

// A thread with one window of the class, in a message loop; its kernel task
// id tells when it sleeps on its queue.
class Receiver {
public:
    Receiver() {
        auto ready = Event::create(Event::Reset::manual, false);
        thread_ = Thread::start(L"WakeReceiver", [this, ready]() -> std::uint32_t {
            task_ = static_cast<int>(::syscall(SYS_gettid));
            hwnd_ = createWindow(L"WakeCounter");
            ready->set();
            Msg msg;
            while (getMessage(msg)) {
                dispatchMessage(msg);
            }
            return 0;
        });
        waitForSingleObject(*ready, INFINITE);
    }
    ~Receiver() {
        postThreadMessage(thread_->id(), WM_QUIT, 0, 0);
        thread_.reset();
    }
    Hwnd hwnd() const { return hwnd_; }

    // Waits (without a wait of the platform) until the thread sleeps.
    bool asleep() const {
        for (auto limit = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < limit;) {
            std::ifstream stat("/proc/self/task/" + std::to_string(task_.load()) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t close = line.rfind(')');
            if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S') {
                return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

private:
    std::atomic<Hwnd> hwnd_{0};
    std::atomic<int> task_{0};
    std::unique_ptr<Thread> thread_;
};

// How many messages have run once no more come within a while (no wait of
// the platform, which would send the held wake-ups).
int runAfterAWhile(int expected) {
    for (auto limit = std::chrono::steady_clock::now() + 5s;
         gRun.load() < expected && std::chrono::steady_clock::now() < limit;) {
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(30ms);
    return gRun.load();
}

class WakeHoldTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureClass(L"WakeCounter", countingProc);
        gRun = 0;
        gRunSignal = Event::create(Event::Reset::manual, false);
        test::drainQueue();
    }
};

TEST_F(WakeHoldTest, APostWakesTheSleeperWhenTheOutermostHoldEnds) {
    Receiver receiver;
    ASSERT_TRUE(receiver.asleep());
    {
        WakeHold outer;
        {
            WakeHold inner;
            ASSERT_EQ(postMessage(receiver.hwnd(), WM_USER, 0, 0), PostResult::ok);
            ASSERT_EQ(postMessage(receiver.hwnd(), WM_USER, 0, 0), PostResult::ok);
        }
        EXPECT_EQ(runAfterAWhile(0), 0) << "run before the outer hold ended";
    }
    EXPECT_EQ(waitForSingleObject(*gRunSignal, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(runAfterAWhile(2), 2);

    // Without a hold, a post wakes at once.
    gRunSignal->reset();
    ASSERT_TRUE(receiver.asleep());
    ASSERT_EQ(postMessage(receiver.hwnd(), WM_USER, 0, 0), PostResult::ok);
    EXPECT_EQ(runAfterAWhile(3), 3);
}

TEST_F(WakeHoldTest, TheHolderWaitingSendsItsHeldWakesFirst) {
    Receiver receiver;
    Hwnd own = createWindow(L"WakeCounter");
    WakeHold hold;
    // Each wait of the platform: the receiver's run of the message signals it.
    const auto held = [&] {
        gRunSignal->reset();
        EXPECT_TRUE(receiver.asleep());
        EXPECT_EQ(postMessage(receiver.hwnd(), WM_USER, 0, 0), PostResult::ok);
    };
    held();
    EXPECT_EQ(waitForSingleObject(*gRunSignal, 5000), WAIT_OBJECT_0);
    held();
    Waitable* signal[] = {gRunSignal.get()};
    EXPECT_EQ(msgWaitForMultipleObjects(signal, 5000, QS_ALLPOSTMESSAGE), WAIT_OBJECT_0);
    // A wait that cannot block sends nothing.
    held();
    EXPECT_EQ(waitForSingleObject(*gRunSignal, 0), WAIT_TIMEOUT);
    EXPECT_EQ(runAfterAWhile(2), 2);
    // A post to a window of the holder's own thread is no wake-up.
    ASSERT_EQ(postMessage(own, WM_USER, 0, 0), PostResult::ok);
    Msg msg;
    while (peekMessage(msg, PM_REMOVE)) {
        dispatchMessage(msg);
    }
    EXPECT_EQ(gRun.load(), 3);
    destroyWindow(own);
}

TEST_F(WakeHoldTest, OtherPostersStillWakeAReceiverWhoseWakeIsHeld) {
    Receiver receiver;
    ASSERT_TRUE(receiver.asleep());
    WakeHold hold;
    ASSERT_EQ(postMessage(receiver.hwnd(), WM_USER, 0, 0), PostResult::ok);
    std::thread other([&] { EXPECT_EQ(postMessage(receiver.hwnd(), WM_USER, 0, 0), PostResult::ok); });
    other.join();
    // Both run, the held one first, while the hold lasts.
    EXPECT_EQ(runAfterAWhile(2), 2);
}

}  // namespace
}  // namespace plat
