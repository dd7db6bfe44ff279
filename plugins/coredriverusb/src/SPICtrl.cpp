#include "coredriverusb/SPICtrl.h"

#include <algorithm>
#include <cstring>

#include "Trace.h"
#include "coredriverusb/SpiFrame.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace coredriverusb {

namespace {

using namespace std::chrono_literals;
using plat::ftdi::kOk;

constexpr std::uint8_t kSetPins = 0x80;
constexpr std::uint8_t kReadPins = 0x81;
constexpr std::uint8_t kClockDivisor = 0x86;
constexpr std::uint8_t kDivideByFiveOff = 0x8A;
constexpr std::uint8_t kLoopbackOn = 0x84;
constexpr std::uint8_t kLoopbackOff = 0x85;
constexpr std::uint8_t kClockInOut = 0x31;
constexpr std::uint8_t kClockOut = 0x11;

constexpr std::uint8_t kSpiIdle = 0x28;
constexpr std::uint8_t kSpiDirection = 0x1B;
constexpr std::uint8_t kChipSelect = 0x08;
constexpr std::uint8_t kFpgaStatus = 0x40;
constexpr int kOpenAttempts = 50;
// What a drop of the receive queue reads at once.
constexpr std::size_t kDropBuffer = 131072;

void appendLength(std::vector<std::uint8_t>& out, std::uint8_t command, std::size_t n) {
  out.push_back(command);
  out.push_back(static_cast<std::uint8_t>((n - 1) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(((n - 1) >> 8) & 0xFF));
}

}  // namespace

SPICtrl::SPICtrl(plat::ftdi::Driver& driver, Timing& timing, messagelog::MessagePoster messages)
    : driver_(driver), timing_(timing), messages_(std::move(messages)) {
  command_.reserve(kMaxChunk + 16);
}

SPICtrl::~SPICtrl() { closeDevice(); }

void SPICtrl::message(const std::wstring& text) {
  if (messages_) messages_(messagelog::kSysWarning, kMessageCategory, text);
}

std::int32_t SPICtrl::writeCommand(std::span<const std::uint8_t> bytes) {
  if (!channel_) return plat::ftdi::kInvalidHandle;
  std::size_t written = 0;
  const auto status = channel_->write(bytes, written);
  if (status != kOk) return status;
  return written == bytes.size() ? 0 : kWriteFailed;
}

std::int32_t SPICtrl::setPins(std::uint8_t value, std::uint8_t direction) {
  pinValue_ = value;
  pinDirection_ = direction;
  const std::uint8_t command[] = {kSetPins, value, direction};
  return writeCommand(command);
}

bool SPICtrl::readPinByte(std::uint8_t& value) {
  std::size_t received = 0;
  std::uint8_t byte = 0;
  if (channel_->read({&byte, 1}, received) != kOk || received != 1) return false;
  value = byte;
  return true;
}

std::int32_t SPICtrl::openDevice(const std::wstring& serialNumber) {
  const std::string serial = plat::toUtf8(serialNumber);
  open_ = false;
  std::int32_t status = kOk;
  bool opened = false;
  for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt) {
    if (channel_) {
      channel_->close();
      channel_.reset();
    }
    status = driver_.openBySerialNumber(serial, channel_);
    opened = status == kOk && channel_ != nullptr;
    if (!opened) timing_.wait(100ms);
  }
  if (!opened) {
    message(L"SPI: openDevice failed  SerialNumber " + serialNumber + L" after " + std::to_wstring(kOpenAttempts) +
            L" tries! Error code: " + std::to_wstring(status));
    return status == kOk ? plat::ftdi::kDeviceNotOpened : status;
  }
  const std::int32_t result = setupSPIDevice();
  if (result != 0) {
    message(L"SPI: OpenDevice success, Setup Failed openResult=" + std::to_wstring(result));
    return result;
  }
  open_ = true;
  return 0;
}

std::int32_t SPICtrl::setupSPIDevice() {
  if (!channel_) return kSetupFailed;
  const auto failed = [](const wchar_t* step) {
    trace(std::wstring(L"SPICtrl::setupSPIDevice '") + step + L"' failed !");
    return kSetupFailed;
  };
  if (channel_->resetPipeRetryCount(100) != kOk) return kSetupFailed;
  if (channel_->resetDevice() != kOk || emptyDeviceInputBuffer() != 0) return kSetupFailed;
  if (channel_->purge(plat::ftdi::kPurgeRx | plat::ftdi::kPurgeTx) != kOk) return failed(L"FT_Purge");
  if (channel_->setUsbParameters(65536, 65536) != kOk) return failed(L"FT_SetUSBParameters");
  // Their results tell nothing the next steps would not find out.
  (void)channel_->setChars(0, false, 0, false);
  (void)channel_->setTimeouts(1000, 1000);
  (void)channel_->setLatencyTimer(2);
  (void)channel_->setBitMode(0, plat::ftdi::kBitModeReset);
  (void)channel_->setBitMode(0, plat::ftdi::kBitModeMpsse);
  if (initGeneralPurposeInputOutputPins() != 0) return failed(L"initGeneralPurposeInputOutputPins");
  if (setDataInOutClockFrequency(0) != 0) return failed(L"setDataInOutClockFrequency");
  if (turnOffDivideByFiveClockingHiSpeedDevice() != 0) return failed(L"turnOffDivideByFiveClockingHiSpeedDevice");
  if (setDeviceLoopbackState(false) != 0) return failed(L"setDeviceLoopbackState");
  if (emptyDeviceInputBuffer() != 0) return failed(L"emptyDeviceInputBuffer");
  timing_.wait(10ms);
  return 0;
}

void SPICtrl::closeDevice() {
  if (channel_) {
    channel_->close();
    channel_.reset();
  }
  open_ = false;
}

std::int32_t SPICtrl::initGeneralPurposeInputOutputPins() {
  if (setPins(kSpiIdle, kSpiDirection) != 0) return kWriteFailed;
  if (emptyDeviceInputBuffer() != 0) return kWriteFailed;
  const std::uint8_t read[] = {kReadPins};
  if (writeCommand(read) != 0) return kWriteFailed;
  std::uint8_t value = 0;
  if (!readPinByte(value)) return kWriteFailed;
  pinValue_ = value;
  return 0;
}

std::int32_t SPICtrl::setDataInOutClockFrequency(std::int32_t divisor) {
  const auto value = static_cast<std::uint32_t>(divisor);
  const std::uint8_t command[] = {kClockDivisor, static_cast<std::uint8_t>(value & 0xFF),
                                  static_cast<std::uint8_t>((value >> 8) & 0xFF)};
  return writeCommand(command);
}

std::int32_t SPICtrl::turnOffDivideByFiveClockingHiSpeedDevice() {
  const std::uint8_t command[] = {kDivideByFiveOff};
  return writeCommand(command);
}

std::int32_t SPICtrl::setDeviceLoopbackState(bool on) {
  const std::uint8_t command[] = {on ? kLoopbackOn : kLoopbackOff};
  return writeCommand(command);
}

std::int32_t SPICtrl::emptyDeviceInputBuffer() {
  if (!channel_) return plat::ftdi::kInvalidHandle;
  std::uint32_t waiting = 0;
  if (channel_->queueStatus(waiting) != kOk) return kWriteFailed;
  // A queue larger than the drop buffer is emptied in several reads.
  std::vector<std::uint8_t> drop(std::min<std::size_t>(waiting, kDropBuffer));
  while (waiting > 0) {
    const std::size_t take = std::min<std::size_t>(waiting, drop.size());
    std::size_t received = 0;
    if (channel_->read({drop.data(), take}, received) != kOk) return kWriteFailed;
    if (received == 0) break;
    waiting -= static_cast<std::uint32_t>(received);
  }
  return 0;
}

std::int32_t SPICtrl::releaseChipSelect() {
  const auto value = static_cast<std::uint8_t>((pinValue_ | kChipSelect) & ~(0x01 | 0x02 | 0x10));
  return setPins(value, pinDirection_);
}

std::int32_t SPICtrl::transfer(const std::uint8_t* frame, std::uint8_t* receive, std::size_t n, std::size_t& received) {
  received = 0;
  if (!channel_) return plat::ftdi::kInvalidHandle;
  pinValue_ = kSpiIdle;
  pinDirection_ = kSpiDirection;
  command_.assign({kSetPins, kSpiIdle, kSpiDirection, kSetPins, kSpiIdle, kSpiDirection, kSetPins,
                   static_cast<std::uint8_t>(kSpiIdle & ~kChipSelect), kSpiDirection});
  std::size_t offset = 0;
  do {
    const std::size_t chunk = std::min(n - offset, kMaxChunk);
    if (chunk > 0) {
      appendLength(command_, kClockInOut, chunk);
      command_.insert(command_.end(), frame + offset, frame + offset + chunk);
      offset += chunk;
    }
    if (offset == n) command_.insert(command_.end(), {kSetPins, kSpiIdle, kSpiDirection});
    if (writeCommand(command_) != 0) {
      releaseChipSelect();
      return kWriteFailed;
    }
    command_.clear();
  } while (offset < n);

  if (receive == nullptr) return 0;
  std::fill(receive, receive + n, std::uint8_t{0});
  const auto status = channel_->read({receive, n}, received);
  if (received == n && n >= 8 && getWord(receive + 4) == kFrameMagic) {
    std::memmove(receive, receive + 4, n - 4);
    std::fill(receive + n - 4, receive + n, std::uint8_t{0});
  }
  return status;
}

std::int32_t SPICtrl::sendChunks(std::uint8_t command, std::span<const std::uint8_t> bytes) {
  for (std::size_t offset = 0; offset < bytes.size(); offset += kMaxChunk) {
    const std::size_t chunk = std::min(bytes.size() - offset, kMaxChunk);
    command_.clear();
    appendLength(command_, command, chunk);
    command_.insert(command_.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                    bytes.begin() + static_cast<std::ptrdiff_t>(offset + chunk));
    const std::int32_t result = writeCommand(command_);
    if (result != 0) return result;
  }
  return 0;
}

std::int32_t SPICtrl::writeBlock(std::span<const std::uint8_t> bytes) {
  if (!channel_) return kWriteFailed;
  if (setPins(static_cast<std::uint8_t>(pinValue_ & ~(0x01 | 0x02 | 0x08 | 0x10)), pinDirection_) != 0) {
    return kWriteFailed;
  }
  timing_.wait(50ns);
  if (sendChunks(kClockOut, bytes) != 0) return kWriteFailed;
  const std::uint8_t zero[] = {kClockOut, 0, 0, 0};
  if (writeCommand(zero) != 0) return kWriteFailed;
  timing_.wait(10ms);
  releaseChipSelect();
  timing_.wait(20ms);
  return 0;
}

std::int32_t SPICtrl::startFPGAProgramming() {
  setPins(0x00, 0x23);
  timing_.wait(1ms);
  setPins(0x20, 0x23);
  timing_.wait(1ms);
  setPins(0x20, 0x03);
  timing_.wait(1ms);
  for (int poll = 0; poll < 10; ++poll) {
    const std::uint8_t read[] = {kReadPins};
    if (writeCommand(read) == 0) {
      timing_.wait(5ms);
      std::uint8_t value = 0;
      if (readPinByte(value) && (value & kFpgaStatus) == 0) return 0;
    }
    timing_.wait(20ms);
  }
  trace(L"SPI: FPGA download failed : Err1");
  return kFpgaConfigurationFailed;
}

std::int32_t SPICtrl::checkFPGAInitPin() {
  const std::uint8_t read[] = {kReadPins};
  if (writeCommand(read) == 0) {
    timing_.wait(5ms);
    std::uint8_t value = 0;
    if (readPinByte(value) && (value & kFpgaStatus) == 0) return 0;
  }
  trace(L"SPI: FPGA download failed : Err2");
  return kFpgaConfigurationFailed;
}

std::int32_t SPICtrl::clockOutFiller() {
  std::vector<std::uint8_t> filler = {kClockOut, 0x63, 0x00};
  filler.insert(filler.end(), 100, 0x55);
  return writeCommand(filler);
}

std::int32_t SPICtrl::waitFPGADone() {
  const std::uint8_t read[] = {kReadPins};
  if (writeCommand(read) != 0) return kFpgaDoneNotSeen;
  const auto start = timing_.now();
  while (true) {
    std::uint32_t waiting = 0;
    if (channel_->queueStatus(waiting) == kOk && waiting > 0) {
      std::uint8_t value = 0;
      if (readPinByte(value) && (value & kFpgaStatus) != 0) {
        clockOutFiller();
        return 0;
      }
    }
    clockOutFiller();
    if (timing_.now() - start > 1000ms) return kFpgaDoneNotSeen;
    // The pin is polled once a millisecond rather than in a tight loop.
    timing_.wait(1ms);
  }
}

std::int32_t SPICtrl::downloadFPGA(const std::wstring& path) {
  if (!channel_) return kWriteFailed;
  auto file = plat::fs::readFile(path);
  if (!file) return kFileNotOpened;
  const std::string& bitstream = *file;

  std::int32_t result = startFPGAProgramming();
  if (result == 0) {
    setPins(0x00, 0x23);
    timing_.wait(1ms);
    setPins(0x20, 0x03);
    timing_.wait(1ms);
    result = checkFPGAInitPin();
  }
  if (result == 0) {
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(bitstream.data()), bitstream.size());
    result = sendChunks(kClockOut, bytes);
    if (result != 0) {
      releaseChipSelect();
      trace(L"SPI: FPGA download failed : Err3");
    }
  }
  if (result == 0) {
    clockOutFiller();
    releaseChipSelect();
    if (waitFPGADone() != 0) result = kFpgaConfigurationFailed;
  }
  // The pins go back to SPI use whatever happened.
  initGeneralPurposeInputOutputPins();
  releaseChipSelect();
  return result;
}

}  // namespace coredriverusb
