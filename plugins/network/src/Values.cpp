#include <cstdio>
#include <cwctype>
#include <sstream>

#include "Backend.h"
#include "Pci.h"
#include "network/Network.h"

namespace network {

namespace {

std::vector<std::wstring> pieces(const std::wstring& text, wchar_t separator) {
  std::vector<std::wstring> out;
  std::wstring piece;
  for (wchar_t c : text) {
    if (c == separator) {
      if (!piece.empty()) {
        out.push_back(piece);
      }
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) {
    out.push_back(piece);
  }
  return out;
}

// A piece read as an unsigned 16-bit number; 0 when it does not read.
std::uint16_t readNumber(const std::wstring& piece, bool hex) {
  std::wistringstream stream(piece);
  unsigned long value = 0;
  if (hex) {
    stream >> std::hex;
  }
  if (!(stream >> value) || value > 0xFFFF) {
    return 0;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

IPv4Address::IPv4Address(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) : octets{a, b, c, d} {
  std::wostringstream stream;
  stream << int(a) << L'.' << int(b) << L'.' << int(c) << L'.' << int(d);
  text = stream.str();
}

IPv4Address::IPv4Address(const std::wstring& dotted) {
  const auto parts = pieces(dotted, L'.');
  if (parts.size() != 4) {
    return;
  }
  text = dotted;
  for (std::size_t i = 0; i < 4; ++i) {
    octets[i] = static_cast<std::uint8_t>(readNumber(parts[i], false) & 0xFF);
  }
}

bool IPv4Address::isValidText(const std::wstring& text) {
  std::size_t start = 0;
  for (int part = 0; part < 4; ++part) {
    const std::size_t end = part < 3 ? text.find(L'.', start) : text.size();
    if (end == std::wstring::npos || end == start || end - start > 3) {
      return false;
    }
    unsigned value = 0;
    for (std::size_t i = start; i < end; ++i) {
      if (text[i] < L'0' || text[i] > L'9') {
        return false;
      }
      value = value * 10 + unsigned(text[i] - L'0');
    }
    if (value > 255) {
      return false;
    }
    start = end + 1;
  }
  return true;
}

MACAddress::MACAddress(const std::array<std::uint8_t, 6>& six) : bytes(six) {
  std::wostringstream stream;
  for (std::size_t i = 0; i < 6; ++i) {
    stream << (i == 0 ? L"" : L":") << int(six[i]);
  }
  text = stream.str();
}

MACAddress::MACAddress(const std::wstring& given) : text(given) {
  const auto parts = pieces(given, L':');
  if (parts.size() != 6) {
    return;
  }
  for (std::size_t i = 0; i < 6; ++i) {
    bytes[i] = static_cast<std::uint8_t>(readNumber(parts[i], true) & 0xFF);
  }
}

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
    const auto parts = pieces(text.substr(open + 1, close - open - 1), L',');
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
