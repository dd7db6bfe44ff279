// The ICMP echo over a datagram socket: the kernel fills in the identifier
// and the checksum and hands back only the replies to this socket.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

#include "CoreLink.h"
#include "platform/handle.h"
#include "platform/text.h"

namespace {

plat::UniqueFd openIcmpSocket() { return plat::UniqueFd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP)); }

class IcmpPinger : public Pinger {
 public:
  explicit IcmpPinger(std::uint32_t timeoutMs) : timeoutMs_(timeoutMs) {}

  bool ping(const std::wstring& address) override {
    if (!corelink::isIpv4Address(address)) {
      return false;
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    if (::inet_pton(AF_INET, plat::narrowLow8(address).c_str(), &target.sin_addr) != 1) {
      return false;
    }
    const plat::UniqueFd fd = openIcmpSocket();
    if (!fd) {
      return false;
    }
    unsigned char request[sizeof(icmphdr) + 4] = {};
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.un.echo.sequence = htons(++sequence_);
    std::memcpy(request, &header, sizeof header);
    std::memcpy(request + sizeof header, "Ping", 4);
    if (::sendto(fd.get(), request, sizeof request, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&target),
                 sizeof target) < 0) {
      return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs_);
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) {
        return false;
      }
      pollfd wait{fd.get(), POLLIN, 0};
      if (::poll(&wait, 1, static_cast<int>(left)) <= 0) {
        return false;
      }
      unsigned char reply[69];
      const ssize_t got = ::recv(fd.get(), reply, sizeof reply, 0);
      if (got >= static_cast<ssize_t>(sizeof(icmphdr))) {
        icmphdr answer{};
        std::memcpy(&answer, reply, sizeof answer);
        if (answer.type == ICMP_ECHOREPLY && answer.un.echo.sequence == header.un.echo.sequence) {
          return true;
        }
      }
    }
  }

 private:
  std::uint32_t timeoutMs_;
  std::uint16_t sequence_ = 0;
};

}  // namespace

std::unique_ptr<Pinger> createIcmpPinger(std::uint32_t timeoutMs) { return std::make_unique<IcmpPinger>(timeoutMs); }

bool icmpSocketsAllowed() { return openIcmpSocket().valid(); }
