#pragma once

// Tells the window when a desk USB device (a surface bay) arrives or goes,
// as bays do while their firmware is replaced. The devices are known by
// their vendor and product identifiers (settings, "vvvv:pppp" in hexadecimal).
//
// Threads: the notifier calls its sink on a thread of its own, from start
// until detach (after detach returns, nothing is called any more).

#include <memory>
#include <string>
#include <vector>

class DeviceNotificationEventSink {
 public:
  virtual ~DeviceNotificationEventSink() = default;
  virtual void deviceArrived() = 0;
  virtual void deviceRemoved() = 0;
};

class DeviceArrivalNotifier {
 public:
  virtual ~DeviceArrivalNotifier() = default;
  // Starts reporting to the sink; false when the system's device events
  // cannot be watched.
  virtual bool start(DeviceNotificationEventSink* sink) = 0;
  virtual void detach() = 0;
};

// Whether a USB device with the vendor and product (hexadecimal text as the
// system gives it) is one of the desk devices ("vvvv:pppp", case ignored).
bool isDeskDevice(const std::wstring& vendor, const std::wstring& product, const std::vector<std::wstring>& deskDevices);

// A notifier over the kernel's device events (udev, subsystem "usb").
std::unique_ptr<DeviceArrivalNotifier> createUdevArrivalNotifier(std::vector<std::wstring> deskDevices);
