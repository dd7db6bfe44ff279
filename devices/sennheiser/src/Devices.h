#pragma once

// The two records of a discovered receiver: SSCDevice, discovery's own
// (shared between its map and readers), and SSCDeviceDTO, the description
// copied between discovery, the controller and the request side.

#include <cstdint>
#include <memory>
#include <string>

namespace sennheiser {

struct SSCDevice {
  std::string domainName;
  std::string additionalName;
  std::string txtVersion;
  std::string model;
  std::string identifier;
  std::string ipAddress;
  std::string vendor;
  std::int32_t port = 0;
  bool notified = false;
  std::uint32_t lastSeen = 0;
  virtual ~SSCDevice() = default;
};

struct SSCDeviceDTO {
  std::string domainName;  // the device key
  std::string additionalName;
  std::string txtVersion;
  std::string model;
  std::string identifier;
  std::string ipAddress;
  std::string vendor;
  std::string address;  // ipAddress ":" port
  std::int32_t port = 0;

  virtual ~SSCDeviceDTO() = default;
  virtual void setFromDevice(const std::shared_ptr<SSCDevice>& device) {
    domainName = device->domainName;
    additionalName = device->additionalName;
    txtVersion = device->txtVersion;
    model = device->model;
    identifier = device->identifier;
    ipAddress = device->ipAddress;
    vendor = device->vendor;
    port = device->port;
    address = ipAddress + ":" + std::to_string(port);
  }
};

}  // namespace sennheiser
