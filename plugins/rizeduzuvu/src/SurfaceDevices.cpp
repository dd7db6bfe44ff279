/*
 * Picks the surface driver for the process and counts matching USB devices through udev. The
 * simulator's environment variable decides the driver, and an empty value counts as unset in both
 * functions that read it. The wait takes its counting and its pausing from the caller, so it is
 * not tied to udev or to a real clock.
 */
#include "SurfaceDevices.h"

#include <libudev.h>

#include <cstdio>
#include <cstdlib>

#include "platform/surface_usb_socket.h"
#include "platform/text.h"

namespace rizeduzuvu {

std::unique_ptr<plat::surfaceusb::Driver> surfaceDriverForThisMachine() {
  if (const char* folder = std::getenv("ZELK_SURFACE_SIMULATOR"); folder != nullptr && *folder != '\0')
    return plat::surfaceusb::createSocketDriver(folder);
  return std::make_unique<NoSurface>();
}

bool surfaceIsSimulated() {
  const char* folder = std::getenv("ZELK_SURFACE_SIMULATOR");
  return folder != nullptr && *folder != '\0';
}

int countSurfaceDevices(const std::wstring& deviceName) {
  struct udev* context = udev_new();
  if (context == nullptr)
    return 0;
  struct udev_enumerate* list = udev_enumerate_new(context);
  int count = 0;
  // Both sides are put in upper case, so hex digits compare in either case. A part is enough:
  // "vid_12ab" counts the devices of that vendor whatever their product.
  const std::string wanted = plat::toUtf8(plat::asciiUpper(deviceName));
  if (list != nullptr && udev_enumerate_add_match_subsystem(list, "usb") >= 0 &&
      udev_enumerate_scan_devices(list) >= 0) {
    struct udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list)) {
      struct udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
      if (device == nullptr)
        continue;
      const char* type = udev_device_get_devtype(device);
      const char* vendor = udev_device_get_sysattr_value(device, "idVendor");
      const char* product = udev_device_get_sysattr_value(device, "idProduct");
      // The usb subsystem also lists the interfaces of a device; the type check keeps one device
      // from being counted several times.
      if (type != nullptr && std::string(type) == "usb_device" && vendor != nullptr && product != nullptr) {
        const std::string id = plat::asciiUpper(std::string("VID_") + vendor + "&PID_" + product);
        // An empty name would be found in any id, so it counts nothing.
        if (!wanted.empty() && id.find(wanted) != std::string::npos)
          ++count;
      }
      udev_device_unref(device);
    }
  }
  if (list != nullptr)
    udev_enumerate_unref(list);
  udev_unref(context);
  return count;
}

int waitForSurfaceDevices(std::int32_t intervalMs, std::int32_t timeoutMs, int expected,
                          const std::function<int()>& count,
                          const std::function<void(std::chrono::milliseconds)>& pause) {
  // The division rounds down: 2200 ms at 500 ms gives 4 pauses and at most 5 counts. An interval
  // of zero or less gives one count and no pause.
  const std::int32_t tries = intervalMs > 0 ? timeoutMs / intervalMs : 0;
  int pauses = 0;
  while (count() != expected && pauses < tries) {
    pause(std::chrono::milliseconds(intervalMs));
    ++pauses;
  }
  return pauses;
}

}  // namespace rizeduzuvu
