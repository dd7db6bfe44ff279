/*
 * Sends datagrams through a replaceable transport, with one lock around the open state, the
 * address and the send itself. open only stores the address; the socket transport turns it into a
 * socket address at each send. Failures end in send as a trace and false, so no network exception
 * of these types reaches the sending thread.
 */
#include "UDPClient.h"

#include <Poco/Exception.h>
#include <Poco/Net/DatagramSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <exception>

#include "platform/debug_output.h"
#include "platform/text.h"

namespace meterbridge {

namespace {

class SocketTransport final : public DatagramTransport {
 public:
  // Without this option the system refuses to send to a broadcast address.
  SocketTransport() { socket_.setBroadcast(true); }

  std::size_t sendTo(const std::uint8_t* bytes, std::size_t length, const std::string& address,
                     std::uint16_t port) override {
    const int sent = socket_.sendTo(bytes, static_cast<int>(length), Poco::Net::SocketAddress(address, port));
    // A negative count becomes 0, which send treats as a short send.
    return sent < 0 ? 0 : static_cast<std::size_t>(sent);
  }

 private:
  Poco::Net::DatagramSocket socket_{Poco::Net::SocketAddress::IPv4};
};

void traceSendFailure(const std::string& what) {
  plat::debugOutput(L"Meterbridge-UDPClient : send  exception " + plat::fromUtf8(what) + L"\n");
}

}  // namespace

std::unique_ptr<DatagramTransport> createSocketTransport() { return std::make_unique<SocketTransport>(); }

void UDPClient::open(const std::string& address) {
  plat::CriticalSection::Lock hold(lock_);
  address_ = address;
  enabled_ = true;
}

void UDPClient::close() {
  plat::CriticalSection::Lock hold(lock_);
  // Because send keeps the lock during the network call, close waits for a running send, and no
  // datagram leaves after it returns until open is called again.
  enabled_ = false;
}

bool UDPClient::isOpen() {
  plat::CriticalSection::Lock hold(lock_);
  return enabled_;
}

bool UDPClient::send(const std::uint8_t* bytes, std::size_t length) {
  plat::CriticalSection::Lock hold(lock_);
  if (!enabled_ || length == 0 || !transport_) return false;
  try {
    const std::size_t sent = transport_->sendTo(bytes, length, address_, kMeterBridgePort);
    if (sent == length) return true;
    traceSendFailure("only " + std::to_string(sent) + " of " + std::to_string(length) +
                     " bytes sent; the datagram is dropped");
  } catch (const Poco::Exception& e) {
    // Poco::Exception derives from std::exception, so its handler must stand first for displayText
    // to be used.
    traceSendFailure(e.displayText());
  } catch (const std::exception& e) {
    traceSendFailure(e.what());
  }
  return false;
}

}  // namespace meterbridge
