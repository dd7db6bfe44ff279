#pragma once

// The sending end of the bridge: datagrams to port 3333 of an address text,
// over a broadcast-enabled UDP socket. open and close (main thread) switch it
// on and off; send (the send thread) holds the client's lock, so the address
// and the socket are never changed under a send. A datagram goes out whole or
// not at all: a short send or a network error is traced and the datagram
// dropped; the next period sends again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/critical_section.h"

namespace meterbridge {

inline constexpr std::uint16_t kMeterBridgePort = 3333;

// Where datagrams leave: the socket in the running system, a recorder in tests.
class DatagramTransport {
 public:
  virtual ~DatagramTransport() = default;
  // Sends one datagram; the number of bytes the network took. Throws on a
  // network error.
  virtual std::size_t sendTo(const std::uint8_t* bytes, std::size_t length, const std::string& address,
                             std::uint16_t port) = 0;
};

// A POCO datagram socket with broadcast enabled.
std::unique_ptr<DatagramTransport> createSocketTransport();

class UDPClient {
 public:
  explicit UDPClient(std::unique_ptr<DatagramTransport> transport) : transport_(std::move(transport)) {}

  void open(const std::string& address);
  void close();
  bool isOpen();
  // True when the datagram went out whole; nothing is sent while closed.
  bool send(const std::uint8_t* bytes, std::size_t length);

 private:
  plat::CriticalSection lock_;
  bool enabled_ = false;
  std::string address_;
  std::unique_ptr<DatagramTransport> transport_;
};

}  // namespace meterbridge
