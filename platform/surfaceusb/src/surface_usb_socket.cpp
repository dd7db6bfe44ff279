#include "platform/surface_usb_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/event.h"
#include "platform/handle.h"

namespace plat::surfaceusb {

namespace socketlink {

UniqueFd connectTo(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path))
    return UniqueFd();
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  UniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
  if (!fd || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
    return UniqueFd();
  return fd;
}

void putWord(std::vector<std::uint8_t>& bytes, std::uint32_t word) {
  for (int i = 0; i < 4; ++i)
    bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
}

std::uint32_t wordAt(const std::uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// Waits for the descriptor to be readable within the limit (negative: none).
bool readable(int fd, std::chrono::milliseconds limit) {
  pollfd entry{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&entry, 1, limit.count() < 0 ? -1 : static_cast<int>(limit.count()));
    if (ready < 0 && errno == EINTR)
      continue;
    return ready > 0;
  }
}

bool sendPacket(int fd, const std::vector<std::uint8_t>& bytes) {
  return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

// One packet, at most capacity bytes (a longer one is cut; with MSG_TRUNC
// in flags its whole length is returned); -1 when the peer has gone or the
// read failed.
ssize_t receivePacket(int fd, std::uint8_t* into, std::size_t capacity, int flags = 0) {
    for (;;) {
        const ssize_t got = ::recv(fd, into, capacity, flags);
        if (got < 0 && errno == EINTR) continue;
        return got <= 0 ? -1 : got;
    }
}

class SocketDevice final : public Device {
 public:
  SocketDevice(std::string path, UniqueFd control) : path_(std::move(path)), control_(std::move(control)) {}

  int control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out, std::size_t* received,
              std::chrono::milliseconds limit) override {
    *received = 0;
    std::lock_guard<std::mutex> hold(lock_);
    if (!control_)
      return ENODEV;
    std::vector<std::uint8_t> request;
    putWord(request, code);
    request.insert(request.end(), in.begin(), in.end());
    if (!sendPacket(control_.get(), request))
      return gone();
    if (!readable(control_.get(), limit)) {
      // An answer that came later would be taken for the next request's.
      control_.reset();
      return ETIMEDOUT;
    }
    std::vector<std::uint8_t> answer(4 + 4096);
    const ssize_t got = receivePacket(control_.get(), answer.data(), answer.size());
    if (got < 4)
      return gone();
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(got) - 4, out.size());
    if (size > 0)
      std::memcpy(out.data(), answer.data() + 4, size);
    *received = size;
    return static_cast<int>(wordAt(answer.data()));
  }

  Waitable& reportReady(std::uint32_t code) override { return channel(code).ready(); }

  int readReport(std::uint32_t code, std::span<std::uint8_t> out, std::size_t* received, Waitable& stop) override {
    *received = 0;
    if (code != kInputReport && code != kServiceReport)
      return EINVAL;
    Channel& reports = channel(code);
    if (!reports.fd)
      return ENODEV;
    // The reader usually comes because it was told a report waits: that one
    // is taken without another wait, straight into the caller's buffer. The
    // packet's whole length is learnt (MSG_TRUNC), so a longer one is known
    // as such and not taken for a report of the buffer's size.
    std::uint8_t spare[1];
    const std::span<std::uint8_t> into = out.empty() ? std::span<std::uint8_t>(spare) : out;
    std::uint8_t* const packet = into.data();
    const std::size_t capacity = into.size();
    ssize_t got = ::recv(reports.fd.get(), packet, capacity, MSG_DONTWAIT | MSG_TRUNC);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        Waitable* waits[] = {&stop, &reports.ready()};
        const std::uint32_t woke = waitForMultipleObjects(waits, INFINITE);
        if (woke == WAIT_OBJECT_0) return ECANCELED;
        got = receivePacket(reports.fd.get(), packet, capacity, MSG_TRUNC);
    } else if (got == 0) {
        got = -1;  // the peer has gone
    }
    if (got < 0) {
      std::lock_guard<std::mutex> hold(lock_);
      reports.close();
      return ENODEV;
    }
    *received = static_cast<std::size_t>(got);
    return *received > out.size() ? EMSGSIZE : 0;
  }

 private:
     // A report connection, made at its first use; once it has gone its wait
     // stays signalled, so the reader learns of it at once. Once opened, only
     // its reading thread uses it.
     struct Channel {
         std::atomic<bool> opened{false};
         UniqueFd fd;
         std::unique_ptr<DescriptorWait> wait;
         std::shared_ptr<Event> closed = Event::create(Event::Reset::manual, true);
         Waitable& ready() { return wait ? static_cast<Waitable&>(*wait) : *closed; }
         void close() {
             wait.reset();
             fd.reset();
         }
     };

     // The reader asks for its channel twice a report (its wait, its read):
     // an opened one is handed out without the lock.
     Channel& channel(std::uint32_t code) {
         Channel& found = code == kServiceReport ? service_ : input_;
         if (found.opened.load(std::memory_order_acquire)) return found;
         std::lock_guard<std::mutex> hold(lock_);
         if (!found.opened.load(std::memory_order_relaxed)) {
             found.fd = connectTo(path_);
             std::vector<std::uint8_t> hello;
             putWord(hello, code);
             if (found.fd && sendPacket(found.fd.get(), hello))
                 found.wait = std::make_unique<DescriptorWait>(found.fd.get(), WaitDirection::readable);
             else
                 found.fd.reset();
             found.opened.store(true, std::memory_order_release);
         }
         return found;
     }

  int gone() {
    control_.reset();
    return ENODEV;
  }

  std::string path_;
  std::mutex lock_;
  UniqueFd control_;
  Channel input_;
  Channel service_;
};

class SocketDriver final : public Driver {
 public:
  explicit SocketDriver(std::string folder) : folder_(std::move(folder)) {}

  std::unique_ptr<Device> open(int index) override {
    const std::string path = socketPath(folder_, index);
    UniqueFd fd = connectTo(path);
    if (!fd)
      return nullptr;
    std::vector<std::uint8_t> hello;
    putWord(hello, kOpenDevice);
    std::uint8_t answer[4] = {};
    if (!sendPacket(fd.get(), hello) || !readable(fd.get(), std::chrono::milliseconds(5000)) ||
        receivePacket(fd.get(), answer, sizeof(answer)) != 4 || wordAt(answer) != 0)
      return nullptr;
    return std::make_unique<SocketDevice>(path, std::move(fd));
  }

 private:
  std::string folder_;
};

}  // namespace socketlink

std::string socketPath(const std::string& folder, int port) { return folder + "/port" + std::to_string(port); }

std::unique_ptr<Driver> createSocketDriver(const std::string& folder) {
  return std::make_unique<socketlink::SocketDriver>(folder);
}

}  // namespace plat::surfaceusb
