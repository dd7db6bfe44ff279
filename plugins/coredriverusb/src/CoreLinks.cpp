/*
 * Builds the SPI link and the serial links from the configured ports and passes start, stop and
 * hibernation on to them. The links share one core status, which is initialised before they are
 * built and unsubscribed after they are gone.
 */
#include "CoreLinks.h"

#include "coredriver/CoreStatus.h"

namespace coredriverusb {

namespace {

// The I/O-system ports of the core settings: local, EXT1, EXT2, EXT3.
constexpr std::int32_t kLastIoPort = 4;

}  // namespace

CoreLinks::CoreLinks(const SpiLinkEnvironment& environment, events::Events* events) : status_(environment.status) {
  environment.status->init(environment.lookup);
  CoreSettings& settings = *environment.settings;
  if (settings.hasPort(CoreSettings::kSpiPort)) {
    spi_ = std::make_unique<SPICommunication>(environment, settings.port(CoreSettings::kSpiPort));
  }
  Q47Context context = Q47Context::lookUp(environment.lookup, events, environment.poster);
  context.status = environment.status;
  for (std::int32_t number = CoreSettings::kLocalPort; number <= kLastIoPort; ++number) {
    if (!settings.hasPort(number)) continue;
    const PortSettings& port = settings.port(number);
    // The map is keyed by I/O address, not port number; of two ports with the same address, the
    // later one replaces the earlier link.
    serial_[port.ioQ47Address] = std::make_unique<Q47Communication>(context, port);
  }
}

CoreLinks::~CoreLinks() {
  spi_.reset();
  serial_.clear();
  status_->unsubscribe();
}

void CoreLinks::start() {
  if (spi_) spi_->start();
  for (auto& [address, link] : serial_) link->start();
}

bool CoreLinks::stop() {
  bool ended = true;
  // The stop() call stands left of && so that it runs even when an earlier link has already failed
  // to end; swapped, the remaining threads would never be told to stop.
  if (spi_) ended = spi_->stop() && ended;
  for (auto& [address, link] : serial_) ended = link->stop() && ended;
  return ended;
}

void CoreLinks::prepareHibernate(std::int32_t phase) {
  if (spi_) spi_->prepareHibernate(phase);
  for (auto& [address, link] : serial_) link->prepareHibernate(phase);
}

void CoreLinks::resume() {
  if (spi_) spi_->resume();
  for (auto& [address, link] : serial_) link->resume();
}

Q47Communication* CoreLinks::serialLink(std::int32_t address) {
  const auto found = serial_.find(address);
  return found == serial_.end() ? nullptr : found->second.get();
}

}  // namespace coredriverusb
