#pragma once

// The seven services of the TCP core link, in the order they connect:
//   0 UdpSystemStatusService  UDP 50001  announces the host's addresses
//   1 SystemStatusService     TCP 50001  code version, ping, card/clock/fan status
//   2 DownloadService         TCP 50005  downloads the installed code when the core runs another
//   3 MeterService            TCP 50003  meter polls into the core's "MeterValue"
//   4 ParameterService        TCP 50002  the whole parameter word image, answered image by image
//   5 Q47BackService          TCP 50008  I/O-system bytes from the core
//   6 Q47Service              TCP 50004  I/O-system bytes to the core, wellness polls
//
// Threads: constructed and destroyed on the main thread while the link
// thread does not run; the sink operations named "main thread" below run
// there; everything else runs on the link thread (see coredriver::Service).

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "LinkContext.h"
#include "coredriver/Framing.h"
#include "coredriver/Service.h"
#include "coredriver/Words.h"
#include "events/EventSinks.h"
#include "network/Network.h"

namespace coredrivertcp {

using coredriver::MessageHeader;

// The link's thread messages.
inline constexpr std::uint32_t kStartServicesMessage = 1204;
inline constexpr std::uint32_t kStopServicesMessage = 1205;
inline constexpr std::uint32_t kLeaveLoopMessage = 1206;

class UdpSystemStatusService final : public coredriver::Service, public network::NetworkAdapterEventSink {
 public:
  // Main thread: follows the core adapter (when there is one) and adds the core routes.
  explicit UdpSystemStatusService(LinkContext& context);
  ~UdpSystemStatusService() override;

  std::uint8_t serviceId() const override { return coredriver::kUdpSystemStatusId; }
  std::uint16_t port() const override { return 50001; }
  const char* name() const override { return "UdpSystemStatusService"; }
  bool isDatagram() const override { return true; }
  std::uint32_t payloadLimit() const override { return 1024; }

  void onInitialize() override;
  bool onConnected() override;
  bool isReady() const override { return answered_; }
  void onTick() override;
  void onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) override;
  void onFailed() override;

  // Adapter events (main thread): a change of its addresses adds the routes again.
  void ipConfigurationsChanged() override { addCoreRoutes(); }
  void gatewaysChanged() override {}
  void addressChangeDetected() override {}
  void routeChangeDetected() override {}

  // The type 6 payload: the count, then each address in network order.
  static std::vector<std::uint8_t> addressList(const std::vector<std::uint32_t>& addresses);

 private:
  void refreshLocalAddresses();
  void addCoreRoutes();

  LinkContext& context_;
  std::vector<std::uint32_t> localAddresses_;
  std::uint32_t answerWait_ = 0;
  bool answered_ = false;
};

class SystemStatusService final : public coredriver::Service {
 public:
  // Main thread: binds the status attributes.
  explicit SystemStatusService(LinkContext& context);

  std::uint8_t serviceId() const override { return coredriver::kSystemStatusId; }
  std::uint16_t port() const override { return 50001; }
  const char* name() const override { return "SystemStatusService"; }
  std::uint32_t payloadLimit() const override { return 64 * 1024; }

  bool onConnected() override;
  bool isReady() const override { return codeVersion_ != -1; }
  void onTick() override;
  void onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) override;
  void shutdown() override;
  void onFailed() override;

  std::int32_t codeVersion() const { return codeVersion_; }

 private:
  void processStatus(std::span<const std::uint8_t> payload);

  struct Bound {
    zelk::Attribute* cardTypes;
    zelk::Attribute* cardStates;
    zelk::Attribute* cardRevisions;
    zelk::Attribute* cardTemps1;
    zelk::Attribute* cardTemps2;
    zelk::Attribute* clockSyncSource;
    zelk::Attribute* sampleRate;
    zelk::Attribute* capacityLevel;
    zelk::Attribute* capacityLevelSet;
    zelk::Attribute* fan;
    zelk::Attribute* fxCardCount;
  };

  LinkContext& context_;
  Bound bound_;
  std::map<std::uint32_t, std::int32_t> kindCounts_;
  std::int32_t statusOutstanding_ = 0;
  std::int32_t pingsOutstanding_ = 0;
  std::int32_t codeVersion_ = -1;
  std::int32_t tickCount_ = 0;
};

class DownloadService final : public coredriver::Service {
 public:
  // Main thread: reads the code file's version (-1 when it cannot be read).
  explicit DownloadService(LinkContext& context);

  std::uint8_t serviceId() const override { return coredriver::kDownloadId; }
  std::uint16_t port() const override { return 50005; }
  const char* name() const override { return "DownloadService"; }
  std::uint32_t payloadLimit() const override { return 64 * 1024; }

  bool onConnected() override;
  bool isReady() const override;
  void onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) override;

  std::int32_t codeFileVersion() const { return codeFileVersion_; }
  // The type 4 payload: 1, C, the code, 2, S, the setup (C, S big-endian).
  static std::vector<std::uint8_t> downloadRecord(const std::string& code, const std::string& setup);

 private:
  void download();

  LinkContext& context_;
  std::int32_t codeFileVersion_ = -1;
  bool confirmed_ = false;
  bool missingFileReported_ = false;
};

class MeterService final : public coredriver::Service, public zelk::AttributeEventSink {
 public:
  // Main thread: follows "Meter Mode" and "Enabled" of the mirroring status.
  explicit MeterService(LinkContext& context);
  ~MeterService() override;

  std::uint8_t serviceId() const override { return coredriver::kMeterId; }
  std::uint16_t port() const override { return 50003; }
  const char* name() const override { return "MeterService"; }
  std::uint32_t payloadLimit() const override { return 4 * 1024 * 1024; }

  void onTick() override;
  void onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) override;
  void shutdown() override;
  void onFailed() override;
  // Main thread.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Triples (block, index in the block, value) of a meter answer; a count
  // beyond the words left ends the walk, keeping what came before.
  static zelk::LongArray parseMeterBlocks(std::span<const std::uint8_t> payload);

 private:
  LinkContext& context_;
  zelk::Attribute* meterMode_ = nullptr;
  zelk::Attribute* enabled_ = nullptr;
  std::atomic<std::int32_t> meterModeValue_{0};
  std::atomic<std::int32_t> enabledValue_{0};
  std::int32_t outstanding_ = 0;
  std::int32_t countdown_ = 3;
};

class ParameterService final : public coredriver::Service, public zelk::AttributeEventSink {
 public:
  static constexpr std::uint32_t kResendTicks = 50;
  static constexpr std::uint32_t kFailTicks = 100;

  // Main thread: follows "SendCoreStatus". The image is the context's words.
  explicit ParameterService(LinkContext& context);
  ~ParameterService() override;

  std::uint8_t serviceId() const override { return coredriver::kParameterId; }
  std::uint16_t port() const override { return 50002; }
  const char* name() const override { return "ParameterService"; }
  std::uint32_t payloadLimit() const override { return 64 * 1024; }
  // The whole word image, header included (0 before the image exists).
  std::size_t largestMessage() const override;

  void onInitialize() override;
  bool onConnected() override;
  void onTick() override;
  void onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) override;

  // Main thread: "SendCoreStatus" changed.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  bool sendSwitch() const { return sendSwitch_.load(); }
  // Link thread: an image went out and its answer has not come.
  bool imageOutstanding() const { return !answered_; }

 private:
  LinkContext& context_;
  zelk::Attribute* sendCoreStatus_ = nullptr;
  std::atomic<bool> sendSwitch_{false};
  bool answered_ = true;
  std::uint32_t unansweredTicks_ = 0;
  bool failureReported_ = false;
};

// One flag per I/O-system address (0..6): 1 while the address sends.
class Q47CommunicationMonitor {
 public:
  static constexpr std::size_t kAddresses = 7;
  // Main thread: both lists zero, the attribute set at once.
  explicit Q47CommunicationMonitor(LinkContext& context);
  ~Q47CommunicationMonitor();
  void mark(std::span<const std::uint8_t> bytes);
  void rotate();
  void clear();

 private:
  zelk::LongArray published() const;
  void reset();

  LinkContext& context_;
  zelk::Attribute& attribute_;
  std::array<std::int32_t, kAddresses> published_{};
  std::array<std::int32_t, kAddresses> seen_{};
};

class Q47BackService final : public coredriver::Service {
 public:
  explicit Q47BackService(LinkContext& context);

  std::uint8_t serviceId() const override { return coredriver::kQ47BackId; }
  std::uint16_t port() const override { return 50008; }
  const char* name() const override { return "Q47BackService"; }
  std::uint32_t payloadLimit() const override { return 64 * 1024; }

  bool onConnected() override;
  void onTick() override;
  void onMessage(const MessageHeader& header, std::span<const std::uint8_t> payload) override;
  void onFailed() override;

 private:
  LinkContext& context_;
  Q47CommunicationMonitor monitor_;
  std::uint32_t tickCount_ = 0;
};

class Q47Service final : public coredriver::Service, public events::DataEventSink {
 public:
  static constexpr std::uint32_t kPollTicks = 101;

  explicit Q47Service(LinkContext& context);

  std::uint8_t serviceId() const override { return coredriver::kQ47Id; }
  std::uint16_t port() const override { return 50004; }
  const char* name() const override { return "Q47Service"; }

  // Link thread: subscribes to "Q47DataSend" for this thread.
  void onInitialize() override;
  void onDeinitialize() override;
  void onTick() override;
  void onFailed() override { tickCount_ = 0; }

  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData&) override {}
  // Link thread: the bytes go to the core as one message.
  void onData(const events::Data& data) override;

  // The wellness requests of addresses 0 to 6, joined.
  static std::vector<std::uint8_t> wellnessPoll();

 private:
  LinkContext& context_;
  events::DataEvent* sendEvent_ = nullptr;
  std::uint32_t tickCount_ = 0;
};

}  // namespace coredrivertcp
