/*
 * Carries the traffic of one Q47 address: blocks from the host are queued and written to the port,
 * and bytes read on each tick go through the parser, which calls back with good frames. Blocks are
 * accepted and ticks do work only while active_ is set, and bytes move only while enabled_ is set
 * and a port is open. Results leave through the outlets as communication flag, link state and
 * frames. A write error closes the port and asks for a reopen, while silence only lowers the
 * status.
 */
#include "coredriverusb/Q47Link.h"

#include <algorithm>

#include "coredriver/CoreStatus.h"
#include "platform/ftdi.h"
#include "q47/Q47Frame.h"

namespace coredriverusb {

using coredriver::CoreStatus;

Q47Link::Q47Link(const PortSettings& settings, Q47PortSource& ports, Q47LinkOutlets& outlets)
    : settings_(settings),
      ports_(ports),
      outlets_(outlets),
      address_(settings.ioQ47Address),
      parser_(static_cast<std::uint8_t>(settings.ioQ47Address), this) {}

Q47Link::~Q47Link() = default;

void Q47Link::zeroCounters() {
  wellness_ = 0;
  silence_ = 0;
}

void Q47Link::spiStarted() {
  zeroCounters();
  errorReported_ = false;
  enabled_ = true;
}

void Q47Link::resume() {
  hibernating_ = false;
  zeroCounters();
}

// While the link is disabled the blocks wait, and a later send made when it is enabled writes them
// first, in order. On reaching kSendLimit the whole backlog is dropped, not just its oldest block.
void Q47Link::send(std::vector<std::uint8_t> block) {
  if (!active_) return;
  queue_.push_back(std::move(block));
  if (enabled_) {
    flush();
  } else if (queue_.size() >= kSendLimit) {
    queue_.clear();
  }
}

void Q47Link::flush() {
  while (!queue_.empty() && enabled_) {
    if (outlets_.stopping()) {
      queue_.clear();
      return;
    }
    const std::vector<std::uint8_t> block = std::move(queue_.front());
    queue_.pop_front();
    // After a write error port_ is null, so the rest of the queue runs out through this check
    // without being written.
    if (block.empty() || !port_) continue;
    // The low six bits of the first byte name the target: 0x85 goes to address 5 and is skipped by
    // a link with another address.
    const std::uint8_t target = block.front() & 0x3F;
    if (target != kEveryAddress && target != address_) continue;
    if (port_->write(block)) continue;
    // Makes the coming reopen show failed instead of stopped.
    errorReported_ = true;
    outlets_.trace(L"Q47: Write fail, could not write buffer deviceIndex " + std::to_wstring(settings_.portIndex) +
                   L" mergerPort " + std::to_wstring(address_));
    // The channel is broken: the blocks behind this one are dropped rather
    // than each waiting out the write time-out, and the reopen starts afresh.
    port_.reset();
    if (!hibernating_) outlets_.requestReopen();
  }
}

void Q47Link::reopen() {
  if (hibernating_) return;
  outlets_.setCommunication(address_, 0);
  outlets_.setLinkState(address_, errorReported_ ? CoreStatus::failed : CoreStatus::stopped);
  zeroCounters();
  port_.reset();
  // Half a frame from the old channel must not be joined to bytes from the new one.
  parser_.reset();

  std::int32_t code = plat::ftdi::kDeviceNotFound;
  for (std::int32_t attempt = 1; attempt <= kOpenAttempts && !outlets_.stopping(); ++attempt) {
    code = ports_.open(settings_, port_);
    if (code == plat::ftdi::kOk && port_) {
      outlets_.trace(L"Q47Communication::onReopenPort: do while: FT_OK address " + std::to_wstring(address_) +
                     L" deviceIndex " + std::to_wstring(settings_.portIndex) + L" openCount " +
                     std::to_wstring(attempt));
      break;
    }
    port_.reset();
    // Success without a port becomes an error code, so reportOpenResult can rely on port_ whenever
    // the code is kOk.
    if (code == plat::ftdi::kOk) code = plat::ftdi::kInvalidHandle;
    // A channel that is not there is asked for again at once; one that would
    // not open gets a moment.
    if (code != plat::ftdi::kDeviceNotFound && attempt < kOpenAttempts && !outlets_.pause(kOpenPause)) break;
  }
  // When stop cut the tries short, the code says nothing about the channel and is not reported.
  if (outlets_.stopping()) return;
  reportOpenResult(code);
}

void Q47Link::reportOpenResult(std::int32_t code) {
  const std::wstring identity = L"SN='" + settings_.serialNumber + L"' PID='" + settings_.productId +
                                L"' Merger port: " + std::to_wstring(address_);
  if (code == plat::ftdi::kOk) {
    if (!port_->configure()) outlets_.trace(L"Q47: the port's format could not be set: " + identity);
    outlets_.trace(L"Q47: FTDI device opened successfully: " + identity);
    outlets_.setLinkState(address_, CoreStatus::started);
    errorReported_ = false;
    return;
  }
  const std::wstring what = code == plat::ftdi::kDeviceNotFound ? L"Q47: USB Error, FTDI device not present, "
                                                                 : L"Q47: USB Error, FTDI device not opened, ";
  const std::wstring codeText = code == plat::ftdi::kInvalidHandle ? L" Error code: Invalid Handle " : L" Error code: ";
  outlets_.error(what + identity + codeText + std::to_wstring(code) + L"\n");
  outlets_.setLinkState(address_, CoreStatus::failed);
  errorReported_ = true;
}

void Q47Link::prepareHibernate() {
  enabled_ = false;
  outlets_.setCommunication(address_, 0);
  outlets_.setLinkState(address_, CoreStatus::stopped);
  // Makes reopen return at once until resume clears it, so a queued request cannot open the port
  // during hibernation.
  hibernating_ = true;
  port_.reset();
}

void Q47Link::tick() {
  if (!active_) return;
  if (enabled_) {
    // Received bytes zero the counter, so the request goes out only on a quiet line. With
    // kWellnessTicks at 10, eleven quiet ticks bring the counter to 11 and the twelfth sends.
    if (wellness_ > kWellnessTicks) {
      wellness_ = 0;
      send(q47::Q47ReqWellnessMessage(static_cast<std::uint8_t>(address_)).bytes());
    } else {
      ++wellness_;
    }
  }
  poll();
}

void Q47Link::poll() {
  if (!enabled_ || !port_) return;
  readBuffer_.assign(kReadSize, 0);
  std::size_t received = 0;
  if (port_->read(readBuffer_, received) && received > 0) {
    parser_.feed(std::span<const std::uint8_t>(readBuffer_.data(), std::min(received, readBuffer_.size())));
    // Bytes of any kind restart both counts, but only a good frame raises the status, in
    // frameReceived.
    zeroCounters();
    return;
  }
  if (++silence_ > kSilenceTicks) {
    outlets_.setCommunication(address_, 0);
    if (address_ == 0) outlets_.setLinkState(address_, CoreStatus::failed);
    silence_ = 0;
  }
}

void Q47Link::frameReceived(std::uint8_t, std::span<const std::uint8_t> frame) {
  outlets_.setCommunication(address_, 1);
  outlets_.setLinkState(address_, CoreStatus::started);
  silence_ = 0;
  // Copied, because the span points into the parser's buffer, which the next frame overwrites.
  outlets_.frameReceived(std::vector<std::uint8_t>(frame.begin(), frame.end()));
}

}  // namespace coredriverusb
