// The private network namespace of scripts/netns: only loopback and the veth
// pair are there; multicast reaches a member through the route; a broadcast
// on the veth reaches a listener; with the second namespace, a thread there
// is the peer across the pair.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/event.h"
#include "platform/socket.h"
#include "zelktest/network_namespace.h"

namespace {

using plat::Socket;
using plat::SocketAddress;

// Addresses here are plain integers with the first octet in the top byte: 0xEF is 239 and 0x4D is
// 77. Read the same way, 0x0A4D0001 below is 10.77.0.1.
constexpr std::uint32_t kGroup = 0xEF4D0001U;  // 239.77.0.1, administratively scoped
// The pair test also takes the next two ports, 47002 for the group and 47003 for the answer, so a
// new value needs all three free.
constexpr std::uint16_t kPort = 47001;
constexpr std::uint32_t kWaitMs = 5000;

// The span points into the string and copies nothing. A literal passed in a call makes a temporary
// string that lives until the whole sendTo statement ends; a span kept longer would dangle.
std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Address 0 takes datagrams for any local address, broadcasts included, while a group address
// narrows the socket to that group. The checks are EXPECT because ASSERT cannot stand in a
// function that returns a value.
Socket listener(std::uint32_t bindAddress) {
    Socket socket = Socket::open(Socket::Type::datagram);
    EXPECT_EQ(socket.setReuseAddress(true), 0);
    EXPECT_EQ(socket.bind(SocketAddress{bindAddress, kPort}), 0);
    return socket;
}

// The text of the next datagram, empty when none arrives in time.
std::string receiveText(Socket& socket) {
    plat::DescriptorWait readable = socket.readable();
    // Waiting first keeps a lost datagram from blocking the test for good: after five seconds the
    // text is empty and the caller's comparison fails.
    if (plat::waitForSingleObject(readable, kWaitMs) != plat::WAIT_OBJECT_0) {
        return {};
    }
    std::uint8_t buffer[256];
    SocketAddress from;
    plat::IoResult got = socket.receiveFrom(buffer, from);
    return got.ok() ? std::string(reinterpret_cast<char*>(buffer), got.bytes) : std::string();
}

TEST(NetworkNamespace, HoldsOnlyLoopbackAndTheVethPair) {
    ZELK_REQUIRE_NETNS();
    auto addresses = zelktest::privateNetworkNamespace();
    ASSERT_TRUE(addresses);
    EXPECT_EQ(addresses->own, 0x0A4D0001U);
    EXPECT_EQ(addresses->broadcast, 0x0A4D00FFU);
}

TEST(NetworkNamespace, AMulticastDatagramReachesAMemberOfTheGroup) {
    ZELK_REQUIRE_NETNS();
    Socket member = listener(kGroup);
    ASSERT_EQ(member.joinMulticastGroup(kGroup), 0);
    Socket sender = Socket::open(Socket::Type::datagram);
    // Member and sender share one host, so the datagram has to be looped back to be received here.
    ASSERT_EQ(sender.setMulticastLoop(true), 0);
    ASSERT_EQ(sender.sendTo(bytesOf("to the group"), SocketAddress{kGroup, kPort}).error, 0);
    EXPECT_EQ(receiveText(member), "to the group");
}

TEST(NetworkNamespace, ABroadcastOnTheVethReachesAListener) {
    ZELK_REQUIRE_NETNS();
    auto addresses = zelktest::privateNetworkNamespace();
    ASSERT_TRUE(addresses);
    Socket any = listener(0);
    Socket sender = Socket::open(Socket::Type::datagram);
    ASSERT_EQ(sender.setBroadcast(true), 0);
    ASSERT_EQ(sender.bind(SocketAddress{addresses->own, 0}), 0);
    ASSERT_EQ(sender.sendTo(bytesOf("subnet"), SocketAddress{addresses->broadcast, kPort}).error, 0);
    EXPECT_EQ(receiveText(any), "subnet");
    ASSERT_EQ(sender.sendTo(bytesOf("everyone"), SocketAddress{0xFFFFFFFFU, kPort}).error, 0);
    EXPECT_EQ(receiveText(any), "everyone");
}

// Only meaningful in the PAIR run: a thread in the second namespace receives
// what this namespace broadcasts and sends to the group, and answers by its
// own address.
TEST(NetworkNamespace, ThePeerAcrossThePairHearsBroadcastAndMulticast) {
    ZELK_REQUIRE_NETNS();
    if (std::getenv("ZELK_NETNS_PEER_PID") == nullptr) {
        GTEST_SKIP() << "no second namespace (declared without PAIR)";
    }
    auto addresses = zelktest::privateNetworkNamespace();
    ASSERT_TRUE(addresses);
    std::string heardBroadcast;
    std::string heardGroup;
    plat::Event* ready = nullptr;
    auto listening = plat::Event::create(plat::Event::Reset::manual, false);
    ready = listening.get();
    std::thread peer([&] {
        // A socket stays in the namespace it was opened in, so the thread changes over before it
        // opens its first one.
        ASSERT_TRUE(zelktest::enterPeerNamespace());
        Socket broadcastListener = listener(0);
        Socket groupListener = Socket::open(Socket::Type::datagram);
        groupListener.setReuseAddress(true);
        ASSERT_EQ(groupListener.bind(SocketAddress{kGroup, kPort + 1}), 0);
        ASSERT_EQ(groupListener.joinMulticastGroup(kGroup, addresses->peer), 0);
        // Set after both binds and the join, since a datagram sent before them would be lost.
        ready->set();
        heardBroadcast = receiveText(broadcastListener);
        heardGroup = receiveText(groupListener);
        Socket answer = Socket::open(Socket::Type::datagram);
        answer.bind(SocketAddress{addresses->peer, 0});
        answer.sendTo(bytesOf("peer here"), SocketAddress{addresses->own, kPort + 2});
    });
    ASSERT_EQ(plat::waitForSingleObject(*listening, kWaitMs), plat::WAIT_OBJECT_0);
    Socket answers = Socket::open(Socket::Type::datagram);
    // The peer answers once its two receives are over, so this port must be bound before the first
    // send.
    ASSERT_EQ(answers.bind(SocketAddress{addresses->own, kPort + 2}), 0);
    Socket sender = Socket::open(Socket::Type::datagram);
    ASSERT_EQ(sender.setBroadcast(true), 0);
    ASSERT_EQ(sender.bind(SocketAddress{addresses->own, 0}), 0);
    EXPECT_EQ(sender.sendTo(bytesOf("subnet"), SocketAddress{addresses->broadcast, kPort}).error, 0);
    EXPECT_EQ(sender.sendTo(bytesOf("group"), SocketAddress{kGroup, kPort + 1}).error, 0);
    EXPECT_EQ(receiveText(answers), "peer here");
    // The strings are written by the thread, so they may be read only after the join.
    peer.join();
    EXPECT_EQ(heardBroadcast, "subnet");
    EXPECT_EQ(heardGroup, "group");
}

}  // namespace
