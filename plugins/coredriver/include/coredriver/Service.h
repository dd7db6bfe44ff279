#pragma once

// The services of the TCP core link: seven sockets to the DSP core, one per
// service, driven by one connection thread through socket events, a 20 ms
// tick and posted thread messages. Service holds what they share: the socket,
// the send queue, the receive path and the state (one of six ServiceStates).
//
// Threads: a service is built and destroyed on the main thread while the
// connection thread does not run; every other operation runs on the
// connection thread and takes no lock. The connection thread takes the
// service over in initialize, and the debug build checks that the
// connect, tick, socket and send operations run there.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "coredriver/Framing.h"
#include "platform/messages.h"
#include "platform/socket.h"
#include "zelk/ThreadOwnership.h"

namespace coredriver {

class Service;
class ServiceConnection;

// What the services need from their driver: the status tree, the message
// log and the developer trace.
class ServiceHost {
 public:
  enum class LogType { error, sysError, sysInfo };

  // The service's status attribute (its name, in "System Information" /
  // "Core") is set to the state's name, asynchronously.
  virtual void publishState(const Service& service, const std::wstring& stateName) = 0;
  // A message-log entry of category "Core".
  virtual void log(LogType type, const std::wstring& text) = 0;
  // The developer trace (the caller ends its lines).
  virtual void trace(const std::wstring& text) = 0;
  // Whether "Display Service Changes" holds 1.
  virtual bool traceChanges() const = 0;

 protected:
  ~ServiceHost() = default;
};

// One of the six states; shared by all services and holding no data.
class ServiceState {
 public:
  virtual void initialize(Service&) const {}
  virtual void deinitialize(Service&) const {}
  virtual void connect(Service&) const {}
  virtual void stop(Service&) const {}
  virtual void readable(Service&) const {}
  virtual void writable(Service&) const {}
  virtual void connected(Service&) const {}
  virtual void closed(Service&) const {}
  virtual void tick(Service&) const {}
  virtual void send(Service&) const {}
  // A message offered from the caller's bytes (Service::sendMessage); the
  // states that do not send keep a copy in the queue.
  virtual void send(Service&, std::span<const std::uint8_t> message) const;
  virtual void fail(Service&) const {}
  virtual void close(Service&) const {}
  void failNow(Service& service) const;
  virtual const wchar_t* name() const = 0;

 protected:
  ~ServiceState() = default;
};

const ServiceState& serviceStateUninitialized();
const ServiceState& serviceStateInitialized();
const ServiceState& serviceStateWaitForConnect();
const ServiceState& serviceStateStarted();
const ServiceState& serviceStateDataPending();
const ServiceState& serviceStateFailed();

class Service {
 public:
  static constexpr std::uint32_t kDefaultPayloadLimit = 1U << 20;
  static constexpr std::uint32_t kTicksPerRetry = 200;

  explicit Service(ServiceHost& host);
  virtual ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // Identity.
  virtual std::uint8_t serviceId() const = 0;
  virtual std::uint16_t port() const = 0;
  virtual const char* name() const = 0;
  virtual bool isDatagram() const { return false; }
  // The longest payload the core may send this service; a longer one fails the link.
  virtual std::uint32_t payloadLimit() const { return kDefaultPayloadLimit; }
  // The longest message the service sends in one piece: a stream socket gets
  // a send buffer that takes it whole, so such a send is never cut short
  // while nothing else waits in the socket. 0 keeps the system's buffer.
  virtual std::size_t largestMessage() const { return 0; }

  // What each service does with the shared machinery.
  virtual void onInitialize() {}
  // True lets the connection connect the next service.
  virtual bool onConnected() { return true; }
  // Whether the next service may connect.
  virtual bool isReady() const { return true; }
  virtual void onTick() {}
  virtual void onMessage(const MessageHeader&, std::span<const std::uint8_t>) {}
  // Hands over to the state's close.
  virtual void shutdown();
  virtual void onDeinitialize() {}
  virtual void onThreadMessage(std::uintptr_t, std::intptr_t) {}
  virtual void onFailed() {}

  // Driven by the connection.
  void initialize(ServiceConnection& connection, std::int32_t index);
  void deinitialize();
  void connect();
  void stop();
  void tick();
  void fail();
  // Reads the socket's readiness and hands the events to the state.
  void handleNetworkEvents();

  Message makeMessage(std::uint16_t type, std::uint32_t length) const;
  Message makeEmptyMessage(std::uint16_t type) const;
  // Queues the message (an empty one is ignored) and lets the state send.
  void queueMessage(Message message);
  // The complete message (header included) from the caller's bytes, which
  // need to live only for the call. In the states that send, with nothing
  // waiting before it and room in the socket, it leaves at once without a
  // copy; the rest of a send cut short is copied and finished first when the
  // socket has room again. Otherwise it goes into the queue as a copy, as by
  // queueMessage (the queue limit included). A message shorter than a header
  // is ignored.
  void sendMessage(std::span<const std::uint8_t> message);
  // Posts thread message 1024 + index with the two values to the connection
  // thread; false when the post failed.
  bool postToSelf(std::uintptr_t first, std::intptr_t second);
  void setState(const ServiceState& state, bool notify);
  void closeSocket();
  // Asks the connection to fail every service.
  void reportFailure();
  bool mayConnect() const;

  const ServiceState& state() const { return *state_; }
  std::int32_t index() const { return index_; }
  bool socketOpen() const { return socket_.valid(); }
  bool isWritable() const { return writable_; }
  std::size_t queuedCount() const { return queue_.size(); }
  bool hasUnsent() const { return unsent_.has_value(); }
  std::uint32_t tickCount() const { return tickCount_; }
  // Whether the loop should watch the socket for room to send.
  bool wantsWritable() const;
  // Whether the loop should watch the socket for input.
  bool wantsReadable() const;
  int socketFd() const { return socket_.fd(); }
  ServiceHost& host() const { return host_; }
  ServiceConnection* connection() const { return connection_; }

 protected:
  void setQueueLimit(std::int32_t limit) { queueLimit_ = limit; }

 private:
  friend class ServiceStateImpl;

  // The socket steps of a connect; false (socket error logged) when no socket could be made.
  bool openSocket();
  void configureSocket();
  void startConnect();
  void finishConnect();
  void sendQueued();
  void sendOrDrop();
  void sendFromCaller(std::span<const std::uint8_t> message);
  void receive();
  void receiveDatagram();
  void failFromException(const std::wstring& why);
  // A message from the core arrived: a failure traced before is over.
  void heardTheCore();
  void logSocketError(int line, int systemError);

  ServiceHost& host_;
  plat::Socket socket_;
  const ServiceState* state_;
  std::deque<Message> queue_;
  std::optional<Message> unsent_;
  std::size_t unsentOffset_ = 0;
  std::unique_ptr<FrameReader> reader_;
  ServiceConnection* connection_ = nullptr;
  std::int32_t index_ = -1;
  std::uint32_t tickCount_ = 0;
  bool writable_ = false;
  bool connecting_ = false;
  std::int32_t queueLimit_ = 50;
  // The failure last traced: the same one again (a core that is not there,
  // every retry) is not traced again until the core has been heard.
  std::wstring tracedFailure_;
  zelk::ThreadOwner connectionThread_;
};

// The part of the core connection the services lean on: the ordered
// services, the core's address, the connect chain, the failure of all, and
// the socket loop on the platform's waits.
class ServiceConnection {
 public:
  static constexpr std::uint32_t kFirstServiceMessage = 1024;

  explicit ServiceConnection(std::uint32_t coreAddress);

  // Appends a service; its index is its position.
  void add(Service& service);
  std::size_t size() const { return services_.size(); }
  Service& service(std::size_t index) { return *services_[index]; }

  // The core's IPv4 address (host order).
  std::uint32_t coreAddress() const { return coreAddress_; }
  // The port a service connects to: its own unless one was set here (tests).
  std::uint16_t portOf(const Service& service) const;
  void setPort(std::int32_t index, std::uint16_t port);
  // The local port of a datagram service (50001 unless set).
  std::uint16_t localDatagramPort() const { return localDatagramPort_; }
  void setLocalDatagramPort(std::uint16_t port) { localDatagramPort_ = port; }

  // On the connection thread: initialize every service, then connect the first.
  void initializeAll();
  void startServices();
  void stopAll();
  void deinitializeAll();
  // Fails every service, from the last to the first.
  void failAll();
  bool mayConnect(std::int32_t index) const;
  // Connects the service after this one, if there is one.
  void connectNext(std::int32_t index);
  // The 20 ms tick for every service.
  void tick();

  // Waits at most timeoutMs for socket readiness or queued thread input and
  // handles every ready socket. True when thread messages wait.
  bool pump(std::uint32_t timeoutMs);
  // Hands thread message 1024 + i to service i; false for any other message.
  bool dispatchThreadMessage(const plat::Msg& message);
  plat::ThreadId thread() const { return thread_; }

  // The code version the core reported; -1 while unknown.
  std::int32_t coreCodeVersion() const { return coreCodeVersion_; }
  void setCoreCodeVersion(std::int32_t version) { coreCodeVersion_ = version; }

  // The connect error last logged by any service (so a repeated one is logged once).
  int lastConnectError = 0;

 private:
  std::uint32_t coreAddress_;
  std::vector<Service*> services_;
  std::vector<std::uint16_t> ports_;
  std::uint16_t localDatagramPort_ = 50001;
  std::int32_t coreCodeVersion_ = -1;
  plat::ThreadId thread_ = 0;
};

}  // namespace coredriver
