#pragma once

// The firmware download of the USB core: the FPGA bitstream and, per DSP, a
// bootloader and a firmware image, all named in the SPI port's settings and
// found below \system\core\. Their versions (in the file names) go to the
// status attributes "FW FPGA" and "FW DSP<n>"; the download waits for the
// core's "FS-Valid" and "I/O-Reconfig Ready" flags, checks that every DSP is
// alive and tries up to four times.
//
// Threads: built on the main thread; everything else runs on the SPI link's
// control thread, changing the tree only through the asynchronous setters.

#include <cstdint>
#include <string>
#include <vector>

#include "coredriver/CoreStatus.h"
#include "coredriverusb/CoreSettings.h"
#include "coredriverusb/SPICtrl.h"
#include "coredriverusb/Timing.h"
#include "messagelog/MessagePoster.h"
#include "zelk/Attribute.h"

namespace coredriverusb {

struct FirmwareFile {
  enum Kind : std::int32_t { kFpga = 0, kDsp = 1 };
  std::int32_t kind = kFpga;
  // 0 for the FPGA file.
  std::int32_t dspNumber = 0;
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::wstring path;
  bool operator==(const FirmwareFile&) const = default;
};

class FirmwareDownload {
 public:
  // The download flags of the status answer (byte 52).
  static constexpr std::uint8_t kFsValid = 0x01;
  static constexpr std::uint8_t kIoReconfigReady = 0x02;
  static constexpr int kAttempts = 4;
  static constexpr std::size_t kBootloaderBytes = 1536;
  // The exchange of a status request, and where its answer bytes lie.
  static constexpr std::size_t kStatusExchange = 65;
  static constexpr std::size_t kFlagsByte = 52;
  static constexpr std::size_t kAliveByte = 53;

  // Binds "FW FPGA" and "FW DSP1".."FW DSP<dspCount>" (status "Core" /
  // "Parameter Communication"; the lookup's NotFoundException when one is
  // missing); the files are looked for below mainDirectory + "\system\core\".
  FirmwareDownload(const coredriver::StatusLookup& lookup, std::int32_t dspCount, const std::wstring& mainDirectory,
                   const PortSettings& spiPort, Timing& timing, messagelog::MessagePoster messages = {});

  // Rebuilds the file list from the port's file names and publishes the
  // versions. False (traced) for a name without its version, a DSP digit
  // outside 1..DSP count, a file that does not exist, or fewer than DSP
  // count + 1 files.
  bool findConfigFiles(const PortSettings& spiPort);
  const std::vector<FirmwareFile>& files() const { return files_; }
  // Empty when the list has no such record.
  std::wstring fpgaFile() const;
  std::wstring dspFile(std::int32_t dspNumber) const;
  // major x 65,536 + minor.
  static std::int32_t versionValue(const FirmwareFile& file) { return file.major * 65536 + file.minor; }

  // Whether the core already runs the configured firmware: false when the
  // FPGA file changed since the last search (always at the first check).
  bool isFirmwareLoaded(SPICtrl& device);
  // The whole download, up to four attempts.
  bool download(SPICtrl& device);

  bool queryStatus(SPICtrl& device, std::uint8_t mask, int tries);
  bool waitFsValid(SPICtrl& device);
  bool waitIoReconfigReady(SPICtrl& device);
  bool readAliveStatus(SPICtrl& device, std::uint8_t& alive);
  // Counts 1, 4 and 8 only: that many low bits set.
  static bool allDspsAlive(std::uint8_t alive, std::int32_t count);
  // 0, 5 when the file cannot be read, 8 for a short file or failed write.
  std::int32_t sendBootloader(SPICtrl& device, std::int32_t dspIndex, const std::wstring& path);
  std::int32_t sendFirmware(SPICtrl& device, std::int32_t dspIndex, const std::wstring& path);

 private:
  // One status exchange after the one whose answer is ignored; the answer
  // with its checks verified, or false.
  bool exchangeStatus(SPICtrl& device, std::vector<std::uint8_t>& answer);
  bool addFpgaFile(const std::wstring& name);
  bool addDspFile(const std::wstring& name);
  void message(const std::wstring& text);

  std::int32_t dspCount_;
  std::wstring coreFolder_;
  const PortSettings& spiPort_;
  Timing& timing_;
  messagelog::MessagePoster messages_;
  std::vector<FirmwareFile> files_;
  std::wstring lastFpgaFile_;
  zelk::Attribute* fpgaVersion_ = nullptr;
  std::vector<zelk::Attribute*> dspVersions_;
};

}  // namespace coredriverusb
