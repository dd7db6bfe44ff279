// The parameter words to the core: changes cross from the main thread to the
// link thread as heap records, are written into the word image there, and
// the whole image goes out on the tick, one image per answer, straight from
// the image into a socket whose send buffer takes it whole.

#include <cerrno>

#include "TcpServices.h"
#include "coredriver/NetworkError.h"
#include "messagelog/MessageLog.h"

namespace coredrivertcp {

ParameterService::ParameterService(LinkContext& context, std::int32_t index)
    : Service(context),
      context_(context),
      relay_(coredriver::ServiceConnection::kFirstServiceMessage + static_cast<std::uint32_t>(index),
             [&context](const std::wstring& text) { context.trace(text); }) {
  setQueueLimit(5);
  context_.dispatcher->subscribe(this);
  sendCoreStatus_ = &context.status("Core", "Parameter Communication", "SendCoreStatus");
  sendSwitch_ = sendCoreStatus_->getValueAsLong() == 1;
  sendCoreStatus_->addEventSink(this);
}

ParameterService::~ParameterService() {
  sendCoreStatus_->removeEventSink(this);
  context_.dispatcher->unsubscribe(this);
}

void ParameterService::onInitialize() {
  // The records go to this thread from now on; what waited is sent at the next tick.
  relay_.setTarget(connection()->thread());
}

void ParameterService::onParameterChange(const coredriver::CoreParameterChange& change) { relay_.relay(change); }

void ParameterService::onImage(std::span<const std::uint32_t> words) { relay_.relayImage(words); }

void ParameterService::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  sendSwitch_ = attribute.getValueAsLong() == 1;
}

void ParameterService::onThreadMessage(std::uintptr_t, std::intptr_t second) {
  if (const auto record = coredriver::ChangeRelay::adopt(second)) record->applyTo(*context_.dispatcher);
}

bool ParameterService::onConnected() {
  unansweredTicks_ = 0;
  answered_ = true;
  return true;
}

void ParameterService::onTick() {
  relay_.drain();
  if (!answered_) {
    if (++unansweredTicks_ > kFailTicks) throw coredriver::NetworkExceptionImpl(ETIMEDOUT);
    if (unansweredTicks_ == kResendTicks) {
      answered_ = true;
      context_.trace(
          L"ParameterService::doHandleTimeout() - Halfway to NetworkException (initiate reanimation attempt)\n");
    }
    return;
  }
  const coredriver::WordImage* image = context_.dispatcher->image();
  if (!sendSwitch_.load() || image == nullptr) return;
  // Straight from the image: a copy is made only of what cannot leave now.
  sendMessage(std::span<const std::uint8_t>(image->data(), image->byteCount()));
  answered_ = false;
}

std::size_t ParameterService::largestMessage() const {
  const coredriver::WordImage* image = context_.dispatcher->image();
  return image == nullptr ? 0 : image->byteCount();
}

void ParameterService::onMessage(const MessageHeader& header, std::span<const std::uint8_t>) {
  if (header.type == 3) {
    context_.trace(L"ParameterService: Parameter failure\n");
    // The core refused the image: the user learns of it once per run of
    // refusals; the next image (which carries every value again) still goes out.
    if (!failureReported_) {
      failureReported_ = true;
      context_.post(messagelog::kError, L"The core reported a parameter failure.");
    }
  } else {
    failureReported_ = false;
  }
  unansweredTicks_ = 0;
  answered_ = true;
}

}  // namespace coredrivertcp
