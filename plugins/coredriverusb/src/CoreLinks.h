#pragma once

// The links one USB core driver runs: the SPI link to the DSP core (absent
// when the core settings configure no SPI port) and the serial links to the
// I/O system. It initialises the core communication status for them and
// leaves it when it goes. Main thread only.

#include <cstdint>
#include <memory>

#include "coredriverusb/SPICommunication.h"

namespace coredriverusb {

class CoreLinks {
 public:
  // Binds the core communication status and creates the links of the
  // configured ports (throws what their construction throws).
  explicit CoreLinks(const SpiLinkEnvironment& environment);
  // Deletes the SPI link, then leaves the status attributes.
  ~CoreLinks();
  CoreLinks(const CoreLinks&) = delete;
  CoreLinks& operator=(const CoreLinks&) = delete;

  void start();
  // False when a link's thread did not end within its bound; the links must
  // then be left alive.
  bool stop();
  void prepareHibernate(std::int32_t phase);
  void resume();

  SPICommunication* spiLink() { return spi_.get(); }

 private:
  std::unique_ptr<SPICommunication> spi_;
};

}  // namespace coredriverusb
