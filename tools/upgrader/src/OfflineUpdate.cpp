#include "upgrader/OfflineUpdate.h"

#include "CoreLink.h"
#include "UpdateDescription.h"
#include "UpdateHandler.h"
#include "upgrader/UpgraderSettings.h"

namespace {

// Offline no core answers.
class NoEcho final : public Pinger {
 public:
  bool ping(const std::wstring&) override { return false; }
};

// Keeps the error; the run's other texts and its progress go nowhere.
class QuietSink final : public UpdateHandlerEventSink {
 public:
  void showMessage(const std::wstring&) override {}
  void showError(const std::wstring& text) override { error = text; }
  void saveMessage() override {}
  void restoreMessage() override {}
  void setProgress(double) override {}
  void refresh() override {}
  void postCoreAction(Action*) override {}
  void finished() override {}
  std::wstring error;
};

UpdateEnvironment offlineEnvironment(Pinger& pinger) {
  UpdateEnvironment environment;
  environment.pinger = &pinger;
  return environment;
}

}  // namespace

struct OfflineUpdate::Parts {
  Parts(const std::wstring& package, int archiveKind, const std::wstring& unpackFolder, const std::wstring& model)
      : description(package, archiveKind, unpackFolder, 0, model, L"", false, UpgraderSettings{}),
        handler(description, nullptr, false, true, offlineEnvironment(pinger)) {
    handler.setSink(&sink, 0);
  }

  NoEcho pinger;
  QuietSink sink;
  UpdateDescription description;
  UpdateHandler handler;
};

OfflineUpdate::OfflineUpdate(const std::wstring& package, int archiveKind, const std::wstring& unpackFolder,
                             const std::wstring& model)
    : parts_(std::make_unique<Parts>(package, archiveKind, unpackFolder, model)) {}

OfflineUpdate::~OfflineUpdate() = default;

bool OfflineUpdate::run() { return parts_->handler.update(); }

const std::wstring& OfflineUpdate::error() const { return parts_->sink.error; }
