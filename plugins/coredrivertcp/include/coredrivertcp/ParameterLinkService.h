#pragma once

// The parameter service of the TCP core link without the plug-in, for
// programs that link the plug-in's code (target zelk_code_CoreDriverTCP):
// benchmarks that drive the parameter words into a core of their own. The
// calling thread plays both sides: the main thread, whose changes the table
// puts into the link's ring, and the link thread, which writes them into the
// link's image, ticks the service and serves its socket.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "coredriver/Words.h"
#include "zelk/Attribute.h"

namespace coredrivertcp {

class ParameterLink {
 public:
  virtual ~ParameterLink() = default;

  // The link side of the changes: every record waiting in the ring goes
  // into the image (the tick does it too).
  virtual void applyPostedChanges() = 0;
  // One 20 ms tick of the service: when the last image was answered and
  // "SendCoreStatus" holds 1, the whole image goes out.
  virtual void tick() = 0;
  // Waits at most timeoutMs for the socket (connect, the core's answers,
  // room to send) and handles it.
  virtual void pump(std::uint32_t timeoutMs) = 0;

  // Connected: the image can go out at the next tick.
  virtual bool connected() const = 0;
  // An image went out and its answer has not come.
  virtual bool imageOutstanding() const = 0;
  // The socket took everything given to it: nothing of an image waits in
  // the service.
  virtual bool idle() const = 0;
  // The link's own word image (what the next tick sends).
  virtual const coredriver::WordImage& image() const = 0;
};

// The parameter service with a word image of its own, which the table feeds
// from the link's creation to its end, connecting at once to a core at the
// IPv4 address and port (host order), sending while sendCoreStatus holds 1.
// The table and the attribute outlive the link; the link belongs to the
// calling thread.
std::unique_ptr<ParameterLink> createParameterLink(coredriver::CoreParameterTable& table,
                                                   zelk::Attribute& sendCoreStatus, std::uint32_t coreAddress,
                                                   std::uint16_t port);

}  // namespace coredrivertcp
