// The FTDI back end of the simulated console: every call is one request and
// one reply on a Unix-domain socket (see platform/ftdi_socket.h).

#include "platform/ftdi_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace plat::ftdi {

namespace wire {

namespace {

bool sendAll(int fd, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, bytes, size, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

bool receiveAll(int fd, std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::recv(fd, bytes, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

bool sendMessage(int fd, std::uint32_t head, const std::vector<std::uint8_t>& payload) {
  if (payload.size() > kMaxPayload) return false;
  std::vector<std::uint8_t> message;
  message.reserve(8 + payload.size());
  putU32(message, head);
  putU32(message, static_cast<std::uint32_t>(payload.size()));
  message.insert(message.end(), payload.begin(), payload.end());
  return sendAll(fd, message.data(), message.size());
}

bool receiveMessage(int fd, std::uint32_t& head, std::vector<std::uint8_t>& payload) {
  std::vector<std::uint8_t> header(8);
  if (!receiveAll(fd, header.data(), header.size())) return false;
  std::size_t at = 0;
  std::uint32_t length = 0;
  getU32(header, at, head);
  getU32(header, at, length);
  if (length > kMaxPayload) return false;
  payload.assign(length, 0);
  return length == 0 || receiveAll(fd, payload.data(), length);
}

}  // namespace wire

namespace {

class Connection {
 public:
  explicit Connection(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) close();
  }
  ~Connection() { close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool connected() const { return fd_ >= 0; }
  // One request and its reply; kIoError (and the connection closed) when either fails.
  Status call(wire::Operation operation, const std::vector<std::uint8_t>& payload, std::vector<std::uint8_t>& reply) {
    reply.clear();
    std::uint32_t status = 0;
    if (!connected() || !wire::sendMessage(fd_, operation, payload) || !wire::receiveMessage(fd_, status, reply)) {
      close();
      return kIoError;
    }
    return static_cast<Status>(status);
  }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

std::vector<std::uint8_t> words(std::initializer_list<std::uint32_t> values) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t value : values) wire::putU32(out, value);
  return out;
}

class SocketChannel final : public Channel {
 public:
  explicit SocketChannel(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}
  ~SocketChannel() override { close(); }

  Status resetPipeRetryCount(std::uint32_t count) override { return simple(wire::kResetPipeRetryCount, {count}); }
  Status resetDevice() override { return simple(wire::kResetDevice, {}); }
  Status purge(std::uint32_t mask) override { return simple(wire::kPurge, {mask}); }
  Status setUsbParameters(std::uint32_t in, std::uint32_t out) override {
    return simple(wire::kSetUsbParameters, {in, out});
  }
  Status setChars(std::uint8_t eventChar, bool eventEnabled, std::uint8_t errorChar, bool errorEnabled) override {
    return simple(wire::kSetChars, {eventChar, eventEnabled ? 1u : 0u, errorChar, errorEnabled ? 1u : 0u});
  }
  Status setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) override {
    return simple(wire::kSetTimeouts, {readMs, writeMs});
  }
  Status setLatencyTimer(std::uint8_t ms) override { return simple(wire::kSetLatencyTimer, {ms}); }
  Status setBitMode(std::uint8_t mask, std::uint8_t mode) override { return simple(wire::kSetBitMode, {mask, mode}); }
  Status setBaudRate(std::uint32_t baud) override { return simple(wire::kSetBaudRate, {baud}); }
  Status setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) override {
    return simple(wire::kSetDataCharacteristics, {wordLength, stopBits, parity});
  }
  Status queueStatus(std::uint32_t& waiting) override {
    waiting = 0;
    std::vector<std::uint8_t> reply;
    const Status status = connection_->call(wire::kQueueStatus, {}, reply);
    std::size_t at = 0;
    if (status == kOk && !wire::getU32(reply, at, waiting)) return kIoError;
    return status;
  }
  Status read(std::span<std::uint8_t> out, std::size_t& received) override {
    received = 0;
    std::vector<std::uint8_t> reply;
    const std::size_t most = std::min<std::size_t>(out.size(), wire::kMaxPayload);
    const Status status = connection_->call(wire::kRead, words({static_cast<std::uint32_t>(most)}), reply);
    if (reply.size() > most) return kIoError;  // more than was asked for: the peer is not to be trusted
    std::copy(reply.begin(), reply.end(), out.begin());
    received = reply.size();
    return status;
  }
  Status write(std::span<const std::uint8_t> bytes, std::size_t& written) override {
    written = 0;
    if (bytes.size() > wire::kMaxPayload) return kInvalidParameter;
    std::vector<std::uint8_t> reply;
    const Status status = connection_->call(wire::kWrite, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), reply);
    std::uint32_t count = 0;
    std::size_t at = 0;
    if (status == kOk && !wire::getU32(reply, at, count)) return kIoError;
    written = std::min<std::size_t>(count, bytes.size());
    return status;
  }
  Status close() override {
    if (!connection_->connected()) return kOk;
    std::vector<std::uint8_t> reply;
    const Status status = connection_->call(wire::kClose, {}, reply);
    connection_->close();
    return status;
  }

 private:
  Status simple(wire::Operation operation, std::initializer_list<std::uint32_t> arguments) {
    std::vector<std::uint8_t> reply;
    return connection_->call(operation, words(arguments), reply);
  }

  std::unique_ptr<Connection> connection_;
};

class SocketDriver final : public Driver {
 public:
  explicit SocketDriver(std::string path) : path_(std::move(path)) {}

  Status createDeviceInfoList(std::uint32_t& count) override {
    list_.clear();
    count = 0;
    Connection connection(path_);
    std::vector<std::uint8_t> reply;
    if (!connection.connected()) return kOk;  // nothing listens: no channel
    const Status status = connection.call(wire::kList, {}, reply);
    if (status != kOk) return status;
    std::size_t at = 0;
    std::uint32_t entries = 0;
    if (!wire::getU32(reply, at, entries)) return kIoError;
    for (std::uint32_t i = 0; i < entries; ++i) {
      DeviceInfo info;
      if (!wire::getU32(reply, at, info.flags) || !wire::getU32(reply, at, info.type) ||
          !wire::getU32(reply, at, info.id) || !wire::getU32(reply, at, info.locationId) ||
          !wire::getText(reply, at, info.serialNumber) || !wire::getText(reply, at, info.description)) {
        list_.clear();
        return kIoError;
      }
      list_.push_back(std::move(info));
    }
    count = static_cast<std::uint32_t>(list_.size());
    return kOk;
  }

  Status getDeviceInfoList(std::vector<DeviceInfo>& devices) override {
    devices = list_;
    return kOk;
  }

  Status openBySerialNumber(const std::string& serialNumber, std::unique_ptr<Channel>& channel) override {
    channel.reset();
    auto connection = std::make_unique<Connection>(path_);
    if (!connection->connected()) return kDeviceNotFound;
    std::vector<std::uint8_t> payload;
    wire::putText(payload, serialNumber);
    std::vector<std::uint8_t> reply;
    const Status status = connection->call(wire::kOpen, payload, reply);
    if (status != kOk) return status;
    channel = std::make_unique<SocketChannel>(std::move(connection));
    return kOk;
  }

 private:
  std::string path_;
  std::vector<DeviceInfo> list_;
};

}  // namespace

std::unique_ptr<Driver> createSocketDriver(const std::string& socketPath) {
  return std::make_unique<SocketDriver>(socketPath);
}

}  // namespace plat::ftdi
