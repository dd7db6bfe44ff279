#include "MeterBridgeImpl.h"

#include <Poco/Util/Timer.h>
#include <Poco/Util/TimerTask.h>

#include <array>
#include <utility>

#include "MeterMappingBuilder.h"
#include "messagelog/MessageLog.h"
#include "platform/debug_output.h"
#include "platform/owned_post.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "status/Status.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace meterbridge {

namespace {

constexpr wchar_t kBridgeModule[] = L"MeterBridge";
constexpr wchar_t kBridgeWindowClass[] = L"MeterBridge Window Class";

// The status attributes the bridge reads and writes.
struct StatusName {
  const char* category;
  const char* parameter;
  const char* attribute;
};
enum StatusSlot : std::size_t {
  kBridgeEnabled,
  kBridgeState,
  kMeterCount,
  kNetworkAddress,
  kNetworkEnabled,
  kAddressApplied,
  kOwnAddress,
  kMirroringMode,
  kMirroringMeterMode,
  kMirroringEnabled,
  kStatusSlots
};
constexpr std::array<StatusName, kStatusSlots> kStatusNames{{
    {"Meterbridge", "Status", "Enabled"},
    {"Meterbridge", "Status", "Status"},
    {"Meterbridge", "Status", "MeterCount"},
    {"Meterbridge", "Status", "Networkaddress"},
    {"Lumnet", "Enabled", "Value"},
    {"Lumnet", "Address", "SetPressed"},
    {"System Information", "Lumnet", "IP address"},
    {"Mirroring", "Status", "Mode"},
    {"Mirroring", "Status", "Meter Mode"},
    {"Mirroring", "Status", "Enabled"},
}};
// The ones whose change makes the bridge decide again, in subscription order.
constexpr std::array<StatusSlot, 7> kSubscribedSlots{kBridgeEnabled,   kNetworkEnabled, kOwnAddress,
                                                     kAddressApplied,  kMirroringMode,  kMirroringMeterMode,
                                                     kMirroringEnabled};

// What a setRunning of another thread hands to the main thread.
struct RunRequest {
  bool on = false;
};

std::intptr_t bridgeWindowProc(plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  if (message != MeterBridgeImpl::kSetRunningMessage) return plat::defWindowProc(hwnd, message, wParam, lParam);
  const std::unique_ptr<RunRequest> request = plat::takeOwned<RunRequest>(wParam);
  auto* bridge = reinterpret_cast<MeterBridgeImpl*>(plat::windowUserData(hwnd));
  if (request && bridge != nullptr) bridge->runRequested(request->on);
  return 0;
}

void discardBridgeMessage(const plat::Msg& msg) {
  if (msg.message == MeterBridgeImpl::kSetRunningMessage) plat::dropOwned(msg.wParam);
}

// The send task of the timer thread.
class SendTask final : public Poco::Util::TimerTask {
 public:
  SendTask(std::shared_ptr<MeterEncoder> encoder, std::shared_ptr<UDPClient> client)
      : encoder_(std::move(encoder)), client_(std::move(client)) {}

  void run() override {
    zelk::runGuarded(kBridgeModule, L"a meter datagram was not sent", [this] { encoder_->sendMeters(*client_); });
  }

 private:
  std::shared_ptr<MeterEncoder> encoder_;
  std::shared_ptr<UDPClient> client_;
};

bool isLong(const zelk::Attribute* attribute, std::int32_t value) {
  return attribute != nullptr && attribute->getType() == zelk::kTypeLong && attribute->getValueAsLong() == value;
}

}  // namespace

struct MeterBridgeImpl::StatusAttributes {
  std::array<zelk::Attribute*, kStatusSlots> slots{};
  zelk::Attribute* operator[](std::size_t slot) const { return slots[slot]; }
};

MeterBridgeImpl::MeterBridgeImpl(TransportFactory transports, Timing timing)
    : transports_(std::move(transports)), timing_(timing), status_(std::make_unique<StatusAttributes>()) {}

MeterBridgeImpl::~MeterBridgeImpl() {
  if (initialised_) shutdown();
}

void MeterBridgeImpl::start(zelk::Plugins& host) {
  host_ = &host;
  mainThread_ = plat::currentThreadId();
  openWindow();
  encoder_ = std::make_shared<MeterEncoder>();
  meters_ = std::make_shared<Meters>();
  client_ = std::make_shared<UDPClient>(transports_());
  timer_ = std::make_unique<Poco::Util::Timer>();
  takeStatus(host);
  subscribeStatus(true);
  try {
    MeterMappingBuilder().build(host, *meters_);
  } catch (...) {
    reportUnreadableMap(host, zelk::currentExceptionText());
  }
  if (zelk::Attribute* count = (*status_)[kMeterCount]) {
    zelk::runGuarded(kBridgeModule, L"the meter count was not written",
                     [&] { count->setValue(static_cast<std::int32_t>(meters_->count())); });
  }
  encoder_->init(meters_);
  initialised_ = true;
}

void MeterBridgeImpl::reportUnreadableMap(zelk::Plugins& host, const std::wstring& reason) {
  const std::wstring text =
      L"The meter map " + host.getValue(L"MainDirectory") + kMeterMapFile + L" could not be read: " + reason;
  plat::debugOutput(std::wstring(kBridgeModule) + L": " + text + L"\n");
  if (messagelog::MessageLog* log = messagelog::findMessageLog(host)) {
    log->postMessage(messagelog::kSysError, kBridgeModule, text);
  }
}

void MeterBridgeImpl::takeStatus(zelk::Plugins& host) {
  status::Status* tree = status::findStatus(host);
  for (std::size_t slot = 0; slot < kStatusSlots; ++slot) {
    const StatusName& name = kStatusNames[slot];
    status::Category* category = tree != nullptr ? tree->categories().lookup(name.category) : nullptr;
    status::Parameter* parameter = category != nullptr ? category->parameters().lookup(name.parameter) : nullptr;
    status_->slots[slot] = parameter != nullptr ? parameter->getAttributes().lookup(name.attribute) : nullptr;
    if (status_->slots[slot] == nullptr) {
      plat::debugOutput(L"MeterBridge: the status attribute " + plat::fromUtf8(name.category) + L"\\" +
                        plat::fromUtf8(name.parameter) + L"\\" + plat::fromUtf8(name.attribute) + L" is missing\n");
    }
  }
}

void MeterBridgeImpl::subscribeStatus(bool on) {
  for (StatusSlot slot : kSubscribedSlots) {
    zelk::Attribute* attribute = (*status_)[slot];
    if (attribute == nullptr) continue;
    if (on) {
      attribute->addEventSink(this);
    } else {
      attribute->removeEventSink(this);
    }
  }
}

void MeterBridgeImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kBridgeModule, L"the network settings were not followed", [&] {
    for (StatusSlot slot : kSubscribedSlots) {
      if ((*status_)[slot] == &attribute) {
        reconfigure();
        return;
      }
    }
  });
}

void MeterBridgeImpl::reconfigure() {
  runHere(false);
  if (!isLong((*status_)[kNetworkEnabled], 1)) return;
  if (isLong((*status_)[kMirroringEnabled], 1) && isLong((*status_)[kMirroringMode], 1)) return;
  runHere(true);
  encoder_->sendBlank(*client_);
}

void MeterBridgeImpl::setRunning(bool on) {
  if (!initialised_) return;
  if (plat::currentThreadId() == mainThread_) {
    runHere(on);
    return;
  }
  auto request = std::make_unique<RunRequest>(RunRequest{on});
  if (plat::postOwned(window_, kSetRunningMessage, request) != plat::PostResult::ok) {
    plat::debugOutput(L"MeterBridge: a request to start or stop the bridge could not reach the main thread\n");
  }
}

void MeterBridgeImpl::runRequested(bool on) {
  zelk::runGuarded(kBridgeModule, L"the bridge was not started or stopped", [&] {
    if (initialised_) runHere(on);
  });
}

void MeterBridgeImpl::runHere(bool on) {
  const bool wasRunning = running_;
  if (running_) {
    meters_->subscribeAll(false);
    running_ = false;
  }
  if (!on) {
    stopSending();
    return;
  }
  const std::string address = broadcastAddress();
  if (address.empty()) {
    // A running bridge that has lost its address stops rather than sending
    // on with meters it no longer follows.
    if (wasRunning) stopSending();
    return;
  }
  timer_->cancel(true);
  timer_->scheduleAtFixedRate(new SendTask(encoder_, client_), timing_.firstDelayMs, timing_.periodMs);
  client_->open(address);
  if (zelk::Attribute* state = (*status_)[kBridgeState]) state->setValue(std::int32_t{1});
  encoder_->sendBlank(*client_);
  meters_->subscribeAll(true);
  running_ = true;
}

void MeterBridgeImpl::stopSending() {
  timer_->cancel(true);
  encoder_->sendBlank(*client_);
  client_->close();
  if (zelk::Attribute* state = (*status_)[kBridgeState]) state->setValue(std::int32_t{0});
}

std::string MeterBridgeImpl::broadcastAddress() {
  const zelk::Attribute* own = (*status_)[kOwnAddress];
  if (own == nullptr || own->getType() != zelk::kTypeString) return {};
  const std::string text = plat::toUtf8(own->getValueAsString());
  if (text.empty()) return {};
  const std::size_t dot = text.rfind('.');
  const std::string address = dot == std::string::npos ? std::string() : text.substr(0, dot) + ".255";
  if (zelk::Attribute* shown = (*status_)[kNetworkAddress]) {
    shown->setValue(plat::fromUtf8(address.empty() ? text : address));
  }
  return address;
}

void MeterBridgeImpl::shutdown() {
  if (timer_) timer_->cancel(true);
  subscribeStatus(false);
  if (running_) meters_->subscribeAll(false);
  if (encoder_) encoder_->clear();
  if (client_) client_->close();
  initialised_ = false;
  running_ = false;
  timer_.reset();
  closeWindow();
}

void MeterBridgeImpl::openWindow() {
  plat::registerClass(plat::WindowClass{kBridgeWindowClass, &bridgeWindowProc, &discardBridgeMessage});
  window_ = plat::createWindow(kBridgeWindowClass);
  plat::setWindowUserData(window_, reinterpret_cast<std::intptr_t>(this));
}

void MeterBridgeImpl::closeWindow() {
  if (window_ != 0) {
    plat::destroyWindow(window_);
    window_ = 0;
  }
  plat::unregisterClass(kBridgeWindowClass);
}

}  // namespace meterbridge
