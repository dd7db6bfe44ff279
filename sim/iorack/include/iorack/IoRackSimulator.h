#pragma once

// A simulated I/O rack (the local I/O unit or a stage box) on the far end of
// a serial byte stream: it takes the host's frames (start byte 10aaaaaa, data
// bytes, end byte 11cccccc with the complemented sum of the data bytes),
// answers the wellness and module-type requests, and sends frames of its own
// with the address it was given for the wire, which need not be the address
// the console configured for its port.
//
// A rack never waits for the host to read: what the host's end has no room
// for waits in the rack, which goes on taking the host's frames and sends it
// as room comes, whenever it serves.
//
// Threads: one thread serves the rack at a time; the test or the program
// calls serve whenever it wants the rack to look at its input.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "iorack/IoRackModules.h"
#include "platform/handle.h"
#include "platform/serial.h"

namespace iorack {

// A frame from the module with that address: start byte, the data bytes
// (each masked to seven bits), end byte with the checksum.
std::vector<std::uint8_t> frame(std::uint8_t address, std::span<const std::uint8_t> data);

class IoRackSimulator {
 public:
  static constexpr std::uint8_t kRequest = 1;
  static constexpr std::uint8_t kModuleType = 1;
  static constexpr std::uint8_t kWellness = 120;
  static constexpr std::uint8_t kEveryAddress = 63;
  // The host's frames are short; a longer one is dropped.
  static constexpr std::size_t kMaxFrame = 256;

  // The rack owns the descriptor (a socket pair's end, a pseudo-terminal).
  IoRackSimulator(plat::UniqueFd fd, std::uint8_t wireAddress);

  // Takes what has arrived, waiting at most timeoutMs for the first byte,
  // and answers the requests among it; sends what waited for room. The number of whole frames taken;
  // false in `open` when the host's end is gone.
  std::size_t serve(std::uint32_t timeoutMs, bool* open = nullptr);
  // Sends the module's frame with these data bytes (command first).
  bool send(std::span<const std::uint8_t> data);
  // Sends the bytes as they are (broken frames, noise). False when the
  // host's end is gone.
  bool sendRaw(std::span<const std::uint8_t> bytes);

  // Every good frame the host sent, whole, in order; and the frames whose
  // checksum did not match.
  std::vector<std::vector<std::uint8_t>> received;
  std::size_t badFrames = 0;
  std::size_t wellnessRequests = 0;
  // A silent rack takes frames but answers nothing.
  bool answer = true;
  // The module type it reports (24: a local I/O unit).
  std::uint8_t moduleType = 24;
  // Bits of its wellness answer's flag byte (bit 1 RX overflow, bit 2 TX overflow).
  std::uint8_t wellnessFlags = 0;
  // With modules, they answer every request by its own address instead
  // (the wire address, module type and wellness flags above are then unused).
  std::unique_ptr<IoRackModules> modules;

  std::uint8_t wireAddress() const { return wireAddress_; }
  int fd() const { return port_->fd(); }

 private:
  void take(std::uint8_t byte);
  void handle(const std::vector<std::uint8_t>& frame);
  // Writes what the host's end has room for, without waiting; false when it is gone.
  bool flush();

  std::unique_ptr<plat::serial::Port> port_;
  std::uint8_t wireAddress_;
  std::vector<std::uint8_t> current_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace iorack
