#pragma once

// What the serial links' tests share: a port source that hands the link one
// end of a socket pair with a simulated rack on the other, and outlets that
// record what the link's work reports.

#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <atomic>
#include <string>
#include <vector>

#include "coredriverusb/Q47Link.h"
#include "coredriverusb/Q47Port.h"
#include "iorack/IoRackSimulator.h"
#include "platform/ftdi.h"

namespace q47test {

// Each open gives a new socket pair: the link's end as a serial port, the
// other end to a new rack that puts wireAddress on its frames.
class RackSource final : public coredriverusb::Q47PortSource {
 public:
  explicit RackSource(std::uint8_t wireAddress = 0) : wireAddress_(wireAddress) {}

  std::int32_t open(const coredriverusb::PortSettings& settings, std::unique_ptr<coredriverusb::Q47Port>& port) override {
    std::unique_lock<std::mutex> guard(lock_);
    ++opens;
    serialNumbers.push_back(settings.serialNumber);
    if (blockOpens) changed_.wait(guard, [this] { return !blockOpens; });
    if (throwOnOpen) throw std::runtime_error("the channel list is corrupt");
    if (result != plat::ftdi::kOk) return result;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) return plat::ftdi::kDeviceNotOpened;
    port = std::make_unique<coredriverusb::SerialQ47Port>(plat::serial::Port::adopt(plat::UniqueFd(fds[0])));
    rack_ = std::make_shared<iorack::IoRackSimulator>(plat::UniqueFd(fds[1]), wireAddress_);
    changed_.notify_all();
    return plat::ftdi::kOk;
  }

  // The rack of the last open, waiting up to the limit for one.
  std::shared_ptr<iorack::IoRackSimulator> rack(std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    std::unique_lock<std::mutex> guard(lock_);
    changed_.wait_for(guard, limit, [this] { return rack_ != nullptr; });
    return rack_;
  }
  // The rack's end closes, as a cable pulled out.
  void dropRack() {
    std::lock_guard<std::mutex> guard(lock_);
    rack_.reset();
  }
  void releaseOpens() {
    std::lock_guard<std::mutex> guard(lock_);
    blockOpens = false;
    changed_.notify_all();
  }

  // What the next opens give when it is not kOk.
  std::int32_t result = plat::ftdi::kOk;
  bool throwOnOpen = false;
  bool blockOpens = false;
  std::atomic<int> opens{0};  // read by the test while the link thread opens
  std::vector<std::wstring> serialNumbers;

 private:
  std::uint8_t wireAddress_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::shared_ptr<iorack::IoRackSimulator> rack_;
};

class RecordingOutlets final : public coredriverusb::Q47LinkOutlets {
 public:
  void setCommunication(std::int32_t address, std::int32_t flag) override {
    journal.push_back("flag " + std::to_string(address) + "=" + std::to_string(flag));
  }
  void setLinkState(std::int32_t address, std::int32_t state) override {
    journal.push_back("state " + std::to_string(address) + "=" + std::to_string(state));
  }
  void frameReceived(const std::vector<std::uint8_t>& frame) override { frames.push_back(frame); }
  void error(const std::wstring& text) override { errors.push_back(text); }
  void trace(const std::wstring& text) override { traces.push_back(text); }
  bool pause(std::chrono::milliseconds period) override {
    pauses.push_back(period);
    if (stopAtPause) stop = true;
    return !stop;
  }
  void requestReopen() override { ++reopenRequests; }
  bool stopping() const override { return stop; }

  std::vector<std::string> journal;
  std::vector<std::vector<std::uint8_t>> frames;
  std::vector<std::wstring> errors;
  std::vector<std::wstring> traces;
  std::vector<std::chrono::milliseconds> pauses;
  int reopenRequests = 0;
  bool stopAtPause = false;
  bool stop = false;
};

inline coredriverusb::PortSettings portSettings(std::int32_t address, std::wstring serial = L"FT1C") {
  coredriverusb::PortSettings port;
  port.portNumber = address == 0 ? 1 : 2;
  port.portName = address == 0 ? L"Local" : L"EXT1";
  port.serialNumber = std::move(serial);
  port.productId = L"6011";
  port.portIndex = 4;
  port.ioQ47Address = address;
  return port;
}

}  // namespace q47test
