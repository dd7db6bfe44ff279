/*
 * Turns the command byte and data bytes of a frame into the message object that fits them, and
 * unpacks packed fields while that object is built. makeMessageToHost checks the data count before
 * it picks a class, so the indexes it uses stay within the span. The caller owns the result and
 * passes it to a listener through dispatch().
 */
#include "Q47MessagesToHost.h"

#include <cstdio>
#include <map>

#include "q47/Q47Frame.h"

namespace q47 {

// Fourteen version bits are spread over two seven-bit bytes, and the minor number straddles them.
// For example, 0x0D and 0x43 give major 3, minor (1 << 2) | 2 = 6 and build 3.
Q47FwVerMessageToHost::Q47FwVerMessageToHost(std::uint8_t module, std::uint8_t first, std::uint8_t second)
    : Q47MessageToHostBase(module),
      major_(static_cast<std::uint8_t>((first >> 2) & 0x1F)),
      minor_(static_cast<std::uint8_t>(((first & 0x03) << 2) | ((second >> 5) & 0x03))),
      build_(static_cast<std::uint8_t>(second & 0x1F)) {}

// The empty checks matter when the object is built directly, because neither data[0] nor
// subspan(1) is valid on an empty span.
Q47DataMessageToHost::Q47DataMessageToHost(std::uint8_t module, std::span<const std::uint8_t> data)
    : Q47MessageToHostBase(module),
      slot_(static_cast<std::uint8_t>(data.empty() ? 0 : data[0] & 0x0F)),
      payload_(data.empty() ? std::vector<std::uint8_t>() : joinNibbles(data.subspan(1))) {}

Q47ErrorMessageToHost::Q47ErrorMessageToHost(std::uint8_t module, std::uint8_t code)
    : Q47MessageToHostBase(module), code_(code), text_(q47ErrorText(code)) {}

std::wstring q47ErrorText(std::uint8_t code) {
  static const std::map<std::uint8_t, std::wstring> texts = {
      {0x00, L"checksum error, last command string ignored"},
      {0x01, L"unknown command received, ignored"},
      {0x02, L"unknown request parameter received, ignored"},
      {0x03, L"unknown set parameter reiceived, ignoered"},
      {0x08, L"data field of command doesn't match specifications, ignored"},
      {0x09, L"more than 250 bytes in one command, ignored"},
      {0x0B, L"invalid parameter accessed"},
      {0x20, L"module TX buffer problems, data lost"},
      {0x21, L"module RX buffer problems, data lost"},
      {0x50, L"card configuration mismatch"},
      {0x51, L"invalid access"},
      {0x52, L"no card present in accessed slot"},
      {0x53, L"command length overflow (> 250 bytes sent)"},
      {0x54, L"wrong card type access in this slot"},
      {0x55, L"command length doesn't match card spec"},
      {0xFF, L"Unknown Error"},
  };
  const auto found = texts.find(code);
  if (found != texts.end()) return found->second;
  // A code has at most two hex digits, so the suffix needs six characters with its terminator;
  // 0x04 gives "Unknown Error 0x04".
  wchar_t hex[8];
  std::swprintf(hex, 8, L" 0x%02X", static_cast<unsigned>(code));
  return L"Unknown Error" + std::wstring(hex);
}

std::unique_ptr<Q47MessageToHostBase> makeMessageToHost(std::uint8_t module, std::uint8_t command,
                                                        std::span<const std::uint8_t> data) {
  switch (command) {
    case kModuleType:
      if (data.size() == 2) return std::make_unique<Q47ModTypeMessageToHost>(module, data[1]);
      break;
    case kFirmwareVersion:
      if (data.size() == 2) return std::make_unique<Q47FwVerMessageToHost>(module, data[0], data[1]);
      break;
    case kSlotStatus:
      // Three bytes are the slot and one nibble pair. Four bytes pass too, but the half pair
      // leaves the payload empty.
      if (data.size() >= 3) return std::make_unique<Q47StatusMessageToHost>(module, data);
      break;
    case kCommandField:
      if (data.size() >= 3) return std::make_unique<Q47CommandMessageToHost>(module, data);
      break;
    case kFumble:
      if (data.size() == 1) return std::make_unique<Q47FumbleMessageToHost>(module, data[0]);
      break;
    case kWellness:
      if (data.size() == 2) return std::make_unique<Q47WellnessMessageToHost>(module, data[1]);
      break;
    case kError:
      if (data.size() == 1) return std::make_unique<Q47ErrorMessageToHost>(module, data[0]);
      break;
    default:
      break;
  }
  return nullptr;
}

}  // namespace q47
