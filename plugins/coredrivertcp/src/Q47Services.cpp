// The I/O-system bytes through the core: out on one service, back on
// another, with one "is talking" flag per I/O-system address.

#include "TcpServices.h"
#include "events/DataEvent.h"

namespace coredrivertcp {

using coredriver::Message;

// ---------------------------------------------------------------------------
// Communication monitor

Q47CommunicationMonitor::Q47CommunicationMonitor(LinkContext& context)
    : context_(context), attribute_(context.coreStatus("Q47 Communication")) {
  reset();
}

Q47CommunicationMonitor::~Q47CommunicationMonitor() { reset(); }

// Sets the attribute directly rather than through the writer, so the constructor and destructor,
// which call this, must run on the thread that owns the status tree. clear() empties the same
// flags from the link side.
void Q47CommunicationMonitor::reset() {
  published_.fill(0);
  seen_.fill(0);
  attribute_.setValue(published());
}

zelk::LongArray Q47CommunicationMonitor::published() const { return {published_.begin(), published_.end()}; }

// A byte counts as an address when its top two bits are 10: 0x85 marks address 5, while 0x45 and
// 0xC5 are passed over, as are addresses from kAddresses on. Setting both arrays shows the address
// at once and carries it over the next rotation.
void Q47CommunicationMonitor::mark(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t byte : bytes) {
    const std::uint8_t address = byte & 0x3F;
    if ((byte & 0xC0) == 0x80 && address < kAddresses) {
      published_[address] = 1;
      seen_[address] = 1;
    }
  }
  context_.writer().set(attribute_, published());
}

// An address not heard since the last rotation drops to 0 here. One heard just once stays shown
// through the next rotation and falls at the one after it.
void Q47CommunicationMonitor::rotate() {
  published_ = seen_;
  context_.writer().set(attribute_, published());
  seen_.fill(0);
}

void Q47CommunicationMonitor::clear() {
  seen_.fill(0);
  published_ = seen_;
  context_.writer().set(attribute_, published());
}

// ---------------------------------------------------------------------------
// From the core

Q47BackService::Q47BackService(LinkContext& context) : Service(context), context_(context), monitor_(context) {}

bool Q47BackService::onConnected() {
  queueMessage(makeEmptyMessage(1));
  return true;
}

// Counting from 0, 101 ticks only raise the counter and the 102nd rotates the flags, so a silent
// address is dropped after one to two such periods.
void Q47BackService::onTick() {
  if (tickCount_ < 101) {
    ++tickCount_;
    return;
  }
  monitor_.rotate();
  tickCount_ = 0;
}

void Q47BackService::onMessage(const MessageHeader&, std::span<const std::uint8_t> payload) {
  const std::vector<std::uint8_t> bytes(payload.begin(), payload.end());
  monitor_.mark(bytes);
  if (context_.fireQ47Receive) context_.fireQ47Receive(bytes);
}

// Clears the flags at once instead of letting them run out by rotation, and starts the next
// connection with a full period.
void Q47BackService::onFailed() {
  monitor_.clear();
  tickCount_ = 0;
}

// ---------------------------------------------------------------------------
// To the core

Q47Service::Q47Service(LinkContext& context) : Service(context), context_(context) {}

// The pointer is kept so that onDeinitialize leaves the same event it joined here. Without an
// event the service still sends its own polls.
void Q47Service::onInitialize() {
  sendEvent_ = context_.q47Send;
  if (sendEvent_ != nullptr) sendEvent_->addEventSinkAsync(this);
}

void Q47Service::onDeinitialize() {
  if (sendEvent_ != nullptr) sendEvent_->removeEventSinkAsync(this);
  sendEvent_ = nullptr;
}

void Q47Service::onData(const events::Data& data) {
  // Empty data is dropped, so no message without a payload goes out.
  if (data.bytes.empty()) return;
  Message message = makeMessage(1, static_cast<std::uint32_t>(data.bytes.size()));
  std::copy(data.bytes.begin(), data.bytes.end(), message.begin() + coredriver::kHeaderSize);
  queueMessage(std::move(message));
}

std::vector<std::uint8_t> Q47Service::wellnessPoll() {
  std::vector<std::uint8_t> poll;
  for (std::uint8_t address = 0; address < Q47CommunicationMonitor::kAddresses; ++address) {
    constexpr std::uint8_t command = 0x01;
    constexpr std::uint8_t data = 0x78;
    // The checksum is the inverted low six bits of command plus data, with the top two bits set:
    // 0x01 + 0x78 = 0x79, inverted and masked 0x06, giving 0xC6. The address does not enter it, so
    // address 2 yields 82 01 78 C6.
    const auto checksum = static_cast<std::uint8_t>(0xC0 | (~(command + data) & 0x3F));
    poll.insert(poll.end(), {static_cast<std::uint8_t>(0x80 | address), command, data, checksum});
  }
  return poll;
}

// After kPollTicks counted ticks the next one sends a single message holding the polls of all
// addresses, then counting restarts.
void Q47Service::onTick() {
  if (tickCount_ < kPollTicks) {
    ++tickCount_;
    return;
  }
  const std::vector<std::uint8_t> poll = wellnessPoll();
  Message message = makeMessage(1, static_cast<std::uint32_t>(poll.size()));
  std::copy(poll.begin(), poll.end(), message.begin() + coredriver::kHeaderSize);
  queueMessage(std::move(message));
  tickCount_ = 0;
}

}  // namespace coredrivertcp
