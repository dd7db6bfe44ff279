// Objects handed to another thread in a posted message: typed at both ends,
// kept by the poster when the post fails, never leaked by a wrong take.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/thread.h"
#include "test_support.h"

namespace plat {
namespace {

// A type that travels as itself.
struct Report final : Parcel {
    explicit Report(std::wstring text) : text(std::move(text)) {}
    std::wstring text;
};

class OwnedPostTest : public ::testing::Test {
protected:
    void SetUp() override { test::drainQueue(); }
    void TearDown() override {
        setMessageQueueLimit(DEFAULT_MESSAGE_QUEUE_LIMIT);
        test::drainQueue();
    }
    static Msg next() {
        Msg msg;
        EXPECT_TRUE(peekMessage(msg, PM_REMOVE));
        return msg;
    }
};

TEST_F(OwnedPostTest, AThreadMessageCarriesItsObjectToTheReceiverTyped) {
    std::unique_ptr<std::wstring> name;
    auto worker = Thread::start(L"Poster", [&, main = currentThreadId()] {
        auto text = std::make_unique<std::wstring>(L"Beta");
        auto report = std::make_unique<Report>(L"done");
        const bool posted = postThreadOwned(main, WM_APP, text) == PostResult::ok &&
                            postThreadOwned(main, WM_APP + 1, report) == PostResult::ok;
        return posted && !text && !report ? 0u : 1u;
    });
    worker->join();
    ASSERT_EQ(worker->exitCode().value_or(1), 0u);
    const Msg first = next();
    name = takeOwned<std::wstring>(first.wParam);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, L"Beta");
    const Msg second = next();
    // A type derived from Parcel is posted as itself, with no wrapper.
    auto* posted = reinterpret_cast<Parcel*>(second.wParam);
    std::unique_ptr<Report> report = takeOwned<Report>(second.wParam);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(static_cast<Parcel*>(report.get()), posted);
    EXPECT_EQ(report->text, L"done");
}

TEST_F(OwnedPostTest, APostThatFailsLeavesTheObjectWithThePoster) {
    setMessageQueueLimit(1);
    auto first = std::make_unique<std::wstring>(L"first");
    auto second = std::make_unique<std::wstring>(L"second");
    ASSERT_EQ(postThreadOwned(currentThreadId(), WM_APP, first), PostResult::ok);
    EXPECT_EQ(postThreadOwned(currentThreadId(), WM_APP, second), PostResult::queueFull);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(*second, L"second");

    auto gone = std::make_unique<Report>(L"nobody");
    EXPECT_EQ(postThreadOwned(0x7fffffff, WM_APP, gone), PostResult::gone);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->text, L"nobody");
    takeOwned<std::wstring>(next().wParam);
}

// The receiver owns whatever arrives: taken as the wrong type, the object is
// freed (ASan would report a leak) and the take gives null; wParam 0 is none.
TEST_F(OwnedPostTest, TakingTheWrongTypeGivesNullAndFreesTheObject) {
    auto number = std::make_unique<int>(7);
    auto report = std::make_unique<Report>(L"x");
    ASSERT_EQ(postThreadOwned(currentThreadId(), WM_APP, number), PostResult::ok);
    ASSERT_EQ(postThreadOwned(currentThreadId(), WM_APP, report), PostResult::ok);
    EXPECT_EQ(takeOwned<std::wstring>(next().wParam), nullptr);
    EXPECT_EQ(takeOwned<std::wstring>(next().wParam), nullptr);
    EXPECT_EQ(takeOwned<std::wstring>(0), nullptr);
    std::unique_ptr<int> empty;
    ASSERT_EQ(postThreadOwned(currentThreadId(), WM_APP, empty), PostResult::ok);
    EXPECT_EQ(next().wParam, 0u);
}

}  // namespace
}  // namespace plat
