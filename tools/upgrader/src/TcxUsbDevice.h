#pragma once

// The surface bays as the upgrader drives them through the surface USB
// driver: one TcxUsbDevice per bay with its description, its readers (input
// reports for every bay, service reports and the firmware download thread
// for a Ke1 main bay), the Snapshot Control LEDs and the clearing of its
// firmware; TcxUsbDevices, the list of all bays sorted by address; and the
// desk firmware download that flashes cleared fader and control bays.
//
// Threads: a device is opened, started, stopped and destroyed by its owner
// thread; its listeners are called on its reader threads, and are changed
// only while it is stopped. The description fields are guarded: the download
// thread reads the description again after a download.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "SurfaceBay.h"
#include "UpdateHandler.h"
#include "platform/event.h"
#include "platform/surface_usb.h"
#include "platform/thread.h"

// What a bay's event reader hands on, each with the bay's address.
class TcxUsbDeviceEvents {
 public:
  virtual ~TcxUsbDeviceEvents() = default;
  // Kind 2: a key (element, state).
  virtual void onKey(std::int32_t address, std::int32_t element, std::int32_t state) = 0;
  // Kinds 1 and 5: two numbers.
  virtual void onValue(std::int32_t address, std::int32_t first, std::int32_t second) = 0;
  // Kind 3: the second data byte, then the first.
  virtual void onBytes(std::int32_t address, std::int32_t second, std::int32_t first) = 0;
  // Kind 4: element (13 bits), state (3 bits).
  virtual void onElement(std::int32_t address, std::int32_t element, std::int32_t state) = 0;
};

// A failure code that is no system error: the bay did not wait for firmware,
// or the firmware file cannot be flashed.
constexpr int generalFailure = 31;

class TcxUsbDevice {
 public:
  // The folder new firmware is put into and flashed from.
  static constexpr const wchar_t* newFirmwareFolder = L"D:\\NewDeskFirmware";

  explicit TcxUsbDevice(plat::surfaceusb::Driver& driver);
  ~TcxUsbDevice();
  TcxUsbDevice(const TcxUsbDevice&) = delete;
  TcxUsbDevice& operator=(const TcxUsbDevice&) = delete;

  // Opens the device of the index (0 to 15) and reads its description.
  bool open(int index);
  // Reads the description again; false when the driver refuses.
  bool readDescription();
  // Starts the event reader; for a Ke1 main bay also the service reader and
  // the download thread, darkens its LEDs and asks for a status report
  // (waiting up to 100 ms for it).
  void start();
  // Ends the running threads, each after its stop event.
  void stop();
  void addListener(TcxUsbDeviceEvents* listener);
  void removeListener(TcxUsbDeviceEvents* listener);

  // 0, or the driver's error code.
  int setSnapshotLeds(bool lit);
  int clearFirmware();
  // Flashes a desk firmware file into the bay, when it waits for firmware.
  // 0; the driver's error code; generalFailure for a bay that does not wait
  // or a file that is not a complete, well-formed firmware file (nothing is
  // sent then).
  int downloadDeskFirmware(const std::wstring& path);

  surfacebay::BayDescription description() const;
  std::int32_t address() const { return description().address; }
  surfacebay::BayKind kind() const { return description().kind; }
  std::int32_t statusVersion() const { return statusVersion_; }
  std::int32_t firmwareVersion() const;
  int index() const { return index_; }
  // Signalled for every status report; a clear of the main bay forgets one
  // not yet waited for (tests and the window wait on it).
  plat::Event& statusReportEvent() { return *statusReport_; }

 private:
  std::uint32_t eventReader();
  std::uint32_t serviceReader();
  std::uint32_t downloadThread();
  void sendMainBayFirmware();

  plat::surfaceusb::Driver& driver_;
  std::unique_ptr<plat::surfaceusb::Device> device_;
  int index_ = -1;
  mutable std::mutex lock_;
  surfacebay::BayDescription description_;
  std::atomic<std::int32_t> statusVersion_{0};
  // Keeps a status report's version and its signal together against a clear.
  std::mutex statusLock_;
  std::set<TcxUsbDeviceEvents*> listeners_;
  std::shared_ptr<plat::Event> eventStop_, serviceStop_, downloadStop_, downloadRequest_, statusReport_;
  std::unique_ptr<plat::Thread> eventThread_, serviceThread_, downloader_;
};

// Every bay of the driver's indexes 0 to 14 that opens, sorted by address
// (equal addresses keep their opening order).
class TcxUsbDevices : public FirmwareBays {
 public:
  explicit TcxUsbDevices(plat::surfaceusb::Driver& driver);
  const std::vector<std::unique_ptr<TcxUsbDevice>>& devices() const { return devices_; }
  // The lowest firmware version of the bays; 0 without bays.
  std::int32_t lowestFirmwareVersion() const;

  std::vector<Bay> bays() override;
  int clearFirmware(std::size_t index) override;

 private:
  std::vector<std::unique_ptr<TcxUsbDevice>> devices_;
};

// At program start: flashes the first "xdos*.H86" of the new-firmware folder
// into every bay that is not a Ke1 main bay and whose firmware version is 0.
// The results are not reported; a bay that failed is tried at the next start.
void flashClearedBays(TcxUsbDevices& bays);
