#include "coredrivertcp/ParameterLinkService.h"

#include "LinkContext.h"
#include "TcpServices.h"
#include "platform/message_queue.h"

namespace coredrivertcp {

namespace {

class ParameterLinkImpl final : public ParameterLink {
 public:
  ParameterLinkImpl(coredriver::CoreChangeDispatcher& dispatcher, zelk::Attribute& sendCoreStatus,
                    std::uint32_t coreAddress, std::uint16_t port)
      : context_([&sendCoreStatus](const std::string&, const std::string&, const std::string&) -> zelk::Attribute& {
                   return sendCoreStatus;
                 },
                 writer_, {}, [](const std::wstring&) {}),
        connection_(coreAddress) {
    context_.dispatcher = &dispatcher;
    service_ = std::make_unique<ParameterService>(context_, 0);
    connection_.add(*service_);
    connection_.setPort(0, port);
    connection_.initializeAll();
    connection_.startServices();
  }
  ~ParameterLinkImpl() override {
    connection_.stopAll();
    connection_.deinitializeAll();
    // Records still queued for this thread belong to the service.
    applyPostedChanges();
  }

  void applyPostedChanges() override {
    plat::Msg message;
    while (plat::peekMessage(message, plat::PM_REMOVE)) connection_.dispatchThreadMessage(message);
  }
  void tick() override { connection_.tick(); }
  void pump(std::uint32_t timeoutMs) override {
    if (connection_.pump(timeoutMs)) applyPostedChanges();
  }

  bool connected() const override {
    const coredriver::ServiceState& state = service_->state();
    return &state == &coredriver::serviceStateStarted() || &state == &coredriver::serviceStateDataPending();
  }
  bool imageOutstanding() const override { return service_->imageOutstanding(); }
  bool idle() const override { return service_->isWritable() && !service_->hasUnsent() && service_->queuedCount() == 0; }

 private:
  DirectStatusWriter writer_;
  LinkContext context_;
  coredriver::ServiceConnection connection_;
  std::unique_ptr<ParameterService> service_;
};

}  // namespace

std::unique_ptr<ParameterLink> createParameterLink(coredriver::CoreChangeDispatcher& dispatcher,
                                                   zelk::Attribute& sendCoreStatus, std::uint32_t coreAddress,
                                                   std::uint16_t port) {
  return std::make_unique<ParameterLinkImpl>(dispatcher, sendCoreStatus, coreAddress, port);
}

}  // namespace coredrivertcp
