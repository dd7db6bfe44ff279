#include "PackageRun.h"

#include <cmath>
#include <mutex>
#include <new>

#include "ConsoleIni.h"
#include "FileOperation.h"
#include "TcxUsbDevice.h"
#include "UpdateDescription.h"
#include "UpdateHandler.h"
#include "UpdateWindowThread.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/text.h"
#include "surfacesim/SimulatedSurface.h"
#include "upgrader/SystemFolders.h"

namespace {

// The window's part as lines of text: every text as it is shown, progress in
// steps of ten percent.
class ConsoleSink : public UpdateHandlerEventSink {
 public:
  ConsoleSink(std::ostream& out, plat::ThreadId window) : out_(out), window_(window) {}

  void showMessage(const std::wstring& text) override { print(text, false); }
  void showError(const std::wstring& text) override { print(text, true); }
  void saveMessage() override {
    const std::lock_guard<std::mutex> hold(lock_);
    saved_ = last_;
  }
  void restoreMessage() override {
    std::wstring saved;
    {
      const std::lock_guard<std::mutex> hold(lock_);
      saved = saved_;
    }
    if (!saved.empty()) print(saved.substr(1), saved[0] == L'!');
  }
  void setProgress(double fraction) override {
    const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 10.0)) * 10;
    const std::lock_guard<std::mutex> hold(lock_);
    if (percent != shownPercent_) {
      shownPercent_ = percent;
      out_ << "  [" << percent << "%]\n" << std::flush;
    }
  }
  void refresh() override {}
  void postCoreAction(Action* action) override { (void)UpdateHandler::postCoreActionToThread(window_, action); }
  void finished() override {}

 private:
  void print(const std::wstring& text, bool error) {
    const std::lock_guard<std::mutex> hold(lock_);
    last_ = (error ? L"!" : L" ") + text;
    out_ << (error ? "Error: " : "") << plat::toUtf8(text) << "\n" << std::flush;
    shownPercent_ = -1;
  }

  std::ostream& out_;
  plat::ThreadId window_;
  std::mutex lock_;
  std::wstring last_;
  std::wstring saved_;
  int shownPercent_ = -1;
};

}  // namespace

bool addSimulatedBays(surfacesim::SimulatedSurface& surface, const std::wstring& items, std::ostream& err) {
  int index = 0;
  std::size_t start = 0;
  while (start < items.size()) {
    std::size_t end = items.find(L',', start);
    if (end == std::wstring::npos) end = items.size();
    const std::wstring item = items.substr(start, end - start);
    start = end + 1;
    const std::size_t first = item.find(L'/');
    const std::size_t second = item.find(L'/', first == std::wstring::npos ? item.size() : first + 1);
    const std::wstring kind = item.substr(0, first);
    const std::wstring address = first == std::wstring::npos ? L"" : item.substr(first + 1, second - first - 1);
    const std::wstring version = second == std::wstring::npos ? L"" : item.substr(second + 1);
    const auto number = [](const std::wstring& text) {
      return !text.empty() && text.size() <= 2 && text.find_first_not_of(L"0123456789") == std::wstring::npos;
    };
    if ((kind != L"fader" && kind != L"control") || !number(address) || !number(version) || index > 14) {
      err << "SimulatedSurfaceBays: " << plat::toUtf8(item) << " is no kind/address/firmware item\n";
      return false;
    }
    surface.addBay(index++, surfacesim::SimulatedSurface::description(kind == L"fader" ? L"dazedazo" : L"rovudivado",
                                                                       std::stoi(address), 1, 1, std::stoi(version)));
  }
  return true;
}


int runPackage(const std::vector<std::string>& arguments, const UpgraderSettings& settings, std::ostream& out,
               std::ostream& err, const RunHooks& hooks) {
  if (arguments.size() < 2) {
    return kPackageWrongUse;
  }
  const ConsoleIni console;
  std::wstring model = console.ProductName;
  bool offline = false;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    if (arguments[i] == "--offline") {
      offline = true;
    } else if (arguments[i] == "--model" && i + 1 < arguments.size()) {
      model = plat::fromUtf8(arguments[++i]);
    } else {
      return kPackageWrongUse;
    }
  }
  const std::wstring package = plat::fromUtf8(arguments[1]);
  surfacesim::SimulatedSurface surface;
  if (!addSimulatedBays(surface, settings.simulatedSurfaceBays, err)) {
    return kPackageFailed;
  }
  std::unique_ptr<TcxUsbDevices> simulatedBays;
  FirmwareBays* bays = hooks.bays;
  std::int32_t lowestBayVersion = 0;
  if (bays == nullptr && !settings.simulatedSurfaceBays.empty()) {
    simulatedBays = std::make_unique<TcxUsbDevices>(surface);
    // As at every start: bays cleared by an earlier run take the new firmware first.
    flashClearedBays(*simulatedBays);
    lowestBayVersion = simulatedBays->lowestFirmwareVersion();
    bays = simulatedBays.get();
  }
  const std::wstring unpack = unpackFolder(offline);
  const FileOperation files;
  try {
    if (plat::fs::isSymbolicLink(unpack)) {
      files.deleteFile(unpack);
    } else if (files.pathExists(unpack)) {
      files.deleteFolder(unpack);
    }
    files.createFolderPath(unpack);
  } catch (const deskupdater::Exception& failure) {
    err << plat::toUtf8(failure.text()) << "\n";
    return kPackageFailed;
  }

  int result = kPackageFailed;
  try {
    UpdateDescription description(package, archiveKindOf(package), unpack, lowestBayVersion, model, offline ? L"" : console.EwfVolumeName,
                                  false, settings);
    if (!description.isTargetProduct()) {
      out << "Package refused: it is not for " << plat::toUtf8(model) << "\n";
    } else {
      const std::unique_ptr<Pinger> icmp = hooks.pinger == nullptr ? createIcmpPinger() : nullptr;
      UpdateEnvironment environment;
      environment.pinger = hooks.pinger != nullptr ? hooks.pinger : icmp.get();
      environment.ftp.port = settings.coreFtpPort;
      environment.ftp.user = settings.coreFtpUser;
      environment.ftp.password = settings.coreFtpPassword;
      environment.coreAnswerTimeoutMs = settings.coreAnswerTimeoutSeconds * 1000;
      environment.bayReturnTimeoutMs = settings.bayReturnTimeoutSeconds * 1000;

      UpdateWindowThread window;
      ConsoleSink sink(out, window.id());
      UpdateHandler handler(description, bays, false, offline, environment);
      window.setHandler(&handler);
      handler.setSink(&sink, window.id());
      if (window.call([&] { return handler.startCheck(); })) {
        plat::waitForSingleObject(handler.versionAnswered(), environment.coreAnswerTimeoutMs);
        if (const CoreSoftwareInformation* core = description.coreSoftware()) {
          out << "Core version: " << plat::toUtf8(core->getCurrentVersion()) << "\n";
        }
        result = handler.update() ? kPackageDone : kPackageFailed;
        if (simulatedBays) {
          for (const auto& bay : simulatedBays->devices()) {
            out << "Bay " << bay->address() << " " << plat::toUtf8(surfacebay::bayKindText(bay->kind()))
                << " firmware " << bay->firmwareVersion() << "\n";
          }
        }
        if (handler.restartRequired()) {
          out << (handler.powerOffRequested() ? "The console must power off\n" : "The console must restart\n");
        }
      }
      // The link's notifications end with the window thread, before the handler goes.
      window.call([&] { handler.link().close(); });
      window.setHandler(nullptr);
    }
  } catch (const deskupdater::Exception& refused) {
    out << "Package refused: " << plat::toUtf8(refused.text()) << "\n";
  } catch (const std::bad_alloc&) {
    out << "Package refused: " << plat::toUtf8(deskupdater::notEnoughMemoryText) << "\n";
    result = kPackageFailed;
  }
  try {
    files.deleteFolder(unpack);
  } catch (const deskupdater::Exception& failure) {
    err << plat::toUtf8(failure.text()) << "\n";
    result = kPackageFailed;
  }
  return result;
}
