#include "Nodes.h"

#include "MessageHandler.h"
#include "Trace.h"
#include "platform/text.h"

namespace lumnetlibrary {

std::string dottedAddress(std::uint32_t address)
{
    return std::to_string(address >> 24) + '.' + std::to_string((address >> 16) & 0xFF) + '.' +
           std::to_string((address >> 8) & 0xFF) + '.' + std::to_string(address & 0xFF);
}

// ---- DatagramSender ----------------------------------------------------------

void DatagramSender::sendDeviceAttributesRequest(const LumnetAddress& address)
{
    socket_.send(makeDeviceAttributeQuery(own_, address).bytes());
}

void DatagramSender::sendShortAttributesRequest(const LumnetAddress& address)
{
    socket_.send(makeShortAttributeQuery(own_, address).bytes());
}

void DatagramSender::sendVirtualDeviceListRequest(const LumnetAddress& address)
{
    socket_.send(makeVDListQuery(own_, address).bytes());
}

// ---- StartupSequence ---------------------------------------------------------

StartupSequence::StartupSequence(Clock& clock, std::function<void()> broadcast)
    : timer_(clock), broadcast_(std::move(broadcast))
{
    timer_.add(*this);
}

void StartupSequence::start()
{
    if (started_) {
        return;
    }
    started_ = true;
    timer_.start(kPeriod);
}

void StartupSequence::stop()
{
    if (started_) {
        count_ = 0;
        started_ = false;
        timer_.cancel();
    }
}

void StartupSequence::onTimer(PeriodicTimer&)
{
    if (count_ > 3) {
        stop();
        return;
    }
    ++count_;
    broadcast_();
}

// ---- Nodes -------------------------------------------------------------------

Nodes::Nodes(NodeContext& context, NodeReports& reports, std::size_t maxNodes)
    : context_(context),
      reports_(reports),
      maxNodes_(maxNodes),
      datagrams_(context.transport.datagrams(), context.ownAddress),
      startup_(context.clock, [this] { broadcastDiscoInfo(true); }),
      discovery_(context.clock)
{
    discovery_.add(*this);
}

Nodes::~Nodes()
{
    cancelHelloTimeouts();
    nodes_.clear();
}

void Nodes::start(const std::string& localAddress, std::uint16_t hostSessionNumber)
{
    hostSession_ = hostSessionNumber & 0x7FFF;
    context_.transport.startServer(localAddress, this);
    context_.transport.datagrams().start(localAddress, this);
    broadcastDiscoInfo(false);
    startup_.start();
    if (!discovery_.armed()) {
        discovery_.start(kDiscoveryPeriod);
    }
}

void Nodes::stop()
{
    cancelHelloTimeouts();
    discovery_.cancel();
    startup_.stop();
    context_.transport.datagrams().stop();
    context_.transport.stopServer();
    for (auto& node : nodes_) {
        node->close(true);
    }
}

Node* Nodes::findNode(std::uint16_t device)
{
    for (auto& node : nodes_) {
        if (node->deviceNumber() == device) {
            return node.get();
        }
    }
    return nullptr;
}

Node* Nodes::findNode(const LumnetAddress& address) { return findNode(address.device()); }

std::vector<std::uint16_t> Nodes::nodeDeviceNumbers() const
{
    std::vector<std::uint16_t> numbers;
    for (const auto& node : nodes_) {
        numbers.push_back(node->deviceNumber());
    }
    return numbers;
}

void Nodes::dropAllNodes()
{
    cancelHelloTimeouts();
    retired_.clear();
    for (auto& node : nodes_) {
        if (node->identified()) {
            reports_.postNodeEvent(NodeEvent::removed, node->deviceNumber());
        }
    }
    nodes_.clear();
}

void Nodes::broadcastDiscoInfo(bool information)
{
    DiscoInfo info = makeDiscoQuery(context_.ownAddress, context_.serialNumber, context_.networkInfo);
    info.setInformation(information);
    datagrams_.sendBytes(info.bytes());
}

Node* Nodes::addNode(std::unique_ptr<StreamSocket> socket)
{
    if (nodes_.size() >= maxNodes_) {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (!nodes_[i]->identified()) {
                trace(L"Lumnet node table is full; the unidentified connection from '" +
                      plat::widenBytes(nodes_[i]->ipAddress()) + L"' gives way\n");
                retire(i);
                break;
            }
        }
    }
    if (nodes_.size() >= maxNodes_) {
        trace(L"Lumnet node table is full (" + std::to_wstring(maxNodes_) + L" nodes); a new device is ignored\n");
        return nullptr;
    }
    nodes_.push_back(std::make_unique<Node>(context_, std::move(socket)));
    Node* node = nodes_.back().get();
    node->setNodeEventSink(this);
    return node;
}

void Nodes::retire(std::size_t index)
{
    Node& node = *nodes_[index];
    cancelHelloTimeout(node);
    node.clearNodeEventSink();
    node.close(false);
    retired_.push_back(std::move(nodes_[index]));
    nodes_.erase(nodes_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Nodes::armHelloTimeout(Node& node)
{
    cancelHelloTimeout(node);
    const Node* key = &node;
    helloTimeouts_[key] = context_.clock.callAfter(kHelloTimeout, [this, key] { onHelloTimeout(key); });
}

void Nodes::cancelHelloTimeout(const Node& node)
{
    const auto found = helloTimeouts_.find(&node);
    if (found != helloTimeouts_.end()) {
        context_.clock.cancel(found->second);
        helloTimeouts_.erase(found);
    }
}

void Nodes::cancelHelloTimeouts()
{
    for (const auto& [node, timer] : helloTimeouts_) {
        context_.clock.cancel(timer);
    }
    helloTimeouts_.clear();
}

void Nodes::onHelloTimeout(const Node* node)
{
    helloTimeouts_.erase(node);
    retired_.clear();
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i].get() == node && !node->identified()) {
            trace(L"Lumnet connection from '" + plat::widenBytes(node->ipAddress()) +
                  L"' did not identify itself; it is closed\n");
            retire(i);
            retired_.clear();
            return;
        }
    }
}

void Nodes::onDatagram(ReceivedBytes message)
{
    retired_.clear();
    try {
        const MessageHeader header(message);
        if (header.isError()) {
            if (header.messageId() == Hello::kId) {
                if (Node* node = findNode(header.source())) {
                    node->onErrorHello(Hello(message));
                }
            }
            return;
        }
        switch (header.messageId()) {
        case DiscoInfo::kId:
            onDiscoInfo(message);
            if (!header.isInformation() && header.source().device() != context_.ownAddress.device()) {
                DiscoInfo reply = makeDiscoReply(context_.ownAddress, header.source(), context_.serialNumber,
                                                 context_.networkInfo);
                datagrams_.sendBytes(reply.bytes());
            }
            break;
        case Hello::kId:
            if (Node* node = findNode(header.source())) {
                node->onHelloMessage(Hello(message));
            }
            break;
        case Goodbye::kId:
            if (Node* node = findNode(Goodbye(message).value())) {
                node->close(false);
            }
            break;
        default: reports_.postMessage(message); break;
        }
    } catch (const MessageError& error) {
        trace(L"Lumnet datagram refused: " + plat::widenBytes(error.what()) + L"\n");
    }
}

void Nodes::onDiscoInfo(ReceivedBytes message)
{
    const DiscoInfo info(message);
    if (info.deviceNumber() == context_.ownAddress.device()) {
        return;
    }
    const std::string address = dottedAddress(info.networkInfo().ipAddress);
    // An idle unidentified connection must not keep later ones from being identified.
    for (auto& node : nodes_) {
        if (!node->identified() && node->ipAddress() == address) {
            cancelHelloTimeout(*node);
            node->identify(info, hostSession_);
            node->startTimers();
            reports_.postNodeEvent(NodeEvent::connected, info.deviceNumber());
            break;
        }
    }
    Node* node = findNode(info.deviceNumber());
    if (node == nullptr) {
        node = addNode(nullptr);
        if (node != nullptr) {
            node->identify(info, hostSession_);
            node->connect();
        }
        return;
    }
    node->adoptKeepAlive(info.keepAlivePeriod());
    if (!node->connectionOpen()) {
        node->identify(info, hostSession_);
        node->connect();
    }
}

void Nodes::onMessage(ReceivedBytes message) { reports_.postMessage(message); }

void Nodes::onGetNetworkInfo(ReceivedBytes message)
{
    const MessageHeader header(message);
    if (header.isInformation()) {
        return;
    }
    if (Node* node = findNode(header.source())) {
        GetNetworkInfoInformation reply(context_.ownAddress, node->address(), context_.serialNumber,
                                        context_.networkInfo);
        node->sendViaSession(reply);
    }
}

void Nodes::nodeConnectFailed(std::uint16_t device) { reports_.postNodeEvent(NodeEvent::connectFailed, device); }
void Nodes::nodeConnected(std::uint16_t device) { reports_.postNodeEvent(NodeEvent::connected, device); }
void Nodes::nodeDisconnected(std::uint16_t device) { reports_.postNodeEvent(NodeEvent::disconnected, device); }

void Nodes::onAccept(std::unique_ptr<StreamSocket> socket)
{
    retired_.clear();
    const std::string remote = socket->remoteAddress();
    Node* found = nullptr;
    for (auto& node : nodes_) {
        if (node->ipAddress() == remote && node->connectionOpen()) {
            found = node.get();
            break;
        }
    }
    StreamSocket* accepted = socket.get();
    if (found == nullptr) {
        found = addNode(std::move(socket));
        if (found == nullptr) {
            return;
        }
    } else {
        found->clearIdentity();
        found->replaceSocket(std::move(socket));
    }
    found->setIpAddress(remote);
    armHelloTimeout(*found);
    accepted->startAccepted();
    found->onAcceptedOpen();
}

void Nodes::onTimer(PeriodicTimer&) { broadcastDiscoInfo(false); }

}  // namespace lumnetlibrary
