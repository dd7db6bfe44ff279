#include "surfacesim/SimulatedSurface.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace surfacesim {

namespace usb = plat::surfaceusb;

struct SimulatedSurface::Bay {
  std::mutex lock;
  std::wstring description;
  bool mainBay = false;
  bool gone = false;
  bool awaitingFirmware = false;
  int commandError = 0;
  int sendError = 0;
  int readError = 0;
  bool holdDescription = false;
  std::int32_t statusVersion = 0;
  std::deque<std::vector<std::uint8_t>> inputReports;
  std::deque<std::vector<std::uint8_t>> serviceReports;
  std::shared_ptr<plat::Event> inputReady = plat::Event::create(plat::Event::Reset::manual, false);
  std::shared_ptr<plat::Event> serviceReady = plat::Event::create(plat::Event::Reset::manual, false);
  // Set while a reader waits for a service report and none is queued.
  std::shared_ptr<plat::Event> serviceReaderIdle = plat::Event::create(plat::Event::Reset::manual, false);
  BayRecord record;
  std::vector<std::uint8_t> download;  // data of the blocks received so far
  std::size_t nextBlock = 0;           // the number the download's next block must have

  void queue(std::deque<std::vector<std::uint8_t>>& reports, plat::Event& ready, std::vector<std::uint8_t> report) {
    reports.push_back(std::move(report));
    ready.set();
    if (&reports == &serviceReports) serviceReaderIdle->reset();
  }
  void queueStatus() {
    std::vector<std::uint8_t> report(60, 0);
    report[0] = 4;
    report[57] = static_cast<std::uint8_t>(statusVersion % 100);
    report[58] = static_cast<std::uint8_t>(statusVersion / 100 % 100);
    report[59] = static_cast<std::uint8_t>(statusVersion / 10000 % 100);
    queue(serviceReports, *serviceReady, std::move(report));
  }
  // The third revision number "TT" of "revision MM.SS.TT" set to the version.
  void setThirdRevision(std::int32_t version) {
    const std::size_t at = description.find(L"revision ");
    if (at != std::wstring::npos && description.size() >= at + 9 + 8) {
      wchar_t digits[3];
      std::swprintf(digits, 3, L"%02d", static_cast<int>(version % 100));
      description.replace(at + 9 + 6, 2, digits);
    }
  }
};

class SimulatedDevice : public usb::Device {
 public:
  SimulatedDevice(std::shared_ptr<SimulatedSurface::Bay> bay, int index,
                  std::shared_ptr<SimulatedSurface::ImageListener> listener)
      : bay_(std::move(bay)), index_(index), listener_(std::move(listener)) {}

  int control(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out, std::size_t* received,
              std::chrono::milliseconds) override {
    *received = 0;
    const bool image =
        code == usb::kMeterImage || code == usb::kOutputReport || code == usb::kFaderImage || code == usb::kCommand;
    {
      std::lock_guard<std::mutex> hold(bay_->lock);
      if (bay_->gone)
        return ENODEV;
      if (image && bay_->sendError != 0)
        return bay_->sendError;
      if (code == usb::kDescription && bay_->holdDescription)
        return ETIMEDOUT;
      if (!image)
        return answer(code, in, out, received);
      const int result = code == usb::kCommand ? command(in) : 0;
      if (result != 0)
        return result;
      if (code == usb::kOutputReport)
        bay_->record.outputReports.emplace_back(in.begin(), in.end());
      bay_->record.images.emplace_back(code, std::vector<std::uint8_t>(in.begin(), in.end()));
    }
    if (listener_ && *listener_)
      (*listener_)(index_, code, std::vector<std::uint8_t>(in.begin(), in.end()));
    return 0;
  }

  plat::Waitable& reportReady(std::uint32_t code) override {
    return code == usb::kServiceReport ? *bay_->serviceReady : *bay_->inputReady;
  }

 private:
  int answer(std::uint32_t code, std::span<const std::uint8_t> in, std::span<std::uint8_t> out, std::size_t* received) {
    switch (code) {
      case usb::kDownloadBlock: return block(in);
      case usb::kDescription: {
        const std::wstring& text = bay_->description;
        std::size_t i = 0;
        for (; i < text.size() && 2 * i + 1 < out.size(); ++i) {
          out[2 * i] = static_cast<std::uint8_t>(text[i] & 0xFF);
          out[2 * i + 1] = static_cast<std::uint8_t>((text[i] >> 8) & 0xFF);
        }
        *received = 2 * i;
        return 0;
      }
      case usb::kServiceReport: {
        // The bay's state now: two zero bytes while it waits for firmware.
        const std::size_t size = std::min<std::size_t>(out.size(), 64);
        std::memset(out.data(), 0, size);
        if (!bay_->awaitingFirmware && size >= 2) {
          out[0] = 1;
        }
        *received = size;
        return 0;
      }
      default: return EINVAL;
    }
  }

 public:
  int readReport(std::uint32_t code, std::span<std::uint8_t> out, std::size_t* received,
                 plat::Waitable& stop) override {
    *received = 0;
    const bool input = code == usb::kInputReport;
    if (!input && code != usb::kServiceReport) return EINVAL;
    for (;;) {
      {
        std::lock_guard<std::mutex> hold(bay_->lock);
        if (bay_->gone) return ENODEV;
        if (input && bay_->readError != 0)
          return bay_->readError;
        auto& reports = input ? bay_->inputReports : bay_->serviceReports;
        if (!reports.empty()) {
          const std::vector<std::uint8_t> report = std::move(reports.front());
          reports.pop_front();
          if (reports.empty()) (input ? bay_->inputReady : bay_->serviceReady)->reset();
          // A longer report is not cut to the buffer, as the driver's.
          const std::size_t size = std::min(report.size(), out.size());
          std::memcpy(out.data(), report.data(), size);
          *received = report.size();
          return report.size() > out.size() ? EMSGSIZE : 0;
        }
        if (!input) bay_->serviceReaderIdle->set();
      }
      plat::Waitable* objects[] = {&stop, input ? bay_->inputReady.get() : bay_->serviceReady.get()};
      const std::uint32_t woke = plat::waitForMultipleObjects(objects, plat::INFINITE);
      if (!input) {
        std::lock_guard<std::mutex> hold(bay_->lock);
        bay_->serviceReaderIdle->reset();
      }
      if (woke == plat::WAIT_OBJECT_0) return ECANCELED;
      if (woke != plat::WAIT_OBJECT_0 + 1) return EIO;
    }
  }

 private:
  int command(std::span<const std::uint8_t> in) {
    if (bay_->commandError != 0) return bay_->commandError;
    if (in.empty()) return EINVAL;
    bay_->record.commands.emplace_back(in.begin(), in.end());
    if (in[0] == 1) {
      bay_->awaitingFirmware = true;
      bay_->download.clear();
      bay_->nextBlock = 0;
      if (bay_->mainBay) {
        bay_->statusVersion = 0;
        bay_->queue(bay_->serviceReports, *bay_->serviceReady, {0, 2});
      } else {
        bay_->setThirdRevision(0);
      }
    } else if (in[0] == 9) {
      bay_->queueStatus();
    }
    return 0;
  }

  int block(std::span<const std::uint8_t> in) {
    if (in.size() != 262) return EINVAL;
    bay_->record.blocks.emplace_back(in.begin(), in.end());
    const std::size_t total = in[2] | (in[3] << 8);
    const std::size_t number = in[5];
    // Blocks count from 0 without a gap; one out of turn starts the download over.
    if (number != bay_->nextBlock) {
      bay_->download.clear();
      bay_->nextBlock = 0;
      if (number != 0) return 0;
    }
    ++bay_->nextBlock;
    bay_->download.insert(bay_->download.end(), in.begin() + 6, in.end());
    if (bay_->awaitingFirmware && number == total / 256) {
      bay_->awaitingFirmware = false;
      if (bay_->mainBay) {
        bay_->statusVersion = in[1];
        bay_->queueStatus();
      } else {
        bay_->setThirdRevision(in[1]);
      }
    }
    return 0;
  }

  std::shared_ptr<SimulatedSurface::Bay> bay_;
  int index_;
  std::shared_ptr<SimulatedSurface::ImageListener> listener_;
};

SimulatedSurface::SimulatedSurface() = default;
SimulatedSurface::~SimulatedSurface() = default;

std::wstring SimulatedSurface::description(const std::wstring& kind, int address, int major, int second, int third) {
  wchar_t text[160];
  std::swprintf(text, 160, L"Tacusb %ls address %02d revision %02d.%02d.%02d", kind.c_str(), address, major, second,
                third);
  return text;
}

void SimulatedSurface::addBay(int index, const std::wstring& description, std::int32_t statusVersion) {
  auto bay = std::make_shared<Bay>();
  bay->description = description;
  bay->mainBay = description.find(L"Ke1 main bay") != std::wstring::npos &&
                 description.find(L"rovudivado") == std::wstring::npos &&
                 description.find(L"dazedazo") == std::wstring::npos;
  bay->statusVersion = statusVersion;
  std::lock_guard<std::mutex> hold(lock_);
  bays_[index] = std::move(bay);
}

std::shared_ptr<SimulatedSurface::Bay> SimulatedSurface::bay(int index) const {
  std::lock_guard<std::mutex> hold(lock_);
  const auto found = bays_.find(index);
  return found == bays_.end() ? nullptr : found->second;
}

void SimulatedSurface::removeBay(int index) {
  if (auto found = bay(index)) {
    std::lock_guard<std::mutex> hold(found->lock);
    found->gone = true;
    found->inputReady->set();
    found->serviceReady->set();
  }
}

void SimulatedSurface::queueInputReport(int index, std::vector<std::uint8_t> report) {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  found->queue(found->inputReports, *found->inputReady, std::move(report));
}

void SimulatedSurface::queueServiceReport(int index, std::vector<std::uint8_t> report) {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  found->queue(found->serviceReports, *found->serviceReady, std::move(report));
}

void SimulatedSurface::failSends(int index, int error) {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  found->sendError = error;
}

void SimulatedSurface::failReads(int index, int error) {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  found->readError = error;
  if (error != 0)
    found->inputReady->set();
}

void SimulatedSurface::holdDescription(int index, bool hold) {
  auto found = bay(index);
  std::lock_guard<std::mutex> guard(found->lock);
  found->holdDescription = hold;
}

void SimulatedSurface::setImageListener(ImageListener listener) {
  std::lock_guard<std::mutex> hold(lock_);
  listener_ = std::make_shared<ImageListener>(std::move(listener));
}

void SimulatedSurface::failCommands(int index, int error) {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  found->commandError = error;
}

bool SimulatedSurface::waitForServiceReader(int index, std::uint32_t timeoutMs) const {
  auto found = bay(index);
  return found && plat::waitForSingleObject(*found->serviceReaderIdle, timeoutMs) == plat::WAIT_OBJECT_0;
}

BayRecord SimulatedSurface::record(int index) const {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  return found->record;
}

std::wstring SimulatedSurface::bayDescription(int index) const {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  return found->description;
}

std::int32_t SimulatedSurface::statusVersion(int index) const {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  return found->statusVersion;
}

bool SimulatedSurface::awaitsFirmware(int index) const {
  auto found = bay(index);
  std::lock_guard<std::mutex> hold(found->lock);
  return found->awaitingFirmware;
}

std::unique_ptr<plat::surfaceusb::Device> SimulatedSurface::open(int index) {
  auto found = bay(index);
  if (!found) return nullptr;
  {
    std::lock_guard<std::mutex> hold(found->lock);
    if (found->gone) return nullptr;
  }
  std::lock_guard<std::mutex> hold(lock_);
  return std::make_unique<SimulatedDevice>(std::move(found), index, listener_);
}

}  // namespace surfacesim
