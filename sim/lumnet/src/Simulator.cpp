#include "lumnetsim/Simulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumnetsim {

namespace {

constexpr std::uint16_t kPort = 3804;
constexpr std::uint32_t kKeepAliveMs = 10000;

sockaddr_in endpoint(std::uint32_t ip)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(kPort);
    to.sin_addr.s_addr = htonl(ip);
    return to;
}

void closeFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

}  // namespace

Simulator::Simulator(Config config) : config_(std::move(config)), serial_{'S', 'I', 'M', 0, 0, 1}
{
    in_addr parsed{};
    if (inet_pton(AF_INET, config_.address.c_str(), &parsed) == 1) {
        record_.ip = ntohl(parsed.s_addr);
    }
    record_.mask = 0xFFFFFF00;
    record_.mac[5] = static_cast<std::uint8_t>(config_.device);
    values_ = {{1, 10}, {2, 20}, {3, 30}};
}

Simulator::~Simulator() { stop(); }

std::chrono::milliseconds Simulator::scaled(std::uint32_t ms) const
{
    return std::chrono::milliseconds(std::max<std::uint32_t>(1, ms / std::max<std::uint32_t>(1, config_.timeScale)));
}

bool Simulator::start(std::string* why)
{
    auto fail = [&](const char* what) {
        if (why != nullptr) {
            *why = std::string(what) + ": " + std::strerror(errno);
        }
        closeFd(udp_);
        closeFd(listener_);
        return false;
    };
    int on = 1;
    udp_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (udp_ < 0) {
        return fail("datagram socket");
    }
    ::setsockopt(udp_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(udp_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    sockaddr_in any = endpoint(INADDR_ANY);
    if (::bind(udp_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        return fail("datagram bind");
    }
    if (!config_.controller) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in own = endpoint(record_.ip);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
            ::listen(listener_, 8) != 0) {
            return fail("stream listener");
        }
    }
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return fail("wake pipe");
    }
    running_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void Simulator::stop()
{
    if (!running_.exchange(false)) {
        return;
    }
    const char byte = 0;
    [[maybe_unused]] auto ignored = ::write(wake_[1], &byte, 1);
    thread_.join();
    int connection = connection_.exchange(-1);
    closeFd(connection);
    closeFd(udp_);
    closeFd(listener_);
    closeFd(wake_[0]);
    closeFd(wake_[1]);
}

void Simulator::run()
{
    if (!config_.controller) {
        broadcastDiscoInfo(true);
    }
    auto nextKeepAlive = std::chrono::steady_clock::now() + scaled(kKeepAliveMs);
    while (running_) {
        pollfd fds[4] = {{wake_[0], POLLIN, 0}, {udp_, POLLIN, 0}, {listener_, POLLIN, 0}, {connection_, POLLIN, 0}};
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(nextKeepAlive -
                                                                                std::chrono::steady_clock::now());
        ::poll(fds, 4, static_cast<int>(std::max<std::int64_t>(0, wait.count())));
        if (!running_) {
            break;
        }
        if ((fds[1].revents & POLLIN) != 0) {
            Bytes buffer(65535);
            const ssize_t n = ::recv(udp_, buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (n > 0) {
                buffer.resize(static_cast<std::size_t>(n));
                onDatagram(buffer);
            }
        }
        if (listener_ >= 0 && (fds[2].revents & POLLIN) != 0) {
            const int accepted = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (accepted >= 0) {
                closeConnection();
                received_.clear();
                connection_ = accepted;
            }
        }
        if (fds[3].fd >= 0 && (fds[3].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
            onStreamBytes();
        }
        if (std::chrono::steady_clock::now() >= nextKeepAlive) {
            nextKeepAlive = std::chrono::steady_clock::now() + scaled(kKeepAliveMs);
            if (!silent_) {
                if (!config_.controller) {
                    broadcastDiscoInfo(true);
                }
                if (connected() && started_) {
                    send(id::DiscoInfo, kInformation, Address{}, disco(true));
                }
            }
        }
    }
}

Bytes Simulator::disco(bool) const { return discoPayload(config_.device, serial_, record_, kKeepAliveMs); }

void Simulator::broadcastDiscoInfo(bool information)
{
    std::lock_guard lock(sendMutex_);
    const Bytes bytes = message(id::DiscoInfo, information ? kInformation : 0, address(), Address{0xFFFF, 0, 0},
                                sequence_++, 0, disco(information));
    sockaddr_in to = endpoint(INADDR_BROADCAST);
    ::sendto(udp_, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&to), sizeof to);
    note(true, true, bytes);
}

void Simulator::note(bool outgoing, bool datagram, const Bytes& bytes)
{
    auto frame = parseFrame(bytes);
    if (!frame) {
        return;
    }
    std::lock_guard lock(mutex_);
    records_.push_back(Record{outgoing, datagram, std::move(*frame), std::chrono::steady_clock::now()});
    changed_.notify_all();
}

void Simulator::onDatagram(const Bytes& bytes)
{
    const auto frame = parseFrame(bytes);
    if (!frame || frame->source.device == config_.device) {
        return;
    }
    note(false, true, bytes);
    if (frame->id != id::DiscoInfo || silent_) {
        return;
    }
    if (!frame->information() && !config_.controller) {
        broadcastDiscoInfo(true);
    }
    if (config_.controller && !connected()) {
        if (const auto ip = discoAddress(frame->payload)) {
            connectTo(*ip);
        }
    }
}

void Simulator::connectTo(std::uint32_t ip)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return;
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    sockaddr_in own = endpoint(record_.ip);
    own.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own);
    sockaddr_in to = endpoint(ip);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return;
    }
    received_.clear();
    connection_ = fd;
    started_ = false;
    send(id::DiscoInfo, kInformation, Address{}, disco(true));
    Out hello;
    hello.u16(session_).u16(0x012F);
    send(id::Hello, 0, Address{}, hello.bytes);
}

void Simulator::closeConnection()
{
    int fd = connection_.exchange(-1);
    closeFd(fd);
    started_ = false;
    subscribed_ = false;
}

void Simulator::onStreamBytes()
{
    std::uint8_t buffer[65536];
    const ssize_t n = ::recv(connection_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) {
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
            closeConnection();
        }
        return;
    }
    received_.insert(received_.end(), buffer, buffer + n);
    while (received_.size() >= 6) {
        const std::uint32_t length =
            static_cast<std::uint32_t>(received_[2]) << 24 | received_[3] << 16 | received_[4] << 8 | received_[5];
        if (length < 25 || length > 65535 + 255) {
            closeConnection();
            return;
        }
        if (received_.size() < length) {
            return;
        }
        const Bytes one(received_.begin(), received_.begin() + length);
        received_.erase(received_.begin(), received_.begin() + length);
        note(false, false, one);
        if (const auto frame = parseFrame(one)) {
            onMessage(*frame);
        }
        if (!connected()) {
            return;
        }
    }
}

void Simulator::onMessage(const Frame& frame)
{
    if ((frame.flags & kError) != 0 || silent_) {
        return;
    }
    In in(frame.payload);
    switch (frame.id) {
    case id::Hello: {
        peerSession_ = in.u16();
        started_ = true;
        if (frame.information()) {
            Out subscribe;
            subscribe.u16(0xFFFF).u32(0xFFFFFFFF);
            send(id::SubscribeEventLog, 0, frame.source, subscribe.bytes);
        } else {
            Out hello;
            hello.u16(session_).u16(0x012F);
            send(id::Hello, kInformation, frame.source, hello.bytes);
        }
        send(id::DiscoInfo, kInformation, frame.source, disco(true));
        break;
    }
    case id::Goodbye: closeConnection(); break;
    case id::GetAttributes: {
        if (frame.information()) {
            break;
        }
        const std::uint16_t count = in.u16();
        Out reply;
        std::vector<Value> answers;
        for (std::uint16_t i = 0; i < count && in.ok(); ++i) {
            const std::uint16_t attribute = in.u16();
            if (attribute == 0) {
                answers.push_back(Value{0, 9, 0, config_.name});
            } else if (attribute == 1) {
                answers.push_back(Value{1, 9, 0, u"Simulated"});
            } else if (attribute == 2) {
                answers.push_back(Value{2, 3, 1, {}});
            }
        }
        reply.u16(static_cast<std::uint16_t>(answers.size()));
        for (const Value& v : answers) {
            reply.value(v);
        }
        send(id::GetAttributes, kInformation, frame.source, reply.bytes);
        break;
    }
    case id::GetVDList: {
        if (frame.information()) {
            break;
        }
        Out reply;
        reply.text(u"").u16(2).u8(0).u16(200).u8(1).u16(201);
        send(id::GetVDList, kInformation, frame.source, reply.bytes);
        break;
    }
    case id::MultiSVGet: {
        if (frame.information()) {
            break;
        }
        const std::uint16_t count = in.u16();
        Out reply;
        reply.u16(count);
        for (std::uint16_t i = 0; i < count && in.ok(); ++i) {
            const std::uint16_t sv = in.u16();
            std::int32_t value = 0;
            {
                std::lock_guard lock(mutex_);
                value = values_.count(sv) != 0 ? values_[sv] : 0;
            }
            reply.value(Value{sv, 4, value, {}});
        }
        send(id::MultiSVGet, kInformation, frame.source, reply.bytes);
        break;
    }
    case id::MultiSVSet: {
        const std::uint16_t count = in.u16();
        for (std::uint16_t i = 0; i < count; ++i) {
            Value v;
            if (!in.value(v)) {
                break;
            }
            std::lock_guard lock(mutex_);
            values_[v.id] = v.integer;
        }
        break;
    }
    case id::SVSubscribeAll: {
        subscribed_ = true;
        subscriber_ = frame.source;
        Out push;
        {
            std::lock_guard lock(mutex_);
            push.u16(static_cast<std::uint16_t>(values_.size()));
            for (const auto& [sv, value] : values_) {
                push.value(Value{sv, 4, value, {}});
            }
        }
        send(id::MultiSVSet, 0, frame.source, push.bytes);
        break;
    }
    default: break;
    }
}

void Simulator::send(std::uint16_t messageId, std::uint16_t flags, const Address& destination, const Bytes& payload)
{
    std::lock_guard lock(sendMutex_);
    const int fd = connection_;
    if (fd < 0) {
        return;
    }
    std::uint16_t session = 0;
    if (started_) {
        flags |= kSessionFlags;
        session = static_cast<std::uint16_t>(peerSession_ + (wrongSession_ ? 1 : 0));
    }
    const Bytes bytes = message(messageId, flags, address(), destination, sequence_++, session, payload);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
    note(true, false, bytes);
}

void Simulator::sendBytes(const Bytes& bytes)
{
    std::lock_guard lock(sendMutex_);
    const int fd = connection_;
    if (fd >= 0) {
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    }
}

void Simulator::setValue(std::uint16_t sv, std::int32_t value)
{
    {
        std::lock_guard lock(mutex_);
        values_[sv] = value;
    }
    if (subscribed_) {
        Out push;
        push.u16(1).value(Value{sv, 4, value, {}});
        send(id::MultiSVSet, 0, subscriber_, push.bytes);
    }
}

std::map<std::uint16_t, std::int32_t> Simulator::values() const
{
    std::lock_guard lock(mutex_);
    return values_;
}

void Simulator::sendSetValue(const Address& destination, std::uint16_t sv, std::int32_t value)
{
    Out out;
    out.u16(1).value(Value{sv, 4, value, {}});
    send(id::MultiSVSet, 0, destination, out.bytes);
}

void Simulator::sendGetValues(const Address& destination, const std::vector<std::uint16_t>& ids)
{
    Out out;
    out.u16(static_cast<std::uint16_t>(ids.size()));
    for (std::uint16_t sv : ids) {
        out.u16(sv);
    }
    send(id::MultiSVGet, 0, destination, out.bytes);
}

void Simulator::sendGetAttributes(const Address& destination)
{
    Out out;
    out.u16(3).u16(0).u16(1).u16(2);
    send(id::GetAttributes, 0, destination, out.bytes);
}

void Simulator::sendGetVDList(const Address& destination)
{
    Out out;
    out.text(u"");
    send(id::GetVDList, 0, destination, out.bytes);
}

void Simulator::sendSubscribeAll(const Address& destination)
{
    Out out;
    out.address(address()).u8(1).u16(50).u16(1);
    send(id::SVSubscribeAll, 0, destination, out.bytes);
}

void Simulator::sendLocate(const Address& destination, std::uint16_t value)
{
    Out out;
    out.u16(value).block(serial_);
    send(id::Locate, 0, destination, out.bytes);
}

std::vector<Record> Simulator::records() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

bool Simulator::waitFor(const std::function<bool(const Record&)>& match, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] {
        for (const Record& r : records_) {
            if (match(r)) {
                return true;
            }
        }
        return false;
    });
}

std::size_t Simulator::count(const std::function<bool(const Record&)>& match) const
{
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const Record& r : records_) {
        n += match(r) ? 1 : 0;
    }
    return n;
}

}  // namespace lumnetsim
