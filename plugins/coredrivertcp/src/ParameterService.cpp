// The parameter words to the core: changes cross from the main thread to the
// link thread in the ring of the context's words and are written into the
// word image at the tick; the whole image goes out then, one image per
// answer, straight from the image into a socket whose send buffer takes it
// whole.

#include <cerrno>

#include "TcpServices.h"
#include "coredriver/NetworkError.h"
#include "messagelog/MessageLog.h"

namespace coredrivertcp {

ParameterService::ParameterService(LinkContext& context) : Service(context), context_(context) {
  setQueueLimit(5);
  sendCoreStatus_ = &context.status("Core", "Parameter Communication", "SendCoreStatus");
  sendSwitch_ = sendCoreStatus_->getValueAsLong() == 1;
  sendCoreStatus_->addEventSink(this);
}

ParameterService::~ParameterService() { sendCoreStatus_->removeEventSink(this); }

void ParameterService::onInitialize() {
  // This thread takes the changes from now on; what waited goes out at the next tick.
  if (context_.words) context_.words->adoptConsumer();
}

void ParameterService::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  sendSwitch_ = attribute.getValueAsLong() == 1;
}

bool ParameterService::onConnected() {
  unansweredTicks_ = 0;
  answered_ = true;
  return true;
}

void ParameterService::onTick() {
  coredriver::LinkWords* words = context_.words.get();
  if (words != nullptr) words->take();
  if (!answered_) {
    if (++unansweredTicks_ > kFailTicks) throw coredriver::NetworkExceptionImpl(ETIMEDOUT);
    if (unansweredTicks_ == kResendTicks) {
      answered_ = true;
      context_.trace(
          L"ParameterService::doHandleTimeout() - Halfway to NetworkException (initiate reanimation attempt)\n");
    }
    return;
  }
  if (!sendSwitch_.load() || words == nullptr) return;
  // Straight from the image: a copy is made only of what cannot leave now.
  const coredriver::WordImage& image = words->image();
  sendMessage(std::span<const std::uint8_t>(image.data(), image.byteCount()));
  answered_ = false;
}

std::size_t ParameterService::largestMessage() const {
  return context_.words ? context_.words->image().byteCount() : 0;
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
