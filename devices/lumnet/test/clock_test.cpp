// The periodic timer's sinks: order, and changes made from a call.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Clock.h"

namespace lumnettest {
namespace {

using namespace lumnetlibrary;

struct TimerSink final : TimerEventSink {
    TimerSink(std::string name, std::vector<std::string>& heard) : name(std::move(name)), heard(heard) {}
    void onTimer(PeriodicTimer&) override
    {
        heard.push_back(name);
        if (then) {
            std::exchange(then, nullptr)();
        }
    }
    std::string name;
    std::vector<std::string>& heard;
    std::function<void()> then;
};

TEST(PeriodicTimer, SinksHearEachExpiryInOrderAndChangesFromACallTakeEffectByTheListRules)
{
    ManualClock clock;
    PeriodicTimer timer(clock);
    std::vector<std::string> heard;
    TimerSink a("a", heard), b("b", heard), c("c", heard), late("late", heard);
    timer.add(a);
    timer.add(b);
    timer.add(b);  // once only
    timer.add(c);
    timer.start(10);
    clock.advance(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));

    // a removes b (not called any more) and adds late (waits for the next expiry).
    heard.clear();
    a.then = [&] {
        timer.remove(b);
        timer.add(late);
    };
    clock.advance(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));

    // c removes itself and cancels the timer from its call.
    heard.clear();
    c.then = [&] {
        timer.remove(c);
        timer.cancel();
    };
    clock.advance(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c", "late"}));
    EXPECT_FALSE(timer.armed());
    clock.advance(100);
    EXPECT_EQ(heard.size(), 3u);

    heard.clear();
    timer.start(10);
    clock.advance(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "late"}));
}

}  // namespace
}  // namespace lumnettest
