/*
 * Runs the parameter service alone on a connection of its own, with the caller driving the ticks
 * and the pumping. The table feeds its changes into the ring of the context's words, take() moves
 * them into the word image, and the service sends that image at a tick. Construction wires and
 * starts everything; destruction stops the connection first and detaches the table last.
 */
#include "coredrivertcp/ParameterLinkService.h"

#include "LinkContext.h"
#include "TcpServices.h"

namespace coredrivertcp {

namespace {

class ParameterLinkImpl final : public ParameterLink {
 public:
  // The look-up ignores the names and returns the one attribute for any request, which is enough
  // because the parameter service asks for "SendCoreStatus" alone. With an empty poster and a
  // trace that does nothing, messages and traces are dropped.
  ParameterLinkImpl(coredriver::CoreParameterTable& table, zelk::Attribute& sendCoreStatus, std::uint32_t coreAddress,
                    std::uint16_t port)
      : context_([&sendCoreStatus](const std::string&, const std::string&,
                                   const std::string&) -> zelk::Attribute& { return sendCoreStatus; },
                 writer_, {}, [](const std::wstring&) {}),
        connection_(coreAddress),
        table_(table) {
    // The words must exist before the service is initialized: its onInitialize takes over their
    // consumer side and skips that step when they are null.
    context_.words = std::make_unique<coredriver::LinkWords>(
        coredriver::WordImage::inMemory(coredriver::WordImage::Form::parameterMessage, table.wordCount()));
    table_.feed(context_.words.get());
    service_ = std::make_unique<ParameterService>(context_);
    connection_.add(*service_);
    connection_.setPort(0, port);
    connection_.initializeAll();
    connection_.startServices();
  }
  ~ParameterLinkImpl() override {
    connection_.stopAll();
    connection_.deinitializeAll();
    // The table belongs to the caller and may live on, while the words die with context_, so it
    // must not keep the pointer.
    table_.feed(nullptr);
  }

  void applyPostedChanges() override { context_.words->take(); }
  void tick() override { connection_.tick(); }
  void pump(std::uint32_t timeoutMs) override { static_cast<void>(connection_.pump(timeoutMs)); }

  bool connected() const override {
    // Compared by address, as each state is one shared object; either of the two counts as
    // connected.
    const coredriver::ServiceState& state = service_->state();
    return &state == &coredriver::serviceStateStarted() || &state == &coredriver::serviceStateDataPending();
  }
  bool imageOutstanding() const override { return service_->imageOutstanding(); }
  bool idle() const override { return service_->isWritable() && !service_->hasUnsent() && service_->queuedCount() == 0; }
  const coredriver::WordImage& image() const override { return context_.words->image(); }

 private:
  // The order of these members matters: they are destroyed from the last to the first, so the
  // service goes while the context it refers to still exists, and the context goes before the
  // writer it refers to.
  DirectStatusWriter writer_;
  LinkContext context_;
  coredriver::ServiceConnection connection_;
  coredriver::CoreParameterTable& table_;
  std::unique_ptr<ParameterService> service_;
};

}  // namespace

std::unique_ptr<ParameterLink> createParameterLink(coredriver::CoreParameterTable& table,
                                                   zelk::Attribute& sendCoreStatus, std::uint32_t coreAddress,
                                                   std::uint16_t port) {
  return std::make_unique<ParameterLinkImpl>(table, sendCoreStatus, coreAddress, port);
}

}  // namespace coredrivertcp
