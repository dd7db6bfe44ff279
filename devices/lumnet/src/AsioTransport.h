#pragma once

// The library's transport on Boost.Asio, run by the network thread: TCP
// sockets and the server on port 3804, the datagram socket on 0.0.0.0:3804
// that hears and sends only on the local address's interface, and the clock.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "Clock.h"
#include "Framing.h"
#include "Transport.h"

namespace lumnetlibrary {

// Periods divided by the scale (1: real time).
class AsioClock final : public Clock {
public:
    AsioClock(boost::asio::io_context& io, std::uint32_t scale) : io_(io), scale_(scale == 0 ? 1 : scale) {}
    TimerId callAfter(std::uint32_t ms, std::function<void()> callback) override;
    void cancel(TimerId id) override;

private:
    boost::asio::io_context& io_;
    const std::uint32_t scale_;
    TimerId next_ = 0;
    std::map<TimerId, std::unique_ptr<boost::asio::steady_timer>> timers_;
};

class TcpSocket final : public StreamSocket {
public:
    enum class State { stopped, waitForConnect, started, dataPending };

    explicit TcpSocket(boost::asio::io_context& io);
    ~TcpSocket() override;
    void setSink(SocketEventSink* sink) override { sink_ = sink; }
    void connect(const std::string& ipAddress) override;
    void startAccepted() override;
    void stop() override;
    void send(const Bytes& message) override;
    bool active() const override { return state_ != State::stopped; }
    std::string remoteAddress() const override { return remote_; }

    boost::asio::ip::tcp::socket& socket();
    void setWaitForConnect() { state_ = State::waitForConnect; }
    // Takes the peer's address from the accepted connection.
    void noteAccepted();
    const wchar_t* stateName() const;

private:
    struct Core;
    void onConnectCompleted(const boost::system::error_code& error);
    void onConnected();
    void startRead();
    void onRead(const boost::system::error_code& error, std::size_t count);
    void onData();
    void flushWrites();
    void onWritten(const boost::system::error_code& error);
    void onError();
    void closeNow();

    std::shared_ptr<Core> core_;
    SocketEventSink* sink_ = nullptr;
    State state_ = State::stopped;
    std::string remote_;
    StreamFramer framer_;
    bool closing_ = false;
    bool closeReported_ = false;
};

class AsioTransport final : public Transport, public DatagramSocket {
public:
    explicit AsioTransport(boost::asio::io_context& io);
    ~AsioTransport() override;

    std::unique_ptr<StreamSocket> makeStreamSocket() override;
    void startServer(const std::string& localAddress, TcpServerEventSink* sink) override;
    void stopServer() override;
    DatagramSocket& datagrams() override { return *this; }

    bool start(const std::string& localAddress, DatagramEventSink* sink) override;
    void stop() override;
    void send(const Bytes& datagram) override;

private:
    void accept();
    void receive();
    void onReadable(const boost::system::error_code& error);
    void flushQueue();

    boost::asio::io_context& io_;
    std::unique_ptr<boost::asio::ip::tcp::acceptor> acceptor_;
    std::unique_ptr<TcpSocket> accepting_;
    TcpServerEventSink* serverSink_ = nullptr;

    boost::asio::ip::udp::socket udp_;
    DatagramEventSink* datagramSink_ = nullptr;
    bool udpStarted_ = false;
    std::uint32_t localAddress_ = 0;
    unsigned interfaceIndex_ = 0;
    std::vector<Bytes> queue_;
    std::shared_ptr<bool> alive_;
};

// The index of the interface that holds the address; 0 when none does.
unsigned interfaceOf(std::uint32_t address);

}  // namespace lumnetlibrary
