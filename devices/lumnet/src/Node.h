#pragma once

// One remote Lumnet device: its TCP connection, the session with it (Hello
// exchange and session numbers), keep-alive and supervision, and the path of
// every message the library sends to it. Lives on the network thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Clock.h"
#include "Transport.h"
#include "lumnet/Builders.h"
#include "lumnet/Messages.h"

namespace lumnetlibrary {

class DatagramSender;

// What a node reports to its table.
class NodeEventSink {
public:
    virtual ~NodeEventSink() = default;
    virtual void onDiscoInfo(ReceivedBytes message) = 0;
    virtual void onMessage(ReceivedBytes message) = 0;
    virtual void onGetNetworkInfo(ReceivedBytes message) = 0;
    virtual void nodeConnectFailed(std::uint16_t device) = 0;
    virtual void nodeConnected(std::uint16_t device) = 0;
    virtual void nodeDisconnected(std::uint16_t device) = 0;
};

// What the library's side of every node shares.
struct NodeContext {
    const LumnetAddressImpl& ownAddress;
    const NetworkInfo& networkInfo;
    const BLOCK& serialNumber;
    Clock& clock;
    Transport& transport;
};

class NodeSessionState;

// The node's operations as its session states use them.
class NodeSessionStateDelegate {
public:
    virtual ~NodeSessionStateDelegate() = default;
    virtual void changeState(const NodeSessionState& state) = 0;
    virtual void sendHello(bool information) = 0;
    virtual void sendGoodbye() = 0;
    virtual void sendDiscoInfo(bool information) = 0;
    virtual void writeMessage(LumnetMessage& message) = 0;
    virtual bool isOwnSessionNumber(std::uint16_t number) const = 0;
    virtual void storePeerSessionNumber(const Hello& hello) = 0;
    virtual std::uint16_t peerSessionNumber() const = 0;
    virtual void dispatch(ReceivedBytes message) = 0;
    virtual void close() = 0;
    virtual void subscribeEventLog() = 0;
    virtual void unsubscribeEventLog() = 0;
};

// Closed, WaitForHello and Started: shared objects without state of their own.
class NodeSessionState {
public:
    virtual ~NodeSessionState() = default;
    virtual void onConnected(NodeSessionStateDelegate& node) const = 0;
    virtual void closeWithGoodbye(NodeSessionStateDelegate& node) const = 0;
    virtual void onTimeout(NodeSessionStateDelegate& node) const = 0;
    virtual void onHello(NodeSessionStateDelegate& node, const Hello& hello) const = 0;
    virtual void onGoodbye(NodeSessionStateDelegate& node) const = 0;
    virtual void onMessage(NodeSessionStateDelegate& node, const MessageHeader& header, ReceivedBytes message) const = 0;
    virtual void send(NodeSessionStateDelegate& node, LumnetMessage& message) const = 0;
    virtual const wchar_t* name() const = 0;

    static const NodeSessionState& closed();
    static const NodeSessionState& waitForHello();
    static const NodeSessionState& started();
};

class Node final : public SocketEventSink, public TimerEventSink, public NodeSessionStateDelegate {
public:
    static constexpr std::uint32_t kSupervisionPeriod = kSupervisionMs;

    // A node for a device found by discovery (socket null: a new one) or for
    // an accepted connection.
    Node(NodeContext& context, std::unique_ptr<StreamSocket> socket);
    ~Node() override;

    void setNodeEventSink(NodeEventSink* sink) { sink_ = sink; }
    void clearNodeEventSink() { sink_ = nullptr; }

    // Records what a DiscoInfo tells of the device and takes the host session number.
    void identify(const DiscoInfo& info, std::uint16_t hostSessionNumber);
    void clearIdentity();
    // Connects to the recorded address unless connecting or connected.
    void connect();
    // An accepted connection from the device takes the place of the current one.
    void replaceSocket(std::unique_ptr<StreamSocket> socket);
    void close(bool withGoodbye);
    // Through the current session state.
    void sendViaSession(LumnetMessage& message);
    void adoptKeepAlive(std::uint16_t period);
    void startTimers();
    void stopTimers();
    // A Hello with the error flag: the device wants to be asked.
    void onErrorHello(const Hello& hello);
    // A Hello that came as a datagram.
    void onHelloMessage(const Hello& hello);

    bool identified() const { return identified_; }
    bool connectionOpen() const { return connectionOpen_; }
    std::uint16_t deviceNumber() const { return address_.device(); }
    const LumnetAddressImpl& address() const { return address_; }
    const std::string& ipAddress() const { return ipAddress_; }
    void setIpAddress(std::string address) { ipAddress_ = std::move(address); }
    // An accepted connection is open as soon as it reads.
    void onAcceptedOpen() { connectionOpen_ = true; }
    const NetworkInfo& networkInfo() const { return networkInfo_; }
    const BLOCK& serialNumber() const { return serialNumber_; }
    std::uint16_t ownSessionNumber() const { return ownSession_; }
    std::uint16_t keepAliveInterval() const { return keepAliveInterval_; }
    const NodeSessionState& state() const { return *state_; }
    PendingAttributes& pendingAttributes() { return pending_; }

    // SocketEventSink
    void onReceive(StreamSocket* socket, ReceivedBytes message) override;
    void onConnected(StreamSocket& socket) override;
    void onConnectFailed(StreamSocket& socket) override;
    void onClosed(StreamSocket& socket) override;
    // TimerEventSink
    void onTimer(PeriodicTimer& timer) override;

    // NodeSessionStateDelegate
    void changeState(const NodeSessionState& state) override { state_ = &state; }
    void sendHello(bool information) override;
    void sendGoodbye() override;
    void sendDiscoInfo(bool information) override;
    void writeMessage(LumnetMessage& message) override;
    bool isOwnSessionNumber(std::uint16_t number) const override { return number == ownSession_; }
    void storePeerSessionNumber(const Hello& hello) override { peerSession_ = hello.sessionNumber(); }
    std::uint16_t peerSessionNumber() const override { return peerSession_; }
    void dispatch(ReceivedBytes message) override;
    void close() override { close(false); }
    void subscribeEventLog() override;
    void unsubscribeEventLog() override;

private:
    bool isPrevious(const StreamSocket& socket) const;

    NodeContext& context_;
    std::unique_ptr<StreamSocket> socket_;
    std::vector<std::unique_ptr<StreamSocket>> previous_;
    std::vector<std::unique_ptr<StreamSocket>> finished_;
    LumnetAddressImpl address_;
    std::string ipAddress_;
    BLOCK serialNumber_;
    NetworkInfo networkInfo_;
    NodeEventSink* sink_ = nullptr;
    PeriodicTimer supervision_;
    PeriodicTimer keepAlive_;
    std::uint16_t keepAliveInterval_ = kKeepAlivePeriod;
    std::uint16_t ownSession_ = 0;
    std::uint16_t peerSession_ = 0;
    const NodeSessionState* state_ = &NodeSessionState::closed();
    bool identified_ = false;
    bool timersRunning_ = false;
    bool connectionOpen_ = false;
    PendingAttributes pending_;
};

}  // namespace lumnetlibrary
