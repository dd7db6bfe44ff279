#include "coredriver/Service.h"

#include <algorithm>
#include <system_error>

#include "coredriver/NetworkError.h"
#include "platform/handle.h"
#include "platform/message_queue.h"
#include "platform/thread.h"

namespace coredriver {

namespace {

std::wstring widen(const char* text) {
  std::wstring wide;
  for (; *text != '\0'; ++text) wide += static_cast<wchar_t>(static_cast<unsigned char>(*text));
  return wide;
}

bool ready(int fd, plat::WaitDirection direction) {
  plat::DescriptorWait wait(fd, direction);
  return plat::waitForSingleObject(wait, 0) == plat::WAIT_OBJECT_0;
}

}  // namespace

// The states reach the service's private steps through this class.
class ServiceStateImpl : public ServiceState {
 protected:
  static void initializeService(Service& s) {
    s.onInitialize();
    s.setState(serviceStateInitialized(), true);
  }
  static void connectFromInitialized(Service& s) {
    if (!s.openSocket()) {
      s.setState(serviceStateFailed(), true);
      return;
    }
    try {
      s.startConnect();
      s.setState(serviceStateWaitForConnect(), true);
    } catch (const NetworkException&) {
      s.reportFailure();
      if (&s.state() != &serviceStateFailed()) s.setState(serviceStateFailed(), true);
    }
  }
  static void connectFromFailed(Service& s) {
    if (!s.mayConnect() || !s.openSocket()) return;
    try {
      // A retry gets the whole time-out, not what the last attempt left.
      s.tickCount_ = 0;
      s.startConnect();
      s.setState(serviceStateWaitForConnect(), false);
    } catch (const NetworkException&) {
      s.closeSocket();
    }
  }
  static void deinitializeService(Service& s) {
    s.queue_.clear();
    s.unsent_.reset();
    s.onDeinitialize();
    s.setState(serviceStateUninitialized(), true);
  }
  static void failService(Service& s, bool notify) {
    s.closeSocket();
    s.onFailed();
    s.setState(serviceStateFailed(), notify);
  }
  static void closeService(Service& s, const ServiceState& next) {
    s.closeSocket();
    s.setState(next, true);
  }
  static void connectTimeout(Service& s) {
    if (++s.tickCount_ <= Service::kTicksPerRetry) return;
    s.tickCount_ = 0;
    s.closeSocket();
    s.reportFailure();
    s.setState(serviceStateFailed(), false);
  }
  static void retryTick(Service& s) {
    if (++s.tickCount_ % Service::kTicksPerRetry == 0) s.state().connect(s);
  }
  static void finishConnect(Service& s) { s.finishConnect(); }
  static void receive(Service& s) { s.receive(); }
  static void becomeWritable(Service& s) {
    s.writable_ = true;
    try {
      s.sendQueued();
    } catch (const NetworkException& e) {
      s.failFromException(e.getMessage());
    }
  }
  static void sendOrDrop(Service& s) { s.sendOrDrop(); }
  static void sendFromCaller(Service& s, std::span<const std::uint8_t> message) { s.sendFromCaller(message); }
  static void tickStarted(Service& s) {
    try {
      s.onTick();
    } catch (const NetworkException& e) {
      s.failFromException(e.getMessage());
    }
  }
};

namespace {

class Uninitialized final : public ServiceStateImpl {
 public:
  void initialize(Service& s) const override { initializeService(s); }
  const wchar_t* name() const override { return L"Uninitialized"; }
};

class Initialized final : public ServiceStateImpl {
 public:
  void connect(Service& s) const override { connectFromInitialized(s); }
  void stop(Service& s) const override { s.shutdown(); }
  void close(Service& s) const override { s.setState(serviceStateUninitialized(), true); }
  void deinitialize(Service& s) const override { deinitializeService(s); }
  void fail(Service& s) const override { failService(s, true); }
  const wchar_t* name() const override { return L"Initialized"; }
};

class WaitForConnect final : public ServiceStateImpl {
 public:
  void connected(Service& s) const override { finishConnect(s); }
  void tick(Service& s) const override { connectTimeout(s); }
  void fail(Service& s) const override { failService(s, false); }
  void stop(Service& s) const override { s.shutdown(); }
  void close(Service& s) const override { closeService(s, serviceStateInitialized()); }
  const wchar_t* name() const override { return L"WaitForConnect"; }
};

class Started final : public ServiceStateImpl {
 public:
  void readable(Service& s) const override { receive(s); }
  void writable(Service& s) const override { becomeWritable(s); }
  void send(Service& s) const override { sendOrDrop(s); }
  void send(Service& s, std::span<const std::uint8_t> message) const override { sendFromCaller(s, message); }
  void tick(Service& s) const override { tickStarted(s); }
  void fail(Service& s) const override { failService(s, true); }
  void stop(Service& s) const override { s.shutdown(); }
  void close(Service& s) const override { closeService(s, serviceStateInitialized()); }
  const wchar_t* name() const override { return L"Started"; }
};

class DataPending final : public ServiceStateImpl {
 public:
  void readable(Service& s) const override { receive(s); }
  void writable(Service& s) const override { becomeWritable(s); }
  void send(Service& s) const override { sendOrDrop(s); }
  void send(Service& s, std::span<const std::uint8_t> message) const override { sendFromCaller(s, message); }
  void fail(Service& s) const override { failService(s, true); }
  void stop(Service& s) const override {
    s.setState(serviceStateStarted(), true);
    s.shutdown();
  }
  const wchar_t* name() const override { return L"DataPending"; }
};

class Failed final : public ServiceStateImpl {
 public:
  void tick(Service& s) const override { retryTick(s); }
  void connect(Service& s) const override { connectFromFailed(s); }
  void stop(Service& s) const override { s.shutdown(); }
  void close(Service& s) const override { s.setState(serviceStateInitialized(), true); }
  const wchar_t* name() const override { return L"Failed"; }
};

}  // namespace

void ServiceState::send(Service& service, std::span<const std::uint8_t> message) const {
  service.queueMessage(Message(message.begin(), message.end()));
}

void ServiceState::failNow(Service& service) const { service.setState(serviceStateFailed(), true); }

const ServiceState& serviceStateUninitialized() {
  static const Uninitialized state;
  return state;
}
const ServiceState& serviceStateInitialized() {
  static const Initialized state;
  return state;
}
const ServiceState& serviceStateWaitForConnect() {
  static const WaitForConnect state;
  return state;
}
const ServiceState& serviceStateStarted() {
  static const Started state;
  return state;
}
const ServiceState& serviceStateDataPending() {
  static const DataPending state;
  return state;
}
const ServiceState& serviceStateFailed() {
  static const Failed state;
  return state;
}

// ---------------------------------------------------------------------------

Service::Service(ServiceHost& host) : host_(host), state_(&serviceStateUninitialized()) {}

Service::~Service() = default;

void Service::shutdown() { state_->close(*this); }

void Service::initialize(ServiceConnection& connection, std::int32_t index) {
  connectionThread_.adopt();
  connection_ = &connection;
  index_ = index;
  reader_ = std::make_unique<FrameReader>(payloadLimit());
  state_->initialize(*this);
}

void Service::deinitialize() { state_->deinitialize(*this); }
void Service::connect() {
  connectionThread_.check("connect");
  state_->connect(*this);
}
void Service::stop() { state_->stop(*this); }
void Service::tick() {
  connectionThread_.check("tick");
  state_->tick(*this);
}

void Service::fail() {
  writable_ = false;
  state_->fail(*this);
}

bool Service::wantsReadable() const { return socket_.valid() && !connecting_; }
bool Service::wantsWritable() const { return socket_.valid() && (connecting_ || !writable_); }

void Service::handleNetworkEvents() {
  connectionThread_.check("handle network events");
  if (!socket_.valid()) return;
  if (connecting_) {
    if (ready(socket_.fd(), plat::WaitDirection::writable)) state_->connected(*this);
    return;
  }
  if (ready(socket_.fd(), plat::WaitDirection::readable)) state_->readable(*this);
  if (socket_.valid() && !writable_ && ready(socket_.fd(), plat::WaitDirection::writable)) state_->writable(*this);
}

Message Service::makeMessage(std::uint16_t type, std::uint32_t length) const {
  Message message(kHeaderSize + length);
  MessageHeader{0, serviceId(), type, length}.encode(message.data());
  return message;
}

Message Service::makeEmptyMessage(std::uint16_t type) const { return makeMessage(type, 0); }

void Service::queueMessage(Message message) {
  connectionThread_.check("queue a message");
  if (message.size() < kHeaderSize) return;
  queue_.push_back(std::move(message));
  state_->send(*this);
}

void Service::sendMessage(std::span<const std::uint8_t> message) {
  connectionThread_.check("send a message");
  if (message.size() < kHeaderSize) return;
  state_->send(*this, message);
}

bool Service::postToSelf(std::uintptr_t first, std::intptr_t second) {
  if (connection_ == nullptr) return false;
  return plat::postThreadMessage(connection_->thread(),
                                 ServiceConnection::kFirstServiceMessage + static_cast<std::uint32_t>(index_), first,
                                 second) == plat::PostResult::ok;
}

void Service::setState(const ServiceState& state, bool notify) {
  if (notify) {
    host_.publishState(*this, state.name());
    if (host_.traceChanges()) {
      host_.log(ServiceHost::LogType::sysInfo, L"Service : " + widen(name()) + L" changed from state : " +
                                                   state_->name() + L" to : " + state.name());
    }
  }
  state_ = &state;
}

void Service::closeSocket() {
  socket_.close();
  connecting_ = false;
  if (reader_) reader_->reset();
  // A message cut off in the middle cannot go on in a new connection; one
  // not begun waits at the front of the queue.
  if (unsent_ && unsentOffset_ == 0) queue_.push_front(std::move(*unsent_));
  unsent_.reset();
  unsentOffset_ = 0;
}

void Service::reportFailure() {
  if (connection_ != nullptr) {
    connection_->failAll();
  } else {
    fail();
  }
}

bool Service::mayConnect() const { return connection_ != nullptr && connection_->mayConnect(index_); }

bool Service::openSocket() {
  try {
    socket_ = plat::Socket::open(isDatagram() ? plat::Socket::Type::datagram : plat::Socket::Type::stream);
    return true;
  } catch (const std::system_error& error) {
    logSocketError(240, error.code().value());
    return false;
  }
}

void Service::configureSocket() {
  auto check = [this](int line, int error) {
    if (error == 0) return;
    logSocketError(line, error);
    throw NetworkExceptionImpl(error);
  };
  if (isDatagram()) {
    check(918, socket_.setReuseAddress(true));
    check(927, socket_.setBroadcast(true));
    check(941, socket_.bind(plat::SocketAddress::any(connection_->localDatagramPort())));
  } else {
    check(518, socket_.setReuseAddress(true));
    check(528, socket_.setNoDelay(true));
    // A send buffer that takes the largest message whole: the system's own
    // starts small on a network link and grows only with the traffic, so a
    // large message would be cut short and finished at a later write event.
    // (The system keeps room for its bookkeeping beside the bytes.)
    const std::size_t largest = largestMessage();
    if (largest > 0) check(530, socket_.setSendBufferSize(static_cast<int>(std::min<std::size_t>(largest, 1U << 30))));
  }
}

void Service::startConnect() {
  configureSocket();
  const int result = socket_.connect(plat::SocketAddress{connection_->coreAddress(), connection_->portOf(*this)});
  if (result != 0 && result != EINPROGRESS) {
    if (result != connection_->lastConnectError) {
      logSocketError(284, result);
      connection_->lastConnectError = result;
    }
    throw NetworkExceptionImpl(result);
  }
  // Both a stream connect under way and a datagram socket report the end of
  // the connect through the socket becoming writable.
  connecting_ = true;
  writable_ = false;
}

void Service::finishConnect() {
  tickCount_ = 0;
  connecting_ = false;
  const int error = socket_.connectResult();
  if (error != 0) {
    closeSocket();
    reportFailure();
    setState(serviceStateFailed(), false);
    return;
  }
  setState(serviceStateStarted(), true);
  bool next = false;
  try {
    next = onConnected();
  } catch (const NetworkException& e) {
    failFromException(e.getMessage());
    return;
  }
  if (next && connection_ != nullptr) connection_->connectNext(index_);
}

void Service::sendQueued() {
  while (writable_ && socket_.valid()) {
    if (!unsent_) {
      if (queue_.empty()) return;
      unsent_ = std::move(queue_.front());
      queue_.pop_front();
      unsentOffset_ = 0;
    }
    const auto rest = std::span<const std::uint8_t>(*unsent_).subspan(unsentOffset_);
    const plat::IoResult result = socket_.send(rest);
    if (result.ok()) {
      unsentOffset_ += result.bytes;
      if (unsentOffset_ >= unsent_->size()) {
        unsent_.reset();
        unsentOffset_ = 0;
      }
    } else if (result.wouldBlock()) {
      // Kept, and sent first when the socket has room again.
      writable_ = false;
    } else {
      throw NetworkExceptionImpl(result.error);
    }
  }
}

void Service::sendFromCaller(std::span<const std::uint8_t> message) {
  if (!writable_ || !socket_.valid() || unsent_ || !queue_.empty()) {
    // Behind what waits, or until there is room: as a queued copy.
    queueMessage(Message(message.begin(), message.end()));
    return;
  }
  const plat::IoResult result = socket_.send(message);
  if (result.ok() && result.bytes >= message.size()) return;
  // What did not leave is kept as sendQueued keeps it: the whole message
  // with the count already sent, so a connection that ends meanwhile drops
  // it if it was cut off and sends it again if none of it left.
  unsent_.emplace(message.begin(), message.end());
  unsentOffset_ = result.ok() ? result.bytes : 0;
  if (result.wouldBlock()) {
    writable_ = false;
    return;
  }
  try {
    if (!result.ok()) throw NetworkExceptionImpl(result.error);
    sendQueued();
  } catch (const NetworkException& e) {
    failFromException(e.getMessage());
  }
}

void Service::sendOrDrop() {
  if (writable_) {
    try {
      sendQueued();
    } catch (const NetworkException& e) {
      failFromException(e.getMessage());
    }
    return;
  }
  if (queue_.size() >= static_cast<std::size_t>(queueLimit_)) {
    host_.trace(L"Service : Buffers deleted\n");
    queue_.clear();
  }
}

void Service::receive() {
  if (isDatagram()) {
    receiveDatagram();
    return;
  }
  const bool pending = reader_->inPayload();
  const FrameReader::Step step =
      reader_->readOnce([this](std::span<std::uint8_t> room) { return socket_.receive(room); });
  switch (step) {
    case FrameReader::Step::partial:
    case FrameReader::Step::wouldBlock: return;
    case FrameReader::Step::header: setState(serviceStateDataPending(), false); return;
    case FrameReader::Step::message:
      if (pending) setState(serviceStateStarted(), false);
      heardTheCore();
      try {
        onMessage(reader_->header(), reader_->payload());
      } catch (const NetworkException& e) {
        failFromException(e.getMessage());
      }
      return;
    case FrameReader::Step::closed:
      // A closed socket stays readable: the link fails now instead of
      // reading nothing for ever.
      host_.trace(L"Service : " + widen(name()) + L" connection closed by the core\n");
      reportFailure();
      return;
    case FrameReader::Step::badHeader:
      host_.trace(L"Service : " + widen(name()) + L" bad message header (type " +
                  std::to_wstring(reader_->header().type) + L", length " +
                  std::to_wstring(reader_->header().length) + L")\n");
      reportFailure();
      return;
    case FrameReader::Step::readError:
      if (pending) {
        reportFailure();
      } else {
        failFromException(NetworkExceptionImpl::describe(reader_->error()));
      }
      return;
  }
}

void Service::receiveDatagram() {
  std::vector<std::uint8_t> datagram(65536);
  const plat::IoResult result = socket_.receive(datagram);
  if (result.wouldBlock()) return;
  if (!result.ok()) {
    failFromException(NetworkExceptionImpl::describe(result.error));
    return;
  }
  std::span<const std::uint8_t> rest(datagram.data(), result.bytes);
  FrameReader reader(payloadLimit());
  FrameReader::Step step = FrameReader::Step::partial;
  while (step == FrameReader::Step::partial || step == FrameReader::Step::header) {
    step = reader.readOnce([&rest](std::span<std::uint8_t> room) {
      const std::size_t n = std::min(room.size(), rest.size());
      std::copy_n(rest.begin(), n, room.begin());
      rest = rest.subspan(n);
      return plat::IoResult{n, 0};
    });
  }
  if (step != FrameReader::Step::message || !rest.empty()) {
    host_.trace(L"Service : " + widen(name()) + L" bad datagram of " + std::to_wstring(result.bytes) + L" bytes\n");
    reportFailure();
    return;
  }
  heardTheCore();
  try {
    onMessage(reader.header(), reader.payload());
  } catch (const NetworkException& e) {
    failFromException(e.getMessage());
  }
}

void Service::failFromException(const std::wstring& why) {
  if (why != tracedFailure_) {
    host_.trace(L"Service : " + widen(name()) + L" " + why + L" (said once while it lasts)\n");
    tracedFailure_ = why;
  }
  reportFailure();
  if (state_ != &serviceStateFailed()) setState(serviceStateFailed(), true);
}

void Service::heardTheCore() {
  if (tracedFailure_.empty()) return;
  host_.trace(L"Service : " + widen(name()) + L" hears the core again\n");
  tracedFailure_.clear();
}

void Service::logSocketError(int line, int systemError) {
  std::wstring text = L"\nError in Service at line " + std::to_wstring(line) + L"\n";
  const auto code = socketErrorCode(systemError);
  const auto description = code ? socketErrorText(*code, true) : std::nullopt;
  text += description ? L" SocketError: " + *description + L".\n" : std::wstring(L"Unknown Error.\n");
  host_.log(ServiceHost::LogType::sysError, text);
}

// ---------------------------------------------------------------------------

ServiceConnection::ServiceConnection(std::uint32_t coreAddress) : coreAddress_(coreAddress) {}

void ServiceConnection::add(Service& service) {
  services_.push_back(&service);
  ports_.push_back(0);
}

std::uint16_t ServiceConnection::portOf(const Service& service) const {
  const auto index = static_cast<std::size_t>(service.index());
  if (index < ports_.size() && ports_[index] != 0) return ports_[index];
  return service.port();
}

void ServiceConnection::setPort(std::int32_t index, std::uint16_t port) {
  if (index >= 0 && static_cast<std::size_t>(index) < ports_.size()) ports_[static_cast<std::size_t>(index)] = port;
}

void ServiceConnection::initializeAll() {
  thread_ = plat::currentThreadId();
  plat::ensureMessageQueue();
  for (std::size_t i = 0; i < services_.size(); ++i) services_[i]->initialize(*this, static_cast<std::int32_t>(i));
}

void ServiceConnection::startServices() {
  if (!services_.empty()) services_.front()->connect();
}

void ServiceConnection::stopAll() {
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->stop();
}

void ServiceConnection::deinitializeAll() {
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->deinitialize();
}

void ServiceConnection::failAll() {
  for (auto it = services_.rbegin(); it != services_.rend(); ++it) (*it)->fail();
}

bool ServiceConnection::mayConnect(std::int32_t index) const {
  if (index <= 0) return true;
  if (static_cast<std::size_t>(index) > services_.size()) return false;
  return mayConnect(index - 1) && services_[static_cast<std::size_t>(index - 1)]->isReady();
}

void ServiceConnection::connectNext(std::int32_t index) {
  const auto next = static_cast<std::size_t>(index + 1);
  if (index >= 0 && next < services_.size()) services_[next]->connect();
}

void ServiceConnection::tick() {
  for (Service* service : services_) service->tick();
}

bool ServiceConnection::pump(std::uint32_t timeoutMs) {
  std::vector<plat::DescriptorWait> waits;
  waits.reserve(2 * services_.size());
  for (Service* service : services_) {
    if (service->wantsReadable()) waits.emplace_back(service->socketFd(), plat::WaitDirection::readable);
    if (service->wantsWritable()) waits.emplace_back(service->socketFd(), plat::WaitDirection::writable);
  }
  std::vector<plat::Waitable*> objects;
  for (auto& wait : waits) objects.push_back(&wait);
  const std::uint32_t woke = plat::msgWaitForMultipleObjects(objects, timeoutMs, plat::QS_ALLPOSTMESSAGE);
  if (woke != plat::WAIT_FAILED && woke != plat::WAIT_TIMEOUT && woke < objects.size()) {
    for (Service* service : services_) service->handleNetworkEvents();
  }
  return plat::queuedMessageCount() > 0;
}

bool ServiceConnection::dispatchThreadMessage(const plat::Msg& message) {
  if (message.hwnd != 0 || message.message < kFirstServiceMessage) return false;
  const std::size_t index = message.message - kFirstServiceMessage;
  if (index >= services_.size()) return false;
  services_[index]->onThreadMessage(message.wParam, message.lParam);
  return true;
}

}  // namespace coredriver
