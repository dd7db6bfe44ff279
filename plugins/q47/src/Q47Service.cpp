#include "q47/Q47Service.h"

#include "Q47SerialData.h"

namespace q47 {

namespace {

class Q47CountingListener final : public Q47MessageToHostEvents {
 public:
  void onModType(const Q47ModTypeMessageToHost&) override { ++count; }
  void onFwVer(const Q47FwVerMessageToHost&) override { ++count; }
  void onStatus(const Q47StatusMessageToHost&) override { ++count; }
  void onCommand(const Q47CommandMessageToHost&) override { ++count; }
  void onFumble(const Q47FumbleMessageToHost&) override { ++count; }
  void onWellness(const Q47WellnessMessageToHost&) override { ++count; }
  void onError(const Q47ErrorMessageToHost&) override { ++count; }
  std::size_t count = 0;
};

}  // namespace

struct Q47MessageCounter::Parts {
  Q47CountingListener listener;
  Q47Receiver receiver;
};

Q47MessageCounter::Q47MessageCounter() : parts_(std::make_unique<Parts>()) {
  parts_->receiver.addListener(&parts_->listener);
}

Q47MessageCounter::~Q47MessageCounter() { parts_->receiver.removeListener(&parts_->listener); }

std::size_t Q47MessageCounter::feed(std::span<const std::uint8_t> bytes) {
  parts_->receiver.receive(bytes);
  return parts_->listener.count;
}

}  // namespace q47
