#include "TcxUsbDevice.h"

#include <algorithm>
#include <cerrno>

#include "DeskFirmware.h"
#include "FileOperation.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace usb = plat::surfaceusb;

namespace {

std::shared_ptr<plat::Event> autoEvent() { return plat::Event::create(plat::Event::Reset::automatic, false); }

int send(usb::Device& device, std::uint32_t code, std::span<const std::uint8_t> bytes) {
  std::size_t received = 0;
  return device.control(code, bytes, {}, &received);
}

// The first entry of the new-firmware folder matching the pattern; empty when none.
std::wstring firstFirmwareFile(const std::wstring& pattern) {
  const FileOperation files;
  if (!files.pathExists(TcxUsbDevice::newFirmwareFolder)) {
    return {};
  }
  const auto found = files.listFolder(TcxUsbDevice::newFirmwareFolder, pattern,
                                      FileOperation::files | FileOperation::folders);
  return found.empty() ? std::wstring() : found.front();
}

}  // namespace

TcxUsbDevice::TcxUsbDevice(usb::Driver& driver)
    : driver_(driver),
      eventStop_(autoEvent()),
      serviceStop_(autoEvent()),
      downloadStop_(autoEvent()),
      downloadRequest_(autoEvent()),
      statusReport_(autoEvent()) {}

TcxUsbDevice::~TcxUsbDevice() { stop(); }

bool TcxUsbDevice::open(int index) {
  if (index < 0 || index > 15) {
    return false;
  }
  device_ = driver_.open(index);
  if (!device_) {
    return false;
  }
  index_ = index;
  return readDescription();
}

bool TcxUsbDevice::readDescription() {
  std::vector<std::uint8_t> buffer(510);
  std::size_t received = 0;
  if (!device_ || device_->control(usb::kDescription, {}, buffer, &received) != 0) {
    return false;
  }
  const std::wstring text = plat::fromUtf16LeBytes(buffer.data(), std::min(received, buffer.size()) & ~std::size_t{1});
  const std::lock_guard<std::mutex> hold(lock_);
  description_ = surfacebay::readBayDescription(text.substr(0, text.find(L'\0')));
  return true;
}

surfacebay::BayDescription TcxUsbDevice::description() const {
  const std::lock_guard<std::mutex> hold(lock_);
  return description_;
}

std::int32_t TcxUsbDevice::firmwareVersion() const {
  return surfacebay::bayFirmwareVersion(description(), statusVersion_);
}

void TcxUsbDevice::addListener(TcxUsbDeviceEvents* listener) { listeners_.insert(listener); }

void TcxUsbDevice::removeListener(TcxUsbDeviceEvents* listener) { listeners_.erase(listener); }

void TcxUsbDevice::start() {
  if (!device_ || eventThread_) {
    return;
  }
  eventThread_ = plat::Thread::start(L"BayEvents", [this] { return eventReader(); });
  if (kind() == surfacebay::BayKind::ke1MainBay) {
    serviceThread_ = plat::Thread::start(L"BayService", [this] { return serviceReader(); });
    downloader_ = plat::Thread::start(L"BayDownload", [this] { return downloadThread(); });
    (void)setSnapshotLeds(false);
    (void)send(*device_, usb::kCommand, surfacebay::statusReportCommand());
    plat::waitForSingleObject(*statusReport_, 100);
  }
}

void TcxUsbDevice::stop() {
  const std::pair<std::unique_ptr<plat::Thread>*, plat::Event*> threads[] = {
      {&eventThread_, eventStop_.get()}, {&serviceThread_, serviceStop_.get()}, {&downloader_, downloadStop_.get()}};
  for (const auto& [thread, stopEvent] : threads) {
    if (*thread) {
      stopEvent->set();
      (*thread)->join();
      thread->reset();
    }
  }
}

int TcxUsbDevice::setSnapshotLeds(bool lit) {
  if (!device_) return ENODEV;
  return send(*device_, usb::kOutputReport, surfacebay::snapshotLedReport(kind(), lit));
}

int TcxUsbDevice::clearFirmware() {
  if (!device_) return ENODEV;
  const surfacebay::BayDescription bay = description();
  const bool mainBay = bay.kind == surfacebay::BayKind::ke1MainBay;
  const std::int32_t before = statusVersion_;
  if (mainBay) {
    // Before the command: the main bay may ask for its firmware, get it and
    // report the new version before the command's call returns, and that
    // report must neither be overwritten nor mixed up with an earlier one.
    // A report being handled now is either all before this or all after.
    const std::lock_guard<std::mutex> hold(statusLock_);
    statusVersion_ = 0;
    statusReport_->reset();
  }
  if (const auto command = surfacebay::clearFirmwareCommand(bay)) {
    if (const int error = send(*device_, usb::kCommand, *command); error != 0) {
      // Not cleared: the version stays, unless a report has come meanwhile.
      std::int32_t cleared = 0;
      if (mainBay) statusVersion_.compare_exchange_strong(cleared, before);
      return error;
    }
    (void)readDescription();
  }
  if (!mainBay) {
    const std::lock_guard<std::mutex> hold(lock_);
    description_.thirdRevision = 0;
  }
  return 0;
}

std::uint32_t TcxUsbDevice::eventReader() {
  std::vector<std::uint8_t> report(surfacebay::inputReportSize);
  for (;;) {
    std::size_t received = 0;
    const int result = device_->readReport(usb::kInputReport, report, &received, *eventStop_);
    if (result == EMSGSIZE) {
      continue;  // longer than any report of the bay: not one
    }
    if (result != 0) {
      return 0;  // stopped, or the bay has gone
    }
    const std::int32_t bayAddress = address() & 0xFFFF;
    for (const surfacebay::InputRecord& record :
         surfacebay::readInputReport(std::span(report).first(std::min(received, report.size())))) {
      for (TcxUsbDeviceEvents* listener : listeners_) {
        switch (record.operation) {
          case 1: listener->onKey(bayAddress, record.first, record.second); break;
          case 2: listener->onValue(bayAddress, record.first, record.second); break;
          case 3: listener->onBytes(bayAddress, record.first, record.second); break;
          case 4: listener->onElement(bayAddress, record.first, record.second); break;
          default: break;
        }
      }
    }
  }
}

std::uint32_t TcxUsbDevice::serviceReader() {
  std::vector<std::uint8_t> report(64);
  for (;;) {
    std::size_t received = 0;
    const int result = device_->readReport(usb::kServiceReport, report, &received, *serviceStop_);
    if (result == EMSGSIZE) {
      continue;
    }
    if (result != 0) {
      return 0;
    }
    const surfacebay::ServiceReport what =
        surfacebay::readServiceReport(std::span(report).first(std::min(received, report.size())));
    if (what.kind == surfacebay::ServiceReport::Kind::firmwareRequest) {
      downloadRequest_->set();
    } else if (what.kind == surfacebay::ServiceReport::Kind::status) {
      const std::lock_guard<std::mutex> hold(statusLock_);
      statusVersion_ = what.statusVersion;
      statusReport_->set();
    }
  }
}

std::uint32_t TcxUsbDevice::downloadThread() {
  for (;;) {
    plat::Waitable* objects[] = {downloadStop_.get(), downloadRequest_.get()};
    if (plat::waitForMultipleObjects(objects, plat::INFINITE) != plat::WAIT_OBJECT_0 + 1) {
      return 0;
    }
    sendMainBayFirmware();
  }
}

void TcxUsbDevice::sendMainBayFirmware() {
  const std::wstring file = firstFirmwareFile(L"ke1_*.hex");
  if (file.empty()) {
    return;
  }
  const auto bytes = plat::fs::readFile(file);
  if (!bytes) {
    return;  // an unreadable file sends nothing; the bay asks again
  }
  const std::string& content = bytes.value();
  const auto blocks = deskfirmware::mainBayFirmwareBlocks(
      std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
  for (const deskfirmware::DownloadBlock& block : blocks) {
    if (send(*device_, usb::kDownloadBlock, block) != 0) {
      downloadStop_->set();
      return;
    }
  }
  (void)readDescription();
}

int TcxUsbDevice::downloadDeskFirmware(const std::wstring& path) {
  if (!device_) return ENODEV;
  std::vector<std::uint8_t> report(64);
  std::size_t received = 0;
  if (const int error = device_->control(usb::kServiceReport, {}, report, &received); error != 0) {
    return error;
  }
  if (!deskfirmware::bayAwaitsFirmware(std::span(report).first(std::min(received, report.size())))) {
    return generalFailure;
  }
  const auto text = plat::fs::readFile(path);
  if (!text) {
    return generalFailure;
  }
  const deskfirmware::DeskFirmwareImage image = deskfirmware::readDeskFirmware(text.value());
  if (image.status != deskfirmware::ImageStatus::ok) {
    return generalFailure;
  }
  const std::int32_t version = deskfirmware::firmwareVersionFromPath(path, description().fourthRevision);
  for (const deskfirmware::DownloadBlock& block :
       deskfirmware::deskFirmwareBlocks(static_cast<std::uint8_t>(version & 0xFF), image.data)) {
    if (const int error = send(*device_, usb::kDownloadBlock, block); error != 0) {
      return error;
    }
  }
  (void)readDescription();
  return 0;
}

TcxUsbDevices::TcxUsbDevices(usb::Driver& driver) {
  std::vector<std::unique_ptr<TcxUsbDevice>> opened;
  std::vector<std::int32_t> addresses;
  for (int index = 0; index <= 14; ++index) {
    auto device = std::make_unique<TcxUsbDevice>(driver);
    if (device->open(index)) {
      addresses.push_back(device->address());
      opened.push_back(std::move(device));
    }
  }
  for (const std::size_t i : surfacebay::bayOrder(addresses)) {
    devices_.push_back(std::move(opened[i]));
  }
}

std::int32_t TcxUsbDevices::lowestFirmwareVersion() const {
  std::int32_t lowest = 0;
  bool first = true;
  for (const auto& device : devices_) {
    const std::int32_t version = device->firmwareVersion();
    lowest = first ? version : std::min(lowest, version);
    first = false;
  }
  return lowest;
}

std::vector<FirmwareBays::Bay> TcxUsbDevices::bays() {
  std::vector<Bay> bays;
  for (const auto& device : devices_) {
    bays.push_back(Bay{device->kind(), device->firmwareVersion()});
  }
  return bays;
}

int TcxUsbDevices::clearFirmware(std::size_t index) {
  return index < devices_.size() ? devices_[index]->clearFirmware() : ENODEV;
}

void flashClearedBays(TcxUsbDevices& bays) {
  const std::wstring file = firstFirmwareFile(L"xdos*.H86");
  if (file.empty()) {
    return;
  }
  for (const auto& device : bays.devices()) {
    if (device->kind() != surfacebay::BayKind::ke1MainBay && device->description().thirdRevision == 0) {
      (void)device->downloadDeskFirmware(file);
    }
  }
}
