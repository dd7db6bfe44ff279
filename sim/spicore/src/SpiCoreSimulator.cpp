/*
 * Plays the hardware at the far end of an FTDI channel: bytes written are run as MPSSE commands,
 * and whatever they produce waits in a queue for read. Pin commands drive a small FPGA state
 * machine and frame each chip-select transaction. Full-duplex data is answered while it is
 * clocked, whereas write-only data is gathered and taken as a boot frame when chip select is
 * released. DSPs can boot only after a program pulse, a bitstream and a pin read that completes
 * the configuration. The driver at the end hands out channels that forward to such a core, or to
 * none.
 */
#include "spicore/SpiCoreSimulator.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

namespace spicore {

namespace {

constexpr std::uint32_t kMagic = 0x89ABCDEF;
constexpr std::uint32_t kEnd1 = 0x55AA55AA;
constexpr std::uint32_t kEnd2 = 0xAA55AA55;
// Masks in the low pin byte. Chip select is active when low, the program pin starts a
// configuration by going low and then high, and the status pin is read back.
constexpr std::uint8_t kChipSelect = 0x08;
constexpr std::uint8_t kProgram = 0x20;
constexpr std::uint8_t kFpgaStatus = 0x40;
// Stands in front of every answer: the link drops the first word it receives.
constexpr std::uint32_t kJunkWord = 0xDEADBEEF;

// Reads a little-endian word byte by byte, so the position needs no alignment: EF CD AB 89 gives
// 0x89ABCDEF. The caller makes sure four bytes are there.
std::uint32_t word(const std::uint8_t* at) {
  return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8) | (std::uint32_t{at[2]} << 16) |
         (std::uint32_t{at[3]} << 24);
}

// The inverse of word: lowest byte first.
void append(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The frame check as the core computes it.
std::uint32_t crc(const std::uint8_t* bytes, std::size_t words) {
  // Starts at zero with no final inversion, unlike the common CRC-32, so a run of zero words
  // checks to zero.
  std::uint32_t reg = 0;
  for (std::size_t i = 0; i < words; ++i) {
    const std::uint32_t data = word(bytes + 4 * i);
    for (int bit = 0; bit < 32; ++bit) {
      // Takes each word's bits from the lowest up while the register shifts left. Both ends must
      // keep this bit order or every header check fails.
      const std::uint32_t feedback = (reg >> 31) ^ ((data >> bit) & 1U);
      reg <<= 1;
      if (feedback != 0) reg ^= 0x04C11DB7;
    }
  }
  return reg;
}

// One block header of a frame. writeLength is the size of the data it brings, readLength the
// number of bytes it wants in the answer.
struct Block {
  std::uint32_t kind, number, writeLength, readLength;
  std::size_t data;  // offset of the data in the frame
};

// The blocks of a frame, or nothing when the frame is not well formed.
bool parseFrame(const std::vector<std::uint8_t>& frame, std::vector<Block>& blocks, std::string& fault) {
  // The 16-byte frame header is magic, total length, block count and a check over those three
  // words. On failure, fault names the reason and blocks may already hold the ones read before it.
  if (frame.size() < 16 || word(frame.data()) != kMagic) return fault = "frame without magic", false;
  const std::uint32_t length = word(frame.data() + 4);
  const std::uint32_t count = word(frame.data() + 8);
  // Bytes beyond the stated length are allowed and ignored; a full-duplex exchange may clock
  // filler after the frame to fetch the rest of the answer.
  if (length > frame.size()) return fault = "frame length beyond the bytes", false;
  if (word(frame.data() + 12) != crc(frame.data(), 3)) return fault = "frame header check", false;
  std::size_t at = 16;
  for (std::uint32_t i = 0; i < count; ++i) {
    // A block header is 24 bytes: kind, number, block length, write length, read length and a
    // check over those five words.
    if (at + 24 > length) return fault = "block header beyond the frame", false;
    const std::uint8_t* header = frame.data() + at;
    if (word(header + 20) != crc(header, 5)) return fault = "block header check", false;
    const std::uint32_t writeLength = word(header + 12);
    if (word(header + 8) != writeLength + 24) return fault = "block length", false;
    if (at + 24 + writeLength > length) return fault = "block data beyond the frame", false;
    blocks.push_back({word(header), word(header + 4), writeLength, word(header + 16), at + 24});
    at += 24 + writeLength;
  }
  // A frame with one block of 8 data bytes must state 16 + 24 + 8 = 48.
  if (at != length) return fault = "frame length does not match its blocks", false;
  return true;
}

}  // namespace

SpiCoreSimulator::SpiCoreSimulator(int dspCount) : dspCount_(std::clamp(dspCount, 0, 8)) {}

// This and the other public core methods take the lock. It isn't recursive, so the private helpers
// assume it is held and must not call the public ones.
void SpiCoreSimulator::setFirmwareWord(int dsp, std::uint32_t value) {
  std::lock_guard guard(lock_);
  firmwareWords_[dsp] = value;
}
void SpiCoreSimulator::setMeters(int dsp, std::vector<float> values) {
  std::lock_guard guard(lock_);
  meters_[dsp] = std::move(values);
}
void SpiCoreSimulator::setClockStatus(std::uint32_t value) {
  std::lock_guard guard(lock_);
  clockStatus_ = value;
}
// Compared with the total number of configurations since construction, not since this call. With
// 2, the first and second leave the DSPs dead and the third brings them up.
void SpiCoreSimulator::setFailedConfigurations(int count) {
  std::lock_guard guard(lock_);
  failedConfigurations_ = count;
}
void SpiCoreSimulator::setFsValidNever(bool never) {
  std::lock_guard guard(lock_);
  fsValidNever_ = never;
}
void SpiCoreSimulator::setFpgaInitNever(bool never) {
  std::lock_guard guard(lock_);
  fpgaInitNever_ = never;
}
void SpiCoreSimulator::setShortWrites(int count) {
  std::lock_guard guard(lock_);
  shortWrites_ = count;
}
// While silent, answers still pile up in the queue, and they become readable when silence ends
// unless they are purged.
void SpiCoreSimulator::setSilent(bool silent) {
  std::lock_guard guard(lock_);
  silent_ = silent;
}

std::uint32_t SpiCoreSimulator::controlWord() const {
  std::lock_guard guard(lock_);
  return controlWord_;
}

int SpiCoreSimulator::controlWords() const {
  std::lock_guard guard(lock_);
  return controlWords_;
}

// Only frames with at least one accepted device block use up the count.
void SpiCoreSimulator::corruptAnswers(int count) {
  std::lock_guard guard(lock_);
  corruptAnswers_ = count;
}

std::vector<std::vector<std::uint8_t>> SpiCoreSimulator::writes() const {
  std::lock_guard guard(lock_);
  return writes_;
}
void SpiCoreSimulator::clearWrites() {
  std::lock_guard guard(lock_);
  writes_.clear();
}
std::vector<std::string> SpiCoreSimulator::protocolErrors() const {
  std::lock_guard guard(lock_);
  return errors_;
}
std::uint8_t SpiCoreSimulator::downloadFlags() const {
  std::lock_guard guard(lock_);
  return flags();
}
// Bit n-1 stands for DSP n.
std::uint8_t SpiCoreSimulator::aliveBits() const {
  std::lock_guard guard(lock_);
  return alive_;
}
int SpiCoreSimulator::fpgaConfigurations() const {
  std::lock_guard guard(lock_);
  return configurations_;
}
// Bytes of the current configuration; a new program pulse sets the count back to zero.
std::size_t SpiCoreSimulator::bitstreamBytes() const {
  std::lock_guard guard(lock_);
  return bitstream_;
}
int SpiCoreSimulator::bootloaders(int dsp) const {
  std::lock_guard guard(lock_);
  const auto found = bootloaders_.find(dsp);
  return found == bootloaders_.end() ? 0 : found->second;
}
int SpiCoreSimulator::firmwares(int dsp) const {
  std::lock_guard guard(lock_);
  const auto found = firmwares_.find(dsp);
  return found == firmwares_.end() ? 0 : found->second;
}
std::size_t SpiCoreSimulator::firmwareBytes(int dsp) const {
  std::lock_guard guard(lock_);
  const auto found = firmwareBytes_.find(dsp);
  return found == firmwareBytes_.end() ? 0 : found->second;
}
int SpiCoreSimulator::parameterFrames() const {
  std::lock_guard guard(lock_);
  return parameterFrames_;
}
// An unknown DSP or an index past the image gives 0, which looks the same as a stored zero.
std::uint32_t SpiCoreSimulator::dspWord(int dsp, std::size_t index) const {
  std::lock_guard guard(lock_);
  const auto found = images_.find(dsp);
  return found == images_.end() || index >= found->second.size() ? 0 : found->second[index];
}
std::uint8_t SpiCoreSimulator::clockDivisorLow() const {
  std::lock_guard guard(lock_);
  return divisorLow_;
}

void SpiCoreSimulator::error(const std::string& text) { errors_.push_back(text); }

std::uint8_t SpiCoreSimulator::flags() const {
  // I/O-Reconfig Ready once every DSP has taken its firmware, alive or not.
  const auto all = static_cast<std::uint8_t>((1U << dspCount_) - 1);
  // With three DSPs the full mask is 7: booted bits 3 give flags 0x01, booted bits 7 give 0x03.
  // Without FS-Valid the result is 0.
  std::uint8_t value = fsValid_ ? 0x01 : 0x00;
  if (fsValid_ && dspCount_ > 0 && (booted_ & all) == all) value |= 0x02;
  return value;
}

std::size_t SpiCoreSimulator::write(std::span<const std::uint8_t> bytes) {
  std::lock_guard guard(lock_);
  // Recorded before anything else, so short and faulty writes show up in writes() too.
  writes_.emplace_back(bytes.begin(), bytes.end());
  if (shortWrites_ > 0 && !bytes.empty()) {
    // The chip took part of the command: nothing of it runs.
    --shortWrites_;
    return bytes.size() - 1;
  }
  // Command faults go to the error list only; the caller still hears that all bytes were taken.
  execute(bytes);
  return bytes.size();
}

std::size_t SpiCoreSimulator::read(std::span<std::uint8_t> out) {
  std::lock_guard guard(lock_);
  if (silent_) return 0;
  // Never waits: it gives what is queued, up to the size of out, and possibly nothing.
  const std::size_t n = std::min(out.size(), readQueue_.size());
  std::copy_n(readQueue_.begin(), n, out.begin());
  readQueue_.erase(readQueue_.begin(), readQueue_.begin() + static_cast<std::ptrdiff_t>(n));
  return n;
}

std::size_t SpiCoreSimulator::waiting() const {
  std::lock_guard guard(lock_);
  return silent_ ? 0 : readQueue_.size();
}

void SpiCoreSimulator::purge() {
  std::lock_guard guard(lock_);
  // Drops unread answers only. Pins, the open transaction and the FPGA state stay as they are.
  readQueue_.clear();
}

// Each write has to contain whole commands, as nothing is carried over to the next. After an
// unknown or cut command the rest of the write is dropped, because the start of the next command
// can't be found.
void SpiCoreSimulator::execute(std::span<const std::uint8_t> bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::uint8_t command = bytes[at];
    const std::size_t left = bytes.size() - at - 1;
    switch (command) {
      case 0x80:
        if (left < 2) return error("pin command cut short");
        setPins(bytes[at + 1], bytes[at + 2]);
        at += 3;
        break;
      case 0x81:
        readQueue_.push_back(pinByte());
        at += 1;
        break;
      case 0x86:
        if (left < 2) return error("divisor command cut short");
        // Keeps the low byte only; the high byte is skipped over.
        divisorLow_ = bytes[at + 1];
        at += 3;
        break;
      case 0x8A:
      case 0x84:
      case 0x85:
        at += 1;
        break;
      case 0x31:
      case 0x11: {
        if (left < 2) return error("clock command cut short");
        // The length field holds the count minus one, low byte first: 0F 01 means 15 + 256 + 1 =
        // 272 bytes, and 00 00 means one.
        const std::size_t n = std::size_t{bytes[at + 1]} + 256 * std::size_t{bytes[at + 2]} + 1;
        if (left - 2 < n) return error("clock command data cut short");
        const auto data = bytes.subspan(at + 3, n);
        // The order of these tests matters. While the FPGA is programming, write-only data is
        // bitstream whatever chip select does, so this must come before the chip-select checks.
        if (command == 0x11 && fpga_ == Fpga::programming) {
          bitstream_ += n;
        } else if (command == 0x11 && (pinDirection_ & kChipSelect) == 0) {
          // Clocks with chip select undriven reach only the FPGA (the filler after DONE).
        } else if (!chipSelected_) {
          error("data clocked while chip select is high");
        } else if (command == 0x31) {
          clockInOut(data);
        } else {
          if (duplex_) error("write-only data inside a full-duplex exchange");
          // Gathers data over several commands until chip select is released, since one command
          // carries at most 65,536 bytes.
          transaction_.insert(transaction_.end(), data.begin(), data.end());
        }
        at += 3 + n;
        break;
      }
      default:
        return error("unknown command " + std::to_string(command));
    }
  }
}

// Reading the pins can change state: the first read after bitstream bytes have arrived completes
// the configuration. With value 0x08 and direction 0x1B a configured FPGA reads 0x68: 0x08 driven,
// 0x20 pulled up, 0x40 status.
std::uint8_t SpiCoreSimulator::pinByte() {
  // Outputs read back as driven; GPIOL1 is pulled up while it is an input.
  std::uint8_t value = static_cast<std::uint8_t>((pinValue_ & pinDirection_) | (~pinDirection_ & 0x20));
  if (fpga_ == Fpga::programming) {
    // GPIOL2 is low while the FPGA waits for its bitstream and goes high (DONE)
    // once it has one.
    if (bitstream_ > 0) {
      // One byte of bitstream is enough; its content and length aren't judged.
      fpga_ = Fpga::configured;
      ++configurations_;
      fsValid_ = !fsValidNever_;
      value |= kFpgaStatus;
    } else if (fpgaInitNever_) {
      // Holds the pin high before any bitstream, so a caller waiting for it to go low never sees
      // that.
      value |= kFpgaStatus;
    }
  } else if (fpga_ == Fpga::configured) {
    value |= kFpgaStatus;
  }
  return value;
}

void SpiCoreSimulator::setPins(std::uint8_t value, std::uint8_t direction) {
  pinValue_ = value;
  pinDirection_ = direction;
  // When the program pin is an output, the command concerns the FPGA alone and returns before chip
  // select is looked at, so chipSelected_ keeps its value.
  if ((direction & kProgram) != 0) {
    if ((value & kProgram) == 0) {
      // Only remembers the low level. The pulse counts when a later command drives the pin high,
      // and a high level without an earlier low does nothing.
      programPinLow_ = true;
    } else if (programPinLow_) {
      // A program pulse: the FPGA and every DSP start over.
      programPinLow_ = false;
      fpga_ = Fpga::programming;
      bitstream_ = 0;
      fsValid_ = false;
      // DSPs must boot again after the pulse. The bootloader and firmware counts are running
      // totals and stay.
      alive_ = 0;
      booted_ = 0;
    }
    return;
  }
  // Selected means driven as an output and low. Turning the pin into an input therefore ends a
  // transaction just as driving it high does.
  const bool selected = (direction & kChipSelect) != 0 && (value & kChipSelect) == 0;
  if (selected && direction != 0x1B) error("chip select low with pin directions other than SPI");
  // Only a change of level opens or closes a transaction; repeating the same pin state in the
  // middle of one leaves the gathered bytes alone.
  if (selected && !chipSelected_) {
    transaction_.clear();
    answer_.clear();
    duplex_ = false;
  }
  if (!selected && chipSelected_) endTransaction();
  chipSelected_ = selected;
}

void SpiCoreSimulator::endTransaction() {
  // Full-duplex exchanges were answered while being clocked, so only write-only data is left to
  // handle here.
  if (!duplex_ && !transaction_.empty()) takeBootFrame(transaction_);
  transaction_.clear();
  answer_.clear();
}

// Queues one byte for each byte clocked in, as SPI does. Zeros go out until the frame is complete;
// then the answer is read at the same position as the incoming byte.
void SpiCoreSimulator::clockInOut(std::span<const std::uint8_t> bytes) {
  duplex_ = true;
  const std::size_t offset = transaction_.size();
  transaction_.insert(transaction_.end(), bytes.begin(), bytes.end());
  if (answer_.empty() && transaction_.size() >= 8 && word(transaction_.data()) == kMagic &&
      transaction_.size() >= word(transaction_.data() + 4)) {
    answer_.clear();
    // With this word in place answer_ is never empty afterwards, even for a refused frame, so a
    // frame is processed once per transaction.
    append(answer_, kJunkWord);
    const auto frame = answerFor(transaction_);
    answer_.insert(answer_.end(), frame.begin(), frame.end());
  }
  // A 48-byte frame clocked in one command yields the junk word and the first 44 answer bytes; the
  // caller has to clock filler to get more. Positions past the answer read as zero.
  for (std::size_t i = offset; i < transaction_.size(); ++i) readQueue_.push_back(i < answer_.size() ? answer_[i] : 0);
}

// Eight leading words (32 bytes) come first, with the firmware word second and the DSP number
// third, followed by the meter values as raw float bits.
std::vector<std::uint8_t> SpiCoreSimulator::meterBlock(int dsp, std::uint32_t readLength) const {
  std::vector<std::uint8_t> data;
  const auto found = firmwareWords_.find(dsp);
  append(data, 11);
  append(data, found == firmwareWords_.end() ? 0 : found->second);
  for (std::uint32_t i = 0; i < 6; ++i) append(data, i == 0 ? static_cast<std::uint32_t>(dsp) : 0);
  const auto meters = meters_.find(dsp);
  // Fills up with whole words only: a readLength of 48 holds four meters, and 50 holds four plus
  // two zero bytes.
  for (std::uint32_t i = 0; data.size() + 4 <= readLength; ++i) {
    float value = 0.0F;
    if (meters != meters_.end() && i < meters->second.size()) value = meters->second[i];
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, 4);
    append(data, bits);
  }
  // Also cuts the block down when readLength is smaller than the leading words, so the answer has
  // exactly the requested size.
  data.resize(readLength, 0);
  return data;
}

// Takes in the parameters of a frame and builds the reply, one answer block per received block in
// the same order. A refused frame gives an empty result and changes nothing but the error list.
std::vector<std::uint8_t> SpiCoreSimulator::answerFor(const std::vector<std::uint8_t>& frame) {
  std::vector<Block> blocks;
  std::string fault;
  if (!parseFrame(frame, blocks, fault)) {
    error("transmit frame refused: " + fault);
    return {};
  }
  bool devices = false;
  for (const Block& block : blocks) {
    if (block.kind != 0) continue;
    const std::uint8_t* data = frame.data() + block.data;
    const std::size_t words = block.writeLength / 4;
    // A device block ends with an XOR word and two end words. Testing for three words first keeps
    // the subtractions from wrapping below zero.
    if (words < 3 || word(data + 4 * (words - 2)) != kEnd1 || word(data + 4 * (words - 1)) != kEnd2) {
      error("device block without its end words");
      continue;
    }
    std::vector<std::uint32_t> image(words - 3);
    std::uint32_t xorWord = 0;
    // A 20-byte block has five words: two of image, the XOR of those two, and the end words.
    for (std::size_t i = 0; i < image.size(); ++i) xorWord ^= image[i] = word(data + 4 * i);
    if (xorWord != word(data + 4 * (words - 3))) {
      error("device block with a wrong XOR word");
      continue;
    }
    // Replaces the DSP's earlier image as a whole. A faulty block never gets here, so the last
    // good image stays, although that block is still answered below.
    images_[static_cast<int>(block.number)] = std::move(image);
    devices = true;
  }
  if (devices) ++parameterFrames_;
  // A second pass, because whether the frame has a good device block is known only after all
  // blocks have been seen; a control block may stand before it.
  for (const Block& block : blocks) {
    if (devices && block.kind == 3 && block.writeLength >= 4) {
      controlWord_ = word(frame.data() + block.data);
      ++controlWords_;
    }
  }

  // Leaves room for the frame header, which is written last because it needs the total length.
  std::vector<std::uint8_t> answer(16, 0);
  const std::uint8_t downloadFlags = flags();
  for (const Block& block : blocks) {
    std::vector<std::uint8_t> data;
    if (block.kind == 0) {
      data = meterBlock(static_cast<int>(block.number), block.readLength);
    } else {
      data.assign(block.readLength, 0);
      if (block.kind == 3 && data.size() >= 14) {
        // The boot state travels in two fixed bytes of this block, and a block too short for them
        // stays all zero.
        data[12] = downloadFlags;
        data[13] = alive_;
      }
      if (block.kind == 4 && data.size() >= 4) {
        std::vector<std::uint8_t> status;
        append(status, clockStatus_);
        // The clock status takes the last four bytes, whatever the block's size: bytes 12 to 15
        // when 16 were asked for.
        std::copy(status.begin(), status.end(), data.end() - 4);
      }
    }
    const std::size_t at = answer.size();
    append(answer, block.kind);
    append(answer, block.number);
    append(answer, static_cast<std::uint32_t>(24 + data.size()));
    append(answer, static_cast<std::uint32_t>(data.size()));
    append(answer, 0);
    // Covers the five header words just appended. The check is computed before append adds it, so
    // it doesn't include itself.
    append(answer, crc(answer.data() + at, 5));
    answer.insert(answer.end(), data.begin(), data.end());
  }
  std::vector<std::uint8_t> header;
  append(header, kMagic);
  append(header, static_cast<std::uint32_t>(answer.size()));
  append(header, static_cast<std::uint32_t>(blocks.size()));
  append(header, crc(header.data(), 3));
  std::copy(header.begin(), header.end(), answer.begin());
  if (devices && corruptAnswers_ > 0) {
    --corruptAnswers_;
    // Turns the first magic byte from EF into 10 after the header check was computed, leaving the
    // rest of the frame intact.
    answer[0] ^= 0xFF;
  }
  return answer;
}

// Accepts one frame with a single device block that wants nothing back. The first accepted frame
// for a DSP is its bootloader, the next its firmware.
void SpiCoreSimulator::takeBootFrame(const std::vector<std::uint8_t>& bytes) {
  std::vector<Block> blocks;
  std::string fault;
  if (!parseFrame(bytes, blocks, fault) || blocks.size() != 1 || blocks[0].kind != 0 || blocks[0].readLength != 0) {
    error("boot frame refused: " + (fault.empty() ? std::string("not one device block") : fault));
    return;
  }
  const auto dsp = static_cast<int>(blocks[0].number);
  if (dsp < 1 || dsp > dspCount_) return error("boot frame for DSP " + std::to_string(dsp));
  // Needs the completed configuration from pinByte; with FS-Valid suppressed no DSP can boot.
  if (fpga_ != Fpga::configured || !fsValid_) return error("boot frame before the FPGA is valid");
  const std::uint8_t bit = static_cast<std::uint8_t>(1U << (dsp - 1));
  // A DSP takes its bootloader (1,536 bytes) first, then its firmware.
  if (blocks[0].writeLength == 1536 && (booted_ & bit) == 0 && bootloaders_[dsp] <= firmwares_[dsp]) {
    // The two totals serve as the state: equal means a bootloader is due, one ahead means firmware
    // is due. From 0/0, a 1,536-byte frame gives 1/0 and the next frame, of any size, gives 1/1.
    ++bootloaders_[dsp];
    return;
  }
  if (bootloaders_[dsp] <= firmwares_[dsp]) return error("firmware without a bootloader");
  ++firmwares_[dsp];
  firmwareBytes_[dsp] = blocks[0].writeLength;
  // Set even when the DSP is to stay dead, so flags() can report readiness while aliveBits() shows
  // nothing running.
  booted_ |= bit;
  if (configurations_ > failedConfigurations_) alive_ |= bit;
}

// ---- The driver -------------------------------------------------------------

namespace {

// One opened channel. It owns neither the driver nor the core, so both must outlive it. Without a
// core, writes count as fully taken and reads give nothing.
class SimulatedChannel final : public plat::ftdi::Channel {
 public:
  SimulatedChannel(SimulatedFtdiDriver& driver, std::string serial, SpiCoreSimulator* core)
      : driver_(driver), serial_(std::move(serial)), core_(core) {}

  plat::ftdi::Status resetPipeRetryCount(std::uint32_t) override { return plat::ftdi::kOk; }
  plat::ftdi::Status resetDevice() override {
    // Failed resets are counted as well.
    driver_.countReset(serial_);
    return driver_.resetFails(serial_) ? plat::ftdi::kIoError : plat::ftdi::kOk;
  }
  plat::ftdi::Status purge(std::uint32_t mask) override {
    // Only the receive side has a queue to empty; a purge of the other direction has no effect.
    if (core_ != nullptr && (mask & plat::ftdi::kPurgeRx) != 0) core_->purge();
    return plat::ftdi::kOk;
  }
  // Line settings such as this are accepted and dropped, as the core's behaviour doesn't depend on
  // them.
  plat::ftdi::Status setUsbParameters(std::uint32_t, std::uint32_t) override { return plat::ftdi::kOk; }
  plat::ftdi::Status setChars(std::uint8_t, bool, std::uint8_t, bool) override { return plat::ftdi::kOk; }
  plat::ftdi::Status setTimeouts(std::uint32_t, std::uint32_t) override { return plat::ftdi::kOk; }
  plat::ftdi::Status setLatencyTimer(std::uint8_t) override { return plat::ftdi::kOk; }
  plat::ftdi::Status setBitMode(std::uint8_t, std::uint8_t) override { return plat::ftdi::kOk; }
  plat::ftdi::Status setBaudRate(std::uint32_t) override { return plat::ftdi::kOk; }
  plat::ftdi::Status setDataCharacteristics(std::uint8_t, std::uint8_t, std::uint8_t) override {
    return plat::ftdi::kOk;
  }
  plat::ftdi::Status queueStatus(std::uint32_t& waiting) override {
    waiting = core_ != nullptr ? static_cast<std::uint32_t>(core_->waiting()) : 0;
    return plat::ftdi::kOk;
  }
  plat::ftdi::Status read(std::span<std::uint8_t> out, std::size_t& received) override {
    received = core_ != nullptr ? core_->read(out) : 0;
    // An empty or short transfer is still kOk; callers have to look at the count.
    return plat::ftdi::kOk;
  }
  plat::ftdi::Status write(std::span<const std::uint8_t> bytes, std::size_t& written) override {
    written = core_ != nullptr ? core_->write(bytes) : bytes.size();
    return plat::ftdi::kOk;
  }
  plat::ftdi::Status close() override { return plat::ftdi::kOk; }

 private:
  SimulatedFtdiDriver& driver_;
  std::string serial_;
  SpiCoreSimulator* core_;
};

}  // namespace

void SimulatedFtdiDriver::addDevice(const plat::ftdi::DeviceInfo& info, SpiCoreSimulator* core) {
  devices_.push_back({info, core});
}
// Replaces any earlier setting for this serial number, including a count not yet used up.
void SimulatedFtdiDriver::failOpens(const std::string& serial, int count, plat::ftdi::Status status) {
  failedOpens_[serial] = {count, status};
}
// Only the key matters, and it is never removed, so resets keep failing for the driver's lifetime.
void SimulatedFtdiDriver::failResets(const std::string& serial) { failedResets_[serial] = 1; }
void SimulatedFtdiDriver::listNothing(int count) { listNothing_ = count; }
void SimulatedFtdiDriver::failFetch(bool fail) { failFetch_ = fail; }

int SimulatedFtdiDriver::opens(const std::string& serial) const {
  const auto found = opens_.find(serial);
  return found == opens_.end() ? 0 : found->second;
}
int SimulatedFtdiDriver::resets(const std::string& serial) const {
  const auto found = resets_.find(serial);
  return found == resets_.end() ? 0 : found->second;
}
int SimulatedFtdiDriver::listCreations() const { return listCreations_; }

plat::ftdi::Status SimulatedFtdiDriver::createDeviceInfoList(std::uint32_t& count) {
  ++listCreations_;
  // The empty list is reported with kOk, so to the caller it looks like no device being plugged
  // in. The fetch below isn't affected.
  if (listNothing_ > 0) {
    --listNothing_;
    count = 0;
    return plat::ftdi::kOk;
  }
  count = static_cast<std::uint32_t>(devices_.size());
  return plat::ftdi::kOk;
}

plat::ftdi::Status SimulatedFtdiDriver::getDeviceInfoList(std::vector<plat::ftdi::DeviceInfo>& devices) {
  // Cleared first, so a failed fetch leaves no stale entries with the caller.
  devices.clear();
  if (failFetch_) return plat::ftdi::kIoError;
  for (const Entry& entry : devices_) devices.push_back(entry.info);
  return plat::ftdi::kOk;
}

plat::ftdi::Status SimulatedFtdiDriver::openBySerialNumber(const std::string& serialNumber,
                                                           std::unique_ptr<plat::ftdi::Channel>& channel) {
  // Gives up any channel the caller passed in, so a failed open leaves it null. The attempt is
  // counted whether or not it succeeds.
  channel.reset();
  ++opens_[serialNumber];
  auto failing = failedOpens_.find(serialNumber);
  if (failing != failedOpens_.end() && failing->second.first > 0) {
    --failing->second.first;
    return failing->second.second;
  }
  for (const Entry& entry : devices_) {
    if (entry.info.serialNumber == serialNumber) {
      // The first entry with the serial number wins. Each open makes a new channel onto the same
      // core, so pins, boot state and unread bytes carry over from an earlier one.
      channel = std::make_unique<SimulatedChannel>(*this, serialNumber, entry.core);
      return plat::ftdi::kOk;
    }
  }
  return plat::ftdi::kDeviceNotFound;
}

}  // namespace spicore
