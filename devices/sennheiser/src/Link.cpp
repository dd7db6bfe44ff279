/*
 * Finds receivers on one adapter, keeps asking them for their state and passes what they say to
 * the sink, using three threads. The discovery thread sends queries, ages silent devices and
 * refreshes known ones; for a device it finds, it opens the sockets, fills the table and queues an
 * event. The pump thread turns those events into connect and disconnect calls, while the reader
 * thread looks up each datagram's sender in the table and decodes it straight into the sink. Sink
 * calls therefore come from more than one thread. The pump must run before discovery starts, and
 * at shutdown discovery must end before the pump does.
 */
#include "Link.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <future>
#include <thread>

#include "Protocol.h"
#include "platform/debug_output.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"

namespace sennheiser {

namespace {

void trace(const std::string& text) { plat::debugOutput(plat::fromUtf8(text)); }

// Gives nothing for text that is no address or a port outside 0 to 65535, so the cast to 16 bits
// cannot cut a port. Port 0 passes here; openReader refuses it itself.
std::optional<plat::SocketAddress> parseAddress(const std::string& ip, std::int32_t port) {
  auto address = plat::SocketAddress::parse(plat::fromUtf8(ip));
  if (!address || port < 0 || port > 65535) return std::nullopt;
  address->port = static_cast<std::uint16_t>(port);
  return address;
}

// Travels through the pump's message queue as an owned pointer in wParam. It holds its own copies
// of the texts because the description they come from may be gone when the pump delivers them.
struct EventRecord {
  std::string text1, text2, text3;
};

}  // namespace

// ---- adapter

std::optional<AdapterAddress> findAdapter(const std::string& adapterName) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return std::nullopt;
  std::optional<AdapterAddress> result;
  for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // getifaddrs lists an interface once per address, and an entry may have no address at all, so
    // the null test has to come before the family is read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || adapterName != entry->ifa_name) {
      continue;
    }
    AdapterAddress adapter;
    adapter.address = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    if (entry->ifa_netmask != nullptr) {
      // Without a netmask the mask stays 0, and startLink then refuses the adapter.
      adapter.mask = ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_netmask)->sin_addr.s_addr);
    }
    result = adapter;
    // Leaves the loop rather than the function, so the list is freed on this path too.
    break;
  }
  freeifaddrs(list);
  return result;
}

std::string dottedAddress(std::uint32_t address) {
  return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// ---- discovery

void mDNSServer::openSocket(const std::string& localAddress) {
  std::lock_guard guard(lock_);
  localAddress_ = localAddress;
  try {
    socket_ = plat::Socket::open(plat::Socket::Type::datagram);
  } catch (const std::system_error& error) {
    // open_ is left as it was, false on a first start. sendQuery and drainAnswers then return at
    // once, while the link itself still starts.
    trace("mDNSServer : Could not create send socket : " + std::to_string(error.code().value()) + "\n");
    return;
  }
  open_ = true;
  // The system refuses to send to a broadcast address from a socket without this option.
  socket_.setBroadcast(true);
}

void mDNSServer::setCallbacks(Callback found, Callback lost) {
  found_ = std::move(found);
  lost_ = std::move(lost);
}

void mDNSServer::sendQuery() {
  const auto query = discoveryQuery();
  std::lock_guard guard(lock_);
  // Worked out anew for each query from the address given to openSocket; before that call there is
  // nowhere to send to.
  const auto destination = parseAddress(broadcastAddress(localAddress_), kMdnsPort);
  if (!open_ || !destination) return;
  const plat::IoResult sent = socket_.sendTo(query, *destination);
  if (!sent.ok()) {
    trace("mDNSServer :Socket send failed with error code : " + std::to_string(sent.error) + "\n");
  }
}

void mDNSServer::drainAnswers() {
  for (;;) {
    // One byte more than an answer may have, to tell an oversized one.
    std::vector<std::uint8_t> answer(kMaxAnswerBytes + 1, 0);
    {
      std::lock_guard guard(lock_);
      if (!open_) return;
      plat::SocketAddress from;
      const plat::IoResult got = socket_.receiveFrom(answer, from);
      // The only way out once the socket is open: an error or no bytes. An empty socket has to
      // report at once, since a blocking read would hold the lock and stall the discovery thread.
      if (!got.ok() || got.bytes == 0) return;
      // Cuts the buffer to what arrived, so the size checks here and in parseAnswer count received
      // bytes and not the zero filling.
      answer.resize(got.bytes);
    }
    if (answer.size() > kMaxAnswerBytes) continue;  // no receiver answers with more
    // Called with the lock released, because handleAnswer takes it again itself.
    if (matchAnswer(answer)) handleAnswer(answer);
  }
}

void mDNSServer::handleAnswer(const std::vector<std::uint8_t>& answer) {
  const auto fields = parseAnswer(answer);
  if (!fields) {
    trace("mDNSServer : Decoding error - wrong size !\n");
    return;
  }
  std::shared_ptr<SSCDevice> device;
  bool report = false;
  SSCDeviceDTO description;
  {
    std::lock_guard guard(lock_);
    // Indexing creates a null entry for a new key. It is filled before the lock is released, so
    // ageDevices and find never meet a null record.
    auto& entry = discoveredDevices_[fields->domainName];
    if (!entry) {
      entry = std::make_shared<SSCDevice>();
      entry->lastSeen = clock_->tick();
    }
    device = entry;
    // A device that answers from a new address is reported found there, so
    // the controller follows it.
    const bool moved = device->ipAddress != fields->ipAddress || device->port != fields->port;
    // Must be worked out before the fields below are overwritten. A known device answering from
    // the same address is not reported again; one that moved, or was reported lost, is.
    report = !device->notified || moved;
    device->domainName = fields->domainName;
    device->additionalName = fields->additionalName;
    device->ipAddress = fields->ipAddress;
    device->identifier = fields->identifier;
    device->model = fields->model;
    device->txtVersion = fields->txtVersion;
    device->port = fields->port;
    device->vendor = "Sennheiser";
    description.setFromDevice(device);
  }
  // Runs without the lock, as the callback takes the controller's table lock and sends requests.
  // The description is a copy, so the callback does not depend on the shared record.
  if (report && found_) found_(description);
  std::lock_guard guard(lock_);
  // Stamped after the callback, so time spent there does not count as silence.
  device->lastSeen = clock_->tick();
  device->notified = true;
}

void mDNSServer::ageDevices() {
  std::vector<SSCDeviceDTO> lost;
  {
    std::lock_guard guard(lock_);
    const std::uint32_t now = clock_->tick();
    for (auto& [key, device] : discoveredDevices_) {
      // Ages are checked right after each round of answers, and rounds lie a little over 10000 ms
      // apart. A device that misses one round is thus about 10200 ms old, over the limit, and is
      // lost at once.
      if (device->notified && elapsed(device->lastSeen, now) > 4000) {
        SSCDeviceDTO description;
        description.setFromDevice(device);
        lost.push_back(description);
        // The record stays in the map: the loss is reported once, and the next answer counts as a
        // new find.
        device->notified = false;
      }
    }
  }
  for (const auto& description : lost) {
    if (lost_) lost_(description);
  }
}

std::optional<SSCDeviceDTO> mDNSServer::find(const std::string& deviceKey) {
  std::lock_guard guard(lock_);
  const auto found = discoveredDevices_.find(deviceKey);
  if (found == discoveredDevices_.end()) return std::nullopt;
  SSCDeviceDTO description;
  description.setFromDevice(found->second);
  return description;
}

// ---- requests

bool Encoder::openSender(std::int32_t port) {
  std::lock_guard guard(lock_);
  if (senders_.count(port) != 0) return true;
  // Port 0 is refused because bind would then pick any free port, and requests must leave from the
  // device's own number.
  if (port <= 0 || port > 65535) return false;
  plat::Socket socket = plat::Socket::open(plat::Socket::Type::datagram);
  // Needed before bind, here and in openReader: both bind the same port number, one on every
  // address and one on the adapter's, and the second bind would fail otherwise. Linux gives
  // datagrams for the adapter's address to the more exactly bound reader.
  socket.setReuseAddress(true);
  const int error = socket.bind(plat::SocketAddress::any(static_cast<std::uint16_t>(port)));
  if (error != 0) {
    trace("SSC: UDPSender : Could not bind : " + std::to_string(error) + "\n");
    return false;
  }
  senders_.emplace(port, std::move(socket));
  return true;
}

void Encoder::sendText(const SSCDeviceDTO& device, const std::string& text) {
  std::lock_guard guard(lock_);
  const auto sender = senders_.find(device.port);
  const auto destination = parseAddress(device.ipAddress, device.port);
  if (sender == senders_.end() || !destination || text.empty()) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  sender->second.sendTo(std::span(bytes, std::min(text.size(), kMaxRequestBytes)), *destination);
}

// Sends 19 separate datagrams, 12 queries and 7 subscriptions, so repeating it also renews the
// subscriptions.
void Encoder::refreshDevice(const SSCDeviceDTO& device) {
  for (const auto& request : refreshRequests()) sendText(device, request);
}

void Encoder::identify(const SSCDeviceDTO& device, std::uint32_t receiver) {
  sendText(device, identifyRequest(receiver));
}

void Encoder::setOutputLevel(const SSCDeviceDTO& device, std::uint32_t output, std::int32_t level) {
  sendText(device, setOutputLevelRequest(output, level));
}

// ---- answers

bool Decoder::openReader(const std::string& localAddress, std::int32_t port) {
  std::lock_guard guard(lock_);
  if (readers_.count(port) != 0) return true;
  const auto local = parseAddress(localAddress, port);
  if (!local || port <= 0) return false;
  plat::Socket socket = plat::Socket::open(plat::Socket::Type::datagram);
  socket.setReuseAddress(true);
  const int error = socket.bind(*local);
  if (error != 0) {
    plat::debugOutput(L"SSC: UDPReader : Could not create socket : " + std::to_wstring(error) + L"\n");
    return false;
  }
  readers_.emplace(port, std::move(socket));
  return true;
}

void Decoder::readAll() {
  for (;;) {
    std::vector<std::pair<std::string, std::string>> datagrams;
    {
      std::lock_guard guard(lock_);
      // Takes at most one datagram per socket in each pass and repeats until a pass brings none,
      // so a busy port cannot shut out the others.
      for (auto& [port, socket] : readers_) {
        std::vector<std::uint8_t> buffer(kMaxSscAnswerBytes, 0);
        plat::SocketAddress from;
        const plat::IoResult got = socket.receiveFrom(buffer, from);
        if (!got.ok()) {
          // Having nothing to read is the normal case and is not traced.
          if (!got.wouldBlock()) {
            plat::debugOutput(L"SSC: UDPReader : Could not read : " + std::to_wstring(got.error) + L"\n");
          }
          continue;
        }
        if (got.bytes == 0) continue;
        datagrams.emplace_back(plat::toUtf8(from.toString()),
                               std::string(reinterpret_cast<const char*>(buffer.data()), got.bytes));
      }
    }
    if (datagrams.empty()) return;
    // Must stay outside the lock. onDatagram takes the table lock, while onDeviceFound holds the
    // table lock and takes this one in openReader; nesting them here the other way round could
    // block both threads for good.
    for (const auto& [address, text] : datagrams) onDatagram(address, text);
  }
}

void Decoder::onDatagram(const std::string& address, const std::string& text) {
  const std::string deviceKey = controller_->findDeviceKey(address);
  // The sender is not in the device table, so there is no key to report its values under and the
  // datagram is dropped.
  if (deviceKey.empty()) {
    trace("Device not found !\n");
    return;
  }
  decodeAnswer(deviceKey, text, *events_);
}

// ---- controller

SennheiserLinkController::SennheiserLinkController(ISennheiserLinkEvents* events, std::string adapterName,
                                                   std::shared_ptr<LinkClock> clock)
    : decoder_(events, this),
      discovery_(clock),
      events_(events),
      adapterName_(std::move(adapterName)),
      clock_(std::move(clock)) {}

// Joins threads still running before the members they use are destroyed; after an earlier shutdown
// it does nothing.
SennheiserLinkController::~SennheiserLinkController() { shutdown(); }

bool SennheiserLinkController::startLink(const std::string& adapterName) {
  trace("PROT : Starting Sennheiser SSC\n");
  const auto adapter = findAdapter(adapterName);
  if (!adapter || adapter->address == 0 || adapter->mask == 0) return false;
  localAddress_ = dottedAddress(adapter->address);
  // A running link is stopped only after the new adapter has passed the checks, so a wrong name
  // leaves it running.
  if (threadsStarted_) shutdown();
  const bool started = runLink(localAddress_);
  if (started) trace("PROT : Sennheiser SSC started !\n");
  return started;
}

bool SennheiserLinkController::runLink(const std::string& localAddress) {
  // Set before any thread starts, since the discovery and reader loops end as soon as they see it
  // false.
  running_ = true;
  // The pump and its queue exist before the thread that posts to it starts,
  // so a device found at once keeps its event.
  std::promise<void> ready;
  auto queued = ready.get_future();
  pumpThread_ = plat::Thread::start(L"SSCEventPump", [this, &ready] {
    plat::ensureMessageQueue();
    ready.set_value();
    eventPump();
    return 0U;
  });
  // Keeps this frame alive while the pump thread uses ready, which it holds by reference, and
  // makes sure that thread has its queue.
  queued.wait();
  discovery_.openSocket(localAddress);
  // Set before the discovery thread exists, because the callbacks are read there without a lock.
  discovery_.setCallbacks([this](const SSCDeviceDTO& device) { onDeviceFound(device); },
                          [this](const SSCDeviceDTO& device) { onDeviceLost(device); });
  discoveryThread_ = plat::Thread::start(L"SSCDiscovery", [this] {
    discoveryLoop();
    return 0U;
  });
  readerThread_ = plat::Thread::start(L"SSCReader", [this] {
    readerLoop();
    return 0U;
  });
  threadsStarted_ = true;
  return true;
}

void SennheiserLinkController::discoveryLoop() {
  std::uint32_t discoveryStamp = clock_->tick();
  std::uint32_t refreshStamp = discoveryStamp;
  // The short first intervals send a query after about 100 ms and a refresh after about 300 ms;
  // later rounds wait 10000 and 3000 ms, counted from the end of the round before.
  std::uint32_t discoveryInterval = 100;
  std::uint32_t refreshInterval = 300;
  while (running_) {
    if (elapsed(discoveryStamp, clock_->tick()) > discoveryInterval) {
      discovery_.sendQuery();
      events_->tick();
      // Gives the receivers 200 ms to answer before the socket is drained. Ageing has to follow
      // the drain, or devices that have just answered would be judged by their old stamps.
      clock_->sleep(200);
      discovery_.drainAnswers();
      discovery_.ageDevices();
      discoveryStamp = clock_->tick();
      discoveryInterval = 10000;
    }
    if (elapsed(refreshStamp, clock_->tick()) > refreshInterval) {
      refreshAllDevices();
      refreshStamp = clock_->tick();
      refreshInterval = 3000;
    }
    clock_->sleep(30);
  }
}

void SennheiserLinkController::readerLoop() {
  while (running_) {
    decoder_.readAll();
    // Keeps the loop from spinning on empty sockets and limits how long shutdown waits for it.
    clock_->sleep(10);
  }
}

// Runs until the end message, which shutdown always posts, so that every
// event posted before it is delivered or freed here.
void SennheiserLinkController::eventPump() {
  plat::Msg msg;
  while (plat::getMessage(msg)) {
    if (msg.message == kEndPump) break;
    // Takes the record over from the message, so it is freed at the end of each turn whether or
    // not a sink call is made.
    const std::unique_ptr<EventRecord> record = plat::takeOwned<EventRecord>(msg.wParam);
    if (!record) continue;
    if (msg.message == kDeviceFound) {
      events_->deviceConnected(record->text1, record->text2, record->text3);
    } else if (msg.message == kDeviceLost) {
      events_->deviceDisconnected(record->text1, record->text2, record->text3);
    }
  }
  // Events still queued at the end are dropped with their records.
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    // Only these two messages carry a record in wParam; the end message carries 0.
    if (msg.message == kDeviceFound || msg.message == kDeviceLost) {
      plat::dropOwned(msg.wParam);
    }
  }
}

void SennheiserLinkController::postEvent(std::uint32_t number, const SSCDeviceDTO& device) {
  // Before the pump starts and after shutdown there is no queue to post to, so the event is
  // dropped.
  if (!pumpThread_) return;
  // The sink receives the device key as both first and second text, and "ip:port" as the third.
  auto record = std::make_unique<EventRecord>(EventRecord{device.domainName, device.domainName, device.address});
  // Not posted (queue full, pump gone): the record is freed here.
  plat::postThreadOwned(pumpThread_->id(), number, record);
}

void SennheiserLinkController::onDeviceFound(const SSCDeviceDTO& device) {
  // The mutex is recursive because refreshAllDevices, called below, locks it again on the same
  // thread.
  std::lock_guard guard(tableLock_);
  // One request and one answer socket per port in use, so devices on
  // different ports are all served.
  encoder_.openSender(device.port);
  decoder_.openReader(localAddress_, device.port);
  // Sent after the reader socket is open, so the answers have somewhere to arrive. A fast answer
  // is not lost: the reader's findDeviceKey waits for the table lock until the entry below is in
  // place.
  encoder_.refreshDevice(device);
  // A device found again at another address is followed there.
  deviceTable_[device.domainName] = device;
  postEvent(kDeviceFound, device);
  refreshAllDevices();
}

void SennheiserLinkController::onDeviceLost(const SSCDeviceDTO& device) {
  std::lock_guard guard(tableLock_);
  // The table entry remains, so the device is still refreshed and its datagrams still find their
  // key.
  postEvent(kDeviceLost, device);
}

void SennheiserLinkController::refreshAllDevices() {
  std::lock_guard guard(tableLock_);
  for (const auto& [key, device] : deviceTable_) encoder_.refreshDevice(device);
}

std::string SennheiserLinkController::findDeviceKey(const std::string& address) {
  std::lock_guard guard(tableLock_);
  for (const auto& [key, device] : deviceTable_) {
    // An exact comparison of texts, so a known device sending from another port is not recognised.
    if (device.address == address) return device.domainName;
  }
  return {};
}

bool SennheiserLinkController::shutdown() {
  if (!threadsStarted_) return true;
  events_->log("PROT : Shutting down Sennheiser SSC");
  running_ = false;
  // Joined first because this thread posts the device events; the end message is then the last one
  // in the queue. The wait can include the 200 ms pause of a discovery round.
  discoveryThread_->join();
  discoveryThread_.reset();
  // A full queue empties as the pump works: retry until the end message is in.
  while (plat::postThreadMessage(pumpThread_->id(), kEndPump, 0, 0) == plat::PostResult::queueFull) {
    std::this_thread::yield();
  }
  // Only now is every event posted earlier delivered or freed.
  pumpThread_->join();
  pumpThread_.reset();
  // The reader may still call the sink up to this join, so the sink has to outlive shutdown.
  readerThread_->join();
  readerThread_.reset();
  events_->log("PROT : Sennheiser SSC shut down");
  threadsStarted_ = false;
  return true;
}

}  // namespace sennheiser
