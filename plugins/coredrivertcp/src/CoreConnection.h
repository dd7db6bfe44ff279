#pragma once

// The TCP core link: the seven services, the thread "Core Control Thread"
// that drives them (socket events, a 20 ms tick, thread messages) and the
// core's overall "Status" summed from the services' states.
//
// Threads: built, started, stopped and destroyed on the main thread. The
// main thread reaches the link thread only through thread messages; the
// link thread reaches the trees only through the context's status writer.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LinkContext.h"
#include "coredriver/Service.h"
#include "platform/event.h"
#include "platform/thread.h"
#include "zelk/Attribute.h"

namespace coredrivertcp {

// The core's "Status" from the offline editor's "Mode" and the seven
// services' state texts: -1 while "Mode" is 0; 1 when all are "Started"; 0
// when any is "Failed"; else -1.
std::int32_t overallCoreStatus(std::int32_t mode, const std::vector<std::wstring>& serviceStates);

// Keeps "Status" of "System Information" / "Core" in line (main thread).
class TcpCoreStatus final : public zelk::AttributeEventSink {
 public:
  // Writes "Status" -1 and each named service's attribute "Uninitialized", then follows them and "Mode".
  TcpCoreStatus(LinkContext& context, const std::vector<std::string>& serviceNames);
  ~TcpCoreStatus();
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void compute();

  zelk::Attribute& status_;
  zelk::Attribute& mode_;
  std::vector<zelk::Attribute*> services_;
};

struct ConnectionOptions {
  std::uint32_t tickMs = 20;
  // How long stop waits for the thread, twice (after the stop and after the leave message).
  std::uint32_t stopWaitMs = 5000;
  // Ports other than the services' own, by service index (tests), and the
  // UDP service's local port.
  std::map<std::int32_t, std::uint16_t> ports;
  std::uint16_t localDatagramPort = 50001;
};

class CoreConnection {
 public:
  static constexpr std::size_t kServices = 7;

  // Builds the status and the seven services, starts the thread and returns
  // once it has initialised them. zelk::OperatingSystemResourceException-like
  // std::runtime_error when the thread or its timer cannot be made.
  // threadStatus: the core root's "ComThreadStatus" (may be null).
  CoreConnection(LinkContext& context, zelk::Attribute* threadStatus, ConnectionOptions options = {});
  // Stops first when stop was not called.
  ~CoreConnection();
  CoreConnection(const CoreConnection&) = delete;
  CoreConnection& operator=(const CoreConnection&) = delete;

  // Asks the thread to connect the services, from the first.
  void start();
  // Tells the thread to stop the services and end (ahead of anything still
  // queued for it); waits for it within the bound. False when it did not
  // end: the connection must then be left alive (it cannot be destroyed
  // under a running thread).
  bool stop();
  bool hasEnded() const { return !thread_ || thread_->hasEnded(); }

  coredriver::Service& service(std::size_t index) { return *services_.at(index); }
  plat::ThreadId threadId() const { return thread_ ? thread_->id() : 0; }

 private:
  std::uint32_t run();
  void loop(plat::Waitable& timer);
  void stopServices(bool started);
  bool post(std::uint32_t message);

  LinkContext& context_;
  zelk::Attribute* threadStatus_;
  ConnectionOptions options_;
  std::unique_ptr<TcpCoreStatus> status_;
  std::vector<std::unique_ptr<coredriver::Service>> services_;
  coredriver::ServiceConnection link_;
  std::shared_ptr<plat::Event> ready_;
  // Set by stop; the thread watches it beside its queue.
  std::shared_ptr<plat::Event> stopRequest_;
  std::unique_ptr<plat::Thread> thread_;
  std::uint32_t active_ = 0;
  bool stopped_ = false;
};

}  // namespace coredrivertcp
