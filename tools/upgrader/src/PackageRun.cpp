#include "PackageRun.h"

#include <cmath>
#include <mutex>

#include "ConsoleIni.h"
#include "FileOperation.h"
#include "SystemFolders.h"
#include "UpdateDescription.h"
#include "UpdateHandler.h"
#include "UpdateWindowThread.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/text.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kWrongUse = 2;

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
  void postCoreAction(Action* action) override {
    (void)plat::postThreadMessage(window_, UpdateHandler::coreActionMessage, reinterpret_cast<std::uintptr_t>(action),
                                  0);
  }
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

int kindOf(const std::wstring& path) {
  const std::wstring lower = plat::asciiLower(path);
  return lower.size() > 3 && lower.compare(lower.size() - 3, 3, L".7z") == 0 ? sevenZipArchive : zipArchive;
}

}  // namespace

int runPackage(const std::vector<std::string>& arguments, const UpgraderSettings& settings, std::ostream& out,
               std::ostream& err, const RunHooks& hooks) {
  if (arguments.size() < 2) {
    return kWrongUse;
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
      return kWrongUse;
    }
  }
  const std::wstring package = plat::fromUtf8(arguments[1]);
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
    return kFailed;
  }

  int result = kFailed;
  try {
    UpdateDescription description(package, kindOf(package), unpack, 0, model, offline ? L"" : console.EwfVolumeName,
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
      UpdateHandler handler(description, hooks.bays, false, offline, environment);
      window.setHandler(&handler);
      handler.setSink(&sink, window.id());
      if (window.call([&] { return handler.startCheck(); })) {
        plat::waitForSingleObject(handler.versionAnswered(), environment.coreAnswerTimeoutMs);
        if (const CoreSoftwareInformation* core = description.coreSoftware()) {
          out << "Core version: " << plat::toUtf8(core->getCurrentVersion()) << "\n";
        }
        result = handler.update() ? kDone : kFailed;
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
  }
  try {
    files.deleteFolder(unpack);
  } catch (const deskupdater::Exception& failure) {
    err << plat::toUtf8(failure.text()) << "\n";
    result = kFailed;
  }
  return result;
}
