#pragma once

// The I/O system's serial frames, for every module that builds or checks
// them (the I/O-system plug-in, the core drivers that carry the bytes).
//
// A frame is a start byte 10aaaaaa (the module address), data bytes
// 0xxxxxxx and an end byte 11cccccc whose six bits are the complement of the
// 8-bit sum of the data bytes. A frame from the console starts its data with
// the message kind (1 request, 2 set, 8 service) and the parameter code; a
// frame from a module starts with the parameter code. Card data travels as
// two data bytes per byte, high nibble first.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace q47 {

// Module addresses: 0 the local I/O unit, 1..6 the stage boxes, 63 every unit.
inline constexpr std::uint8_t kLocalModule = 0;
inline constexpr std::uint8_t kStageboxCount = 6;
inline constexpr std::uint8_t kEveryModule = 63;

// Message kinds of the frames from the console.
inline constexpr std::uint8_t kKindRequest = 1;
inline constexpr std::uint8_t kKindSet = 2;
inline constexpr std::uint8_t kKindService = 8;

// Parameter codes, the same in both directions.
inline constexpr std::uint8_t kModuleType = 1;
inline constexpr std::uint8_t kFirmwareVersion = 2;
inline constexpr std::uint8_t kSlotStatus = 80;
inline constexpr std::uint8_t kCommandField = 81;
inline constexpr std::uint8_t kReconfigure = 82;
inline constexpr std::uint8_t kConfirmReconfigure = 83;
inline constexpr std::uint8_t kFumble = 84;
inline constexpr std::uint8_t kWellness = 120;
inline constexpr std::uint8_t kError = 127;
inline constexpr std::uint8_t kResetModule = 127;

// Slot numbers of one module: 0..11 card slots (even left, odd right half of
// a double slot), the GPIO slot, the two channel-allocation fields (command
// fields only) and the front panel (status only).
inline constexpr std::uint8_t kCardSlots = 12;
inline constexpr std::uint8_t kGpioSlot = 12;
inline constexpr std::uint8_t kAllocationField1 = 13;
inline constexpr std::uint8_t kAllocationField2 = 14;
inline constexpr std::uint8_t kFrontPanelSlot = 15;

// The modules refuse a command of more than 250 bytes; a received frame
// whose data grows beyond this is dropped rather than kept growing.
inline constexpr std::size_t kMaxFrameData = 512;

// The token the modules' firmware expects in the two guarded service
// messages; no other value is accepted.
inline constexpr std::uint8_t kGuardToken[4] = {0x5A, 0x2D, 0x4B, 0x71};

enum class ByteClass { Start, Data, End };

constexpr ByteClass byteClass(std::uint8_t byte) {
  return byte < 0x80 ? ByteClass::Data : byte < 0xC0 ? ByteClass::Start : ByteClass::End;
}

// The six checksum bits of data bytes (each taken as it is).
constexpr std::uint8_t checksumBits(std::span<const std::uint8_t> data) {
  std::uint8_t sum = 0;
  for (std::uint8_t byte : data)
    sum = static_cast<std::uint8_t>(sum + byte);
  return static_cast<std::uint8_t>(~sum & 0x3F);
}

// The end byte that closes a frame of these data bytes.
constexpr std::uint8_t endByte(std::span<const std::uint8_t> data) {
  return static_cast<std::uint8_t>(checksumBits(data) | 0xC0);
}

// Card data as nibble pairs: byte i is (pair[2i] << 4) | (pair[2i+1] & 0x0F).
// An odd or empty count gives no bytes.
inline std::vector<std::uint8_t> joinNibbles(std::span<const std::uint8_t> pairs) {
  std::vector<std::uint8_t> bytes;
  if (pairs.empty() || pairs.size() % 2 != 0) return bytes;
  bytes.reserve(pairs.size() / 2);
  for (std::size_t i = 0; i < pairs.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>((pairs[i] << 4) | (pairs[i + 1] & 0x0F)));
  return bytes;
}

// A frame from the console, complete once its constructor has run.
class Q47MessageFromHostBase {
 public:
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 protected:
  // The first byte added becomes the start byte (its low six bits), every
  // later one a data byte (its low seven bits).
  void addByte(std::uint8_t value) {
    bytes_.push_back(bytes_.empty() ? static_cast<std::uint8_t>((value & 0x3F) | 0x80)
                                    : static_cast<std::uint8_t>(value & 0x7F));
  }
  // Card data, each byte as its two nibbles.
  void addNibbles(std::span<const std::uint8_t> payload) {
    for (std::uint8_t byte : payload) {
      addByte(static_cast<std::uint8_t>(byte >> 4));
      addByte(static_cast<std::uint8_t>(byte & 0x0F));
    }
  }
  // Appends the end byte over every byte after the start byte.
  void finish() { bytes_.push_back(endByte(std::span<const std::uint8_t>(bytes_).subspan(1))); }
  void request(std::uint8_t module, std::uint8_t code) {
    addByte(module);
    addByte(kKindRequest);
    addByte(code);
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// The start message to every unit: BF 00 FF.
class Q47RepStartMessage final : public Q47MessageFromHostBase {
 public:
  Q47RepStartMessage() {
    addByte(kEveryModule);
    addByte(0);
    finish();
  }
};

class Q47ReqModTypeMessage final : public Q47MessageFromHostBase {
 public:
  explicit Q47ReqModTypeMessage(std::uint8_t module) {
    request(module, kModuleType);
    finish();
  }
};

class Q47ReqFwVerMessage final : public Q47MessageFromHostBase {
 public:
  explicit Q47ReqFwVerMessage(std::uint8_t module) {
    request(module, kFirmwareVersion);
    finish();
  }
};

class Q47ReqSlotStatusMessage final : public Q47MessageFromHostBase {
 public:
  Q47ReqSlotStatusMessage(std::uint8_t module, std::uint8_t slot) {
    request(module, kSlotStatus);
    addByte(slot);
    finish();
  }
};

class Q47ReqSlotCommandFieldMessage final : public Q47MessageFromHostBase {
 public:
  Q47ReqSlotCommandFieldMessage(std::uint8_t module, std::uint8_t slot) {
    request(module, kCommandField);
    addByte(slot);
    finish();
  }
};

class Q47ReqFumbleMessage final : public Q47MessageFromHostBase {
 public:
  Q47ReqFumbleMessage(std::uint8_t module, std::uint8_t slot) {
    request(module, kFumble);
    addByte(slot);
    finish();
  }
};

class Q47ReqWellnessMessage final : public Q47MessageFromHostBase {
 public:
  explicit Q47ReqWellnessMessage(std::uint8_t module) {
    request(module, kWellness);
    finish();
  }
};

class Q47SetCommandFieldMessage final : public Q47MessageFromHostBase {
 public:
  Q47SetCommandFieldMessage(std::uint8_t module, std::uint8_t slot, std::span<const std::uint8_t> payload) {
    addByte(module);
    addByte(kKindSet);
    addByte(kCommandField);
    addByte(slot);
    addNibbles(payload);
    finish();
  }
};

class Q47ServiceReconfigMessage final : public Q47MessageFromHostBase {
 public:
  explicit Q47ServiceReconfigMessage(std::uint8_t module) {
    addByte(module);
    addByte(kKindService);
    addByte(kReconfigure);
    finish();
  }
};

class Q47ServiceConfirmReconfigMessage final : public Q47MessageFromHostBase {
 public:
  explicit Q47ServiceConfirmReconfigMessage(std::uint8_t module) {
    addByte(module);
    addByte(kKindService);
    addByte(kConfirmReconfigure);
    finish();
  }
};

// The guarded service messages: reset a module, reconfigure it.
class Q47ServiceResModMessage final : public Q47MessageFromHostBase {
 public:
  explicit Q47ServiceResModMessage(std::uint8_t module) {
    addByte(module);
    addByte(kKindService);
    addByte(kResetModule);
    for (std::uint8_t byte : kGuardToken)
      addByte(byte);
    finish();
  }
};

class Q47ReconfigureMessage final : public Q47MessageFromHostBase {
 public:
  explicit Q47ReconfigureMessage(std::uint8_t module) {
    addByte(module);
    addByte(kKindService);
    addByte(kReconfigure);
    for (std::uint8_t byte : kGuardToken)
      addByte(byte);
    finish();
  }
};

}  // namespace q47
