#pragma once

// The FTDI high-speed USB chips (FT2232H, FT4232H) as the core drivers reach
// them: the device information list, one channel opened by its serial number,
// and the channel's calls in the form the drivers use them (status codes,
// queue status, purge flags). Two back ends stand behind it: libftdi1 for the
// real chips (ftdi_libftdi.h) and the simulated core of the tests (sim/spicore).
//
// Threads: a driver may be asked from several threads, but the callers
// serialise their device searches themselves; a channel belongs to the one
// thread that opened it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace plat::ftdi {

// The status codes the drivers know; 0 is success.
enum Status : std::int32_t {
  kOk = 0,
  kInvalidHandle = 1,
  kDeviceNotFound = 2,
  kDeviceNotOpened = 3,
  kIoError = 4,
  kInsufficientResources = 5,
  kInvalidParameter = 6,
  kInvalidBaudRate = 7,
  kOtherError = 18,
};

// Purge flags.
inline constexpr std::uint32_t kPurgeRx = 1;
inline constexpr std::uint32_t kPurgeTx = 2;

// Bit modes.
inline constexpr std::uint8_t kBitModeReset = 0x00;
inline constexpr std::uint8_t kBitModeMpsse = 0x02;

// One channel of the device information list. The ID is the USB vendor id
// times 65,536 plus the product id (0x04036011 for an FT4232H channel); the
// serial number is the channel's own (the chip's serial and the channel
// letter, "FT1A").
struct DeviceInfo {
  std::uint32_t flags = 0;
  std::uint32_t type = 0;
  std::uint32_t id = 0;
  std::uint32_t locationId = 0;
  std::string serialNumber;
  std::string description;
};

class Channel {
 public:
  virtual ~Channel() = default;

  virtual Status resetPipeRetryCount(std::uint32_t count) = 0;
  virtual Status resetDevice() = 0;
  // kPurgeRx and/or kPurgeTx.
  virtual Status purge(std::uint32_t mask) = 0;
  virtual Status setUsbParameters(std::uint32_t inTransferSize, std::uint32_t outTransferSize) = 0;
  virtual Status setChars(std::uint8_t eventChar, bool eventEnabled, std::uint8_t errorChar, bool errorEnabled) = 0;
  virtual Status setTimeouts(std::uint32_t readMs, std::uint32_t writeMs) = 0;
  virtual Status setLatencyTimer(std::uint8_t ms) = 0;
  virtual Status setBitMode(std::uint8_t mask, std::uint8_t mode) = 0;
  virtual Status setBaudRate(std::uint32_t baud) = 0;
  // Word length 7 or 8, stop bits 1 or 2, parity 0 none, 1 odd, 2 even, 3 mark, 4 space.
  virtual Status setDataCharacteristics(std::uint8_t wordLength, std::uint8_t stopBits, std::uint8_t parity) = 0;
  // The number of bytes waiting to be read.
  virtual Status queueStatus(std::uint32_t& waiting) = 0;
  // Reads up to out.size() bytes, waiting at most the read time-out for them;
  // *received tells how many came (fewer on a time-out, with kOk).
  virtual Status read(std::span<std::uint8_t> out, std::size_t& received) = 0;
  // Writes the bytes; *written may fall short of the size on a time-out.
  virtual Status write(std::span<const std::uint8_t> bytes, std::size_t& written) = 0;
  virtual Status close() = 0;
};

class Driver {
 public:
  virtual ~Driver() = default;
  // Builds the device information list and tells how many channels it holds.
  virtual Status createDeviceInfoList(std::uint32_t& count) = 0;
  // The list built by the last createDeviceInfoList.
  virtual Status getDeviceInfoList(std::vector<DeviceInfo>& devices) = 0;
  // Opens the channel with exactly this serial number; kDeviceNotFound when
  // no channel carries it.
  virtual Status openBySerialNumber(const std::string& serialNumber, std::unique_ptr<Channel>& channel) = 0;
};

}  // namespace plat::ftdi
