#pragma once

// The core's network settings: MainDirectory + "\system\core\HardwareSettings.xml",
//   <HardwareSettings><IP-Address>a.b.c.d</IP-Address><TryConnectTime>1500</TryConnectTime></HardwareSettings>
// read once per start of the driver.

#include <cstdint>
#include <string>

namespace xml {
class Xml;
}

namespace coredrivertcp {

struct HardwareSettings {
  std::wstring ipAddress;
  // Read and kept; nothing depends on it.
  std::int32_t tryConnectTime = 0;
};

// The file's path below the main directory.
std::wstring hardwareSettingsPath(const std::wstring& mainDirectory);
// The xml service's exceptions when the file or an element is missing;
// zelk::Exception "... is no IPv4 address" when "IP-Address" is not four
// decimal numbers of 0 to 255 (the services would otherwise talk to 0.0.0.0,
// which is this machine).
HardwareSettings readHardwareSettings(xml::Xml& xml, const std::wstring& mainDirectory);

}  // namespace coredrivertcp
