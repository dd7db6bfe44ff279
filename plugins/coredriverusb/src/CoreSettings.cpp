/*
 * Loads the port table from the core settings XML and finds or resets the FTDI device that a port
 * names by product id and serial number. CoreLinks later asks which ports exist and builds its
 * links from them. findDeviceIndex and resetDevice share searchLock_, so a search waits until a
 * running reset has finished with the device list.
 */
#include "coredriverusb/CoreSettings.h"

#include <memory>
#include <string>

#include "platform/text.h"
#include "xml/Document.h"
#include "xml/Node.h"

namespace coredriverusb {

namespace {

using namespace std::chrono_literals;

// Counts the passes in which at least one device was listed, whether or not it was the wanted one.
// At 300 ms a pass this gives up after about 6 seconds.
constexpr int kCountedPasses = 20;
// While no FTDI channel is listed at all the passes are not counted; this
// many of them (half a minute) and the search gives up as well.
constexpr int kUncountedPasses = 100;

std::wstring text(const xml::Node& parent, const std::string& name) { return parent.findNode(name)->getValueAsString(); }
std::int32_t number(const xml::Node& parent, const std::string& name) { return parent.findNode(name)->getValueAsLong(); }

void readIoPort(const xml::Node& ports, const std::string& element, PortSettings& port, std::int32_t number) {
  const auto node = ports.findNode(element);
  port.portNumber = number;
  port.ioQ47Address = coredriverusb::number(*node, "IOQ47Address");
  port.portName = text(*node, "FTDIPortName");
  port.serialNumber = text(*node, "FTDIPortSerialNr");
  port.productId = text(*node, "FTDIProductId");
  port.openType = coredriverusb::number(*node, "FTDIOpenType");
  port.portIndex = coredriverusb::number(*node, "FTDIPortIndex");
}

// Id 0 is what wantedId returns for an unknown product id; refusing it here keeps such a setting
// from matching a device that is listed with id 0.
bool matches(const plat::ftdi::DeviceInfo& device, std::uint32_t id, const std::string& serial) {
  return id != 0 && device.id == id && device.serialNumber == serial;
}

}  // namespace

void CoreSettings::read(xml::Xml& xml, const std::wstring& mainDirectory) {
  auto document = xml.createDocument();
  document->load(mainDirectory + L"\\system\\core\\QuillonCoreSettings.xml");
  const auto root = document->findNode(L"QuillonCoreSettings");
  const auto config = root->findNode("QuillonCoreConfig");

  const auto spi = config->findNode("SPIPort");
  PortSettings& spiPort = port(kSpiPort);
  spiPort.portNumber = kSpiPort;
  spiPort.portName = text(*spi, "FTDIPortName");
  spiPort.serialNumber = text(*spi, "FTDIPortSerialNr");
  spiPort.productId = text(*spi, "FTDIProductId");
  spiPort.openType = number(*spi, "FTDIOpenType");
  spiPort.portIndex = number(*spi, "FTDIPortIndex");
  spiPort.spiClockDivisor = number(*spi, "SPIClockDivisor");

  const auto files = config->findNode("Configfiles");
  // The number of child nodes sets how many names are looked up: five nodes mean FPGAFileName and
  // DSP1FileName to DSP4FileName. Key 0 is thus the FPGA and key n is DSP n, which
  // FirmwareDownload::findConfigFiles relies on.
  const std::int32_t count = files->getChildNodes()->getCount();
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = i == 0 ? std::string("FPGAFileName") : "DSP" + std::to_string(i) + "FileName";
    spiPort.configFiles[i] = text(*files, name);
  }

  const auto ports = config->findNode("IOQ47Ports");
  readIoPort(*ports, "LocalPort", port(kLocalPort), kLocalPort);
  readIoPort(*ports, "EXT1Port", port(2), 2);
  // EXT2 and EXT3 may be absent. Their entry is then not created, hasPort stays false and
  // CoreLinks builds no serial link for them.
  if (ports->hasNode("EXT2Port")) readIoPort(*ports, "EXT2Port", port(3), 3);
  if (ports->hasNode("EXT3Port")) readIoPort(*ports, "EXT3Port", port(4), 4);
}

// Creates an empty entry when the number is new, after which hasPort reports true for it. Callers
// that merely want to know whether a port is configured must ask hasPort first.
PortSettings& CoreSettings::port(std::int32_t number) { return ports_[number]; }

bool CoreSettings::hasPort(std::int32_t number) const { return ports_.count(number) != 0; }

// The upper half is the FTDI vendor id 0403, the lower half the product id, so "6011" becomes
// 0x04036011. The text must match exactly.
std::uint32_t CoreSettings::wantedId(const std::wstring& productId) {
  if (productId == L"6011") return 0x04036011;
  if (productId == L"6010") return 0x04036010;
  return 0;
}

// The result is a position in the list built by this very call, so it may no longer fit once
// devices come or go. No list, an empty list and no match all give -1.
std::int32_t CoreSettings::findDeviceIndex(plat::ftdi::Driver& driver, const std::wstring& productId,
                                           const std::wstring& serialNumber) {
  std::lock_guard guard(searchLock_);
  const std::uint32_t id = wantedId(productId);
  const std::string serial = plat::toUtf8(serialNumber);
  std::uint32_t count = 0;
  if (driver.createDeviceInfoList(count) != plat::ftdi::kOk || count == 0) return -1;
  std::vector<plat::ftdi::DeviceInfo> devices;
  if (driver.getDeviceInfoList(devices) != plat::ftdi::kOk) return -1;
  for (std::size_t index = 0; index < devices.size(); ++index) {
    if (matches(devices[index], id, serial)) return static_cast<std::int32_t>(index);
  }
  return -1;
}

// Repeats until a matching device has been reset or one of the two pass counters runs out. In the
// worst mix, 19 counted and 100 uncounted passes, the waits add up to about 36 seconds, and
// searchLock_ is held throughout.
bool CoreSettings::resetDevice(plat::ftdi::Driver& driver, Timing& timing, const std::wstring& productId,
                               const std::wstring& serialNumber) {
  std::lock_guard guard(searchLock_);
  const std::uint32_t id = wantedId(productId);
  const std::string serial = plat::toUtf8(serialNumber);
  bool done = false;
  int counted = 0;
  int uncounted = 0;
  while (!done && counted < kCountedPasses && uncounted < kUncountedPasses) {
    std::uint32_t count = 0;
    if (driver.createDeviceInfoList(count) != plat::ftdi::kOk || count == 0) {
      ++uncounted;
    } else {
      ++counted;
      std::vector<plat::ftdi::DeviceInfo> devices;
      if (driver.getDeviceInfoList(devices) == plat::ftdi::kOk) {
        for (const auto& device : devices) {
          if (!matches(device, id, serial)) continue;
          std::unique_ptr<plat::ftdi::Channel> channel;
          const bool opened = driver.openBySerialNumber(device.serialNumber, channel) == plat::ftdi::kOk && channel;
          const bool reset = opened && channel->resetDevice() == plat::ftdi::kOk;
          // Closed after a failed reset too, so that the next pass can open the device again.
          if (channel) channel->close();
          if (reset) {
            done = true;
            break;
          }
        }
      }
    }
    // Also waited after the successful pass: a reset that works at once still takes 300 + 500 ms
    // before the caller goes on.
    timing.wait(300ms);
  }
  timing.wait(500ms);
  return done;
}

}  // namespace coredriverusb
