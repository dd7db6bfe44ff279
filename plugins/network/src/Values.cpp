#include <cstdio>
#include <cwctype>
#include <sstream>

#include "Backend.h"
#include "Pci.h"
#include "network/Network.h"

namespace network {

std::wstring maskFromPrefix(unsigned prefix) {
  if (prefix > 32) {
    return {};
  }
  const std::uint32_t bits = prefix == 0 ? 0 : 0xFFFFFFFFu << (32 - prefix);
  return IPv4Address(std::uint8_t(bits >> 24), std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits))
      .text;
}

std::optional<unsigned> prefixFromMask(const std::wstring& mask) {
  if (!IPv4Address::isValidText(mask)) {
    return std::nullopt;
  }
  const IPv4Address value(mask);
  const std::uint32_t bits = std::uint32_t(value.octets[0]) << 24 | std::uint32_t(value.octets[1]) << 16 |
                             std::uint32_t(value.octets[2]) << 8 | value.octets[3];
  unsigned prefix = 0;
  while (prefix < 32 && (bits & (0x80000000u >> prefix)) != 0) {
    ++prefix;
  }
  // Every bit after the leading ones must be clear.
  if (prefix < 32 && (bits << prefix) != 0) {
    return std::nullopt;
  }
  return prefix;
}

namespace {

// The number after the marker up to the terminator (or the end); 0 when the
// marker, the terminator or the digits are missing.
std::int32_t numberAfter(const std::wstring& text, const std::wstring& marker, wchar_t terminator) {
  const std::size_t at = text.find(marker);
  if (at == std::wstring::npos) {
    return 0;
  }
  const std::size_t from = at + marker.size();
  std::size_t to = text.size();
  if (terminator != 0) {
    to = text.find(terminator, from);
    if (to == std::wstring::npos) {
      return 0;
    }
  }
  std::wistringstream stream(text.substr(from, to - from));
  std::int32_t value = 0;
  return stream >> value ? value : 0;
}

}  // namespace

PciLocation parseLocationText(const std::wstring& text) {
  PciLocation location;
  if (text.find(L"%3;(") != std::wstring::npos) {
    const std::size_t open = text.rfind(L'(');
    const std::size_t close = text.rfind(L')');
    if (open == std::wstring::npos || close == std::wstring::npos || close < open) {
      return location;
    }
    const auto parts = detail::pieces(text.substr(open + 1, close - open - 1), L',');
    if (parts.size() != 3) {
      return location;
    }
    std::int32_t* targets[] = {&location.bus, &location.device, &location.function};
    for (std::size_t i = 0; i < 3; ++i) {
      std::wistringstream stream(parts[i]);
      if (!(stream >> *targets[i])) {
        *targets[i] = 0;
      }
    }
    return location;
  }
  location.bus = numberAfter(text, L"PCI bus ", L',');
  location.device = numberAfter(text, L"device ", L',');
  location.function = numberAfter(text, L"function", 0);
  return location;
}

std::optional<PciLocation> parseSysfsAddress(const std::string& name) {
  // domain:bus:device.function, all hexadecimal: "0000:00:1f.6".
  unsigned domain = 0, bus = 0, device = 0, function = 0;
  char tail = 0;
  if (std::sscanf(name.c_str(), "%x:%x:%x.%x%c", &domain, &bus, &device, &function, &tail) != 4) {
    return std::nullopt;
  }
  return PciLocation{std::int32_t(bus), std::int32_t(device), std::int32_t(function)};
}

}  // namespace network
