#pragma once

// The work of one I/O-system serial link, as its thread does it: (re)open
// the port, read and parse what the rack sends, send the blocks the
// I/O-system plug-in fires, ask a silent rack for its wellness and notice a
// rack that stays silent. Q47Communication runs it on its thread; tests call
// it directly with a port source and outlets of their own.
//
// Ticks are the link's 20 ms timer: a wellness request goes out on the 52nd
// tick without received data (then every 52 ticks), and more than 200 ticks
// without data (four seconds) clear the address's communication flag.
//
// Threads: everything runs on the link thread except spiStarted, spiStopped
// and resume, which the main thread calls; the fields they share are single
// atomic words.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "coredriverusb/CoreSettings.h"
#include "coredriverusb/Q47Parser.h"
#include "coredriverusb/Q47Port.h"

namespace coredriverusb {

// What the link's work reaches outside itself.
class Q47LinkOutlets {
 public:
  virtual ~Q47LinkOutlets() = default;
  // The address's flag of "Q47 Communication" (0 or 1).
  virtual void setCommunication(std::int32_t address, std::int32_t flag) = 0;
  // The link state text of the address (coredriver::CoreStatus::LinkState).
  virtual void setLinkState(std::int32_t address, std::int32_t state) = 0;
  // A checked frame, readdressed, for "Q47DataReceive".
  virtual void frameReceived(const std::vector<std::uint8_t>& frame) = 0;
  // A message for the user (type ERROR, category "ZelkCoreDriverUSB").
  virtual void error(const std::wstring& text) = 0;
  virtual void trace(const std::wstring& text) = 0;
  // Waits the pause between two open attempts; false when the link is being
  // stopped, which ends the attempts.
  virtual bool pause(std::chrono::milliseconds period) = 0;
  // Has the port reopened after the messages already waiting (message 1208).
  virtual void requestReopen() = 0;
  // Whether the link is being stopped (a long flush gives up).
  virtual bool stopping() const = 0;
};

class Q47Link final : private Q47SerialDataEventSink {
 public:
  static constexpr std::size_t kSendLimit = 50;
  static constexpr std::size_t kReadSize = 512;
  static constexpr std::uint32_t kWellnessTicks = 50;
  static constexpr std::uint32_t kSilenceTicks = 200;
  static constexpr std::int32_t kOpenAttempts = 20;
  static constexpr std::chrono::milliseconds kOpenPause{100};
  static constexpr std::uint8_t kEveryAddress = 63;

  // The settings, port source and outlets must outlive the link.
  Q47Link(const PortSettings& settings, Q47PortSource& ports, Q47LinkOutlets& outlets);
  ~Q47Link();
  Q47Link(const Q47Link&) = delete;
  Q47Link& operator=(const Q47Link&) = delete;

  // Link thread. activate (1204) lets the ticks poll and send wellness
  // requests; deactivate (1205) stops them.
  void activate() { active_ = true; }
  void deactivate() { active_ = false; }
  // A block to send (1206): discarded while not active; queued, and the
  // queue flushed while enabled; while not enabled the queue is emptied
  // when it reaches the send limit.
  void send(std::vector<std::uint8_t> block);
  // (Re)opens the port (1208); nothing while hibernating.
  void reopen();
  // Prepares hibernation (1210): disabled, port closed, reopens ignored.
  void prepareHibernate();
  // One timer tick.
  void tick();
  // Closes the port (the thread's end).
  void closePort() { port_.reset(); }

  // Main thread. The SPI link is "Started": counters zeroed, the error flag
  // cleared, enabled; the caller then has the port reopened.
  void spiStarted();
  // The SPI link left "Started": not enabled; the caller reports flag 0 and
  // "Stopped" itself.
  void spiStopped() { enabled_ = false; }
  // Back from hibernation: reopens are taken again; the port opens at the
  // next "Started" of the SPI link.
  void resume();

  std::int32_t address() const { return address_; }
  bool active() const { return active_; }
  bool enabled() const { return enabled_; }
  bool hibernating() const { return hibernating_; }
  bool errorReported() const { return errorReported_; }
  bool portOpen() const { return port_ != nullptr; }
  std::size_t queued() const { return queue_.size(); }
  std::uint32_t wellnessCount() const { return wellness_; }
  std::uint32_t silenceCount() const { return silence_; }

 private:
  void frameReceived(std::uint8_t address, std::span<const std::uint8_t> frame) override;
  void flush();
  void poll();
  void reportOpenResult(std::int32_t code);
  void zeroCounters();

  const PortSettings& settings_;
  Q47PortSource& ports_;
  Q47LinkOutlets& outlets_;
  const std::int32_t address_;
  Q47Parser parser_;
  std::unique_ptr<Q47Port> port_;
  std::deque<std::vector<std::uint8_t>> queue_;
  std::vector<std::uint8_t> readBuffer_;
  bool active_ = false;
  std::atomic<bool> enabled_{false};
  std::atomic<bool> hibernating_{false};
  std::atomic<bool> errorReported_{false};
  std::atomic<std::uint32_t> wellness_{0};
  std::atomic<std::uint32_t> silence_{0};
};

}  // namespace coredriverusb
