#include "Node.h"

#include "Trace.h"

namespace lumnetlibrary {

// ---- Session states ---------------------------------------------------------

namespace {

// Closed and WaitForHello: without a session, a goodbye closes the node, only
// messages outside a session reach it, and what it sends carries no session.
class SessionlessState : public NodeSessionState {
public:
    void onGoodbye(NodeSessionStateDelegate& node) const override { node.close(); }
    void onMessage(NodeSessionStateDelegate& node, const MessageHeader& header, ReceivedBytes message) const override
    {
        if (!header.hasSession()) {
            node.dispatch(message);
        }
    }
    void send(NodeSessionStateDelegate& node, LumnetMessage& message) const override { node.writeMessage(message); }
};

class ClosedState final : public SessionlessState {
public:
    void onConnected(NodeSessionStateDelegate& node) const override
    {
        node.changeState(waitForHello());
        node.sendDiscoInfo(true);
        node.sendHello(false);
    }
    void closeWithGoodbye(NodeSessionStateDelegate& node) const override { node.sendGoodbye(); }
    void onTimeout(NodeSessionStateDelegate&) const override {}
    void onHello(NodeSessionStateDelegate& node, const Hello& hello) const override
    {
        node.changeState(started());
        node.storePeerSessionNumber(hello);
        node.sendHello(true);
        node.sendDiscoInfo(true);
    }
    const wchar_t* name() const override { return L"Closed"; }
};

class WaitForHelloState final : public SessionlessState {
public:
    void onConnected(NodeSessionStateDelegate& node) const override
    {
        node.sendDiscoInfo(true);
        node.sendHello(false);
    }
    void closeWithGoodbye(NodeSessionStateDelegate& node) const override
    {
        node.changeState(closed());
        node.sendGoodbye();
    }
    void onTimeout(NodeSessionStateDelegate& node) const override { node.changeState(closed()); }
    void onHello(NodeSessionStateDelegate& node, const Hello& hello) const override
    {
        node.changeState(started());
        node.storePeerSessionNumber(hello);
        if (hello.header().isInformation()) {
            node.subscribeEventLog();
        } else {
            node.sendHello(true);
        }
        node.sendDiscoInfo(true);
    }
    const wchar_t* name() const override { return L"WaitForHello"; }
};

class StartedState final : public NodeSessionState {
public:
    void onConnected(NodeSessionStateDelegate& node) const override
    {
        node.changeState(waitForHello());
        node.sendDiscoInfo(true);
        node.sendHello(false);
    }
    void closeWithGoodbye(NodeSessionStateDelegate& node) const override
    {
        node.changeState(closed());
        node.unsubscribeEventLog();
        node.sendGoodbye();
    }
    void onTimeout(NodeSessionStateDelegate& node) const override { node.changeState(closed()); }
    void onHello(NodeSessionStateDelegate& node, const Hello& hello) const override
    {
        node.storePeerSessionNumber(hello);
        node.subscribeEventLog();
    }
    void onGoodbye(NodeSessionStateDelegate& node) const override
    {
        node.changeState(closed());
        node.close();
    }
    void onMessage(NodeSessionStateDelegate& node, const MessageHeader& header, ReceivedBytes message) const override
    {
        if (!header.hasSession() || node.isOwnSessionNumber(header.sessionNumber())) {
            node.dispatch(message);
        } else {
            node.sendGoodbye();
        }
    }
    void send(NodeSessionStateDelegate& node, LumnetMessage& message) const override
    {
        message.setFlags(message.flags() | kFlagSession | Flag0020);
        message.setSessionNumber(node.peerSessionNumber());
        node.writeMessage(message);
    }
    const wchar_t* name() const override { return L"Started"; }
};

}  // namespace

const NodeSessionState& NodeSessionState::closed()
{
    static const ClosedState state;
    return state;
}

const NodeSessionState& NodeSessionState::waitForHello()
{
    static const WaitForHelloState state;
    return state;
}

const NodeSessionState& NodeSessionState::started()
{
    static const StartedState state;
    return state;
}

// ---- Node -------------------------------------------------------------------

Node::Node(NodeContext& context, std::unique_ptr<StreamSocket> socket)
    : context_(context),
      socket_(socket ? std::move(socket) : context.transport.makeStreamSocket()),
      supervision_(context.clock),
      keepAlive_(context.clock)
{
    socket_->setSink(this);
}

Node::~Node()
{
    stopTimers();
    socket_->setSink(nullptr);
    for (auto& socket : previous_) {
        socket->setSink(nullptr);
    }
}

void Node::identify(const DiscoInfo& info, std::uint16_t hostSessionNumber)
{
    networkInfo_ = info.networkInfo();
    address_ = LumnetAddressImpl(info.deviceNumber());
    serialNumber_ = info.serialNumber();
    keepAliveInterval_ = info.keepAlivePeriod();
    ownSession_ = hostSessionNumber;
    ipAddress_ = dottedAddress(networkInfo_.ipAddress);
    identified_ = true;
}

void Node::clearIdentity()
{
    identified_ = false;
    address_ = LumnetAddressImpl();
    serialNumber_.clear();
    networkInfo_ = NetworkInfo{};
    keepAliveInterval_ = 0;
    ownSession_ = 0;
}

void Node::connect()
{
    if (!socket_->active()) {
        socket_->connect(ipAddress_);
    }
}

void Node::replaceSocket(std::unique_ptr<StreamSocket> socket)
{
    finished_.clear();
    socket_->setSink(this);
    socket_->stop();
    previous_.push_back(std::move(socket_));
    socket_ = std::move(socket);
    socket_->setSink(this);
}

void Node::close(bool withGoodbye)
{
    stopTimers();
    if (withGoodbye) {
        state_->closeWithGoodbye(*this);
    } else {
        changeState(NodeSessionState::closed());
    }
    socket_->stop();
}

void Node::sendViaSession(LumnetMessage& message) { state_->send(*this, message); }

void Node::adoptKeepAlive(std::uint16_t period)
{
    if (const auto interval = adoptKeepAlivePeriod(keepAliveInterval_, period)) {
        keepAliveInterval_ = *interval;
        if (keepAlive_.armed()) {
            keepAlive_.start(keepAliveInterval_);
        }
    }
    if (supervision_.armed()) {
        supervision_.start(kSupervisionPeriod);
    }
}

void Node::startTimers()
{
    if (timersRunning_) {
        return;
    }
    timersRunning_ = true;
    keepAlive_.add(*this);
    if (!keepAlive_.armed()) {
        keepAlive_.start(keepAliveInterval_ == 0 ? kKeepAlivePeriod : keepAliveInterval_);
    }
    supervision_.add(*this);
    if (!supervision_.armed()) {
        supervision_.start(kSupervisionPeriod);
    }
}

void Node::stopTimers()
{
    timersRunning_ = false;
    keepAlive_.cancel();
    supervision_.cancel();
    keepAlive_.remove(*this);
    supervision_.remove(*this);
}

void Node::onTimer(PeriodicTimer& timer)
{
    if (&timer == &keepAlive_) {
        sendDiscoInfo(true);
    } else if (&timer == &supervision_) {
        trace(L"Lumnet node " + std::to_wstring(deviceNumber()) + L" fell silent; closing its connection\n");
        state_->onTimeout(*this);
        close(false);
    }
}

void Node::onErrorHello(const Hello& hello)
{
    MultiSVGet ask = makeGetValues(context_.ownAddress, hello.source(), {});
    sendViaSession(ask);
}

void Node::onHelloMessage(const Hello& hello) { state_->onHello(*this, hello); }

bool Node::isPrevious(const StreamSocket& socket) const
{
    for (const auto& previous : previous_) {
        if (previous.get() == &socket) {
            return true;
        }
    }
    return false;
}

void Node::onReceive(StreamSocket* socket, ReceivedBytes message)
{
    if (socket != nullptr && socket != socket_.get()) {
        return;
    }
    try {
        const MessageHeader header(message);
        if (header.isError()) {
            if (header.messageId() == Hello::kId) {
                onErrorHello(Hello(message));
            }
            return;
        }
        switch (header.messageId()) {
        case Hello::kId: state_->onHello(*this, Hello(message)); break;
        case Goodbye::kId: state_->onGoodbye(*this); break;
        default: state_->onMessage(*this, header, message); break;
        }
    } catch (const MessageError& error) {
        trace(L"Lumnet node " + std::to_wstring(deviceNumber()) + L" refused a message: " +
              std::wstring(error.what(), error.what() + std::char_traits<char>::length(error.what())) + L"\n");
    }
}

void Node::onConnected(StreamSocket& socket)
{
    if (isPrevious(socket)) {
        socket.stop();
        return;
    }
    if (!identified_) {
        return;
    }
    connectionOpen_ = true;
    state_->onConnected(*this);
    startTimers();
    if (sink_ != nullptr) {
        sink_->nodeConnected(deviceNumber());
    }
}

void Node::onConnectFailed(StreamSocket& socket)
{
    if (!isPrevious(socket) && identified_ && sink_ != nullptr) {
        sink_->nodeConnectFailed(deviceNumber());
    }
}

void Node::onClosed(StreamSocket& socket)
{
    for (auto it = previous_.begin(); it != previous_.end(); ++it) {
        if (it->get() == &socket) {
            // Deleted later: this call comes from inside the socket.
            (*it)->setSink(nullptr);
            finished_.push_back(std::move(*it));
            previous_.erase(it);
            return;
        }
    }
    connectionOpen_ = false;
    if (identified_ && sink_ != nullptr) {
        sink_->nodeDisconnected(deviceNumber());
    }
}

void Node::sendHello(bool information)
{
    Hello hello = makeHello(context_.ownAddress, address_, ownSession_);
    hello.setInformation(information);
    state_->send(*this, hello);
}

void Node::sendGoodbye()
{
    Goodbye goodbye(context_.ownAddress, address_, context_.ownAddress.device());
    state_->send(*this, goodbye);
}

void Node::sendDiscoInfo(bool information)
{
    DiscoInfo info(context_.ownAddress, address_, context_.serialNumber, context_.networkInfo, kKeepAlivePeriod);
    info.setInformation(information);
    state_->send(*this, info);
}

void Node::writeMessage(LumnetMessage& message) { socket_->send(message.bytes()); }

void Node::dispatch(ReceivedBytes message)
{
    if (sink_ == nullptr) {
        return;
    }
    const MessageHeader header(message);
    switch (header.messageId()) {
    case DiscoInfo::kId: sink_->onDiscoInfo(message); break;
    case GetNetworkInfoBase::kId: sink_->onGetNetworkInfo(message); break;
    default:
        adoptKeepAlive(kKeepAlivePeriod);
        sink_->onMessage(message);
        break;
    }
}

void Node::subscribeEventLog()
{
    SubscribeEventLog subscribe = makeEventLogSubscribe(context_.ownAddress, address_);
    state_->send(*this, subscribe);
}

void Node::unsubscribeEventLog()
{
    UnSubscribeEventLog unsubscribe = makeEventLogUnsubscribe(context_.ownAddress, address_);
    state_->send(*this, unsubscribe);
}

}  // namespace lumnetlibrary
