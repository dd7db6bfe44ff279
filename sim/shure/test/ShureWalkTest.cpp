// The console's stack (this namespace, zelk0) and a simulated receiver (the
// second namespace, zelk1): discovery, JOIN both ways, CONNECT both ways,
// subscribe, get, events, and the loss of the receiver once it stops
// announcing. Each step is printed. Ticks run at real speed for SDT (100 ms);
// discovery runs scaled, one second to 100 ms.

#include <gtest/gtest.h>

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

void step(const std::string& text)
{
    std::printf("walk: %s\n", text.c_str());
    std::fflush(stdout);
}

// Collects what the stack's callbacks report, for the main loop to work through. The vectors only
// grow, so the loop can keep plain indices into them. Entry i of values belongs to entry i of dmp,
// so both must be appended under the same lock.
struct Observed {
    std::mutex mutex;
    std::vector<std::pair<int, Component*>> discovery;
    std::vector<int> sdtEvents;
    std::vector<std::pair<int, std::uint32_t>> dmp;
    std::vector<std::vector<std::uint8_t>> values;
};

// Runs the receiver on its own thread and the console's stack on the test thread. The main loop is
// a chain of one-time steps, each waiting for the result of an earlier one: discovery, JOIN,
// SUBSCRIBE, GET_PROPERTY, event, loss. A step that never comes leaves its flag unset, and the
// checks at the end show where the walk stopped.
TEST(ShureWalk, DiscoveryJoinConnectSubscribeGetEventsAndLoss)
{
    ZELK_REQUIRE_NETNS();
    const auto addresses = zelktest::privateNetworkNamespace();
    ASSERT_TRUE(addresses && addresses->peer);

    std::atomic<bool> stopReceiver{false}, announcing{true}, peerFailed{false};
    std::atomic<int> announcements{0};
    std::thread receiverThread([&] {
        // On Linux a thread has its own network namespace and a socket stays in the one where it
        // was created, so the switch must come before the receiver is built. Failures here set
        // peerFailed, which ends the main loop and is asserted after the join.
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
        auto next = Clock::now();
        bool eventSent = false;
        while (!stopReceiver) {
            receiver.poll(5);
            if (Clock::now() < next)
                continue;
            next += std::chrono::milliseconds(100);
            // The flag is copied before the tick and the count published after it, so a change
            // made by the test thread takes effect at the next tick.
            receiver.setAnnouncing(announcing);
            receiver.tick();
            announcements = receiver.announcementsSent();
            // Waits for both subscriptions so that the change reaches a subscriber and becomes an
            // event. The value is 300, or 12C hex, and the test expects the same four bytes back.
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
    stack.setDiscoveryCallback([&](int event, Component* c) {
        std::lock_guard guard(seen.mutex);
        seen.discovery.push_back({event, c});
    });
    stack.setSdtCallback([&](int event, Component*, Component*, Session*) {
        std::lock_guard guard(seen.mutex);
        seen.sdtEvents.push_back(event);
    });
    // The property sizes come from the simulator's own table, so both ends agree on how many bytes
    // belong to an address.
    stack.setSizeCallback([](std::uint32_t address, Component*, const Cid&) {
        return shuresim::Receiver::propertySize(address);
    });
    stack.setDmpCallback([&](int vector, Component*, Component*, Session*, std::uint32_t address,
                             const std::uint8_t* data, std::uint16_t size) {
        std::lock_guard guard(seen.mutex);
        seen.dmp.push_back({vector, address});
        // The bytes are copied because the loop looks at them after the callback has returned. An
        // empty value still gets an entry, which keeps the indices of dmp and values in step.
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
    int slpTicks = 0, lastAnnouncementTick = 0, lostAt = 0, lastAnnouncements = 0;
    std::size_t dmpSeen = 0, eventsSeen = 0;
    auto next = Clock::now();
    // The time limit turns a stalled walk into failed checks instead of an endless run.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && !peerFailed && !lostAt) {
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
            ++slpTicks;
            // Notes the local tick at which the receiver's count was last seen to change. Loss is
            // measured from there in this loop's own ticks, so no clock has to be shared between
            // the threads.
            if (announcements != lastAnnouncements) {
                lastAnnouncements = announcements;
                lastAnnouncementTick = slpTicks;
            }
        }
        // The lock is held to the end of the pass, while the callbacks take the same non-recursive
        // mutex. Receiving and ticking therefore have to stay above this line, and a callback run
        // on this thread from a stack call below would deadlock.
        std::lock_guard guard(seen.mutex);
        for (; eventsSeen < seen.sdtEvents.size(); ++eventsSeen)
            step("connection event " + std::to_string(seen.sdtEvents[eventsSeen]));
        if (!receiver && !seen.discovery.empty()) {
            receiver = seen.discovery[0].second;
            step("discovered " + cidToText(receiver->cid) + " (" + receiver->fctn + ") at " +
                 ipv4ToText(receiver->adhoc.ip) + ":" + std::to_string(receiver->adhoc.port));
            session = stack.sdtConnectDevice(own, receiver);
            step("JOIN sent to the receiver");
        }
        // Both counts go over the full history because the two sessions may come up in either
        // order and in different passes.
        const bool outgoingUp = std::count(seen.sdtEvents.begin(), seen.sdtEvents.end(), sdt_event::kOutgoingUp) > 0;
        const bool incomingUp = std::count(seen.sdtEvents.begin(), seen.sdtEvents.end(), sdt_event::kIncomingUp) > 0;
        if (outgoingUp && incomingUp && !subscribed) {
            subscribed = true;
            stack.dmpSubscribe(own, receiver, session, DmpAddress{0, 2, 0x2000114, 0, 1, true, false});
            stack.dmpSubscribe(own, receiver, session, DmpAddress{0, 2, 0x1000000, 0, 1, true, false});
            stack.dmpFlush(own, receiver, session);
            step("both sessions up: two SUBSCRIBE sent");
        }
        for (; dmpSeen < seen.dmp.size(); ++dmpSeen) {
            const auto [vector, address] = seen.dmp[dmpSeen];
            const auto& value = seen.values[dmpSeen];
            step("DMP " + std::to_string(vector) + " for " + std::to_string(address) + ", " +
                 std::to_string(value.size()) + " bytes");
            if (vector == dmp_vector::kGetPropertyReply && address == 0x1000000) {
                EXPECT_EQ(std::string(value.begin(), value.end()), "ULXD Quad Receiver");
            }
            if (vector == dmp_vector::kEvent && address == 0x2000114) {
                EXPECT_EQ(value, (std::vector<std::uint8_t>{0, 0, 1, 0x2C}));
                gotEvent = true;
            }
        }
        const auto accepts = std::count_if(seen.dmp.begin(), seen.dmp.end(),
                                           [](const auto& d) { return d.first == dmp_vector::kSubscribeAccept; });
        // Two accepts match the two SUBSCRIBE sent above; asked keeps the requests from being
        // repeated on later passes.
        if (accepts == 2 && !asked) {
            asked = true;
            stack.dmpGetProperty(own, receiver, session, DmpAddress{0, 2, 0x1000000, 0, 1, true, false});
            stack.dmpGetProperty(own, receiver, session, DmpAddress{0, 2, 0x2000114, 0, 1, true, false});
            stack.dmpFlush(own, receiver, session);
            step("subscriptions accepted: two GET_PROPERTY sent");
        }
        // Clearing the shared flag makes this run once. The receiver's thread picks it up before
        // its next tick, after which lastAnnouncementTick should stand still while slpTicks goes
        // on.
        if (gotEvent && announcing) {
            announcing = false;
            step("event received; the receiver stops announcing");
        }
        for (const auto& d : seen.discovery)
            if (d.first == 1 && !lostAt) {
                // Zero stands for "not lost yet". The first pass already ticks, because next
                // starts at the current time, so slpTicks is at least 1 here and the loop ends.
                lostAt = slpTicks;
                step("receiver lost " + std::to_string(lostAt - lastAnnouncementTick) +
                     " scaled seconds after its last announcement");
            }
    }
    // The flag must be set before the join, or the receiver's loop would not end. The join comes
    // before the assertions because a failing ASSERT returns from the test, and destroying a
    // thread that is still joinable terminates the program.
    stopReceiver = true;
    receiverThread.join();
    ASSERT_FALSE(peerFailed) << "the receiver could not run in the second namespace";
    EXPECT_TRUE(receiver);
    EXPECT_TRUE(subscribed);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(gotEvent);
    ASSERT_TRUE(lostAt);
    // One tick is 100 ms and stands for one second of discovery time. If the last announcement was
    // seen at tick 50, the loss has to be reported between ticks 60 and 65.
    EXPECT_GE(lostAt - lastAnnouncementTick, 10);
    EXPECT_LE(lostAt - lastAnnouncementTick, 15);
    stack.slpStop();
    stack.sdtShutdown();
    // After shutdown the list must be empty, which includes the test's own component as well as
    // the discovered one.
    EXPECT_EQ(stack.componentList(), nullptr);
}

}  // namespace
