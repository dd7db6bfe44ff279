// The per-window table of sinks: an entry lives while its window has sinks or
// a delivery walks it, however deeply deliveries nest.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "WindowSinks.h"
#include "zelktest/message_pump.h"

namespace windowsinkstest {
namespace {

using namespace lumnetlibrary;

struct Numbered final : HandBack::Event {
    explicit Numbered(int number) : number(number) {}
    int number;
};

struct Sink {
    std::vector<int> heard;
    std::function<void(int)> then;
    void hear(int number)
    {
        heard.push_back(number);
        if (then) {
            then(number);
        }
    }
};

struct Lists {
    zelk::detail::ListenerList<Sink> first;
    zelk::detail::ListenerList<Sink> second;
    bool empty() const { return first.empty() && second.empty(); }
};

struct Table {
    WindowSinks<Lists> sinks{L"WindowSinksTestClass", 1204, [](Lists& lists, HandBack::Event& event) {
                                 const int number = dynamic_cast<Numbered&>(event).number;
                                 lists.first.forEach([&](Sink* sink) { sink->hear(number); });
                                 lists.second.forEach([&](Sink* sink) { sink->hear(number); });
                             }};
    void post(int number)
    {
        sinks.postToAll([&] { return std::make_shared<Numbered>(number); });
    }
};

TEST(WindowSinks, AWindowKeepsItsEntryWhileAnyOfItsListsHasASink)
{
    Table table;
    Sink one;
    Sink two;
    table.sinks.add(&Lists::first, &one);
    table.sinks.add(&Lists::second, &two);
    table.sinks.add<Sink>(&Lists::first, nullptr);
    EXPECT_EQ(table.sinks.entries(), 1u);
    table.post(1);
    zelktest::pumpMessages();
    EXPECT_EQ(one.heard, std::vector<int>{1});
    EXPECT_EQ(two.heard, std::vector<int>{1});

    table.sinks.remove(&Lists::second, &one);  // not in that list: nothing changes
    table.sinks.remove(&Lists::first, &one);
    EXPECT_EQ(table.sinks.entries(), 1u);
    table.sinks.remove(&Lists::second, &two);
    EXPECT_EQ(table.sinks.entries(), 0u);
    table.post(2);
    zelktest::pumpMessages();
    EXPECT_EQ(two.heard, std::vector<int>{1});

    table.sinks.add(&Lists::second, &two);  // the thread may register again
    table.post(3);
    zelktest::pumpMessages();
    EXPECT_EQ(two.heard, (std::vector<int>{1, 3}));
    table.sinks.remove(&Lists::second, &two);
}

// Removing a sink from a call delivers what waits first, so a second delivery
// runs inside the first; the sink removed there is the window's last, yet the
// entry stays until the outer delivery has walked it.
TEST(WindowSinks, NestedDeliveriesKeepTheEntryUntilTheOutermostEnds)
{
    Table table;
    Sink leaving;
    std::vector<std::size_t> entriesAfterRemoval;
    leaving.then = [&](int) {
        table.sinks.remove(&Lists::first, &leaving);
        entriesAfterRemoval.push_back(table.sinks.entries());
    };
    table.sinks.add(&Lists::first, &leaving);
    table.post(1);
    table.post(2);
    zelktest::pumpMessages();
    EXPECT_EQ(leaving.heard, (std::vector<int>{1, 2}));
    // Inner delivery (2) and then outer (1): the entry is still there for both.
    EXPECT_EQ(entriesAfterRemoval, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(table.sinks.entries(), 0u);
    table.post(3);
    zelktest::pumpMessages();
    EXPECT_EQ(leaving.heard, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace windowsinkstest
