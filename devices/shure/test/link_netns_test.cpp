// The library as WirelessHub uses it (GetShureLinkLibrary, start on zelk0)
// against the simulated receiver in the second namespace: the start lines,
// the connection, the request sequence the receiver sees, events on the
// event pump thread, a refusing receiver joined again once a second, a
// receiver that falls silent, and the two stop lines. The link and the
// receiver keep real protocol time.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "RecordingSink.h"
#include "shurelink/ShureLink.h"
#include "shuresim/Receiver.h"
#include "zelktest/network_namespace.h"

namespace {

using namespace std::chrono_literals;
using shurelink::test::RecordingSink;
using Clock = std::chrono::steady_clock;

// Serves both as the simulated receiver's identity and as text in the expected sink lines, so it
// must be spelled the way the library prints it.
constexpr const char* kReceiverCid = "5A1B0000-0000-4000-8000-00000000000A";

// The simulated receiver on its own thread in the second namespace, ticking
// every 100 ms; once its events may flow it reports channel 1's level.
class RunningReceiver {
public:
    // Returns once the receiver has started or failed, so a test can check failed() and start the
    // link without racing the receiver's start.
    RunningReceiver(std::uint32_t address, shuresim::Behaviour behaviour)
    {
        thread_ = std::thread([this, address, behaviour] {
            // On Linux a thread can have its own network namespace, and a socket stays in the one
            // it was created in. The switch therefore comes before the receiver is built and
            // started on this thread.
            if (!zelktest::enterPeerNamespace()) {
                failed_ = true;
                return;
            }
            shuresim::Receiver::Options options;
            options.model = *shuresim::findModel("ULXD4Q");
            shuresim::wire::idFromText(kReceiverCid, options.cid);
            options.address = address;
            options.behaviour = behaviour;
            options.log = [](const std::string& line) {
                std::printf("rx: %s\n", line.c_str());
                std::fflush(stdout);
            };
            receiver_ = std::make_unique<shuresim::Receiver>(options);
            if (!receiver_->start()) {
                failed_ = true;
                return;
            }
            // Set after receiver_ is assigned and started; the constructor waits for this flag, so
            // the test thread does not read the pointer while it is being written.
            ready_ = true;
            auto next = Clock::now();
            while (!stop_) {
                receiver_->poll(5);
                if (Clock::now() < next)
                    continue;
                // Advances from the planned time, not from now, so a late tick does not shift the
                // ones after it.
                next += 100ms;
                receiver_->tick();
                // 45 is the 29 subscriptions of the first set plus the 16 of the second, so the
                // level is held back until both are in. The bytes 0, 0, 1, 0x2C are 300, and
                // 0x2010114 arrives at the sink as 2000114 on channel 1.
                if (receiver_->incomingUp() && receiver_->subscriptions() >= 45)
                    receiver_->setProperty(0x2010114, {0, 0, 1, 0x2C});
            }
        });
        while (!ready_ && !failed_)
            std::this_thread::sleep_for(1ms);
    }
    ~RunningReceiver()
    {
        // The thread uses receiver_, which is destroyed before thread_ because members go in
        // reverse order. Joining here ends that use first, and a std::thread still joinable when
        // destroyed would end the process.
        stop_ = true;
        thread_.join();
    }
    bool failed() const { return failed_; }
    // receiver_ is still null if the namespace could not be entered; the list is then empty.
    std::vector<shuresim::Request> requests() const { return receiver_ ? receiver_->requests() : std::vector<shuresim::Request>{}; }
    int refused() const { return receiver_ ? receiver_->connectsRefused() : 0; }

private:
    std::thread thread_;
    std::atomic<bool> stop_{false}, ready_{false}, failed_{false};
    std::unique_ptr<shuresim::Receiver> receiver_;
};

class ShureLinkNetns : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZELK_REQUIRE_NETNS();
        addresses = zelktest::privateNetworkNamespace();
        ASSERT_TRUE(addresses && addresses->peer);
    }
    void startLink()
    {
        GetShureLinkLibrary(&link, &sink);
        ASSERT_NE(link, nullptr);
        link->start("zelk0");
        ASSERT_TRUE(link->isStarted());
    }
    void stopLink()
    {
        if (!link)
            return;
        // Stop comes before release, and the pointer is cleared so that a second call does
        // nothing.
        link->stop();
        link->release();
        link = nullptr;
    }
    // Runs after the test body, so a RunningReceiver local to the test is already gone when the
    // link stops. The first test has stopped the link itself by then, which makes this a second
    // stop on the same object.
    void TearDown() override { stopLink(); }

    std::vector<RecordingSink::Call> without(const std::string& prefix)
    {
        std::vector<RecordingSink::Call> out;
        // rfind with position 0 can match at the start of the line alone, so this tests for a
        // prefix without searching the rest.
        for (const auto& c : sink.calls())
            if (c.line.rfind(prefix, 0) != 0)
                out.push_back(c);
        return out;
    }

    std::optional<zelktest::NetnsAddresses> addresses;
    RecordingSink sink;
    // Filled in by GetShureLinkLibrary and given back through release(), not delete. It holds a
    // pointer to sink, which outlives it because stopLink runs before the fixture is destroyed.
    shurelinklibrary::ShureLinkLibrary* link = nullptr;
};

TEST_F(ShureLinkNetns, UlxdQuadIsConnectedReadAndReportsEvents)
{
    RunningReceiver rx(addresses->peer, {});
    ASSERT_FALSE(rx.failed());
    startLink();
    const std::string cid = kReceiverCid;
    // The receiver sends this level after the second set of subscriptions is in, so once the line
    // arrives the request sequence checked further down has run to its end.
    ASSERT_TRUE(sink.waitForLine("onChannelLong2000114|" + cid + "|1|300", 30s));

    const auto calls = without("onTick");
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].line, "onLog|PROT : Using 'zelk0  Ip= 10.77.0.1 {255.255.255.0}\n");
    EXPECT_EQ(calls[1].line.rfind("onLog|PROT : CID <", 0), 0u) << calls[1].line;
    EXPECT_EQ(calls[2].line, "onDeviceConnected|" + cid + "|ULXD Quad Receiver");
    // Everything but onTick comes from one thread, the event pump.
    for (const auto& c : calls)
        EXPECT_EQ(c.thread, calls[0].thread) << c.line;
    EXPECT_NE(calls[0].thread, std::this_thread::get_id());
    // Each of the 45 gets is answered and passed on once: the device text
    // once, the four channels' names once each.
    EXPECT_EQ(sink.linesStartingWith("onDeviceText1000012|" + cid + "|").size(), 1u);
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(sink.linesStartingWith("onChannelText2000001|" + cid + "|" + std::to_string(channel) + "|").size(), 1u);

    // What the receiver saw: 29 subscriptions in ascending order, 45 gets,
    // then 16 subscriptions.
    const auto requests = rx.requests();
    // An ASSERT, because the checks that follow index up to request 89.
    ASSERT_GE(requests.size(), 29u + 45u + 16u);
    // Checks one stretch of the request log for a single vector (7 subscribes, 1 gets) and
    // strictly rising addresses: in a sorted list duplicates are neighbours, so adjacent_find
    // finds them. The local addresses hides the fixture's member of that name.
    auto range = [&](std::size_t from, std::size_t count, int vector) {
        std::vector<std::uint32_t> addresses;
        for (std::size_t i = from; i < from + count; ++i) {
            EXPECT_EQ(requests[i].vector, vector) << "request " << i;
            addresses.push_back(requests[i].address);
        }
        EXPECT_TRUE(std::is_sorted(addresses.begin(), addresses.end()));
        EXPECT_EQ(std::adjacent_find(addresses.begin(), addresses.end()), addresses.end());
        return addresses;
    };
    const auto first = range(0, 29, 7);
    range(29, 45, 1);
    // 74 is 29 + 45, the first request after the gets.
    const auto second = range(74, 16, 7);
    EXPECT_EQ(first.front(), 0x1000012u);
    // The level awaited at the start belongs to the second set, so its arrival depended on this
    // subscription.
    EXPECT_NE(std::find(second.begin(), second.end(), 0x2010114u), second.end());

    std::ostringstream status;
    link->dumpStatus(&status);
    EXPECT_NE(status.str().find("Num devices 1\nDev connected: 1, sub done 1, get done 1\n"), std::string::npos)
        << status.str();

    // Drops everything recorded so far, so that the two stop lines are the whole remaining list
    // apart from ticks.
    sink.clear();
    link->stop();
    const auto stopped = without("onTick");
    ASSERT_EQ(stopped.size(), 2u);
    EXPECT_EQ(stopped[0].line, "onLog|PROT : Shutting down ShureLink");
    EXPECT_EQ(stopped[1].line, "onLog|PROT : ShureLink shut down");
    // Unlike the earlier lines, these are logged on the thread that calls stop().
    EXPECT_EQ(stopped[0].thread, std::this_thread::get_id());
    const auto afterStop = sink.calls().size();
    // The receiver is still running and ticks about three times in this pause, so a link that was
    // still listening would have something to pass on.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(sink.calls().size(), afterStop) << "nothing after stop";
}

TEST_F(ShureLinkNetns, FailedGetsDoNotHoldTheSequence)
{
    shuresim::Behaviour behaviour;
    behaviour.failGet = true;
    RunningReceiver rx(addresses->peer, behaviour);
    ASSERT_FALSE(rx.failed());
    startLink();
    // The level needs the second set of subscriptions, which follows the gets, so its arrival
    // shows that 45 failed gets still let the sequence move on.
    ASSERT_TRUE(sink.waitForLine("onChannelLong2000114|" + std::string(kReceiverCid) + "|1|300", 30s));
    EXPECT_EQ(sink.linesStartingWith("onLog|PROT : DMP_VECTOR_GET_PROPERTY_FAIL").size(), 45u);
}

TEST_F(ShureLinkNetns, RejectedSubscriptionsDoNotHoldTheSequence)
{
    shuresim::Behaviour behaviour;
    behaviour.rejectSubscribe = true;
    RunningReceiver rx(addresses->peer, behaviour);
    ASSERT_FALSE(rx.failed());
    startLink();
    // Every subscription is rejected, yet the receiver is read whole and
    // its second set is asked for.
    const std::string rejected = "onLog|PROT : ULXD Quad Receiver DMP-Addr : '";
    ASSERT_TRUE(sink.waitFor(
        [&](const std::vector<RecordingSink::Call>& calls) {
            // Counts rejections from both sets, 45 in all. Reaching the second 16 requires the
            // gets in between to have finished.
            return std::count_if(calls.begin(), calls.end(),
                                 [&](const auto& c) { return c.line.rfind(rejected, 0) == 0; }) == 29 + 16;
        },
        30s));
    EXPECT_EQ(rx.requests().size(), 29u + 45u + 16u);
    std::ostringstream status;
    link->dumpStatus(&status);
    EXPECT_NE(status.str().find("Dev connected: 1, sub done 1, get done 1"), std::string::npos) << status.str();
}

TEST_F(ShureLinkNetns, RefusingReceiverIsJoinedAgainOncePerSecond)
{
    shuresim::Behaviour behaviour;
    behaviour.refuseConnect = true;
    RunningReceiver rx(addresses->peer, behaviour);
    ASSERT_FALSE(rx.failed());
    startLink();
    const std::string refused = "onDeviceRefused|" + std::string(kReceiverCid) + "|ULXD Quad Receiver";
    ASSERT_TRUE(sink.waitFor(
        [&](const std::vector<RecordingSink::Call>& calls) {
            // Three refusals give two gaps to measure; a single one would leave the loop at the
            // end nothing to check.
            return std::count_if(calls.begin(), calls.end(), [&](const auto& c) { return c.line == refused; }) >= 3;
        },
        30s));
    EXPECT_TRUE(sink.linesStartingWith("onDeviceConnected").empty());
    // Between two refusals lies at least one connection check.
    std::vector<std::size_t> ticksBetween;
    std::size_t ticks = 0;
    bool seen = false;
    for (const auto& c : sink.calls()) {
        if (c.line == "onTick")
            ++ticks;
        // The first refusal just starts the count, since ticks before it belong to no gap. For
        // example tick, refused, tick, tick, refused records one gap of 2.
        if (c.line == refused) {
            if (seen)
                ticksBetween.push_back(ticks);
            seen = true;
            ticks = 0;
        }
    }
    for (std::size_t n : ticksBetween)
        EXPECT_GE(n, 1u);
}

TEST_F(ShureLinkNetns, SilentReceiverTimesOut)
{
    shuresim::Behaviour behaviour;
    behaviour.silentAfterConnect = true;
    RunningReceiver rx(addresses->peer, behaviour);
    ASSERT_FALSE(rx.failed());
    startLink();
    const std::string cid = kReceiverCid;
    // Waiting for the connection first makes sure the later disconnect comes from a receiver that
    // fell silent, not from one that never connected.
    ASSERT_TRUE(sink.waitForLine("onDeviceConnected|" + cid, 30s));
    ASSERT_TRUE(sink.waitForLine("onDeviceDisconnected|" + cid + "|ULXD Quad Receiver", 30s));
}

TEST_F(ShureLinkNetns, UnknownAddressIsLoggedOnTheReceiveThread)
{
    shuresim::Behaviour behaviour;
    behaviour.unknownAddress = true;
    RunningReceiver rx(addresses->peer, behaviour);
    ASSERT_FALSE(rx.failed());
    startLink();
    // The address is printed in lower-case hex without a prefix, and the newline is part of the
    // logged text.
    const std::string line = "onLog|PROT : Unimplemented DMP address :2ff0ffff\n";
    ASSERT_TRUE(sink.waitForLine(line, 30s));
    const auto calls = sink.calls();
    std::thread::id pump, logged;
    for (const auto& c : calls) {
        // The connection event is delivered by the event pump, so its thread id stands for the
        // pump in the comparison.
        if (c.line.rfind("onDeviceConnected", 0) == 0)
            pump = c.thread;
        if (c.line == line)
            logged = c.thread;
    }
    EXPECT_NE(logged, pump) << "the size answer is asked while the datagram is read";
}

}  // namespace
