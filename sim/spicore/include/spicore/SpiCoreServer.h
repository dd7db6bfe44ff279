#pragma once

// Serves a simulated driver's channels on a Unix-domain socket in the form
// of the FTDI socket back end (platform/ftdi_socket.h), so a program in
// another process (StartZelk on a simulated console) drives the simulated
// core as if through the chip.
//
// Threads: the server's own thread answers every connection; the driver and
// its cores must outlive the server.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/ftdi.h"

namespace spicore {

class SpiCoreServer {
 public:
  // Listens at the path (an older socket file there is replaced); throws
  // std::system_error when it cannot.
  SpiCoreServer(plat::ftdi::Driver& driver, const std::string& path);
  // Stops the thread, closes every connection and removes the socket file.
  ~SpiCoreServer();
  SpiCoreServer(const SpiCoreServer&) = delete;
  SpiCoreServer& operator=(const SpiCoreServer&) = delete;

  const std::string& path() const { return path_; }

 private:
  void run();

  plat::ftdi::Driver& driver_;
  std::string path_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  std::thread thread_;
};

}  // namespace spicore
