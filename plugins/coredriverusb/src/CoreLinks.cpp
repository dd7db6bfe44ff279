#include "CoreLinks.h"

#include "coredriver/CoreStatus.h"

namespace coredriverusb {

CoreLinks::CoreLinks(const SpiLinkEnvironment& environment) {
  coredriver::CoreStatus::instance().init(environment.lookup);
  if (environment.settings->hasPort(CoreSettings::kSpiPort)) {
    spi_ = std::make_unique<SPICommunication>(environment, environment.settings->port(CoreSettings::kSpiPort));
  }
}

CoreLinks::~CoreLinks() {
  spi_.reset();
  coredriver::CoreStatus::instance().unsubscribe();
}

void CoreLinks::start() {
  if (spi_) spi_->start();
}

bool CoreLinks::stop() {
  bool ended = true;
  if (spi_) ended = spi_->stop() && ended;
  return ended;
}

void CoreLinks::prepareHibernate(std::int32_t phase) {
  if (spi_) spi_->prepareHibernate(phase);
}

void CoreLinks::resume() {
  if (spi_) spi_->resume();
}

}  // namespace coredriverusb
