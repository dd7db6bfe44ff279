#pragma once

// PCI locations of adapters: the configuration names predefined adapters by
// bus, device and function in decimal.

#include <cstdint>
#include <optional>
#include <string>

namespace network {

struct PciLocation {
  std::int32_t bus = 0;
  std::int32_t device = 0;
  std::int32_t function = 0;
};

// A location text in either of its two forms: "...%3;(bus,device,function)"
// or "PCI bus B, device D, function F". A part that is not given stays 0.
PciLocation parseLocationText(const std::wstring& text);

// The name a PCI device has in sysfs, "0000:00:1f.6" (hexadecimal numbers);
// empty for any other name.
std::optional<PciLocation> parseSysfsAddress(const std::string& name);

}  // namespace network
