#include "NetworkImpl.h"

#include <future>
#include <sstream>

#include "platform/debug_output.h"
#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"

namespace network {

NetworkImpl::NetworkImpl(std::unique_ptr<AdapterBackend> backend, MessagePoster post)
    : GenericItemImpl("Network"), backend_(std::move(backend)) {
  services_.backend = backend_.get();
  services_.post = std::move(post);
}

NetworkImpl::~NetworkImpl() {
  dialog_.reset();
  stopThread();
}

void NetworkImpl::start(const NetworkConfiguration& configuration, ChangeFire addressFire, ChangeFire routeFire) {
  addressFire_ = std::move(addressFire);
  routeFire_ = std::move(routeFire);
  discover(configuration);
  dialog_ = std::make_unique<ChooseNetworkAdapterDialogImpl>(adapters_);
  startThread();
  bool anyPredefined = false;
  for (const AdapterRecord& record : records_) {
    anyPredefined = anyPredefined || !record.customName.empty();
    adapters_.createAdapter(record, services_, networkThreadId());
    std::ostringstream trace;
    trace << "Network: Found predefined adapter : " << record.customName << "\nBus(" << record.link.bus
          << "), Device(" << record.link.device << "), Function(" << record.link.function << ")\n";
    plat::debugOutput(plat::widenBytes(trace.str()));
  }
  if (!anyPredefined) {
    plat::debugOutput(L"Network: No predefined network adapter found !\n");
  }
  started_ = true;
}

// The records are complete before the first adapter exists and never change
// afterwards: every adapter refers to its record by address.
void NetworkImpl::discover(const NetworkConfiguration& configuration) {
  if (backend_ == nullptr) {
    return;
  }
  for (const LinkInfo& link : backend_->links()) {
    const bool kept = link.loopback ? configuration.includeLoopback
                                    : link.ethernet && (link.hasDevice || configuration.includeVirtual);
    if (!kept) {
      continue;
    }
    AdapterRecord record;
    record.link = link;
    for (const PredefinedAdapter& entry : configuration.predefined) {
      if (entry.bus == link.bus && entry.device == link.device && entry.function == link.function) {
        record.customName = entry.customName;
        break;
      }
    }
    // Addresses that are there already can be removed as temporary ones.
    if (const auto present = backend_->addresses(link.index)) {
      static std::uint32_t nextContext = 0x40000000;
      for (const IPConfigurationPair& pair : *present) {
        record.startContexts.emplace(pair.first.text, nextContext++);
      }
    }
    records_.push_back(std::move(record));
  }
}

// The host's firewall belongs to the machine's administrator, not to the
// console software: the request is only recorded.
void NetworkImpl::setICMPEnabled(bool enable) {
  services_.log(kSysInfo, std::wstring(L"ICMP answers were asked to be ") + (enable ? L"enabled" : L"disabled") +
                              L"; the firewall of this machine is left as it is.");
}

void NetworkImpl::setFirewallEnabled(bool enable) {
  services_.log(kSysInfo, std::wstring(L"The firewall was asked to be ") + (enable ? L"enabled" : L"disabled") +
                              L"; the firewall of this machine is left as it is.");
}

const zelk::GenericCollection& NetworkImpl::getCollection(std::size_t index) const {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return adapters_;
}

zelk::GenericCollection& NetworkImpl::getCollection(std::size_t index) {
  if (index != 0) {
    zelk::detail::throwInvalidIndex();
  }
  return adapters_;
}

void NetworkImpl::searchCollections(zelk::ConstSearch& search) const {
  adapters_.searchCollection(adapters_.getName(), search);
}

void NetworkImpl::searchCollections(zelk::Search& search) { adapters_.searchCollection(adapters_.getName(), search); }

void NetworkImpl::addressesChanged() {
  for (std::size_t i = 0; i < adapters_.getCount(); ++i) {
    adapters_.getAt(i).notifyAddressChange();
    adapters_.getAt(i).initialiseIPConfigurations();
  }
}

void NetworkImpl::routesChanged() {
  for (std::size_t i = 0; i < adapters_.getCount(); ++i) {
    adapters_.getAt(i).notifyRouteChange();
    adapters_.getAt(i).initialiseGatewayConfigurations();
  }
}

void NetworkImpl::startThread() {
  std::promise<void> running;
  std::future<void> ready = running.get_future();
  thread_ = plat::Thread::start(L"NetworkThread", [this, &running]() {
    plat::ensureMessageQueue();
    running.set_value();
    return runThread();
  });
  ready.wait();
}

void NetworkImpl::stopThread() {
  if (!thread_) {
    return;
  }
  plat::postThreadMessage(thread_->id(), kMsgStop, 0, 0);
  thread_->join();
  thread_.reset();
}

std::uint32_t NetworkImpl::runThread() {
  const int fd = backend_ != nullptr ? backend_->changeDescriptor() : -1;
  plat::DescriptorWait changes(fd, plat::WaitDirection::readable);
  plat::Waitable* objects[] = {&changes};
  const std::span<plat::Waitable* const> watched(objects, fd >= 0 ? 1 : 0);
  for (;;) {
    const std::uint32_t woke = plat::msgWaitForMultipleObjects(watched, plat::INFINITE, plat::QS_ALLPOSTMESSAGE);
    if (woke == plat::WAIT_OBJECT_0 && fd >= 0) {
      const AdapterBackend::Changes seen = backend_->readChanges();
      if (started_ && seen.addresses && addressFire_) {
        addressFire_();
      }
      if (started_ && seen.routes && routeFire_) {
        routeFire_();
      }
      continue;
    }
    if (woke == plat::WAIT_FAILED) {
      continue;
    }
    plat::Msg msg;
    while (plat::peekMessage(msg, plat::PM_REMOVE)) {
      if (msg.hwnd == 0 && msg.message == kMsgStop) {
        dropPending();
        return 0;
      }
      handle(msg);
    }
  }
}

// Requests still queued when the thread stops are not carried out; they
// are freed. Window messages still run.
void NetworkImpl::dropPending() {
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    if (msg.hwnd != 0) {
      plat::dispatchMessage(msg);
    } else if (isAdapterRequest(msg.message)) {
      plat::dropOwned(msg.wParam);
    }
  }
}

void NetworkImpl::handle(const plat::Msg& msg) {
  if (msg.hwnd != 0) {
    plat::dispatchMessage(msg);
    return;
  }
  if (!isAdapterRequest(msg.message)) {
    return;
  }
  const std::unique_ptr<AdapterRequest> request = plat::takeOwned<AdapterRequest>(msg.wParam);
  if (!request) {
    return;
  }
  NetworkAdapterImpl* adapter = request->adapter;
  switch (msg.message) {
    case kMsgSetDhcp:
      adapter->setDHCP();
      break;
    case kMsgReleaseDhcp:
      adapter->releaseDHCP();
      break;
    case kMsgRenewDhcp:
      adapter->renewDHCP();
      break;
    case kMsgSetStatic:
      adapter->setStatic(request->address.first, request->address.second);
      break;
    default:
      break;
  }
}

}  // namespace network
