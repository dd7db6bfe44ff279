// Desk USB devices arriving and going, from the udev monitor: a thread waits
// on the monitor's socket and on its stop event.

#include "DeviceArrivalNotifier.h"

#include <libudev.h>

#include <atomic>
#include <cstring>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/text.h"
#include "platform/thread.h"

bool isDeskDevice(const std::wstring& vendor, const std::wstring& product,
                  const std::vector<std::wstring>& deskDevices) {
  if (vendor.empty() || product.empty()) {
    return false;
  }
  const std::wstring id = plat::asciiLower(vendor + L":" + product);
  for (const std::wstring& device : deskDevices) {
    if (plat::asciiLower(device) == id) {
      return true;
    }
  }
  return false;
}

namespace {

class UdevArrivalNotifier : public DeviceArrivalNotifier {
 public:
  explicit UdevArrivalNotifier(std::vector<std::wstring> deskDevices) : deskDevices_(std::move(deskDevices)) {}
  ~UdevArrivalNotifier() override {
    detach();
    if (monitor_ != nullptr) udev_monitor_unref(monitor_);
    if (udev_ != nullptr) udev_unref(udev_);
  }

  bool start(DeviceNotificationEventSink* sink) override {
    if (thread_) {
      return false;
    }
    udev_ = udev_new();
    monitor_ = udev_ != nullptr ? udev_monitor_new_from_netlink(udev_, "udev") : nullptr;
    if (monitor_ == nullptr || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", "usb_device") < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
      return false;
    }
    sink_ = sink;
    thread_ = plat::Thread::start(L"DeviceNotify", [this] { return watch(); });
    return true;
  }

  void detach() override {
    if (thread_) {
      stop_->set();
      thread_->join();
      thread_.reset();
    }
    sink_ = nullptr;
  }

 private:
  std::uint32_t watch() {
    plat::DescriptorWait events(udev_monitor_get_fd(monitor_), plat::WaitDirection::readable);
    for (;;) {
      plat::Waitable* objects[] = {stop_.get(), &events};
      if (plat::waitForMultipleObjects(objects, plat::INFINITE) != plat::WAIT_OBJECT_0 + 1) {
        return 0;
      }
      udev_device* device = udev_monitor_receive_device(monitor_);
      if (device == nullptr) {
        continue;
      }
      const char* action = udev_device_get_action(device);
      const char* vendor = udev_device_get_sysattr_value(device, "idVendor");
      const char* product = udev_device_get_sysattr_value(device, "idProduct");
      if (vendor == nullptr) vendor = udev_device_get_property_value(device, "ID_VENDOR_ID");
      if (product == nullptr) product = udev_device_get_property_value(device, "ID_MODEL_ID");
      const bool desk = vendor != nullptr && product != nullptr &&
                        isDeskDevice(plat::widenBytes(vendor), plat::widenBytes(product), deskDevices_);
      DeviceNotificationEventSink* sink = sink_.load();
      if (desk && action != nullptr && sink != nullptr) {
        if (std::strcmp(action, "add") == 0) {
          sink->deviceArrived();
        } else if (std::strcmp(action, "remove") == 0) {
          sink->deviceRemoved();
        }
      }
      udev_device_unref(device);
    }
  }

  std::vector<std::wstring> deskDevices_;
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  std::atomic<DeviceNotificationEventSink*> sink_{nullptr};
  std::shared_ptr<plat::Event> stop_ = plat::Event::create(plat::Event::Reset::manual, false);
  std::unique_ptr<plat::Thread> thread_;
};

}  // namespace

std::unique_ptr<DeviceArrivalNotifier> createUdevArrivalNotifier(std::vector<std::wstring> deskDevices) {
  return std::make_unique<UdevArrivalNotifier>(std::move(deskDevices));
}
