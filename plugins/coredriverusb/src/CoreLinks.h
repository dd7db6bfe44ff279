#pragma once

// The links one USB core driver runs: the SPI link to the DSP core (absent
// when the core settings configure no SPI port) and the serial links to the
// I/O system. It initialises the core communication status of its
// environment for them and leaves it when it goes. Main thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "coredriverusb/Q47Communication.h"
#include "coredriverusb/SPICommunication.h"

namespace events {
class Events;
}

namespace coredriverusb {

class CoreLinks {
 public:
  // Binds the core communication status and creates the links of the
  // configured ports: the SPI link, then one serial link per I/O-system
  // port filed under its address (throws what their construction throws).
  // The serial links fire and hear the events of `events` (may be null).
  CoreLinks(const SpiLinkEnvironment& environment, events::Events* events);
  // Deletes the SPI link, then the serial links, then leaves the status attributes.
  ~CoreLinks();
  CoreLinks(const CoreLinks&) = delete;
  CoreLinks& operator=(const CoreLinks&) = delete;

  // The SPI link first, then the serial links in address order (so too stop
  // and the hibernation calls).
  void start();
  // False when a link's thread did not end within its bound; the links must
  // then be left alive.
  bool stop();
  void prepareHibernate(std::int32_t phase);
  void resume();

  SPICommunication* spiLink() { return spi_.get(); }
  // The serial link of an I/O-system address; null when none has it.
  Q47Communication* serialLink(std::int32_t address);

 private:
  coredriver::CoreStatus* status_;
  std::unique_ptr<SPICommunication> spi_;
  std::map<std::int32_t, std::unique_ptr<Q47Communication>> serial_;
};

}  // namespace coredriverusb
