#pragma once

// Serves a surface driver (the simulated bays) to another program over the
// sockets of platform/surface_usb_socket.h: one listening socket per port
// below the folder, a thread per connection.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/surface_usb.h"

namespace surfacesim {

class SurfaceSocketServer {
 public:
  // Told on the connection's thread of each input report it sent: the port,
  // the report and the nanoseconds of CLOCK_MONOTONIC just before the send;
  // told once the connection has been idle for a millisecond, or ends.
  using ReportSending = std::function<void(int port, std::span<const std::uint8_t> report, std::int64_t ns)>;

  // Listens on "<folder>/port0" to "port15" (the folder is made; stale
  // sockets are replaced). Throws std::runtime_error when it cannot listen.
  SurfaceSocketServer(plat::surfaceusb::Driver& driver, const std::string& folder, ReportSending sending = {});
  // Closes every socket and ends every thread.
  ~SurfaceSocketServer();
  SurfaceSocketServer(const SurfaceSocketServer&) = delete;
  SurfaceSocketServer& operator=(const SurfaceSocketServer&) = delete;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace surfacesim
