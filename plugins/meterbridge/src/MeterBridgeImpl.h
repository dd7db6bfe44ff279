#pragma once

// The bridge itself: at start it builds the meter map and follows the network
// settings in the status tree; it runs (one datagram every 100 ms on the
// timer's own thread, after a first delay of a second) while the device
// network is enabled and mirroring does not hold it off, to the broadcast
// address of the console's own address (that address up to its last "."
// followed by ".255"). Every switch from running to stopped sends one blank
// datagram, so a listening bridge goes dark.
//
// Threads: start, shutdown, the status notifications and setRunning run on
// the main thread; setRunning called on another thread is posted to the main
// thread's window of the bridge and runs there. The send task touches only
// the encoder and the client (each under its own lock) and the meter values
// (atomics).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "MeterEncoder.h"
#include "Meters.h"
#include "UDPClient.h"
#include "platform/messages.h"
#include "zelk/Attribute.h"

namespace Poco::Util {
class Timer;
}
namespace zelk {
class Plugins;
}

namespace meterbridge {

// When the send task runs: first after a second, then every 100 ms.
struct BridgeTiming {
  long firstDelayMs = 1000;
  long periodMs = 100;
};

class MeterBridgeImpl final : public zelk::AttributeEventSink {
 public:
  using TransportFactory = std::function<std::unique_ptr<DatagramTransport>()>;
  using Timing = BridgeTiming;

  MeterBridgeImpl() : MeterBridgeImpl(createSocketTransport, BridgeTiming()) {}
  MeterBridgeImpl(TransportFactory transports, BridgeTiming timing);
  ~MeterBridgeImpl();
  MeterBridgeImpl(const MeterBridgeImpl&) = delete;
  MeterBridgeImpl& operator=(const MeterBridgeImpl&) = delete;

  // Builds the map and subscribes to the network settings; never fails: a map
  // that cannot be read is reported to the message log (SYSERROR
  // "MeterBridge") and the bridge runs with an empty map.
  void start(zelk::Plugins& host);
  void shutdown();
  void setRunning(bool on);
  bool isRunning() const { return running_.load(); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // What start built (main thread).
  const Meters& meters() const { return *meters_; }

  // The message a setRunning of another thread travels in, and its handling
  // on the main thread.
  static constexpr std::uint32_t kSetRunningMessage = plat::WM_APP + 0x31;
  void runRequested(bool on);

 private:
  struct StatusAttributes;

  void takeStatus(zelk::Plugins& host);
  void subscribeStatus(bool on);
  void runHere(bool on);
  void stopSending();
  void reconfigure();
  std::string broadcastAddress();
  void openWindow();
  void closeWindow();
  void reportUnreadableMap(zelk::Plugins& host, const std::wstring& reason);

  TransportFactory transports_;
  Timing timing_;
  std::atomic<bool> initialised_{false};
  zelk::Plugins* host_ = nullptr;
  std::shared_ptr<UDPClient> client_;
  std::atomic<bool> running_{false};
  std::shared_ptr<MeterEncoder> encoder_;
  std::shared_ptr<Meters> meters_;
  std::unique_ptr<Poco::Util::Timer> timer_;
  std::unique_ptr<StatusAttributes> status_;
  plat::ThreadId mainThread_ = 0;
  plat::Hwnd window_ = 0;
};

}  // namespace meterbridge
