// The window thread's queue of calls: a call that cannot be queued is
// dropped, not leaked; calls queued before the end run; the end gets through
// a full queue.

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "UpdateWindowThread.h"
#include "platform/message_queue.h"
#include "platform/thread.h"

namespace {

class UpdateWindowThreadTest : public testing::Test {
protected:
    void TearDown() override { plat::setMessageQueueLimit(plat::DEFAULT_MESSAGE_QUEUE_LIMIT); }
};

TEST_F(UpdateWindowThreadTest, ACallThatFindsTheQueueFullIsDroppedAndTheEndStillGetsThrough) {
    auto window = std::make_unique<UpdateWindowThread>();
    std::promise<void> busy;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    window->post([&busy, released] {
        busy.set_value();
        released.wait();
    });
    busy.get_future().wait();

    // The thread is inside the first call: its queue takes one call more.
    plat::setMessageQueueLimit(1);
    auto token = std::make_shared<int>(0);
    bool queuedRan = false;
    bool droppedRan = false;
    window->post([&queuedRan, token] { queuedRan = true; });
    window->post([&droppedRan, token] { droppedRan = true; });
    // The refused call went with its work (the address sanitizer finds a leak).
    EXPECT_EQ(token.use_count(), 2);

    // The end is posted while the queue is still full, and retried until the
    // thread has room for it.
    std::thread ender([&window] { window.reset(); });
    release.set_value();
    ender.join();
    EXPECT_TRUE(queuedRan);
    EXPECT_FALSE(droppedRan);
    EXPECT_EQ(token.use_count(), 1);
}

TEST_F(UpdateWindowThreadTest, CallsRunInOrderAndACallAnswers) {
    UpdateWindowThread window;
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        window.post([&order, i] { order.push_back(i); });
    }
    // A call waits for everything queued before it.
    const std::size_t seen = window.call([&order] { return order.size(); });
    EXPECT_EQ(seen, 5U);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_NE(window.call([] { return plat::currentThreadId(); }), plat::currentThreadId());
}

}  // namespace
