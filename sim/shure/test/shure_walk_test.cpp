// The console's stack (this namespace, zelk0) and a simulated receiver (the
// second namespace, zelk1): discovery, JOIN both ways, CONNECT both ways,
// subscribe, get, events, and the loss of the receiver once it stops
// announcing. Each step is printed. Ticks run at real speed for SDT (100 ms);
// discovery runs scaled, one second to 100 ms.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "shurelink/AcnStack.h"
#include "shuresim/Receiver.h"
#include "zelktest/network_namespace.h"

namespace {

using namespace shurelink::acn;
using Clock = std::chrono::steady_clock;

// Flushes after the line so that it is already out if the test aborts or hangs later, and so that
// it interleaves with the receiver thread's own "rx:" lines.
void step(const std::string& text)
{
    std::printf("walk: %s\n", text.c_str());
    std::fflush(stdout);
}

// What the stack's callbacks have reported, in order of arrival. The vectors only grow, and the
// test loops read them by index or rescan them while holding the stack lock.
struct Observed {
    std::vector<std::pair<int, Component*>> discovery;
    std::vector<int> sdtEvents;
    // Vector and address of each DMP callback. In the long walk, values[i] holds the bytes that
    // came with dmp[i]; the misbehaviour runs leave values empty.
    std::vector<std::pair<int, std::uint32_t>> dmp;
    std::vector<std::vector<std::uint8_t>> values;
};

TEST(ShureWalk, DiscoveryJoinConnectSubscribeGetEventsAndLoss)
{
    ZELK_REQUIRE_NETNS();
    const auto addresses = zelktest::privateNetworkNamespace();
    ASSERT_TRUE(addresses && addresses->peer);

    std::atomic<bool> stopReceiver{false}, announcing{true}, peerFailed{false};
    std::atomic<int> announcements{0};
    // The simulated receiver lives wholly on this thread. Linux keeps the network namespace per
    // thread, so the thread enters the peer namespace before the receiver is built and started,
    // and the main thread stays where it was. Failures go out through peerFailed, which also ends
    // the main loop.
    std::thread receiverThread([&] {
        if (!zelktest::enterPeerNamespace()) {
            peerFailed = true;
            return;
        }
        shuresim::Receiver::Options options;
        options.model = *shuresim::findModel("ULXD4Q");
        shuresim::wire::idFromText("5A1B0000-0000-4000-8000-00000000000A", options.cid);
        options.address = addresses->peer;
        options.log = [](const std::string& line) {
            std::printf("rx:   %s\n", line.c_str());
            std::fflush(stdout);
        };
        shuresim::Receiver receiver(options);
        if (!receiver.start()) {
            peerFailed = true;
            return;
        }
        // Advancing by a fixed 100 ms from the previous due time, not from the current time, keeps
        // the tick rate from drifting when a poll returns late.
        auto next = Clock::now();
        bool eventSent = false;
        while (!stopReceiver) {
            receiver.poll(5);
            if (Clock::now() < next)
                continue;
            next += std::chrono::milliseconds(100);
            // Carries the main thread's wish over to the receiver before its tick. Polling and
            // ticking go on after announcements stop, so the later loss is due to missing
            // announcements and not to a dead peer.
            receiver.setAnnouncing(announcing);
            receiver.tick();
            // The receiver object is touched only by this thread; the main loop sees the count
            // through the atomic.
            announcements = receiver.announcementsSent();
            // Waits for both of the console's subscriptions, so the change has a subscriber when
            // it happens. The 2 here must match the number of dmpSubscribe calls in the main loop,
            // and the flag makes the change happen once.
            if (!eventSent && receiver.incomingUp() && receiver.subscriptions() == 2) {
                receiver.setProperty(0x2000114, {0, 0, 1, 0x2C});
                eventSent = true;
            }
        }
    });

    Stack stack(makePosixSocketLayer());
    ASSERT_TRUE(stack.netxSelectAdapter("zelk0"));
    ASSERT_EQ(stack.netxStartup(), 0);
    stack.setPacketLayer(true);
    stack.rlpInitBuffers();
    stack.sdtInitTables();
    Observed seen;
    // The callbacks are set before sdtStartup and slpStart, so a discovery made right after the
    // start is already recorded.
    stack.setDiscoveryCallback([&](int event, Component* c) {
        seen.discovery.push_back({event, c});
    });
    stack.setSdtCallback([&](int event, Component*, Component*, Session*) {
        seen.sdtEvents.push_back(event);
    });
    // Property sizes come from the simulated receiver itself, so both ends agree on how many bytes
    // belong to an address.
    stack.setSizeCallback([](std::uint32_t address, Component*, const Cid&) {
        return shuresim::Receiver::propertySize(address);
    });
    stack.setDmpCallback([&](int vector, Component*, Component*, Session*, std::uint32_t address,
                             const std::uint8_t* data, std::uint16_t size) {
        // Both vectors are extended in the same call, which keeps their indexes in step for the
        // loop that prints and checks values.
        seen.dmp.push_back({vector, address});
        seen.values.emplace_back(data, data + size);
    });
    ASSERT_EQ(stack.sdtStartup(), 0);
    Cid ownCid;
    cidFromText("C0C1C2C3-C4C5-C6C7-C8C9-CACBCCCDCECF", ownCid);
    Component* own = stack.sdtAddComponent(&ownCid, nullptr, true, 3);
    own->state = 1;
    ASSERT_EQ(stack.slpStart(ipv4ToText(stack.netxAdapterAddress())), 0);

    SocketEntry* sockets[] = {stack.adhocSocket(), stack.multicastSocket()};
    Component* receiver = nullptr;
    Session* session = nullptr;
    bool subscribed = false, asked = false, gotEvent = false;
    // Times are counted in slpTicks, the number of passes through the 100 ms branch. lostAt is
    // zero until the loss is seen, and a value other than zero ends the loop.
    int slpTicks = 0, lastAnnouncementTick = 0, lostAt = 0, lastAnnouncements = 0;
    std::size_t dmpSeen = 0, eventsSeen = 0;
    auto next = Clock::now();
    // Bounds the whole walk. The loss phase alone needs 10 to 15 ticks, which is 1 to 1.5 real
    // seconds.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && !peerFailed && !lostAt) {
        // Each round offers both sockets one receive, so traffic on one can't starve the other.
        // This happens before the round takes the stack lock.
        for (SocketEntry* entry : sockets) {
            std::uint8_t buffer[kMaxDatagram];
            TransportAddress from;
            std::uint32_t destination = 0;
            const int n = stack.sockets().receive(entry->handle, buffer, sizeof buffer, 2, from, destination);
            if (n > 0)
                stack.rlpReceive(entry, buffer, std::size_t(n), destination, from);
        }
        if (Clock::now() >= next) {
            // One due time drives both layers: for SDT it is a real 100 ms tick, for discovery one
            // scaled second. Ten passes are one real second and ten scaled ones.
            next += std::chrono::milliseconds(100);
            stack.sdtTick();
            stack.slpTick();
            ++slpTicks;
            // Notes the tick at which a higher announcement count was first noticed. The receiver
            // ticks on its own clock, so this can trail the real sending by about a tick.
            if (announcements != lastAnnouncements) {
                lastAnnouncements = announcements;
                lastAnnouncementTick = slpTicks;
            }
        }
        // Callbacks run under the stack lock (discovery on the discovery thread).
        std::lock_guard guard(stack.lock());
        // The index survives between rounds, so each event is printed once.
        for (; eventsSeen < seen.sdtEvents.size(); ++eventsSeen)
            step("connection event " + std::to_string(seen.sdtEvents[eventsSeen]));
        // Takes the first component that discovery reports and connects to it. Once receiver is
        // set the block is closed, so one JOIN goes out however many discovery events follow.
        if (!receiver && !seen.discovery.empty()) {
            receiver = seen.discovery[0].second;
            step("discovered " + cidToText(receiver->cid) + " (" + receiver->fctn + ") at " +
                 ipv4ToText(receiver->adhoc.ip) + ":" + std::to_string(receiver->adhoc.port));
            session = stack.sdtConnectDevice(own, receiver);
            step("JOIN sent to the receiver");
        }
        // Both flags look at the whole event history, so they stay true once the event has been
        // seen, even if a session goes down later.
        const bool outgoingUp = std::count(seen.sdtEvents.begin(), seen.sdtEvents.end(), sdt_event::kOutgoingUp) > 0;
        const bool incomingUp = std::count(seen.sdtEvents.begin(), seen.sdtEvents.end(), sdt_event::kIncomingUp) > 0;
        // Subscribing needs a session in each direction: one carries the request, the other the
        // receiver's messages.
        if (outgoingUp && incomingUp && !subscribed) {
            subscribed = true;
            stack.dmpSubscribe(own, receiver, session, DmpAddress{0, 2, 0x2000114, 0, 1, true, false});
            stack.dmpSubscribe(own, receiver, session, DmpAddress{0, 2, 0x1000000, 0, 1, true, false});
            // One flush follows both requests. The two addresses are the ones read back with
            // GET_PROPERTY further down.
            stack.dmpFlush(own, receiver, session);
            step("both sessions up: two SUBSCRIBE sent");
        }
        for (; dmpSeen < seen.dmp.size(); ++dmpSeen) {
            const auto [vector, address] = seen.dmp[dmpSeen];
            const auto& value = seen.values[dmpSeen];
            step("DMP " + std::to_string(vector) + " for " + std::to_string(address) + ", " +
                 std::to_string(value.size()) + " bytes");
            // This address holds text, and the expected name belongs to the ULXD4Q model chosen in
            // the receiver thread.
            if (vector == dmp_vector::kGetPropertyReply && address == 0x1000000) {
                EXPECT_EQ(std::string(value.begin(), value.end()), "ULXD Quad Receiver");
            }
            // Must carry the four bytes the receiver thread passed to setProperty. An event for
            // this address with other bytes fails the expectation but still lets the walk go on.
            if (vector == dmp_vector::kEvent && address == 0x2000114) {
                EXPECT_EQ(value, (std::vector<std::uint8_t>{0, 0, 1, 0x2C}));
                gotEvent = true;
            }
        }
        // Counts accepts over all callbacks so far, so the two may arrive in different rounds.
        const auto accepts = std::count_if(seen.dmp.begin(), seen.dmp.end(),
                                           [](const auto& d) { return d.first == dmp_vector::kSubscribeAccept; });
        if (accepts == 2 && !asked) {
            asked = true;
            stack.dmpGetProperty(own, receiver, session, DmpAddress{0, 2, 0x1000000, 0, 1, true, false});
            stack.dmpGetProperty(own, receiver, session, DmpAddress{0, 2, 0x2000114, 0, 1, true, false});
            stack.dmpFlush(own, receiver, session);
            step("subscriptions accepted: two GET_PROPERTY sent");
        }
        // Announcements are stopped only after the event has arrived, so the loss timeout can't
        // cut the subscription part short. The receiver thread picks the change up at its next
        // tick.
        if (gotEvent && announcing) {
            announcing = false;
            step("event received; the receiver stops announcing");
        }
        // Event code 1 is taken as the loss; entries with other codes are passed over. The lostAt
        // test keeps the first loss if several are listed.
        for (const auto& d : seen.discovery)
            if (d.first == 1 && !lostAt) {
                // With the last announcement noticed at tick 40 and the loss at tick 52, the step
                // reports 12 scaled seconds, inside the 10 to 15 accepted at the end.
                lostAt = slpTicks;
                step("receiver lost " + std::to_string(lostAt - lastAnnouncementTick) +
                     " scaled seconds after its last announcement");
            }
    }
    // The thread uses this function's locals by reference, so it is joined before the ASSERT
    // below, which may return from the test.
    stopReceiver = true;
    receiverThread.join();
    ASSERT_FALSE(peerFailed) << "the receiver could not run in the second namespace";
    // These milestones use EXPECT so that a failed walk shows how far it got. The loss uses ASSERT
    // because the tick difference means nothing when lostAt is still zero.
    EXPECT_TRUE(receiver);
    EXPECT_TRUE(subscribed);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(gotEvent);
    ASSERT_TRUE(lostAt);
    EXPECT_GE(lostAt - lastAnnouncementTick, 10);
    EXPECT_LE(lostAt - lastAnnouncementTick, 15);
    // Discovery stops first, since its thread adds components and calls back. After the shutdown
    // the component list has to be empty, the console's own entry included.
    stack.slpStop();
    stack.sdtShutdown();
    EXPECT_EQ(stack.componentList(), nullptr);
}

}  // namespace

namespace {

// The receiver's misbehaviours, each seen from the console's side: a short
// walk (discover, connect, subscribe, get) until the expected sign appears.
struct Misbehaviour {
    // Label of the case, used in failure messages and in the summary line.
    const char* what;
    shuresim::Behaviour behaviour;
    int expectDmp;        // a DMP vector that must reach the callback, or 0
    int expectEvent;      // a connection event that must be raised, or -1
    bool expectNoReply;   // no GET_PROPERTY_REPLY may reach the callback
};

// Plays one case with a fresh receiver thread and a fresh stack, so no session or component
// carries over from the case before. An ASSERT failure returns from this function only, so the
// remaining cases still run.
void runMisbehaviour(const Misbehaviour& m, const zelktest::NetnsAddresses& addresses)
{
    std::atomic<bool> stopReceiver{false}, peerFailed{false};
    std::thread receiverThread([&] {
        if (!zelktest::enterPeerNamespace()) {
            peerFailed = true;
            return;
        }
        shuresim::Receiver::Options options;
        options.model = *shuresim::findModel("SLXD4D");
        shuresim::wire::idFromText("5A1B0000-0000-4000-8000-00000000000B", options.cid);
        options.address = addresses.peer;
        // The behaviour goes in with the options, before the receiver is constructed, and holds
        // for the whole run.
        options.behaviour = m.behaviour;
        shuresim::Receiver receiver(options);
        if (!receiver.start()) {
            peerFailed = true;
            return;
        }
        // Same tick scheme as in the long walk, but announcements are never switched off. A
        // connection that drops here is therefore the work of the chosen behaviour.
        auto next = Clock::now();
        while (!stopReceiver) {
            receiver.poll(5);
            if (Clock::now() >= next) {
                next += std::chrono::milliseconds(100);
                receiver.tick();
            }
        }
    });

    Stack stack(makePosixSocketLayer());
    ASSERT_TRUE(stack.netxSelectAdapter("zelk0"));
    stack.netxStartup();
    stack.setPacketLayer(true);
    stack.rlpInitBuffers();
    stack.sdtInitTables();
    Observed seen;
    stack.setDiscoveryCallback([&](int event, Component* c) { seen.discovery.push_back({event, c}); });
    stack.setSdtCallback([&](int event, Component*, Component*, Session*) { seen.sdtEvents.push_back(event); });
    stack.setSizeCallback([](std::uint32_t address, Component*, const Cid&) {
        return shuresim::Receiver::propertySize(address);
    });
    // Only vector and address matter for these cases, so the property bytes are dropped.
    stack.setDmpCallback([&](int vector, Component*, Component*, Session*, std::uint32_t address, const std::uint8_t*,
                             std::uint16_t) { seen.dmp.push_back({vector, address}); });
    ASSERT_EQ(stack.sdtStartup(), 0);
    Cid ownCid;
    cidFromText("C0C1C2C3-C4C5-C6C7-C8C9-CACBCCCDCECF", ownCid);
    Component* own = stack.sdtAddComponent(&ownCid, nullptr, true, 3);
    own->state = 1;
    ASSERT_EQ(stack.slpStart(ipv4ToText(stack.netxAdapterAddress())), 0);

    SocketEntry* sockets[] = {stack.adhocSocket(), stack.multicastSocket()};
    Component* receiver = nullptr;
    Session* session = nullptr;
    bool requested = false, done = false;
    auto next = Clock::now();
    // Starts at the far end of time so that "past settle" can't be true before the requests have
    // been sent.
    auto settle = Clock::time_point::max();
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && !peerFailed && !done) {
        for (SocketEntry* entry : sockets) {
            std::uint8_t buffer[kMaxDatagram];
            TransportAddress from;
            std::uint32_t destination = 0;
            const int n = stack.sockets().receive(entry->handle, buffer, sizeof buffer, 2, from, destination);
            if (n > 0)
                stack.rlpReceive(entry, buffer, std::size_t(n), destination, from);
        }
        if (Clock::now() >= next) {
            next += std::chrono::milliseconds(100);
            stack.sdtTick();
            stack.slpTick();
        }
        std::lock_guard guard(stack.lock());
        if (!receiver && !seen.discovery.empty()) {
            receiver = seen.discovery[0].second;
            session = stack.sdtConnectDevice(own, receiver);
        }
        const bool up = std::count(seen.sdtEvents.begin(), seen.sdtEvents.end(), sdt_event::kOutgoingUp) &&
                        std::count(seen.sdtEvents.begin(), seen.sdtEvents.end(), sdt_event::kIncomingUp);
        // Sends the subscription and the GET together without waiting for an accept, because in
        // some cases the accept never comes.
        if (up && !requested) {
            requested = true;
            stack.dmpSubscribe(own, receiver, session, DmpAddress{0, 2, 0x2000114, 0, 1, true, false});
            stack.dmpGetProperty(own, receiver, session, DmpAddress{0, 2, 0x1000000, 0, 1, true, false});
            stack.dmpFlush(own, receiver, session);
            // A missing reply can only be judged after some waiting: cases with expectNoReply stay
            // in the loop one more second to give an unwanted reply time to show up.
            settle = Clock::now() + std::chrono::seconds(1);
        }
        // An expectation of 0 counts as met, as does a negative expectEvent below. A case with
        // neither would end as soon as its requests are out.
        const bool dmpSeen = m.expectDmp == 0 || std::any_of(seen.dmp.begin(), seen.dmp.end(), [&](const auto& d) {
                                 return d.first == m.expectDmp;
                             });
        const bool eventSeen = m.expectEvent < 0 || std::count(seen.sdtEvents.begin(), seen.sdtEvents.end(), m.expectEvent);
        // "get failed" needs the fail vector and the elapsed second; "leaves with reason 7" ends
        // in the round that sees the outgoing session down.
        done = requested && dmpSeen && eventSeen && (!m.expectNoReply || Clock::now() > settle);
    }
    stopReceiver = true;
    receiverThread.join();
    ASSERT_FALSE(peerFailed);
    EXPECT_TRUE(done) << m.what;
    // Searches all callbacks of the run, so a reply that came before the expected sign also fails
    // the case.
    if (m.expectNoReply) {
        for (const auto& d : seen.dmp) {
            EXPECT_NE(d.first, dmp_vector::kGetPropertyReply) << m.what;
        }
    }
    std::printf("walk: %s: %zu DMP callbacks, %zu connection events\n", m.what, seen.dmp.size(), seen.sdtEvents.size());
    stack.slpStop();
    stack.sdtShutdown();
}

TEST(ShureWalk, ReceiverMisbehaviours)
{
    ZELK_REQUIRE_NETNS();
    const auto addresses = zelktest::privateNetworkNamespace();
    ASSERT_TRUE(addresses && addresses->peer);
    // Each object changes a single setting and keeps the defaults for the rest, so a failure
    // points to one behaviour.
    shuresim::Behaviour reject, fail, leave7, leave8, silent, unknown;
    reject.rejectSubscribe = true;
    fail.failGet = true;
    leave7.leaveReason = 7;
    leave8.leaveReason = 8;
    silent.silentAfterConnect = true;
    unknown.unknownAddress = true;
    // Columns are label, behaviour, expected DMP vector (0 for none), expected connection event
    // (-1 for none) and whether a GET reply is forbidden.
    const Misbehaviour cases[] = {
        {"subscription rejected", reject, dmp_vector::kSubscribeReject, -1, false},
        {"get failed", fail, dmp_vector::kGetPropertyFail, -1, true},
        {"leaves with reason 7", leave7, 0, sdt_event::kOutgoingDown, false},
        {"leaves with reason 8", leave8, 0, sdt_event::kOutgoingDown, false},
        {"falls silent", silent, 0, sdt_event::kOutgoingDown, false},
        {"names an unknown address", unknown, dmp_vector::kSubscribeAccept, -1, true},
    };
    // The cases run one after another on the same pair of namespaces; each has joined its receiver
    // and shut its stack down before the next begins.
    for (const auto& m : cases)
        runMisbehaviour(m, *addresses);
}

}  // namespace
