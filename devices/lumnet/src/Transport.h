#pragma once

// What the node table and the nodes need of the network: stream sockets to
// one device each, a server that accepts them and the one datagram socket.
// The library's own transport is Boost.Asio on the network thread; tests put
// an in-memory one in its place.

#include <cstdint>
#include <memory>
#include <string>

#include "lumnet/Message.h"

namespace lumnetlibrary {

inline constexpr std::uint16_t kLumnetPort = 3804;

class StreamSocket;

// What a stream socket reports to its node (and the datagram socket to the
// table, which uses only onReceive). Called on the network thread.
class SocketEventSink {
public:
    virtual ~SocketEventSink() = default;
    // The bytes of one whole message.
    virtual void onReceive(StreamSocket* socket, ReceivedBytes message) = 0;
    virtual void onConnected(StreamSocket& socket) = 0;
    virtual void onConnectFailed(StreamSocket& socket) = 0;
    virtual void onClosed(StreamSocket& socket) = 0;
};

class StreamSocket {
public:
    virtual ~StreamSocket() = default;
    virtual void setSink(SocketEventSink* sink) = 0;
    // Connects to the address on port 3804 unless already connecting or connected.
    virtual void connect(const std::string& ipAddress) = 0;
    // Starts reading on an accepted connection.
    virtual void startAccepted() = 0;
    // Closes once what is queued is written; the sink then hears onClosed.
    virtual void stop() = 0;
    // Queues a copy; written in order, once connected.
    virtual void send(const Bytes& message) = 0;
    // Connecting or connected.
    virtual bool active() const = 0;
    virtual std::string remoteAddress() const = 0;
};

class TcpServerEventSink {
public:
    virtual ~TcpServerEventSink() = default;
    virtual void onAccept(std::unique_ptr<StreamSocket> socket) = 0;
};

class DatagramEventSink {
public:
    virtual ~DatagramEventSink() = default;
    // The bytes of a datagram that holds exactly one message.
    virtual void onDatagram(ReceivedBytes message) = 0;
};

// Sends every datagram to 255.255.255.255 port 3804 on the local interface.
class DatagramSocket {
public:
    virtual ~DatagramSocket() = default;
    // False when the socket cannot be bound (written to the developer trace).
    virtual bool start(const std::string& localAddress, DatagramEventSink* sink) = 0;
    virtual void stop() = 0;
    // Queued while stopped; sent with the next send after a start.
    virtual void send(const Bytes& datagram) = 0;
};

class Transport {
public:
    virtual ~Transport() = default;
    virtual std::unique_ptr<StreamSocket> makeStreamSocket() = 0;
    virtual void startServer(const std::string& localAddress, TcpServerEventSink* sink) = 0;
    virtual void stopServer() = 0;
    virtual DatagramSocket& datagrams() = 0;
};

// "a.b.c.d" of the number whose top byte is a.
std::string dottedAddress(std::uint32_t address);

}  // namespace lumnetlibrary
