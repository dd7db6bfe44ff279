// Sockets on loopback: a connect, a write and a drained send buffer wake the
// thread's wait; partial sends, refused connects, a gone peer and datagrams
// report what happened.

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <vector>

#include "platform/message_queue.h"
#include "platform/socket.h"
#include "platform/system_error.h"
#include "platform/thread.h"

namespace plat {
namespace {

constexpr std::uint32_t kWaitMs = 5000;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Waits with the thread's message wait, as a driver's thread does.
std::uint32_t waitFor(const DescriptorWait& what, std::uint32_t timeoutMs = kWaitMs) {
    DescriptorWait copy = what;
    Waitable* objects[] = {&copy};
    return msgWaitForMultipleObjects(objects, timeoutMs, QS_ALLINPUT);
}

struct Listener {
    Socket socket = Socket::open(Socket::Type::stream);
    SocketAddress address;
    Listener() {
        EXPECT_EQ(socket.bind(SocketAddress::loopback(0)), 0);
        EXPECT_EQ(socket.listen(), 0);
        address = *socket.localAddress();
    }
};

// A connected pair: the client's connect ended through the wait.
struct Connection {
    Listener listener;
    Socket client = Socket::open(Socket::Type::stream);
    Socket server;
    Connection() {
        int started = client.connect(listener.address);
        EXPECT_TRUE(started == 0 || started == EINPROGRESS) << started;
        EXPECT_EQ(waitFor(client.writable()), WAIT_OBJECT_0);
        EXPECT_EQ(client.connectResult(), 0);
        EXPECT_EQ(waitFor(listener.socket.readable()), WAIT_OBJECT_0);
        server = listener.socket.accept();
        EXPECT_TRUE(server.valid());
    }
};

TEST(Socket, ACompletedConnectAndAWriteWakeTheWait) {
    Connection connection;
    // Nothing to read yet: the wait runs out.
    EXPECT_EQ(waitFor(connection.server.readable(), 0), WAIT_TIMEOUT);
    ASSERT_EQ(connection.client.send(bytesOf("hello")).bytes, 5U);
    EXPECT_EQ(waitFor(connection.server.readable()), WAIT_OBJECT_0);
    std::uint8_t buffer[16];
    IoResult got = connection.server.receive(buffer);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got.bytes), "hello");
    // Drained: a receive would block.
    EXPECT_TRUE(connection.server.receive(buffer).wouldBlock());
}

TEST(Socket, AFullSendBufferIsReportedAndItsDrainingWakesTheWait) {
    Connection connection;
    connection.client.setSendBufferSize(4096);
    const std::vector<std::uint8_t> block(1 << 16, 0x5A);
    std::size_t sent = 0;
    bool partial = false;
    IoResult result;
    // Once the buffers fill, a send moves only part of the block, and then
    // nothing: it would block.
    for (;;) {
        result = connection.client.send(block);
        if (!result.ok()) {
            break;
        }
        partial = partial || result.bytes < block.size();
        sent += result.bytes;
    }
    EXPECT_TRUE(result.wouldBlock()) << result.error;
    EXPECT_TRUE(partial);
    EXPECT_EQ(waitFor(connection.client.writable(), 0), WAIT_TIMEOUT);

    std::vector<std::uint8_t> buffer(65536);
    std::size_t received = 0;
    while (received < sent) {
        ASSERT_EQ(waitFor(connection.server.readable()), WAIT_OBJECT_0);
        IoResult got = connection.server.receive(buffer);
        ASSERT_TRUE(got.ok()) << got.error;
        received += got.bytes;
    }
    EXPECT_EQ(received, sent);
    EXPECT_EQ(waitFor(connection.client.writable()), WAIT_OBJECT_0);
    EXPECT_TRUE(connection.client.send(bytesOf("more")).ok());
}

// A driver's thread that watches its socket as a poll source: the pump runs
// when the connect ends and turns it into a message.
TEST(Socket, APollSourceWatchingForWritableRunsWhenTheConnectEnds) {
    Listener listener;
    Socket client = Socket::open(Socket::Type::stream);
    int started = client.connect(listener.address);
    ASSERT_TRUE(started == 0 || started == EINPROGRESS) << started;
    constexpr std::uint32_t kConnected = WM_USER + 7;
    PollSourceId source = 0;
    source = addPollSource(client.fd(), WaitDirection::writable, [&] {
        DescriptorWait writable = client.writable();
        if (waitForSingleObject(writable, 0) == WAIT_OBJECT_0) {
            removePollSource(source);
            postThreadMessage(currentThreadId(), kConnected, static_cast<std::uintptr_t>(client.connectResult()), 0);
        }
    });
    ASSERT_EQ(msgWaitForMultipleObjects({}, kWaitMs, QS_ALLINPUT), WAIT_OBJECT_0);
    Msg msg;
    ASSERT_TRUE(peekMessage(msg, PM_REMOVE));
    EXPECT_EQ(msg.message, kConnected);
    EXPECT_EQ(msg.wParam, 0U);
    removePollSource(source);
}

TEST(Socket, ARefusedConnectEndsTheWaitWithTheSystemsError) {
    SocketAddress closedPort;
    {
        Listener gone;  // a port that was just free, now closed again
        closedPort = gone.address;
    }
    Socket client = Socket::open(Socket::Type::stream);
    int started = client.connect(closedPort);
    if (started == EINPROGRESS) {
        ASSERT_EQ(waitFor(client.writable()), WAIT_OBJECT_0);
        started = client.connectResult();
    }
    EXPECT_EQ(started, ECONNREFUSED);
    EXPECT_EQ(systemErrorText(ECONNREFUSED), L"Connection refused");
}

TEST(Socket, ASendToAPeerThatHasGoneFailsWithoutASignal) {
    Connection connection;
    connection.server.close();
    // The first send may still be accepted; the peer's reset fails a later one.
    IoResult result;
    for (int attempt = 0; attempt < 100 && result.ok(); ++attempt) {
        result = connection.client.send(bytesOf("x"));
        if (result.ok()) {
            waitFor(connection.client.readable(), 50);
        }
    }
    EXPECT_TRUE(result.error == EPIPE || result.error == ECONNRESET) << result.error;
    EXPECT_FALSE(systemErrorText(result.error).empty());
}

TEST(Socket, ThePeersEndOfStreamReadsAsZeroBytes) {
    Connection connection;
    ASSERT_EQ(connection.client.shutdownSend(), 0);
    ASSERT_EQ(waitFor(connection.server.readable()), WAIT_OBJECT_0);
    std::uint8_t buffer[4];
    IoResult got = connection.server.receive(buffer);
    EXPECT_TRUE(got.ok());
    EXPECT_EQ(got.bytes, 0U);
}

TEST(Socket, ADatagramArrivesWithItsSendersAddress) {
    Socket receiver = Socket::open(Socket::Type::datagram);
    ASSERT_EQ(receiver.bind(SocketAddress::loopback(0)), 0);
    Socket sender = Socket::open(Socket::Type::datagram);
    ASSERT_EQ(sender.bind(SocketAddress::loopback(0)), 0);
    ASSERT_EQ(sender.sendTo(bytesOf("ping"), *receiver.localAddress()).bytes, 4U);
    ASSERT_EQ(waitFor(receiver.readable()), WAIT_OBJECT_0);
    std::uint8_t buffer[2];
    SocketAddress from;
    IoResult got = receiver.receiveFrom(buffer, from);
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(got.bytes, 2U);  // cut to the buffer
    EXPECT_EQ(from, *sender.localAddress());
    EXPECT_TRUE(receiver.receiveFrom(buffer, from).wouldBlock());  // the rest is gone
}

TEST(SocketAddress, ParsesDottedAddressesWithAnOptionalPort) {
    struct Case {
        const wchar_t* text;
        std::optional<SocketAddress> expected;
    };
    const Case cases[] = {
        {L"127.0.0.1", SocketAddress{0x7F000001U, 0}},
        {L"192.168.1.20:5000", SocketAddress{0xC0A80114U, 5000}},
        {L"0.0.0.0:65535", SocketAddress{0, 65535}},
        {L"10.0.0.1:65536", std::nullopt},
        {L"10.0.0.1:", std::nullopt},
        {L"10.0.0.1:12x", std::nullopt},
        {L"10.0.0", std::nullopt},
        {L"console.local", std::nullopt},
        {L"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SocketAddress::parse(c.text), c.expected) << std::wstring(c.text).size();
    }
    EXPECT_EQ(SocketAddress({0xC0A80114U, 5000}).toString(), L"192.168.1.20:5000");
}

}  // namespace
}  // namespace plat
