#pragma once

// One serial link to the I/O system (the local rack or a stage box) on the
// consoles of the USB driver: the thread "Q47 Thread" that owns the port,
// ticks every 20 ms, carries the blocks fired on "Q47DataSend" to the rack
// and fires the rack's frames, readdressed to the port's configured address,
// on "Q47DataReceive". The port opens only while "SPI Communication" reads
// "Started". On a machine that is not the console ("Embedded" not 1) the
// link stays inert: no thread, no subscriptions.
//
// Threads: built, started, stopped, hibernated and destroyed on the main
// thread, which also hears "SPI Communication" (a zelk::ThreadOwner checks
// each of these against the thread that built the link). The main thread reaches the
// link thread only through thread messages; the link thread reaches the
// trees only through the asynchronous sets and fires. An exception on the
// link thread ends the thread's work, is written to the message log and
// leaves the link failed; stop waits for the thread within a bound.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "coredriver/CoreStatus.h"
#include "coredriverusb/CoreSettings.h"
#include "coredriverusb/Q47Port.h"
#include "events/EventSinks.h"
#include "messagelog/MessagePoster.h"
#include "platform/handle.h"
#include "zelk/Attribute.h"
#include "zelk/ThreadOwnership.h"

namespace events {
class DataEvent;
class Events;
}  // namespace events

namespace plat {
class Thread;
}

namespace coredriverusb {

struct Q47Options {
  std::uint32_t firstTickMs = 2;
  std::uint32_t tickMs = 20;
  // How long stop waits for the thread to end.
  std::uint32_t stopWaitMs = 5000;
  // How long prepareHibernate waits for the thread to close the port.
  std::uint32_t hibernateWaitMs = 10000;
  // The link's ticks: empty for a waitable timer of the link's own (first
  // tick after firstTickMs, then every tickMs). A test gives an auto-reset event
  // and sets it once for each tick.
  std::function<std::shared_ptr<plat::Waitable>()> ticker;
};

// What a link needs of the system. Filled by the driver at its start;
// tests fill it with their own attributes, events and ports.
struct Q47Context {
  // "Embedded" of "System Information" / "OS Information" is 1.
  bool embedded = false;
  // "SPI Communication" of "System Information" / "Core"; required when embedded.
  zelk::Attribute* spiCommunication = nullptr;
  // "Q47DataSend" and "Q47DataReceive" of the plug-in "Events"; without
  // them nothing is sent or fired.
  events::DataEvent* sendEvent = nullptr;
  events::DataEvent* receiveEvent = nullptr;
  // The link states and flags (the driver's; outlives the link).
  coredriver::CoreStatus* status = nullptr;
  // The driver's message log (category "ZelkCoreDriverUSB"); may be empty.
  messagelog::MessagePoster messages;
  // Where ports come from; null: the machine's serial channels (SerialPortSource).
  std::shared_ptr<Q47PortSource> ports;
  Q47Options options;

  // embedded and spiCommunication from the status tree (a missing attribute
  // throws the tree's NotFoundException), the two events from "Events"
  // (null when events is null or an event is missing).
  static Q47Context lookUp(const coredriver::StatusLookup& status, events::Events* events,
                           messagelog::MessagePoster messages);
};

class Q47Communication final : public zelk::AttributeEventSink {
 public:
  // Thread messages of "Q47 Thread".
  static constexpr std::uint32_t kActivate = 1204;
  static constexpr std::uint32_t kDeactivate = 1205;
  static constexpr std::uint32_t kSendBlock = 1206;
  static constexpr std::uint32_t kReopen = 1208;
  static constexpr std::uint32_t kPrepareHibernate = 1210;

  // When embedded: watches "SPI Communication", starts the thread and
  // returns once it is ready. zelk::Exception (OperatingSystemResource) when
  // the thread cannot be made.
  Q47Communication(const Q47Context& context, const PortSettings& port);
  // Stops first when stop was not called; never waits past the stop bound.
  ~Q47Communication();
  Q47Communication(const Q47Communication&) = delete;
  Q47Communication& operator=(const Q47Communication&) = delete;

  // Lets the ticks poll the port and send wellness requests.
  void start();
  // Ends the thread and waits for it within the bound. False when it did not
  // end (a later stop waits again); the thread keeps what it uses alive
  // until it ends, also past the link's destruction.
  bool stop();
  // Phase 2: has the thread close the port and waits for it within the bound
  // (a SYSWARNING when it does not come). Other phases do nothing.
  void prepareHibernate(std::int32_t phase);
  // Back from hibernation; the port opens at the next "Started" of the SPI link.
  void resume();

  // "SPI Communication" changed.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The name the link gives as an event sink.
  static const wchar_t* name() { return L"Q47Com"; }
  std::int32_t address() const { return address_; }
  bool inert() const { return !worker_; }
  // An exception ended the thread's work.
  bool failed() const;
  bool hasEnded() const;

 private:
  class Worker;

  bool post(std::uint32_t message);

  zelk::ThreadOwner mainThread_;
  const std::int32_t address_;
  coredriver::CoreStatus* status_;
  zelk::Attribute* spiCommunication_ = nullptr;
  messagelog::MessagePoster messages_;
  Q47Options options_;
  std::shared_ptr<Worker> worker_;
  std::unique_ptr<plat::Thread> thread_;
  bool stopped_ = false;
};

}  // namespace coredriverusb
