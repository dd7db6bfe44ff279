#include "AsioTransport.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <deque>

#include <boost/asio/write.hpp>

#include "Trace.h"
#include "platform/text.h"

namespace lumnetlibrary {

namespace asio = boost::asio;
using boost::system::error_code;

namespace {

std::wstring errorText(const error_code& error) { return plat::fromUtf8(error.message()); }

std::uint32_t parseAddress(const std::string& text)
{
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1 ? ntohl(address.s_addr) : 0;
}

}  // namespace

unsigned interfaceOf(std::uint32_t address)
{
    ifaddrs* list = nullptr;
    if (address == 0 || getifaddrs(&list) != 0) {
        return 0;
    }
    unsigned index = 0;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET &&
            ntohl(reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr) == address) {
            index = if_nametoindex(entry->ifa_name);
            break;
        }
    }
    freeifaddrs(list);
    return index;
}

// ---- Clock ---------------------------------------------------------------------

Clock::TimerId AsioClock::callAfter(std::uint32_t ms, std::function<void()> callback)
{
    const TimerId id = ++next_;
    auto timer = std::make_unique<asio::steady_timer>(
        io_, std::chrono::microseconds(static_cast<std::uint64_t>(ms) * 1000 / scale_));
    asio::steady_timer* raw = timer.get();
    timers_.emplace(id, std::move(timer));
    raw->async_wait([this, id, callback = std::move(callback)](const error_code& error) {
        auto it = timers_.find(id);
        if (it == timers_.end()) {
            return;
        }
        timers_.erase(it);
        if (!error) {
            callback();
        }
    });
    return id;
}

void AsioClock::cancel(TimerId id) { timers_.erase(id); }

// ---- TCP socket ------------------------------------------------------------------

struct TcpSocket::Core {
    explicit Core(asio::io_context& io) : socket(io) {}
    asio::ip::tcp::socket socket;
    std::array<std::uint8_t, 65535> receive{};
    std::deque<Bytes> writes;
    bool writing = false;
    TcpSocket* owner = nullptr;
};

TcpSocket::TcpSocket(asio::io_context& io) : core_(std::make_shared<Core>(io)) { core_->owner = this; }

TcpSocket::~TcpSocket()
{
    core_->owner = nullptr;
    error_code ignored;
    core_->socket.close(ignored);
}

asio::ip::tcp::socket& TcpSocket::socket() { return core_->socket; }

const wchar_t* TcpSocket::stateName() const
{
    switch (state_) {
    case State::stopped: return L"Stopped";
    case State::waitForConnect: return L"WaitForConnect";
    case State::started: return L"Started";
    case State::dataPending: return L"DataPending";
    }
    return L"";
}

void TcpSocket::connect(const std::string& ipAddress)
{
    if (state_ != State::stopped) {
        return;
    }
    remote_ = ipAddress;
    state_ = State::waitForConnect;
    closing_ = false;
    closeReported_ = false;
    framer_.clear();
    error_code error;
    const auto address = asio::ip::make_address_v4(ipAddress, error);
    if (!error) {
        if (!core_->socket.is_open()) {
            core_->socket.open(asio::ip::tcp::v4(), error);
        }
        if (!error) {
            core_->socket.set_option(asio::socket_base::reuse_address(true), error);
            core_->socket.set_option(asio::socket_base::keep_alive(true), error);
            core_->socket.set_option(asio::ip::tcp::no_delay(true), error);
            auto core = core_;
            core_->socket.async_connect(asio::ip::tcp::endpoint(address, kLumnetPort),
                                        [core](const error_code& result) {
                                            if (core->owner != nullptr) {
                                                core->owner->onConnectCompleted(result);
                                            }
                                        });
            return;
        }
    }
    trace(L"Lumnet cannot connect to '" + plat::widenBytes(ipAddress) + L"'   " + errorText(error) + L"\n");
    state_ = State::stopped;
    if (sink_ != nullptr) {
        sink_->onConnectFailed(*this);
    }
}

void TcpSocket::onConnectCompleted(const error_code& error)
{
    if (error) {
        closeNow();
        state_ = State::stopped;
        if (sink_ != nullptr) {
            sink_->onConnectFailed(*this);
        }
        return;
    }
    onConnected();
    if (sink_ != nullptr) {
        sink_->onConnected(*this);
    }
}

void TcpSocket::noteAccepted()
{
    error_code error;
    const auto endpoint = core_->socket.remote_endpoint(error);
    if (!error) {
        remote_ = endpoint.address().to_string();
    }
}

void TcpSocket::startAccepted()
{
    error_code error;
    core_->socket.set_option(asio::socket_base::keep_alive(true), error);
    core_->socket.set_option(asio::ip::tcp::no_delay(true), error);
    state_ = State::waitForConnect;
    closeReported_ = false;
    onConnected();
}

void TcpSocket::onConnected()
{
    if (state_ != State::waitForConnect) {
        return;
    }
    state_ = State::started;
    startRead();
    flushWrites();
}

void TcpSocket::stop()
{
    const bool connected = state_ == State::started || state_ == State::dataPending;
    state_ = State::stopped;
    if (connected && (core_->writing || !core_->writes.empty())) {
        // What was queued (a Goodbye) goes out first.
        closing_ = true;
        flushWrites();
        return;
    }
    closeNow();
}

void TcpSocket::closeNow()
{
    closing_ = false;
    error_code ignored;
    core_->socket.close(ignored);
}

void TcpSocket::send(const Bytes& message)
{
    core_->writes.push_back(message);
    if (state_ == State::started || state_ == State::dataPending) {
        flushWrites();
    }
}

void TcpSocket::flushWrites()
{
    if (core_->writing) {
        return;
    }
    if (core_->writes.empty()) {
        if (closing_) {
            closeNow();
        }
        return;
    }
    core_->writing = true;
    auto core = core_;
    asio::async_write(core_->socket, asio::buffer(core_->writes.front()),
                      [core](const error_code& error, std::size_t) {
                          core->writing = false;
                          if (!core->writes.empty()) {
                              core->writes.pop_front();
                          }
                          if (core->owner != nullptr) {
                              core->owner->onWritten(error);
                          }
                      });
}

void TcpSocket::onWritten(const error_code& error)
{
    if (error) {
        trace(L"Lumnet write to '" + plat::widenBytes(remote_) + L"' failed: " + errorText(error) + L"\n");
    }
    if (state_ == State::started || state_ == State::dataPending || closing_) {
        flushWrites();
    }
}

void TcpSocket::startRead()
{
    auto core = core_;
    core_->socket.async_read_some(asio::buffer(core_->receive), [core](const error_code& error, std::size_t count) {
        if (core->owner != nullptr) {
            core->owner->onRead(error, count);
        }
    });
}

void TcpSocket::onRead(const error_code& error, std::size_t count)
{
    if (error || count == 0) {
        onError();
        return;
    }
    if (state_ == State::stopped) {
        startRead();
        return;
    }
    framer_.append(core_->receive.data(), count);
    startRead();
    onData();
}

void TcpSocket::onData()
{
    while (state_ == State::started || state_ == State::dataPending) {
        Bytes message;
        switch (framer_.next(message)) {
        case StreamFramer::Result::message:
            state_ = State::started;
            if (sink_ != nullptr) {
                sink_->onReceive(this, message);
            }
            break;
        case StreamFramer::Result::more:
            state_ = framer_.buffered() == 0 ? State::started : State::dataPending;
            return;
        case StreamFramer::Result::broken:
            trace(L"Lumnet connection to '" + plat::widenBytes(remote_) +
                  L"' sent a message length no message can have; closing it\n");
            framer_.clear();
            onError();
            return;
        }
    }
}

void TcpSocket::onError()
{
    state_ = State::stopped;
    closeNow();
    framer_.clear();
    // A connection cut by the framing still has its read outstanding; its
    // end must not report the close a second time.
    if (closeReported_) {
        return;
    }
    closeReported_ = true;
    if (sink_ != nullptr) {
        sink_->onClosed(*this);
    }
}

// ---- Transport: server and datagram socket ------------------------------------------

AsioTransport::AsioTransport(asio::io_context& io) : io_(io), udp_(io), alive_(std::make_shared<bool>(true)) {}

AsioTransport::~AsioTransport()
{
    *alive_ = false;
    stopServer();
    stop();
}

std::unique_ptr<StreamSocket> AsioTransport::makeStreamSocket() { return std::make_unique<TcpSocket>(io_); }

void AsioTransport::startServer(const std::string& localAddress, TcpServerEventSink* sink)
{
    serverSink_ = sink;
    error_code error;
    acceptor_ = std::make_unique<asio::ip::tcp::acceptor>(io_);
    const auto address = asio::ip::make_address_v4(localAddress, error);
    if (!error) {
        acceptor_->open(asio::ip::tcp::v4(), error);
    }
    if (!error) {
        acceptor_->set_option(asio::socket_base::reuse_address(true), error);
        acceptor_->set_option(asio::socket_base::keep_alive(true), error);
        acceptor_->bind(asio::ip::tcp::endpoint(address, kLumnetPort), error);
    }
    if (!error) {
        acceptor_->listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        trace(L"Lumnet error in tcpserver - cannot bind to ip ='" + plat::widenBytes(localAddress) + L"'   " +
              errorText(error) + L"\n");
        acceptor_.reset();
        return;
    }
    accept();
}

void AsioTransport::accept()
{
    accepting_ = std::make_unique<TcpSocket>(io_);
    accepting_->setWaitForConnect();
    auto alive = alive_;
    acceptor_->async_accept(accepting_->socket(), [this, alive](const error_code& error) {
        if (!*alive) {
            return;
        }
        auto socket = std::move(accepting_);
        if (error == asio::error::operation_aborted || !acceptor_ || !acceptor_->is_open()) {
            return;
        }
        if (!error && serverSink_ != nullptr) {
            socket->noteAccepted();
            serverSink_->onAccept(std::move(socket));
        }
        // The table takes any number of connections: keep accepting.
        accept();
    });
}

void AsioTransport::stopServer()
{
    serverSink_ = nullptr;
    if (acceptor_) {
        error_code ignored;
        acceptor_->close(ignored);
    }
}

bool AsioTransport::start(const std::string& localAddress, DatagramEventSink* sink)
{
    if (udpStarted_) {
        return true;
    }
    datagramSink_ = sink;
    localAddress_ = parseAddress(localAddress);
    interfaceIndex_ = interfaceOf(localAddress_);
    error_code error;
    udp_.open(asio::ip::udp::v4(), error);
    if (!error) {
        // Linux gives a socket bound to a unicast address no broadcasts: bind
        // the port on every address and keep to the local interface instead.
        udp_.set_option(asio::socket_base::reuse_address(true), error);
        udp_.set_option(asio::socket_base::broadcast(true), error);
        int on = 1;
        ::setsockopt(udp_.native_handle(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        udp_.bind(asio::ip::udp::endpoint(asio::ip::address_v4::any(), kLumnetPort), error);
    }
    if (!error) {
        udp_.non_blocking(true, error);
    }
    if (error) {
        trace(L"Lumnet error in udpsocket - cannot bind to ip address '" + plat::widenBytes(localAddress) + L"'   " +
              errorText(error) + L"\n");
        error_code ignored;
        udp_.close(ignored);
        return false;
    }
    udpStarted_ = true;
    receive();
    return true;
}

void AsioTransport::stop()
{
    datagramSink_ = nullptr;
    if (udpStarted_) {
        udpStarted_ = false;
        error_code ignored;
        udp_.close(ignored);
    }
}

void AsioTransport::receive()
{
    auto alive = alive_;
    udp_.async_wait(asio::socket_base::wait_read, [this, alive](const error_code& error) {
        if (*alive) {
            onReadable(error);
        }
    });
}

void AsioTransport::onReadable(const error_code& error)
{
    if (!udpStarted_ || error == asio::error::operation_aborted) {
        return;
    }
    if (error) {
        // Reception goes on after an error.
        trace(L"Lumnet udpsocket receive error: " + errorText(error) + L"\n");
        receive();
        return;
    }
    std::array<std::uint8_t, 65535> buffer{};
    for (;;) {
        iovec part{buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
        sockaddr_in sender{};
        msghdr header{};
        header.msg_name = &sender;
        header.msg_namelen = sizeof sender;
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        header.msg_control = control;
        header.msg_controllen = sizeof control;
        const ssize_t count = ::recvmsg(udp_.native_handle(), &header, MSG_DONTWAIT);
        if (count < 0) {
            break;
        }
        unsigned arrivedOn = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
            if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
                arrivedOn = reinterpret_cast<in_pktinfo*>(CMSG_DATA(c))->ipi_ifindex;
            }
        }
        if (interfaceIndex_ != 0 && arrivedOn != interfaceIndex_) {
            continue;
        }
        const ReceivedBytes datagram(buffer.data(), static_cast<std::size_t>(count));
        if (datagramSink_ != nullptr && isSingleMessage(datagram)) {
            datagramSink_->onDatagram(datagram);
        }
        if (!udpStarted_) {
            return;
        }
    }
    receive();
}

void AsioTransport::send(const Bytes& datagram)
{
    queue_.push_back(datagram);
    if (udpStarted_) {
        flushQueue();
    }
}

void AsioTransport::flushQueue()
{
    for (const Bytes& datagram : queue_) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(kLumnetPort);
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        iovec part{const_cast<std::uint8_t*>(datagram.data()), datagram.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
        msghdr header{};
        header.msg_name = &to;
        header.msg_namelen = sizeof to;
        header.msg_iov = &part;
        header.msg_iovlen = 1;
        if (interfaceIndex_ != 0) {
            header.msg_control = control;
            header.msg_controllen = sizeof control;
            cmsghdr* c = CMSG_FIRSTHDR(&header);
            c->cmsg_level = IPPROTO_IP;
            c->cmsg_type = IP_PKTINFO;
            c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
            auto* info = reinterpret_cast<in_pktinfo*>(CMSG_DATA(c));
            info->ipi_ifindex = static_cast<int>(interfaceIndex_);
            info->ipi_spec_dst.s_addr = htonl(localAddress_);
        }
        if (::sendmsg(udp_.native_handle(), &header, MSG_NOSIGNAL) < 0) {
            trace(L"Lumnet udpsocket send failed\n");
        }
    }
    queue_.clear();
}

}  // namespace lumnetlibrary
