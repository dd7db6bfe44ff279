#pragma once

// The FTDI channel that carries the SPI link to the DSP core, driven through
// the chip's MPSSE engine: open and configure it by serial number, the
// full-duplex frame exchange, the write-only block of the DSP boot data, and
// the configuration of the core's FPGA from its bitstream file. It keeps the
// state of the channel's eight low-byte pins (SK, DO, DI, CS, GPIOL0..3).
//
// Result codes: 0 success, the driver's status codes (2: device not found),
// 5 file not opened, 6 FPGA configuration failed, 7 FPGA DONE not seen, 8 a
// short or failed write, 9 FPGA status pin not as expected, 10 channel set-up
// failed.
//
// Threads: used only by the link's control thread; it takes no lock.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "coredriverusb/Timing.h"
#include "messagelog/MessagePoster.h"
#include "platform/ftdi.h"

namespace coredriverusb {

inline constexpr std::int32_t kFileNotOpened = 5;
inline constexpr std::int32_t kFpgaConfigurationFailed = 6;
inline constexpr std::int32_t kFpgaDoneNotSeen = 7;
inline constexpr std::int32_t kWriteFailed = 8;
inline constexpr std::int32_t kFpgaStatusPin = 9;
inline constexpr std::int32_t kSetupFailed = 10;

// The most data bytes one MPSSE clock command carries.
inline constexpr std::size_t kMaxChunk = 55293;

// The message log category of the USB core driver.
inline constexpr const wchar_t* kMessageCategory = L"ZelkCoreDriverUSB";

class SPICtrl {
 public:
  // The driver, timing and message poster must outlive the object; an empty
  // poster drops the messages.
  SPICtrl(plat::ftdi::Driver& driver, Timing& timing, messagelog::MessagePoster messages = {});
  ~SPICtrl();
  SPICtrl(const SPICtrl&) = delete;
  SPICtrl& operator=(const SPICtrl&) = delete;

  // Opens the channel (up to 50 attempts, 100 ms apart) and configures it.
  // The driver's status when it cannot be opened, 10 when the set-up fails;
  // both also go to the message log.
  std::int32_t openDevice(const std::wstring& serialNumber);
  // The configuration sequence of openDevice: 0 or 10.
  std::int32_t setupSPIDevice();
  void closeDevice();
  bool isOpen() const { return open_; }

  // SK = 60 MHz / (2 x (divisor + 1)); 0 or the failed write's code.
  std::int32_t setDataInOutClockFrequency(std::int32_t divisor);
  // Clocks the n bytes of `frame` out and, with a receive buffer (n bytes),
  // as many in; `received` tells how many came. When all came and the word at
  // byte 4 is the frame magic, the answer is moved down by 4 bytes (the last
  // four then read 0). 8 for a failed write (chip select released), else the
  // read's status.
  std::int32_t transfer(const std::uint8_t* frame, std::uint8_t* receive, std::size_t n, std::size_t& received);
  // Clocks the bytes out only, then one zero byte: 0, or 8 at the first failed write.
  std::int32_t writeBlock(std::span<const std::uint8_t> bytes);
  // Configures the FPGA from the bitstream file: 0, 5, 6 or a failed write's code.
  std::int32_t downloadFPGA(const std::wstring& path);
  std::int32_t releaseChipSelect();

  // The single commands of the configuration sequence.
  std::int32_t initGeneralPurposeInputOutputPins();
  std::int32_t turnOffDivideByFiveClockingHiSpeedDevice();
  std::int32_t setDeviceLoopbackState(bool on);
  std::int32_t emptyDeviceInputBuffer();

  std::uint8_t pinValue() const { return pinValue_; }
  std::uint8_t pinDirection() const { return pinDirection_; }

 private:
  // 0, the driver's status of a failed write, or 8 for a short one.
  std::int32_t writeCommand(std::span<const std::uint8_t> bytes);
  std::int32_t setPins(std::uint8_t value, std::uint8_t direction);
  // Reads one byte of the pins (command 0x81 written before); false when none came.
  bool readPinByte(std::uint8_t& value);
  std::int32_t startFPGAProgramming();
  std::int32_t checkFPGAInitPin();
  std::int32_t clockOutFiller();
  std::int32_t waitFPGADone();
  std::int32_t sendChunks(std::uint8_t command, std::span<const std::uint8_t> bytes);
  void message(const std::wstring& text);

  plat::ftdi::Driver& driver_;
  Timing& timing_;
  messagelog::MessagePoster messages_;
  std::unique_ptr<plat::ftdi::Channel> channel_;
  bool open_ = false;
  std::vector<std::uint8_t> command_;
  std::uint8_t pinValue_ = 0x28;
  std::uint8_t pinDirection_ = 0x1B;
};

}  // namespace coredriverusb
