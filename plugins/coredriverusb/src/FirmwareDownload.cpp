/*
 * Brings the FPGA and the DSPs of the core to life over SPI: it finds the configured files, loads
 * the FPGA, sends each DSP its bootloader and firmware, and then asks the core for its status. The
 * version in each file name goes to the "FW ..." status attributes, where MeterStatus picks up the
 * DSP versions it expects. Before a download, isFirmwareLoaded can tell whether the core already
 * runs the configured files. Success is decided by the alive bits the core reports, not by the
 * individual writes.
 */
#include "coredriverusb/FirmwareDownload.h"

#include <cwctype>

#include "Trace.h"
#include "coredriverusb/SpiFrame.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"

namespace coredriverusb {

namespace {

using namespace std::chrono_literals;

// The decimal number of the `count` digits at `at`; -1 unless all are digits.
std::int32_t digits(const std::wstring& text, std::size_t at, std::size_t count) {
  // The length test comes first, so a name that ends too early gives -1 instead of a read past its
  // end. Leading zeros are fine: "015" gives 15.
  if (at + count > text.size()) return -1;
  std::int32_t value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < L'0' || text[i] > L'9') return -1;
    value = value * 10 + (text[i] - L'0');
  }
  return value;
}

// SPI sends and receives at the same time, so the request is padded with zeros to the length of
// the answer; transfer() reads as many bytes from it as it writes to the answer.
std::vector<std::uint8_t> statusRequest() {
  auto frame = buildStatusRequest();
  frame.resize(FirmwareDownload::kStatusExchange, 0);
  return frame;
}

}  // namespace

FirmwareDownload::FirmwareDownload(const coredriver::StatusLookup& lookup, std::int32_t dspCount,
                                   const std::wstring& mainDirectory, const PortSettings& spiPort, Timing& timing,
                                   messagelog::MessagePoster messages)
    : dspCount_(dspCount),
      coreFolder_(mainDirectory + L"\\system\\core\\"),
      spiPort_(spiPort),
      timing_(timing),
      messages_(std::move(messages)) {
  fpgaVersion_ = &lookup("Core", "Parameter Communication", "FW FPGA");
  for (std::int32_t n = 1; n <= dspCount; ++n) {
    dspVersions_.push_back(&lookup("Core", "Parameter Communication", "FW DSP" + std::to_string(n)));
  }
}

void FirmwareDownload::message(const std::wstring& text) {
  if (messages_) messages_(messagelog::kSysWarning, kMessageCategory, text);
}

bool FirmwareDownload::addFpgaFile(const std::wstring& name) {
  // "..._MM_mmm.bin": the version stands right in front of the first ".bin".
  const std::size_t m = name.find(L".bin");
  // Positions count back from ".bin". For "core_02_015.bin" m is 11: name[4] is '_', "02" at 5
  // gives major 2, name[7] is '_' and "015" at 8 gives minor 15. The test m >= 7 keeps the
  // unsigned subtractions from wrapping, also for the minor number, which is read only when the
  // major one was found.
  const std::int32_t major = m != std::wstring::npos && m >= 7 && name[m - 7] == L'_' ? digits(name, m - 6, 2) : -1;
  const std::int32_t minor = major >= 0 && name[m - 4] == L'_' ? digits(name, m - 3, 3) : -1;
  if (minor < 0) {
    trace(L"SPI firmware download: file name " + name + L" carries no version !");
    return false;
  }
  const std::wstring path = coreFolder_ + name;
  if (!plat::fs::exists(path)) {
    trace(L"SPI firmware download: file " + path + L" not found !");
    return false;
  }
  // Remembered as soon as the file is found, not when it has been loaded; isFirmwareLoaded
  // compares against it.
  lastFpgaFile_ = path;
  FirmwareFile file{FirmwareFile::kFpga, 0, static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor), path};
  fpgaVersion_->setValueAsync(versionValue(file));
  files_.push_back(file);
  return true;
}

bool FirmwareDownload::addDspFile(const std::wstring& name) {
  // "...<n>_MM_mmm...": the DSP's digit before the first _, then the version.
  const std::size_t m = name.find(L'_');
  // For "dsp3_01_120.bin" m is 4: the digit at 3 gives DSP 3, "01" at 5 gives major 1, the next
  // '_' is at 7 and "120" at 8 gives minor 120. Just one digit in front of the '_' is read as the
  // DSP number.
  const std::int32_t dsp = m != std::wstring::npos && m >= 1 ? digits(name, m - 1, 1) : -1;
  const std::int32_t major = dsp >= 0 ? digits(name, m + 1, 2) : -1;
  const std::size_t k = major >= 0 ? name.find(L'_', m + 1) : std::wstring::npos;
  const std::int32_t minor = k != std::wstring::npos ? digits(name, k + 1, 3) : -1;
  if (minor < 0) {
    trace(L"SPI firmware download: file name " + name + L" carries no version !");
    return false;
  }
  if (dsp < 1 || dsp > dspCount_) {
    trace(L"SPI firmware download: file " + name + L" is for DSP" + std::to_wstring(dsp) + L", the core has " +
          std::to_wstring(dspCount_) + L" !");
    return false;
  }
  const std::wstring path = coreFolder_ + name;
  if (!plat::fs::exists(path)) {
    trace(L"SPI firmware download failed: file " + path + L" not found !");
    return false;
  }
  FirmwareFile file{FirmwareFile::kDsp, dsp, static_cast<std::uint16_t>(major), static_cast<std::uint16_t>(minor), path};
  // MeterStatus listens to this attribute and rejects meter blocks whose header carries another
  // version, so the version in the file name must be the one the image reports.
  dspVersions_[static_cast<std::size_t>(dsp - 1)]->setValueAsync(versionValue(file));
  files_.push_back(file);
  return true;
}

bool FirmwareDownload::findConfigFiles(const PortSettings& spiPort) {
  files_.clear();
  for (const auto& [index, name] : spiPort.configFiles) {
    if (!(index == 0 ? addFpgaFile(name) : addDspFile(name))) return false;
  }
  // One FPGA file plus one per DSP: a core with four DSPs needs five entries. Fewer or more make
  // the search fail, although each file was found.
  return files_.size() == static_cast<std::size_t>(dspCount_) + 1;
}

std::wstring FirmwareDownload::fpgaFile() const {
  for (const auto& file : files_) {
    if (file.kind == FirmwareFile::kFpga) return file.path;
  }
  return {};
}

std::wstring FirmwareDownload::dspFile(std::int32_t dspNumber) const {
  for (const auto& file : files_) {
    if (file.kind == FirmwareFile::kDsp && file.dspNumber == dspNumber) return file.path;
  }
  return {};
}

// The answer holds two parts with a checksum each: the word at byte 12 covers the three words
// before it, the word at byte 36 the five words from byte 16. Both must match before a caller
// looks at the flag or alive byte.
bool FirmwareDownload::exchangeStatus(SPICtrl& device, std::vector<std::uint8_t>& answer) {
  const auto request = statusRequest();
  answer.assign(kStatusExchange, 0);
  std::size_t received = 0;
  const std::int32_t status = device.transfer(request.data(), answer.data(), answer.size(), received);
  return status == 0 && received > 0 && getWord(answer.data() + 12) == frameCrcOfBytes(answer.data(), 3) &&
         getWord(answer.data() + 36) == frameCrcOfBytes(answer.data() + 16, 5);
}

// True once a valid answer has at least one bit of the mask set. The first exchange is not
// evaluated. Each failed attempt is followed by a second's wait, the last one included, so 15
// tries take about 15 seconds and even a single failed try costs one.
bool FirmwareDownload::queryStatus(SPICtrl& device, std::uint8_t mask, int tries) {
  const auto request = statusRequest();
  std::vector<std::uint8_t> answer(kStatusExchange);
  std::size_t received = 0;
  timing_.wait(20ms);
  (void)device.transfer(request.data(), answer.data(), answer.size(), received);
  for (int attempt = 0; attempt < tries; ++attempt) {
    if (exchangeStatus(device, answer) && (answer[kFlagsByte] & mask) != 0) return true;
    timing_.wait(1000ms);
  }
  return false;
}

bool FirmwareDownload::waitFsValid(SPICtrl& device) {
  const bool matched = queryStatus(device, kFsValid, 15);
  if (!matched) trace(L"SPI download failed, 'FS-Valid' could not be matched within 15 seconds");
  // Waited after a failure as well, so the next download attempt does not follow at once.
  timing_.wait(1000ms);
  return matched;
}

bool FirmwareDownload::waitIoReconfigReady(SPICtrl& device) {
  const bool matched = queryStatus(device, kIoReconfigReady, 10);
  if (!matched) trace(L"SPI download failed, 'I/O-Reconfig Ready' could not be matched within 10 seconds");
  return matched;
}

bool FirmwareDownload::readAliveStatus(SPICtrl& device, std::uint8_t& alive) {
  const auto request = statusRequest();
  std::vector<std::uint8_t> answer(kStatusExchange);
  std::size_t received = 0;
  (void)device.transfer(request.data(), answer.data(), answer.size(), received);
  // On failure `alive` keeps the caller's value.
  if (!exchangeStatus(device, answer)) return false;
  alive = answer[kAliveByte];
  return true;
}

// Only cores with 1, 4 or 8 DSPs can pass; with another count a download can never succeed. For 1
// and 4 the higher bits are ignored, so 0x1F passes for four DSPs.
bool FirmwareDownload::allDspsAlive(std::uint8_t alive, std::int32_t count) {
  switch (count) {
    case 1: return (alive & 0x01) == 0x01;
    case 4: return (alive & 0x0F) == 0x0F;
    case 8: return alive == 0xFF;
    default: return false;
  }
}

std::int32_t FirmwareDownload::sendBootloader(SPICtrl& device, std::int32_t dspIndex, const std::wstring& path) {
  const auto file = plat::fs::readFile(path);
  if (!file) return kFileNotOpened;
  // The bootloader is the first kBootloaderBytes of the same file that holds the firmware. A
  // shorter file is refused, since the span below would reach past its end.
  if (file->size() < kBootloaderBytes) return kWriteFailed;
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file->data()), kBootloaderBytes);
  // Callers count DSPs from 0, the boot frame from 1.
  const auto frame = buildBootFrame(static_cast<std::uint32_t>(dspIndex + 1), bytes);
  return device.writeBlock(frame);
}

std::int32_t FirmwareDownload::sendFirmware(SPICtrl& device, std::int32_t dspIndex, const std::wstring& path) {
  // The image is read into a buffer of its own size, whatever that is.
  const auto file = plat::fs::readFile(path);
  if (!file) return kFileNotOpened;
  if (file->size() < kBootloaderBytes) return kWriteFailed;
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(file->data()) + kBootloaderBytes,
                               file->size() - kBootloaderBytes);
  const auto frame = buildBootFrame(static_cast<std::uint32_t>(dspIndex + 1), bytes);
  const std::int32_t result = device.writeBlock(frame);
  timing_.wait(200ms);
  return result;
}

bool FirmwareDownload::isFirmwareLoaded(SPICtrl& device) {
  // Copied before findConfigFiles, which overwrites lastFpgaFile_. If the configured FPGA file
  // differs from the one found last, the core is not even asked and the answer is false.
  const std::wstring remembered = lastFpgaFile_;
  if (!findConfigFiles(spiPort_)) {
    trace(L"SPI firmware test failed, error while searching config files !");
    return false;
  }
  if (fpgaFile() != remembered) return false;
  std::uint8_t alive = 0;
  // One try per flag, and the chain ends at the first miss, so a core without firmware is
  // recognised after roughly a second.
  if (queryStatus(device, kFsValid, 1) && queryStatus(device, kIoReconfigReady, 1) &&
      readAliveStatus(device, alive) && allDspsAlive(alive, dspCount_)) {
    trace(L"SPI firmware already downloaded !");
    return true;
  }
  return false;
}

// Each round of the loop loads everything from the FPGA on and raises `tries` exactly once,
// whichever step it ends at. Missing files or a closed device end the download before the first
// round.
bool FirmwareDownload::download(SPICtrl& device) {
  if (!findConfigFiles(spiPort_)) {
    message(L"SPI download failed, error while searching config files !");
    return false;
  }
  if (!device.isOpen()) {
    message(L"SPI download failed, SPI not connected !");
    return false;
  }
  device.setDataInOutClockFrequency(0);
  int tries = 0;
  std::uint8_t alive = 0;
  while (true) {
    if (device.downloadFPGA(fpgaFile()) != 0) {
      trace(L"SPI: Start message failed, FPGA code download failed !");
      ++tries;
    } else {
      trace(L"SPI: FPGA code downloaded");
      timing_.wait(100ms);
      if (!waitFsValid(device)) {
        ++tries;
      } else {
        for (std::int32_t n = 1; n <= dspCount_; ++n) {
          const std::wstring path = dspFile(n);
          const std::wstring prefix = L"SPI: DSP" + std::to_wstring(n);
          if (sendBootloader(device, n - 1, path) != 0) {
            trace(prefix + L" bootloader file: " + path + L" download failed !");
            // A DSP whose bootloader fails gets no firmware, but the others are still served; the
            // alive test after the loop judges the outcome.
            continue;
          }
          if (sendFirmware(device, n - 1, path) != 0) {
            trace(prefix + L" firmware file: " + path + L" download failed !");
          } else {
            trace(prefix + L" firmware file: " + path + L" downloaded successfully ");
          }
        }
        if (!waitIoReconfigReady(device)) {
          trace(L"SPI: Could not match IOQ47 reconfigure status of Local Rack at " + std::to_wstring(tries) +
                L" firmware downloads !");
          ++tries;
        } else {
          readAliveStatus(device, alive);
          ++tries;
          if (!allDspsAlive(alive, dspCount_)) {
            message(L"SPI: DSP Alive Test Failed, downloadCount=" + std::to_wstring(tries) + L" Status=" +
                    std::to_wstring(alive));
          }
        }
      }
    }
    // `alive` starts at 0 and survives from round to round, yet a round that failed early cannot
    // pass on an old value: a passing one would have returned already. Testing this before the
    // attempt limit lets the last permitted round succeed too.
    if (allDspsAlive(alive, dspCount_)) {
      trace(L"SPI: Configuration download succeeded after " + std::to_wstring(tries) + L" tries !");
      return true;
    }
    if (tries >= kAttempts) break;
  }
  message(L"SPI: DSP Alive Status failed after " + std::to_wstring(tries) + L" firmware downloads !");
  return false;
}

}  // namespace coredriverusb
