#pragma once

// The library object: a reference-counted singleton over one controller at
// a time. Called from one user thread at a time.

#include <memory>

#include "Clock.h"
#include "Link.h"
#include "sennheiserlink/SennheiserLink.h"

namespace sennheiser {

class SennheiserLinkImpl final : public sennheiserlinklibrary::SennheiserLinkLibrary {
 public:
  SennheiserLinkImpl(ISennheiserLinkEvents* events, std::shared_ptr<LinkClock> clock)
      : events_(events), clock_(std::move(clock)) {}
  ~SennheiserLinkImpl() override { stop(); }

  void start(std::string adapterName) override;
  void stop() override;
  bool isStarted() override { return started_; }
  void release() override;
  void reserved(std::uint32_t) override {}
  void setOutputLevel(std::string deviceKey, std::uint32_t output, std::int32_t level) override;
  void identify(std::string deviceKey, std::uint32_t receiver) override;

  void addReference() { ++referenceCount_; }
  std::int32_t referenceCount() const { return referenceCount_; }

 private:
  std::int32_t referenceCount_ = 1;
  bool started_ = false;
  ISennheiserLinkEvents* events_;
  std::shared_ptr<LinkClock> clock_;
  std::unique_ptr<SennheiserLinkController> controller_;
};

// The clock the next singleton is made with (tests run the link faster).
void setLibraryClock(std::shared_ptr<LinkClock> clock);

}  // namespace sennheiser
