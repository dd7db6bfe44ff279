// The two services that open the conversation with the core: the address
// announcement over UDP and the system status over TCP.

#include <cerrno>
#include <memory>
#include <utility>

#include "TcpServices.h"
#include "coredriver/NetworkError.h"

namespace coredrivertcp {

using coredriver::Message;
using coredriver::PayloadWords;

namespace {

constexpr std::uint32_t kAnswerTicks = 200;
constexpr std::uint32_t kLoopback = 0x7F000001;

}  // namespace

// ---------------------------------------------------------------------------
// UDP system status

UdpSystemStatusService::UdpSystemStatusService(LinkContext& context) : Service(context), context_(context) {
  if (context_.coreAdapter != nullptr) {
    context_.coreAdapter->addEventSink(this);
    addCoreRoutes();
  }
}

UdpSystemStatusService::~UdpSystemStatusService() {
  if (context_.coreAdapter != nullptr) context_.coreAdapter->removeEventSink(this);
}

std::vector<std::uint8_t> UdpSystemStatusService::addressList(const std::vector<std::uint32_t>& addresses) {
  std::vector<std::uint8_t> payload(4 + 4 * addresses.size());
  coredriver::putBigEndian32(payload.data(), static_cast<std::uint32_t>(addresses.size()));
  for (std::size_t i = 0; i < addresses.size(); ++i) coredriver::putBigEndian32(payload.data() + 4 + 4 * i, addresses[i]);
  return payload;
}

void UdpSystemStatusService::refreshLocalAddresses() {
  localAddresses_.clear();
  if (!context_.localAddresses) return;
  for (std::uint32_t address : context_.localAddresses()) {
    if (address != kLoopback) localAddresses_.push_back(address);
  }
}

void UdpSystemStatusService::addCoreRoutes() {
  if (context_.coreAdapter == nullptr || !context_.addRoute) return;
  const auto& configurations = std::as_const(*context_.coreAdapter).ipConfigurations();
  std::unique_ptr<zelk::DynamicCollectionConstIterator<network::IPConfiguration>> it(configurations.iterator());
  for (; !it->atEnd(); it->next()) {
    const auto& octets = it->current()->ipAddress().octets;
    HostRoute route;
    route.destination = parseDottedAddress(context_.settings.coreAddressText);
    route.nextHop = (std::uint32_t{octets[0]} << 24) | (std::uint32_t{octets[1]} << 16) |
                    (std::uint32_t{octets[2]} << 8) | octets[3];
    route.interfaceIndex = context_.coreAdapter->interfaceIndex();
    route.metric = 1;
    context_.addRoute(route);
  }
}

void UdpSystemStatusService::onInitialize() { refreshLocalAddresses(); }

bool UdpSystemStatusService::onConnected() {
  refreshLocalAddresses();
  answered_ = false;
  const std::vector<std::uint8_t> list = addressList(localAddresses_);
  Message message = makeMessage(6, static_cast<std::uint32_t>(list.size()));
  std::copy(list.begin(), list.end(), message.begin() + coredriver::kHeaderSize);
  queueMessage(std::move(message));
  answerWait_ = 0;
  return false;
}

void UdpSystemStatusService::onTick() {
  if (answered_) return;
  if (++answerWait_ <= kAnswerTicks) return;
  closeSocket();
  reportFailure();
  answerWait_ = 0;
}

void UdpSystemStatusService::onMessage(const MessageHeader& header, std::span<const std::uint8_t>) {
  if (header.type != 7) return;
  answered_ = true;
  connection()->connectNext(index());
}

void UdpSystemStatusService::onFailed() {
  answerWait_ = 0;
  answered_ = false;
}

// ---------------------------------------------------------------------------
// TCP system status

namespace {

constexpr std::size_t kLocalWords = 20;
constexpr std::size_t kClockWords = 13;
constexpr std::size_t kFirstCard = 1 + kLocalWords + kClockWords;
constexpr std::size_t kCardWords = 28;

const wchar_t* kindText(std::uint32_t kind) {
  switch (kind) {
    case 0: return L"Compact BCore DSP";
    case 1: return L"Prototype DSP";
    case 2: return L"DSP";
    case 3: return L"BRIDGE";
    case 5: return L"REVERIX";
    default: return L"";
  }
}

const wchar_t* stateText(std::uint32_t state) {
  switch (state) {
    case 0: return L"ok";
    case 1: return L"fail";
    case 2: return L"miss";
    case 3: return L"idle";
    case 4: return L"error";
    case 6: return L"pass";
    case 7: return L"boot";
    case 8: return L"code";
    default: return L"";
  }
}

}  // namespace

SystemStatusService::SystemStatusService(LinkContext& context) : Service(context), context_(context) {
  bound_.cardTypes = &context.coreStatus("Card Types");
  bound_.cardStates = &context.coreStatus("Card States");
  bound_.cardRevisions = &context.coreStatus("Card Revisions");
  bound_.cardTemps1 = &context.coreStatus("Card Temps 1");
  bound_.cardTemps2 = &context.coreStatus("Card Temps 2");
  bound_.clockSyncSource = &context.coreStatus("Clock Sync Source");
  bound_.sampleRate = &context.coreStatus("Sample Rate");
  bound_.capacityLevel = &context.coreStatus("DSP Capacity Level");
  bound_.capacityLevelSet = &context.coreStatus("DSP Capacity Level Set");
  bound_.fan = &context.status("System Information", "Local I/O", "Fan");
  bound_.fxCardCount = &context.status("Core", "FX Card", "Count");
}

bool SystemStatusService::onConnected() {
  queueMessage(makeEmptyMessage(6));
  return false;
}

void SystemStatusService::onTick() {
  if (tickCount_ > 100) {
    queueMessage(makeEmptyMessage(1));
    ++statusOutstanding_;
    tickCount_ = 0;
  } else if (tickCount_ == 50) {
    queueMessage(makeEmptyMessage(8));
    if (++pingsOutstanding_ > 3) {
      pingsOutstanding_ = 0;
      reportFailure();
      return;
    }
  }
  ++tickCount_;
}

void SystemStatusService::onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) {
  switch (header.type) {
    case 7:
      codeVersion_ = static_cast<std::int32_t>(PayloadWords(payload)[0]);
      connection()->setCoreCodeVersion(codeVersion_);
      connection()->connectNext(index());
      break;
    case 2:
      if (statusOutstanding_ > 0) {
        processStatus(payload);
        --statusOutstanding_;
      }
      break;
    case 3:
      if (statusOutstanding_ > 0) --statusOutstanding_;
      break;
    case 8:
      // A core may answer one ping more than once; the count stops at zero.
      if (pingsOutstanding_ > 0) --pingsOutstanding_;
      break;
    default: break;
  }
}

void SystemStatusService::processStatus(std::span<const std::uint8_t> payload) {
  const PayloadWords words(payload);
  StatusWriter& writer = context_.writer();

  const auto local = [&](std::size_t i) { return words[1 + i]; };
  if (local(0) != 0) {
    const bool fanFault = (local(16) == 0 && local(18) == 0) || (local(16) != 0 && local(17) == 0) ||
                          (local(18) != 0 && local(19) == 0);
    writer.set(*bound_.fan, fanFault ? 0 : 1);
  }

  const std::uint32_t rate = words[1 + kLocalWords + 2];
  const std::uint32_t source = words[1 + kLocalWords + 3];
  writer.set(*bound_.sampleRate, rate == 1 ? 0 : rate == 2 ? 1 : rate == 4 ? 2 : -1);
  std::int32_t sync = -1;
  if (source == 0) sync = 2;
  if (source == 2) sync = 0;
  if (source == 4 || source == 5) sync = 1;
  if (source == 6) sync = 3;
  writer.set(*bound_.clockSyncSource, sync);

  // The core's count is held to the records the payload can carry.
  const std::size_t cards = words.boundedCount(words[0], kFirstCard, kCardWords);
  zelk::StringArray kinds, states;
  zelk::LongArray revisions, temps1, temps2;
  kindCounts_.clear();
  std::int32_t dsps = 0;
  for (std::size_t c = 0; c < cards; ++c) {
    const std::size_t at = kFirstCard + c * kCardWords;
    const std::uint32_t state = words[at];
    const std::uint32_t kind = words[at + 1];
    const bool known = state <= 8 && state != 2 && state != 5;
    const bool temperatures = known && state != 3;
    kinds.push_back(known ? kindText(kind) : L"");
    states.push_back(stateText(state));
    revisions.push_back(known ? static_cast<std::int32_t>(words[at + 2]) : 0);
    temps1.push_back(temperatures ? static_cast<std::int32_t>(words[at + 13]) : 0);
    temps2.push_back(temperatures ? static_cast<std::int32_t>(words[at + 14]) : 0);
    if (state == 0) ++kindCounts_[kind];
    if (kind == 2 && (state == 0 || state == 1 || state == 3 || state == 7 || state == 8)) ++dsps;
  }
  writer.set(*bound_.cardTypes, kinds);
  writer.set(*bound_.cardStates, states);
  writer.set(*bound_.cardRevisions, revisions);
  writer.set(*bound_.cardTemps1, temps1);
  writer.set(*bound_.cardTemps2, temps2);
  const auto fx = kindCounts_.find(5);
  writer.set(*bound_.fxCardCount, fx != kindCounts_.end() ? fx->second : 0);
  writer.set(*bound_.capacityLevelSet, 0);
  writer.set(*bound_.capacityLevel, dsps >= 7 ? 3 : dsps >= 4 ? 2 : dsps == 3 ? 1 : 0);
  writer.set(*bound_.capacityLevelSet, 1);
}

void SystemStatusService::shutdown() {
  statusOutstanding_ = 0;
  Service::shutdown();
}

void SystemStatusService::onFailed() {
  tickCount_ = 0;
  statusOutstanding_ = 0;
  codeVersion_ = -1;
  if (connection() != nullptr) connection()->setCoreCodeVersion(-1);
}

}  // namespace coredrivertcp
