#pragma once

// The table of the Lumnet devices the library knows: starts and stops the
// network side, discovers devices by DiscoInfo datagrams, makes one node per
// device and connects to it, takes incoming connections and routes every
// received message to the node machinery or to the callers. Lives on the
// network thread.

#include <cstdint>
#include <functional>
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
    Node* addNode(std::unique_ptr<StreamSocket> socket);

    NodeContext& context_;
    NodeReports& reports_;
    const std::size_t maxNodes_;
    std::vector<std::unique_ptr<Node>> nodes_;
    std::uint16_t hostSession_ = 0;
    DatagramSender datagrams_;
    StartupSequence startup_;
    PeriodicTimer discovery_;
};

}  // namespace lumnetlibrary
