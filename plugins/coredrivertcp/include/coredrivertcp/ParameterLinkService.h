#pragma once

// The parameter service of the TCP core link without the plug-in, for
// programs that link the plug-in's code (target zelk_code_CoreDriverTCP):
// benchmarks that drive the parameter words into a core of their own. The
// calling thread plays both sides: the main thread, whose changes reach the
// service as records posted to the thread's own message queue, and the link
// thread, which writes them into the image, ticks the service and serves its
// socket.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "coredriver/Words.h"
#include "zelk/Attribute.h"

namespace coredrivertcp {

class ParameterLink {
 public:
  virtual ~ParameterLink() = default;

  // The link side of the changes: every record waiting in the thread's queue
  // goes into the image (other messages are taken and dropped).
  virtual void applyPostedChanges() = 0;
  // One 20 ms tick of the service: when the last image was answered and
  // "SendCoreStatus" holds 1, the whole image goes out.
  virtual void tick() = 0;
  // Waits at most timeoutMs for the socket (connect, the core's answers,
  // room to send) and handles it, then applies the posted changes.
  virtual void pump(std::uint32_t timeoutMs) = 0;

  // Connected: the image can go out at the next tick.
  virtual bool connected() const = 0;
  // An image went out and its answer has not come.
  virtual bool imageOutstanding() const = 0;
  // The socket took everything given to it: nothing of an image waits in
  // the service.
  virtual bool idle() const = 0;
};

// The parameter service on the image of the dispatcher (createMessageImage
// made it), connecting at once to a core at the IPv4 address and port (host
// order), sending while sendCoreStatus holds 1. The dispatcher's changes
// reach it from its creation on. The dispatcher and the attribute outlive
// the link; the link belongs to the calling thread.
std::unique_ptr<ParameterLink> createParameterLink(coredriver::CoreChangeDispatcher& dispatcher,
                                                   zelk::Attribute& sendCoreStatus, std::uint32_t coreAddress,
                                                   std::uint16_t port);

}  // namespace coredrivertcp
