#pragma once

// The working parts behind the library object: discovery (mDNSServer), the
// request side (Encoder), the answer side (Decoder) and the controller that
// owns them, runs the three threads and keeps the device table.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "Devices.h"
#include "platform/socket.h"
#include "platform/thread.h"
#include "sennheiserlink/SennheiserLink.h"

namespace sennheiser {

// The first IPv4 address and mask of the Linux interface of that name.
struct AdapterAddress {
  std::uint32_t address = 0;
  std::uint32_t mask = 0;
};
std::optional<AdapterAddress> findAdapter(const std::string& adapterName);
std::string dottedAddress(std::uint32_t address);

// Discovery: the query to the /24 broadcast of the adapter, the answers on
// the same unbound socket, one record per device key. The lock guards the
// socket and the map; callbacks run outside it, on the discovery thread.
class mDNSServer {
 public:
  using Callback = std::function<void(const SSCDeviceDTO&)>;

  explicit mDNSServer(std::shared_ptr<LinkClock> clock) : clock_(std::move(clock)) {}
  virtual ~mDNSServer() = default;

  void openSocket(const std::string& localAddress);
  void setCallbacks(Callback found, Callback lost);
  void sendQuery();
  // Handles every answer already waiting.
  void drainAnswers();
  // Reports as lost each device silent for more than 4000 ms.
  void ageDevices();
  // The description of a discovered device; empty for an unknown key.
  std::optional<SSCDeviceDTO> find(const std::string& deviceKey);

 private:
  void handleAnswer(const std::vector<std::uint8_t>& answer);

  std::shared_ptr<LinkClock> clock_;
  std::mutex lock_;
  bool open_ = false;
  std::string localAddress_;
  plat::Socket socket_;
  std::map<std::string, std::shared_ptr<SSCDevice>> discoveredDevices_;
  Callback found_;
  Callback lost_;
};

// Requests: one socket per SSC port in use, bound to 0.0.0.0 on that port,
// so requests leave from the device's own port number. Each request is built
// and sent as one unit under the lock.
class Encoder {
 public:
  virtual ~Encoder() = default;
  // Opens the socket of the port unless it is open; false when binding failed.
  bool openSender(std::int32_t port);
  void refreshDevice(const SSCDeviceDTO& device);
  void identify(const SSCDeviceDTO& device, std::uint32_t receiver);
  void setOutputLevel(const SSCDeviceDTO& device, std::uint32_t output, std::int32_t level);
  // Sends the text to the device's address and port (at most 1024 bytes);
  // dropped when no socket serves that port or the send fails.
  void sendText(const SSCDeviceDTO& device, const std::string& text);

 private:
  std::mutex lock_;
  std::map<std::int32_t, plat::Socket> senders_;
};

class SennheiserLinkController;

// Answers: one socket per SSC port in use, bound to the adapter's address on
// that port; read by the reader thread, attributed to a device by the exact
// sender "ip:port" and decoded into sink calls.
class Decoder {
 public:
  Decoder(ISennheiserLinkEvents* events, SennheiserLinkController* controller)
      : events_(events), controller_(controller) {}
  virtual ~Decoder() = default;
  bool openReader(const std::string& localAddress, std::int32_t port);
  // Reads and handles every datagram already waiting on every socket.
  void readAll();
  void onDatagram(const std::string& address, const std::string& text);

 private:
  std::mutex lock_;
  std::map<std::int32_t, plat::Socket> readers_;
  ISennheiserLinkEvents* events_;
  SennheiserLinkController* controller_;
};

// Thread messages of the pump thread.
inline constexpr std::uint32_t kEndPump = 1035;
inline constexpr std::uint32_t kDeviceFound = 1036;
inline constexpr std::uint32_t kDeviceLost = 1037;

class SennheiserLinkController {
 public:
  SennheiserLinkController(ISennheiserLinkEvents* events, std::string adapterName,
                           std::shared_ptr<LinkClock> clock);
  virtual ~SennheiserLinkController();

  void setRunning(bool running) { running_ = running; }
  // Finds the adapter, opens discovery and starts the threads; false when
  // the adapter is unknown or has no IPv4 address.
  bool startLink(const std::string& adapterName);
  // Wakes and joins every thread; the sink's log hears two lines. Always true.
  bool shutdown();

  // The key of the device at that exact "ip:port"; empty when none.
  std::string findDeviceKey(const std::string& address);
  std::optional<SSCDeviceDTO> discoveredDevice(const std::string& deviceKey) { return discovery_.find(deviceKey); }
  Encoder& encoder() { return encoder_; }

 private:
  bool runLink(const std::string& localAddress);
  void discoveryLoop();
  void readerLoop();
  void eventPump();
  void postEvent(std::uint32_t number, const SSCDeviceDTO& device);
  void onDeviceFound(const SSCDeviceDTO& device);
  void onDeviceLost(const SSCDeviceDTO& device);
  void refreshAllDevices();

  Encoder encoder_;
  Decoder decoder_;
  mDNSServer discovery_;
  ISennheiserLinkEvents* events_;
  std::string adapterName_;
  std::string localAddress_;
  std::shared_ptr<LinkClock> clock_;
  std::unique_ptr<plat::Thread> discoveryThread_;
  std::unique_ptr<plat::Thread> readerThread_;
  std::unique_ptr<plat::Thread> pumpThread_;
  bool threadsStarted_ = false;
  std::atomic<bool> running_{false};
  std::recursive_mutex tableLock_;
  std::map<std::string, SSCDeviceDTO> deviceTable_;
  std::vector<std::int32_t> openPorts_;
};

}  // namespace sennheiser
