/*
 * Listens on one Unix socket for each of the ports 0 to 15 and connects clients to the devices of
 * a USB driver. One thread accepts connections and starts a serving thread for each. The client's
 * first four bytes choose the service: control requests answered in turn, or a one-way stream of
 * reports of one kind. The stop event and the list of connections are shared between these threads
 * and the destructor, which has to end them in a fixed order.
 */
#include "surfacesim/SurfaceSocketServer.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/surface_usb_socket.h"

namespace surfacesim {

namespace usb = plat::surfaceusb;

struct SurfaceSocketServer::State {
  usb::Driver& driver;
  ReportSending sending;
  std::vector<int> listening;  // index = port
  // Manual reset, so once set it stays set and wakes the accept loop as well as any number of
  // report loops.
  std::shared_ptr<plat::Event> stop = plat::Event::create(plat::Event::Reset::manual, false);
  std::thread acceptor;
  std::mutex lock;
  // Each descriptor is kept beside the thread that uses it and is closed by the destructor, after
  // that thread has been joined.
  std::list<std::pair<int, std::thread>> connections;

  State(usb::Driver& d, ReportSending s) : driver(d), sending(std::move(s)) {}

  // Little-endian: the bytes 01 02 00 00 give 0x0201, which is 513. The top byte is widened to
  // unsigned first, since shifting it as an int could reach the sign bit.
  static std::uint32_t word(const std::uint8_t* bytes) {
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
  }
  static void putWord(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  // The sockets are SOCK_SEQPACKET, so one send is one message and a partial count means failure.
  // MSG_NOSIGNAL turns a vanished peer into an error return instead of a SIGPIPE that would end
  // the process.
  static bool sendAll(int fd, const std::vector<std::uint8_t>& bytes) {
    return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }

  void acceptLoop() {
    std::vector<pollfd> polled;
    // Slot 0 is the stop event, so port p sits in slot p + 1; the port is worked back from the
    // slot below.
    polled.push_back({stop->waitFd(), POLLIN, 0});
    for (const int fd : listening)
      polled.push_back({fd, POLLIN, 0});
    for (;;) {
      if (::poll(polled.data(), polled.size(), -1) < 0 && errno != EINTR)
        return;
      if (polled[0].revents != 0)
        return;
      for (std::size_t i = 1; i < polled.size(); ++i) {
        if ((polled[i].revents & POLLIN) == 0)
          continue;
        const int client = ::accept4(polled[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
          continue;
        const int port = static_cast<int>(i - 1);
        // Guards the list against the destructor, which walks it under the same lock.
        std::lock_guard<std::mutex> hold(lock);
        connections.emplace_back(client, std::thread([this, client, port] { serve(client, port); }));
      }
    }
  }

  void serve(int fd, int port) {
    // Whatever ends the service ends the connection, so the client learns of it.
    struct Hangup {
      int fd;
      // Shuts down but does not close: the number stays reserved until the destructor closes it,
      // so it cannot come to mean another file in between.
      ~Hangup() { ::shutdown(fd, SHUT_RDWR); }
    } hangup{fd};
    std::uint8_t hello[4];
    if (::recv(fd, hello, sizeof(hello), 0) != 4)
      return;
    const std::uint32_t kind = word(hello);
    std::unique_ptr<usb::Device> device = driver.open(port);
    if (kind == usb::kOpenDevice) {
      std::vector<std::uint8_t> answer;
      // The client gets its answer even when there is no device, as ENODEV, before the connection
      // ends.
      putWord(answer, device ? 0 : ENODEV);
      if (!sendAll(fd, answer) || !device)
        return;
      // Four bytes of request code followed by up to 65536 bytes of payload.
      std::vector<std::uint8_t> request(4 + 65536);
      for (;;) {
        // Anything below four bytes ends the service: 0 for a client that hung up, -1 for an
        // error, or a message too short to hold a code.
        const ssize_t got = ::recv(fd, request.data(), request.size(), 0);
        if (got < 4)
          return;
        // The reply is the result in four bytes, then only the bytes the device reported as
        // received, so 10 received bytes make a 14-byte message.
        std::vector<std::uint8_t> out(512);
        std::size_t received = 0;
        const int result =
            device->control(word(request.data()), std::span<const std::uint8_t>(request.data() + 4, got - 4), out,
                            &received, usb::kNoLimit);
        std::vector<std::uint8_t> reply;
        putWord(reply, static_cast<std::uint32_t>(result));
        reply.insert(reply.end(), out.begin(), out.begin() + received);
        if (!sendAll(fd, reply))
          return;
      }
    }
    if (!device || (kind != usb::kInputReport && kind != usb::kServiceReport))
      return;
    // Room for any report a test queues, of whatever length: the console's
    // driver has to tell the lengths apart.
    std::vector<std::uint8_t> report(4096);
    // The client sends nothing more: its connection turns readable only when
    // it goes, and then no report may be taken for it.
    plat::DescriptorWait peer(fd, plat::WaitDirection::readable);
    // Input reports are stamped just before the send and told once the
    // connection has been idle for a millisecond (or ends), so telling takes
    // no processor from the console while it handles them.
    struct Untold {
      const ReportSending& sending;
      int port;
      std::vector<std::pair<std::vector<std::uint8_t>, std::int64_t>> reports;
      void tell() {
        for (const auto& [bytes, ns] : reports)
          sending(port, bytes, ns);
        reports.clear();
      }
      ~Untold() { tell(); }
    } untold{sending, port, {}};
    for (;;) {
      // The order gives the meaning of the wait's result: only position 2, a ready report, leads
      // to a read, while the stop event or the departed client ends the connection.
      plat::Waitable* waits[] = {stop.get(), &peer, &device->reportReady(kind)};
      const std::uint32_t woke = plat::waitForMultipleObjects(waits, untold.reports.empty() ? plat::INFINITE : 1);
      if (woke == plat::WAIT_TIMEOUT) {
        untold.tell();
        continue;
      }
      if (woke != plat::WAIT_OBJECT_0 + 2) return;
      std::size_t received = 0;
      const int result = device->readReport(kind, report, &received, *stop);
      if (result != 0)
        return;  // stopped, or the bay has gone: the connection ends
      timespec now{};
      ::clock_gettime(CLOCK_MONOTONIC, &now);
      std::vector<std::uint8_t> bytes(report.begin(), report.begin() + received);
      if (!sendAll(fd, bytes)) return;
      if (sending && kind == usb::kInputReport)
        untold.reports.emplace_back(std::move(bytes), static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec);
    }
  }
};

SurfaceSocketServer::SurfaceSocketServer(plat::surfaceusb::Driver& driver, const std::string& folder,
                                         ReportSending sending)
    : state_(std::make_unique<State>(driver, std::move(sending))) {
  std::filesystem::create_directories(folder);
  for (int port = 0; port <= 15; ++port) {
    const std::string path = usb::socketPath(folder, port);
    ::unlink(path.c_str());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its terminating null too, so a length equal to the field's size is
    // already too long.
    if (path.size() >= sizeof(address.sun_path))
      throw std::runtime_error("socket path too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 16) != 0) {
      if (fd >= 0)
        ::close(fd);
      throw std::runtime_error("cannot listen on " + path + ": " + std::strerror(errno));
    }
    ::chmod(path.c_str(), 0600);
    // Pushed in port order, which is what makes the index equal the port.
    state_->listening.push_back(fd);
  }
  // Started last, so the thread finds the listening list complete and can read it without the
  // lock.
  state_->acceptor = std::thread([state = state_.get()] { state->acceptLoop(); });
}

SurfaceSocketServer::~SurfaceSocketServer() {
  // The acceptor is joined first so that no connection can be added any more. Shutting the
  // connections down then wakes threads blocked in recv, and each descriptor is closed only after
  // its thread has ended. The serving threads do not take the lock, so joining them while holding
  // it cannot deadlock.
  state_->stop->set();
  state_->acceptor.join();
  for (const int fd : state_->listening)
    ::close(fd);
  std::lock_guard<std::mutex> hold(state_->lock);
  for (auto& [fd, thread] : state_->connections)
    ::shutdown(fd, SHUT_RDWR);
  for (auto& [fd, thread] : state_->connections) {
    thread.join();
    ::close(fd);
  }
}

}  // namespace surfacesim
