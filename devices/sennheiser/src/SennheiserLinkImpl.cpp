/*
 * Hands out one reference-counted library object at a time and passes its calls on to the link
 * controller it owns. start() creates that controller and stop() drops it. Requests look the
 * device up in it first, so with no controller or an unknown key nothing is sent. The last
 * release() stops the link before the object is deleted.
 */
#include "SennheiserLinkImpl.h"

namespace sennheiser {

namespace {

SennheiserLinkImpl* singleton = nullptr;
std::shared_ptr<LinkClock>& libraryClock() {
  static std::shared_ptr<LinkClock> clock = steadyClock();
  return clock;
}

}  // namespace

void setLibraryClock(std::shared_ptr<LinkClock> clock) { libraryClock() = std::move(clock); }

void SennheiserLinkImpl::start(std::string adapterName) {
  // A failed startLink leaves controller_ set, so a further start() returns here until stop()
  // clears it.
  if (controller_) return;
  controller_ = std::make_unique<SennheiserLinkController>(events_, adapterName, clock_);
  controller_->setRunning(true);
  started_ = controller_->startLink(adapterName);
}

void SennheiserLinkImpl::stop() {
  if (controller_) {
    controller_->shutdown();
    controller_.reset();
  }
  started_ = false;
}

void SennheiserLinkImpl::release() {
  if (--referenceCount_ > 0) return;
  started_ = false;
  stop();
  // Cleared before the delete, so the next GetSennheiserLinkLibrary call makes a new object
  // instead of returning a dangling pointer.
  if (singleton == this) singleton = nullptr;
  delete this;
}

void SennheiserLinkImpl::setOutputLevel(std::string deviceKey, std::uint32_t output, std::int32_t level) {
  if (!controller_) return;
  if (const auto device = controller_->discoveredDevice(deviceKey)) {
    controller_->encoder().setOutputLevel(*device, output, level);
  }
}

void SennheiserLinkImpl::identify(std::string deviceKey, std::uint32_t receiver) {
  if (!controller_) return;
  if (const auto device = controller_->discoveredDevice(deviceKey)) {
    controller_->encoder().identify(*device, receiver);
  }
}

}  // namespace sennheiser

extern "C" void GetSennheiserLinkLibrary(sennheiserlinklibrary::SennheiserLinkLibrary** out,
                                         ISennheiserLinkEvents* events) {
  using sennheiser::singleton;
  if (singleton == nullptr) {
    singleton = new sennheiser::SennheiserLinkImpl(events, sennheiser::libraryClock());
  } else {
    singleton->addReference();
  }
  *out = singleton;
}
