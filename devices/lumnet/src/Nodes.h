#pragma once

// The table of the Lumnet devices the library knows: starts and stops the
// network side, discovers devices by DiscoInfo datagrams, makes one node per
// device and connects to it, takes incoming connections and routes every
// received message to the node machinery or to the callers. Lives on the
// network thread.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Node.h"

namespace lumnetlibrary {

class MessageHandler;
enum class NodeEvent : std::uint8_t;

// Where the table sends what the callers should hear. The library's is the
// MessageHandler; tests record.
class NodeReports {
public:
    virtual ~NodeReports() = default;
    virtual void postNodeEvent(NodeEvent event, std::uint16_t device) = 0;
    virtual void postMessage(ReceivedBytes message) = 0;
};

// Builds messages from the own address and sends them as datagrams.
class DatagramSender {
public:
    DatagramSender(DatagramSocket& socket, const LumnetAddressImpl& own) : socket_(socket), own_(own) {}
    void sendDeviceAttributesRequest(const LumnetAddress& address);
    void sendShortAttributesRequest(const LumnetAddress& address);
    void sendVirtualDeviceListRequest(const LumnetAddress& address);
    void sendBytes(const Bytes& message) { socket_.send(message); }

private:
    DatagramSocket& socket_;
    const LumnetAddressImpl& own_;
};

// One DiscoInfo query at start, then four information broadcasts 2 s apart.
class StartupSequence final : public TimerEventSink {
public:
    static constexpr std::uint32_t kPeriod = 2000;
    StartupSequence(Clock& clock, std::function<void()> broadcast);
    void start();
    void stop();
    void onTimer(PeriodicTimer& timer) override;

private:
    PeriodicTimer timer_;
    std::function<void()> broadcast_;
    bool started_ = false;
    int count_ = 0;
};

class Nodes final : public NodeEventSink, public DatagramEventSink, public TcpServerEventSink, public TimerEventSink {
public:
    static constexpr std::uint32_t kDiscoveryPeriod = 60000;
    // An incoming connection that has not said who it is (its DiscoInfo)
    // within a node's supervision period leaves the table.
    static constexpr std::uint32_t kHelloTimeout = kSupervisionMs;

    Nodes(NodeContext& context, NodeReports& reports, std::size_t maxNodes);
    ~Nodes() override;

    // With the host session number for this run (0 to 32767).
    void start(const std::string& localAddress, std::uint16_t hostSessionNumber);
    void stop();
    // The first node with the address's device number; null when none.
    Node* findNode(const LumnetAddress& address);
    Node* findNode(std::uint16_t device);
    std::vector<std::uint16_t> nodeDeviceNumbers() const;
    // Reports every identified node as removed and deletes all nodes.
    void dropAllNodes();
    DatagramSender& datagrams() { return datagrams_; }
    std::uint16_t hostSessionNumber() const { return hostSession_; }
    std::size_t size() const { return nodes_.size(); }
    Node& node(std::size_t index) { return *nodes_.at(index); }

    // NodeEventSink
    void onDiscoInfo(ReceivedBytes message) override;
    void onMessage(ReceivedBytes message) override;
    void onGetNetworkInfo(ReceivedBytes message) override;
    void nodeConnectFailed(std::uint16_t device) override;
    void nodeConnected(std::uint16_t device) override;
    void nodeDisconnected(std::uint16_t device) override;
    // DatagramEventSink
    void onDatagram(ReceivedBytes message) override;
    // TcpServerEventSink
    void onAccept(std::unique_ptr<StreamSocket> socket) override;
    // TimerEventSink
    void onTimer(PeriodicTimer& timer) override;

private:
    void broadcastDiscoInfo(bool information);
    // A full table first gives up its oldest unidentified entry.
    Node* addNode(std::unique_ptr<StreamSocket> socket);
    void armHelloTimeout(Node& node);
    void cancelHelloTimeout(const Node& node);
    void cancelHelloTimeouts();
    void onHelloTimeout(const Node* node);
    // Takes the node out of the list; it is deleted at the next event from
    // the network, so a node that is on the stack is never deleted under it.
    void retire(std::size_t index);

    NodeContext& context_;
    NodeReports& reports_;
    const std::size_t maxNodes_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::vector<std::unique_ptr<Node>> retired_;
    std::map<const Node*, Clock::TimerId> helloTimeouts_;
    std::uint16_t hostSession_ = 0;
    DatagramSender datagrams_;
    StartupSequence startup_;
    PeriodicTimer discovery_;
};

}  // namespace lumnetlibrary
