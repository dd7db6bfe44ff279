#include "UpgraderEntry.h"

#include <fstream>
#include <new>

#include "EwfManager.h"
#include "FileOperation.h"
#include "MainFrame.h"
#include "TcxUsbDevice.h"
#include "UpdateDescription.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "platform/tool_runner.h"
#include "platform/volumes.h"
#include "upgrader/Exceptions.h"
#include "upgrader/SystemFolders.h"

namespace {

constexpr int kNothing = 0;
constexpr int kEnded = 1;
constexpr int kRestart = 2;
constexpr int kRevoActive = 3;
constexpr int kF8OrUnprotected = 4;
constexpr int kPowerOff = 5;

const wchar_t kTitle[] = L"Tallowmere Ke System Installer";

// Deletes the unpack folder when the run lets go of it.
class UnpackFolder {
 public:
  explicit UnpackFolder(std::wstring path) : path_(std::move(path)) {}
  ~UnpackFolder() { remove(); }
  UnpackFolder(const UnpackFolder&) = delete;
  UnpackFolder& operator=(const UnpackFolder&) = delete;

  // Deleted with its content when it exists, then made with its parents.
  bool make(const std::function<void(const std::wstring&)>& debugText) {
    try {
      if (plat::fs::isSymbolicLink(path_)) {
        files_.deleteFile(path_);
      } else if (files_.pathExists(path_)) {
        files_.deleteFolder(path_);
      }
      files_.createFolderPath(path_);
      made_ = true;
    } catch (const deskupdater::Exception& failure) {
      debugText(failure.text() + L"\n");
    }
    return made_;
  }
  void remove() {
    if (!made_) return;
    made_ = false;
    try {
      files_.deleteFolder(path_);
    } catch (const deskupdater::Exception&) {
    }
  }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
  FileOperation files_;
  bool made_ = false;
};

struct ControlBay {
  TcxUsbDevice* bay = nullptr;
  bool ke1MainBay = false;
};

ControlBay selectControlBay(TcxUsbDevices* bays) {
  ControlBay chosen;
  if (bays == nullptr) return chosen;
  for (const auto& bay : bays->devices()) {
    if (bay->kind() == surfacebay::BayKind::control || bay->kind() == surfacebay::BayKind::ke1MainBay) {
      chosen.bay = bay.get();
    }
    if (bay->kind() == surfacebay::BayKind::ke1MainBay) {
      chosen.ke1MainBay = true;
    }
  }
  return chosen;
}

int writeFilterCheck(const UpgraderEnvironment& environment, bool prepareReinstall, int code) {
  std::unique_ptr<WriteFilter> filter = environment.openWriteFilter(environment.console.EwfVolumeName);
  if (!filter) {
    return kNothing;
  }
  if (!filter->allVolumesProtected()) {
    (void)filter->deactivateRevo();
    code = kF8OrUnprotected;
  } else if (!environment.revoUpdateInProgress()) {
    if (filter->revoActive()) {
      if (prepareReinstall) {
        (void)filter->deactivateRevo();
        code = kRestart;
      } else {
        code = kRevoActive;
      }
    } else {
      code = filter->activateRevo() ? kRevoActive : kNothing;
    }
  } else {
    (void)filter->deactivateRevo();
    code = filter->activateRevo() ? kRevoActive : kNothing;
  }
  filter->close();
  return code;
}

}  // namespace

UpgraderOptions parseUpgraderOptions(const std::wstring& commandLine) {
  const auto has = [&](const wchar_t* option) { return commandLine.find(option) != std::wstring::npos; };
  UpgraderOptions options;
  options.onlyUpgrader = has(L"-onlyDeskUpdater") || has(L"-onlyZelkUpgrader");
  options.offline = has(L"-offlineeditor");
  options.dontReboot = has(L"-dontReboot");
  options.prepareReinstall = has(L"-prepareReinstall");
  return options;
}

plat::draw::Rect upgraderWindowRect(bool offline, const std::wstring& productName,
                                    const std::vector<plat::gui::DisplayInfo>& displays) {
  // Where no output is marked primary (an X server may mark none), the first.
  const plat::gui::DisplayInfo* primary = displays.empty() ? nullptr : &displays.front();
  for (const plat::gui::DisplayInfo& display : displays) {
    if (display.primary) {
      primary = &display;
      break;
    }
  }
  if (primary != nullptr) {
    const plat::draw::Rect& b = primary->bounds;
    const int x = b.left, y = b.top, w = b.width(), h = b.height();
    if (offline) {
      const int left = x + (w - 800) / 2;
      const int top = y + (h - 330) / 2;
      return {left, top, left + 800, top + 330};
    }
    return {x, y, x + w, productName == L"Ke1" ? y + h / 2 : y + 310};
  }
  return {};
}

void completeEnvironment(UpgraderEnvironment& environment) {
  if (!environment.findPackage) {
    const UpgraderSettings settings = environment.settings;
    environment.findPackage = [settings](bool offline, bool onlyUpgrader) {
      const PackageSearch search(settings.zipPassword);
      if (offline) {
        return search.searchFolder(UpgraderSettings::programFolder(), onlyUpgrader);
      }
      const plat::fs::MachinePaths machine;
      return search.searchRemovableVolumes(buildVolumeMap(machine), onlyUpgrader, machine);
    };
  }
  if (!environment.openWriteFilter) {
    environment.openWriteFilter = [](const std::wstring& volume) -> std::unique_ptr<WriteFilter> {
      return std::make_unique<EwfManager>(volume);
    };
  }
  if (environment.update.pinger == nullptr) {
    environment.ownPinger = createIcmpPinger();
    environment.update.pinger = environment.ownPinger.get();
    environment.update.ftp.port = environment.settings.coreFtpPort;
    environment.update.ftp.user = environment.settings.coreFtpUser;
    environment.update.ftp.password = environment.settings.coreFtpPassword;
    environment.update.coreAnswerTimeoutMs = environment.settings.coreAnswerTimeoutSeconds * 1000;
    environment.update.bayReturnTimeoutMs = environment.settings.bayReturnTimeoutSeconds * 1000;
  }
  if (!environment.update.openWriteFilter) {
    environment.update.openWriteFilter = environment.openWriteFilter;
  }
  if (!environment.revoUpdateInProgress) {
    environment.revoUpdateInProgress = [] {
      const std::wstring path = plat::fs::mapPath(L"d:\\RevoUpdateInProgress.exists");
      return std::ifstream(plat::toUtf8(path)).is_open() && !plat::fs::isFolder(path);
    };
  }
  if (!environment.restartMachine) {
    environment.restartMachine = [](bool powerOff) {
      (void)plat::restartMachine(powerOff, [](const std::wstring& line) { plat::debugOutput(line + L"\n"); });
    };
  }
  if (!environment.debugText) {
    environment.debugText = [](const std::wstring& text) { plat::debugOutput(text); };
  }
  if (environment.fileVersion.empty()) {
    environment.fileVersion = fileVersionText(ownProgramPath());
  }
}

int runUpgrader(const std::wstring& commandLine, UpgraderEnvironment environment) {
  completeEnvironment(environment);
  const UpgraderOptions options = parseUpgraderOptions(commandLine);
  const std::wstring& product = environment.console.ProductName;

  std::unique_ptr<TcxUsbDevices> bays;
  if (environment.driver != nullptr) {
    bays = std::make_unique<TcxUsbDevices>(*environment.driver);
    if (!options.offline) {
      flashClearedBays(*bays);
    }
  }
  const PackageLocation package = environment.findPackage(options.offline, options.onlyUpgrader);
  int code = kNothing;
  if (package.path.empty()) {
    environment.debugText(L"Exit ZelkUpgrader - reason: no package found or package with incompatible version!\n");
  } else {
    ControlBay control = selectControlBay(bays.get());
    if (control.bay != nullptr) {
      (void)control.bay->setSnapshotLeds(true);
    }
    const std::int32_t lowestVersion = bays ? bays->lowestFirmwareVersion() : 0;
    UnpackFolder unpack(unpackFolder(options.offline));
    if (!unpack.make(environment.debugText)) {
      return kNothing;
    }
    std::unique_ptr<UpdateDescription> description;
    try {
      description = std::make_unique<UpdateDescription>(package.path, package.archiveKind, unpack.path(), lowestVersion,
                                                        product, environment.console.EwfVolumeName,
                                                        options.onlyUpgrader, environment.settings);
    } catch (const std::bad_alloc&) {
      // Refused as a package that cannot be read; the unpack folder goes.
      environment.debugText(L"Exit ZelkUpgrader - reason: " + deskupdater::notEnoughMemoryText + L"\n");
      if (control.bay != nullptr) {
        (void)control.bay->setSnapshotLeds(false);
      }
      return kNothing;
    } catch (const deskupdater::Exception& refused) {
      // A package that cannot be read is no package: nothing is shown or changed.
      environment.debugText(L"Exit ZelkUpgrader - reason: " + refused.text() + L"\n");
      if (control.bay != nullptr) {
        (void)control.bay->setSnapshotLeds(false);
      }
      return kNothing;
    }
    if (!options.offline && !description->isTargetProduct()) {
      environment.debugText(L"Exit ZelkUpgrader - reason: package not for this console type!\n");
      return kNothing;
    }

    auto handler = std::make_unique<UpdateHandler>(*description, bays.get(), options.onlyUpgrader, options.offline,
                                                   environment.update);
    std::unique_ptr<DeviceArrivalNotifier> notifier =
        environment.createNotifier ? environment.createNotifier() : nullptr;
    MainFrame::Hooks hooks;
    plat::surfaceusb::Driver* driver = environment.driver;
    hooks.openBays = [driver]() -> std::unique_ptr<TcxUsbDevices> {
      return driver != nullptr ? std::make_unique<TcxUsbDevices>(*driver) : nullptr;
    };
    auto frame = std::make_unique<MainFrame>(*description, *handler, control.bay, bays, notifier.get(), options.offline,
                                             std::move(hooks));
    plat::gui::WindowStyle style;
    style.frame = options.offline ? plat::gui::Frame::Caption : plat::gui::Frame::Plain;
    style.visible = true;
    style.background = plat::draw::rgb(0x45, 0x45, 0x45);
    const plat::draw::Rect rect = upgraderWindowRect(options.offline, product, plat::gui::displays());
    if (!frame->create(style, kTitle, rect)) {
      frame.reset();
      handler.reset();
      return kNothing;
    }
    if (control.ke1MainBay) {
      control = selectControlBay(bays.get());
      if (control.bay != nullptr) {
        (void)control.bay->setSnapshotLeds(true);
      }
      if (DeskFirmwareInformation* firmware = description->deskFirmware()) {
        firmware->setCurrentVersion(std::to_wstring(lowestVersion));
      }
    }
    frame->start(environment.fileVersion);
    if (environment.windowStarted) {
      environment.windowStarted(*frame);
    }
    const int loopResult = frame->run();
    if (environment.windowEnding) {
      environment.windowEnding(*frame);
    }
    // The link's notifications belong to this thread; they end before the handler goes.
    handler->link().close();
    if (loopResult == kF8OrUnprotected) {
      frame.reset();
      notifier.reset();
      return kF8OrUnprotected;
    }
    const bool restart = handler->restartRequired();
    const bool powerOff = handler->powerOffRequested();
    const bool ended = frame->endFlag();
    frame->destroy();
    frame.reset();
    notifier.reset();
    handler.reset();
    description.reset();
    unpack.remove();
    if (bays) {
      for (const auto& bay : bays->devices()) {
        if (bay->kind() == surfacebay::BayKind::ke1MainBay ||
            (bay->kind() == surfacebay::BayKind::control && !powerOff)) {
          (void)bay->setSnapshotLeds(false);
          break;
        }
      }
    }
    if (restart) {
      if ((product == L"Ta2" || product == L"Zo4" || product == L"Di6") && !options.dontReboot) {
        environment.restartMachine(powerOff);
      }
      return powerOff ? kPowerOff : kRestart;
    }
    code = ended ? kEnded : kNothing;
  }
  bays.reset();
  if (options.onlyUpgrader || environment.console.EwfVolumeName.empty()) {
    return code;
  }
  return writeFilterCheck(environment, options.prepareReinstall, code);
}
