#pragma once

// An in-memory transport for the table tests: stream sockets whose events
// the test raises by hand, and a datagram socket that records what is sent.

#include <memory>
#include <string>
#include <vector>

#include "MessageHandler.h"
#include "Nodes.h"
#include "Transport.h"
#include "lumnet/Messages.h"

namespace lumnettest {

using namespace lumnetlibrary;

struct FakeStream final : StreamSocket {
    SocketEventSink* sink = nullptr;
    bool isActive = false;
    std::string remote;
    std::vector<Bytes> sent;
    int connects = 0;
    int stops = 0;

    void setSink(SocketEventSink* s) override { sink = s; }
    void connect(const std::string& ip) override
    {
        remote = ip;
        isActive = true;
        ++connects;
    }
    void startAccepted() override { isActive = true; }
    void stop() override
    {
        isActive = false;
        ++stops;
    }
    void send(const Bytes& message) override { sent.push_back(message); }
    bool active() const override { return isActive; }
    std::string remoteAddress() const override { return remote; }

    void raiseConnected() { sink->onConnected(*this); }
    void raiseClosed()
    {
        isActive = false;
        sink->onClosed(*this);
    }
    void receive(const LumnetMessage& message)
    {
        const Bytes bytes = message.bytes();
        sink->onReceive(this, bytes);
    }
    // The messages written so far, read back; then forgotten.
    std::vector<std::unique_ptr<LumnetMessage>> take()
    {
        std::vector<std::unique_ptr<LumnetMessage>> out;
        for (const Bytes& bytes : sent) {
            out.push_back(readMessage(bytes).message);
        }
        sent.clear();
        return out;
    }
};

struct FakeTransport final : Transport, DatagramSocket {
    std::vector<FakeStream*> streams;  // owned by the nodes
    TcpServerEventSink* server = nullptr;
    DatagramEventSink* datagramSink = nullptr;
    std::vector<Bytes> datagramsSent;
    bool udpStarted = false;

    std::unique_ptr<StreamSocket> makeStreamSocket() override
    {
        auto stream = std::make_unique<FakeStream>();
        streams.push_back(stream.get());
        return stream;
    }
    void startServer(const std::string&, TcpServerEventSink* sink) override { server = sink; }
    void stopServer() override { server = nullptr; }
    DatagramSocket& datagrams() override { return *this; }
    bool start(const std::string&, DatagramEventSink* sink) override
    {
        datagramSink = sink;
        udpStarted = true;
        return true;
    }
    void stop() override
    {
        udpStarted = false;
        datagramSink = nullptr;
    }
    void send(const Bytes& datagram) override { datagramsSent.push_back(datagram); }

    std::unique_ptr<FakeStream> accepted(const std::string& remote)
    {
        auto stream = std::make_unique<FakeStream>();
        stream->remote = remote;
        streams.push_back(stream.get());
        return stream;
    }
};

struct RecordingReports final : NodeReports {
    std::vector<std::pair<NodeEvent, std::uint16_t>> events;
    std::vector<Bytes> messages;
    void postNodeEvent(NodeEvent event, std::uint16_t device) override { events.emplace_back(event, device); }
    void postMessage(ReceivedBytes message) override { messages.emplace_back(message.begin(), message.end()); }
};

}  // namespace lumnettest
