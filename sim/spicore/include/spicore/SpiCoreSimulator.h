#pragma once

// A DSP core of the USB consoles as it looks from the FTDI channel: the
// channel's MPSSE commands are checked and executed, frames clocked in
// full duplex get the core's answer (one junk word, then a frame with a
// meter block per device block and the status answers), write-only frames
// boot the DSPs, and the FPGA pins play a configuration. The driver lists
// scripted channels, some of which lead to a core.
//
// Threads: every call takes the object's lock; a test may look while a link
// thread drives the channel.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/ftdi.h"

namespace spicore {

class SpiCoreSimulator {
 public:
  // 1 to 8 DSPs (the alive bits are one byte).
  explicit SpiCoreSimulator(int dspCount);

  // ---- What the core answers --------------------------------------------
  // The firmware word in DSP n's meter blocks (1-based; 0 at first).
  void setFirmwareWord(int dsp, std::uint32_t word);
  // DSP n's meter values (missing ones read 0, extra ones are not sent).
  void setMeters(int dsp, std::vector<float> values);
  // The word of every clock status answer.
  void setClockStatus(std::uint32_t word);
  // The first `count` FPGA configurations leave every DSP dead.
  void setFailedConfigurations(int count);
  // The FPGA never reports FS-Valid.
  void setFsValidNever(bool never);
  // GPIOL2 never goes low after the program pulse.
  void setFpgaInitNever(bool never);
  // The next library writes accept one byte fewer than given.
  void setShortWrites(int count);
  // Every read returns nothing.
  void setSilent(bool silent);
  // The next `count` parameter frames are answered with a wrong frame magic.
  void corruptAnswers(int count);

  // ---- What a test looks at ---------------------------------------------
  // Every library write, as written.
  std::vector<std::vector<std::uint8_t>> writes() const;
  void clearWrites();
  // Faults of the command stream (unknown command, a clock command cut
  // short, data clocked while chip select is high, ...).
  std::vector<std::string> protocolErrors() const;
  std::uint8_t downloadFlags() const;
  std::uint8_t aliveBits() const;
  int fpgaConfigurations() const;
  std::size_t bitstreamBytes() const;
  // Boot frames taken per DSP (bootloader, firmware).
  int bootloaders(int dsp) const;
  int firmwares(int dsp) const;
  // The size of DSP n's last firmware image.
  std::size_t firmwareBytes(int dsp) const;
  // Parameter frames that arrived whole and well formed.
  int parameterFrames() const;
  // Word i of DSP n's parameter image, from the last parameter frame.
  std::uint32_t dspWord(int dsp, std::size_t index) const;
  std::uint8_t clockDivisorLow() const;
  // The last control word a parameter frame carried (its switches), and how
  // many frames carried one.
  std::uint32_t controlWord() const;
  int controlWords() const;

  // ---- The channel's side -----------------------------------------------
  std::size_t write(std::span<const std::uint8_t> bytes);
  std::size_t read(std::span<std::uint8_t> out);
  std::size_t waiting() const;
  void purge();

 private:
  void execute(std::span<const std::uint8_t> bytes);
  void setPins(std::uint8_t value, std::uint8_t direction);
  void endTransaction();
  void clockInOut(std::span<const std::uint8_t> bytes);
  void takeBootFrame(const std::vector<std::uint8_t>& bytes);
  std::vector<std::uint8_t> answerFor(const std::vector<std::uint8_t>& frame);
  std::vector<std::uint8_t> meterBlock(int dsp, std::uint32_t readLength) const;
  std::uint8_t pinByte();
  std::uint8_t flags() const;
  void error(const std::string& text);

  mutable std::mutex lock_;
  int dspCount_;
  std::map<int, std::uint32_t> firmwareWords_;
  std::map<int, std::vector<float>> meters_;
  std::map<int, std::vector<std::uint32_t>> images_;
  std::uint32_t clockStatus_ = 0;
  int failedConfigurations_ = 0;
  bool fsValidNever_ = false;
  bool fpgaInitNever_ = false;
  int shortWrites_ = 0;
  bool silent_ = false;
  int corruptAnswers_ = 0;

  std::vector<std::vector<std::uint8_t>> writes_;
  std::vector<std::string> errors_;
  std::deque<std::uint8_t> readQueue_;
  std::uint8_t pinValue_ = 0;
  std::uint8_t pinDirection_ = 0;
  std::uint8_t divisorLow_ = 0xFF;
  bool chipSelected_ = false;
  bool duplex_ = false;
  std::vector<std::uint8_t> transaction_;
  std::vector<std::uint8_t> answer_;
  // FPGA: idle, programming (after the pulse), configured.
  enum class Fpga { idle, programming, configured } fpga_ = Fpga::idle;
  bool programPinLow_ = false;
  std::size_t bitstream_ = 0;
  int configurations_ = 0;
  bool fsValid_ = false;
  std::map<int, int> bootloaders_;
  std::map<int, int> firmwares_;
  std::map<int, std::size_t> firmwareBytes_;
  std::uint8_t booted_ = 0;
  std::uint8_t alive_ = 0;
  int parameterFrames_ = 0;
  std::uint32_t controlWord_ = 0;
  int controlWords_ = 0;
};

// A scripted device information list; channels with a core lead to it.
class SimulatedFtdiDriver final : public plat::ftdi::Driver {
 public:
  // Appends a channel; `core` may be null (a channel nobody answers on).
  void addDevice(const plat::ftdi::DeviceInfo& info, SpiCoreSimulator* core = nullptr);
  // The next `count` opens of the serial number fail with the status.
  void failOpens(const std::string& serial, int count, plat::ftdi::Status status);
  // Resets of channels of that serial number fail.
  void failResets(const std::string& serial);
  // The next `count` list creations list no device.
  void listNothing(int count);
  // Every fetch of the list fails.
  void failFetch(bool fail);

  int opens(const std::string& serial) const;
  int resets(const std::string& serial) const;
  int listCreations() const;

  plat::ftdi::Status createDeviceInfoList(std::uint32_t& count) override;
  plat::ftdi::Status getDeviceInfoList(std::vector<plat::ftdi::DeviceInfo>& devices) override;
  plat::ftdi::Status openBySerialNumber(const std::string& serialNumber,
                                        std::unique_ptr<plat::ftdi::Channel>& channel) override;

  // The channels' side.
  void countReset(const std::string& serial) { ++resets_[serial]; }
  bool resetFails(const std::string& serial) const { return failedResets_.count(serial) != 0; }

 private:
  struct Entry {
    plat::ftdi::DeviceInfo info;
    SpiCoreSimulator* core;
  };
  std::vector<Entry> devices_;
  std::map<std::string, std::pair<int, plat::ftdi::Status>> failedOpens_;
  std::map<std::string, int> failedResets_;
  std::map<std::string, int> opens_;
  std::map<std::string, int> resets_;
  int listNothing_ = 0;
  int listCreations_ = 0;
  bool failFetch_ = false;
};

}  // namespace spicore
