/*
 * Passes requests from a Unix-domain socket on to an FTDI driver in this process and sends back a
 * status with any data. One thread polls a wake pipe, the listener and the accepted connections,
 * and hands a ready connection to serve, which handles a single message. Driver calls thus run one
 * at a time, and a slow one delays the other clients. Each connection holds at most one open
 * channel, which goes away with it. Shutting down relies on order: wake the thread, join it, then
 * close the descriptors it was polling.
 */
#include "spicore/SpiCoreServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>
#include <vector>

#include "platform/ftdi_socket.h"

namespace spicore {

namespace wire = plat::ftdi::wire;

namespace {

// State of one connection. The channel is null until an open succeeds and again after a close.
struct Client {
  std::unique_ptr<plat::ftdi::Channel> channel;
};

// Builds the list payload: the device count, then four numbers and two texts per device. On
// failure the payload stays empty and status holds the first error.
std::vector<std::uint8_t> listReply(plat::ftdi::Driver& driver, plat::ftdi::Status& status) {
  std::vector<std::uint8_t> reply;
  std::uint32_t count = 0;
  std::vector<plat::ftdi::DeviceInfo> devices;
  status = driver.createDeviceInfoList(count);
  if (status == plat::ftdi::kOk) status = driver.getDeviceInfoList(devices);
  if (status != plat::ftdi::kOk) return reply;
  // Counts the devices actually fetched, not the number createDeviceInfoList gave, so the count
  // matches the entries that follow.
  wire::putU32(reply, static_cast<std::uint32_t>(devices.size()));
  for (const auto& device : devices) {
    wire::putU32(reply, device.flags);
    wire::putU32(reply, device.type);
    wire::putU32(reply, device.id);
    wire::putU32(reply, device.locationId);
    wire::putText(reply, device.serialNumber);
    wire::putText(reply, device.description);
  }
  return reply;
}

// Answers one request; false when the connection is to end.
bool serve(int fd, plat::ftdi::Driver& driver, Client& client) {
  std::uint32_t operation = 0;
  std::vector<std::uint8_t> payload;
  if (!wire::receiveMessage(fd, operation, payload)) return false;
  // Reads up to four numbers from the front of the payload; missing ones stay 0. Operations that
  // carry text or raw bytes ignore these values.
  std::uint32_t a[4] = {0, 0, 0, 0};
  std::size_t at = 0;
  for (auto& value : a) {
    if (!wire::getU32(payload, at, value)) break;
  }
  std::vector<std::uint8_t> reply;
  plat::ftdi::Status status = plat::ftdi::kOk;
  plat::ftdi::Channel* channel = client.channel.get();
  // Relies on the codes of all channel operations lying between these two. One numbered outside
  // the range would reach the switch with a null channel.
  const bool needsChannel = operation >= wire::kResetPipeRetryCount && operation <= wire::kClose;
  if (needsChannel && channel == nullptr) {
    status = plat::ftdi::kInvalidHandle;
  } else {
    const auto u8 = [](std::uint32_t value) { return static_cast<std::uint8_t>(value); };
    switch (operation) {
      case wire::kList: reply = listReply(driver, status); break;
      case wire::kOpen: {
        std::string serial;
        std::size_t textAt = 0;
        // Unreadable text ends the connection without a reply, while a failed open is reported as
        // a status and leaves it up.
        if (!wire::getText(payload, textAt, serial)) return false;
        status = driver.openBySerialNumber(serial, client.channel);
        break;
      }
      case wire::kResetPipeRetryCount: status = channel->resetPipeRetryCount(a[0]); break;
      case wire::kResetDevice: status = channel->resetDevice(); break;
      case wire::kPurge: status = channel->purge(a[0]); break;
      case wire::kSetUsbParameters: status = channel->setUsbParameters(a[0], a[1]); break;
      case wire::kSetChars: status = channel->setChars(u8(a[0]), a[1] != 0, u8(a[2]), a[3] != 0); break;
      case wire::kSetTimeouts: status = channel->setTimeouts(a[0], a[1]); break;
      case wire::kSetLatencyTimer: status = channel->setLatencyTimer(u8(a[0])); break;
      case wire::kSetBitMode: status = channel->setBitMode(u8(a[0]), u8(a[1])); break;
      case wire::kSetBaudRate: status = channel->setBaudRate(a[0]); break;
      case wire::kSetDataCharacteristics: status = channel->setDataCharacteristics(u8(a[0]), u8(a[1]), u8(a[2])); break;
      case wire::kQueueStatus: {
        std::uint32_t waiting = 0;
        status = channel->queueStatus(waiting);
        wire::putU32(reply, waiting);
        break;
      }
      case wire::kRead: {
        // The client chooses the size, so it is capped at the largest payload a message may carry.
        // The buffer is then cut to what was really read.
        std::vector<std::uint8_t> bytes(std::min<std::uint32_t>(a[0], wire::kMaxPayload));
        std::size_t received = 0;
        status = channel->read(bytes, received);
        bytes.resize(std::min(received, bytes.size()));
        reply = std::move(bytes);
        break;
      }
      case wire::kWrite: {
        std::size_t written = 0;
        status = channel->write(payload, written);
        // The count goes back even when it is short, so the client can notice a partial write.
        wire::putU32(reply, static_cast<std::uint32_t>(written));
        break;
      }
      case wire::kClose:
        status = channel->close();
        // The connection outlives its channel: later channel operations get kInvalidHandle until
        // another open succeeds.
        client.channel.reset();
        break;
      default: status = plat::ftdi::kInvalidParameter; break;
    }
  }
  return wire::sendMessage(fd, static_cast<std::uint32_t>(status), reply);
}

}  // namespace

SpiCoreServer::SpiCoreServer(plat::ftdi::Driver& driver, const std::string& path) : driver_(driver), path_(path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Checked before anything is removed or created. The >= leaves room for the terminating zero,
  // which the copy below includes.
  if (path.size() >= sizeof(address.sun_path)) throw std::system_error(ENAMETOOLONG, std::generic_category(), path);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  ::unlink(path.c_str());
  listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::system_error(errno, std::generic_category(), "socket");
  if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener_, 8) != 0 || ::pipe2(wake_, O_CLOEXEC) != 0) {
    // Saved first because close may overwrite errno.
    const int error = errno;
    ::close(listener_);
    throw std::system_error(error, std::generic_category(), path);
  }
  // Started last, once the listener and the pipe that run polls are in place.
  thread_ = std::thread([this] { run(); });
}

SpiCoreServer::~SpiCoreServer() {
  const char stop = 1;
  // One byte makes the pipe readable and gets the thread out of its endless poll; its value is
  // never looked at.
  static_cast<void>(::write(wake_[1], &stop, 1));
  thread_.join();
  ::close(wake_[0]);
  ::close(wake_[1]);
  ::close(listener_);
  ::unlink(path_.c_str());
}

void SpiCoreServer::run() {
  std::map<int, Client> clients;
  for (;;) {
    // Rebuilt each round: index 0 is the wake pipe, 1 the listener, and clients start at 2.
    std::vector<pollfd> waits{{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
    for (const auto& entry : clients) waits.push_back({entry.first, POLLIN, 0});
    if (::poll(waits.data(), waits.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (waits[0].revents != 0) break;
    if ((waits[1].revents & POLLIN) != 0) {
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      // Adds an empty client. It isn't in waits yet, so it is first served in the next round.
      if (fd >= 0) clients[fd];
    }
    for (std::size_t i = 2; i < waits.size(); ++i) {
      // Hang-ups and errors also go to serve, where the failing receive leads to the cleanup
      // below.
      if (waits[i].revents == 0) continue;
      const int fd = waits[i].fd;
      if (!serve(fd, driver_, clients[fd])) {
        // Erasing destroys the client's channel. The loop walks waits, not the map, so the removal
        // doesn't disturb it.
        clients.erase(fd);
        ::close(fd);
      }
    }
  }
  for (const auto& entry : clients) ::close(entry.first);
}

}  // namespace spicore
