#pragma once

// Carries out an update once the user chose to install: desk software,
// default shows, default clipboard libraries, database, DSP core software,
// the commit decision, desk firmware and the write filter's commit, in this
// order; the first failing step ends the run and what the data steps
// replaced is put back. It owns the core link, and its core step hands each
// request to the window thread and waits there for the core's answer.
//
// Threads: constructed and given its sink on the window thread; startCheck,
// the link's notifications and the messages 1030 and 1031 run on the window
// thread; update (and every step and restore) on the update thread. The
// current action and the last-operation-ok flag are what the two share, and
// the event "ResumeCurrentAction" orders them. The link's socket is watched
// from the window thread: that thread closes link() before the handler goes.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Action.h"
#include "CoreFtp.h"
#include "CoreLink.h"
#include "SurfaceBay.h"
#include "UpdateDescription.h"
#include "WriteFilter.h"
#include "platform/event.h"
#include "platform/messages.h"
#include "upgrader/CompressedFile.h"

// What the window shows of the run. Every operation may be called from the
// update thread; the window posts its own repaints.
class UpdateHandlerEventSink {
 public:
  virtual ~UpdateHandlerEventSink() = default;
  virtual void showMessage(const std::wstring& text) = 0;
  virtual void showError(const std::wstring& text) = 0;
  // Keeps the text shown now, and shows it again after a restore.
  virtual void saveMessage() = 0;
  virtual void restoreMessage() = 0;
  virtual void setProgress(double fraction) = 0;
  virtual void refresh() = 0;
  // Asks the window thread to hand the action to deferredCall (message 1030).
  virtual void postCoreAction(Action* action) = 0;
  virtual void finished() = 0;
};

// The surface bays as the desk firmware step sees them.
class FirmwareBays {
 public:
  struct Bay {
    surfacebay::BayKind kind = surfacebay::BayKind::unknown;
    std::int32_t firmwareVersion = 0;
  };
  virtual ~FirmwareBays() = default;
  // The bays in list order.
  virtual std::vector<Bay> bays() = 0;
  // Clears the firmware of the bay at the index; 0 when it was cleared.
  virtual int clearFirmware(std::size_t index) = 0;
};

// What the handler reaches outside itself; tests give fakes.
struct UpdateEnvironment {
  Pinger* pinger = nullptr;
  std::uint16_t linkPort = corelink::linkPort;
  CoreFtpSettings ftp;
  // FTP to the core's address; default: createCoreFtp with the settings above.
  std::function<std::unique_ptr<CoreFileTransfer>(const std::wstring& host)> openFtp;
  // The package reader of the kind; default: createCompressedFile.
  std::function<std::unique_ptr<CompressedFile>(int kind, const std::wstring& zipPassword)> openArchive;
  // The write filter of the volume; default: EwfManager.
  std::function<std::unique_ptr<WriteFilter>(const std::wstring& volume)> openWriteFilter;
  // The run's pauses (the 6-second retry of a rename, the commit's 3 and 2
  // seconds); default: sleeps.
  std::function<void(std::uint32_t ms)> pause;
  // How long the core step waits for an answer, and the firmware step for its
  // bays to come back (ms).
  std::uint32_t coreAnswerTimeoutMs = 120000;
  std::uint32_t bayReturnTimeoutMs = 600000;
  // Called at every point of the data steps where the run may be cut short
  // (a power cut, a kill); tests end the run there. Default: nothing.
  std::function<void()> stepBoundary;
};

// What message 1030 carries: the action to hand to deferredCall.
struct CoreActionRequest {
  Action* action = nullptr;
};

class UpdateHandler : public CompressedFileEventSink, public SCNPReadEventSink, public CoreActions {
 public:
  // The window's messages the handler serves.
  static constexpr std::uint32_t coreActionMessage = 1030;  // wParam: an owned CoreActionRequest
  static constexpr std::uint32_t coreVersionMessage = 1031;

  UpdateHandler(UpdateDescription& description, FirmwareBays* bays, bool onlyUpgrader, bool offline,
                UpdateEnvironment environment);
  ~UpdateHandler() override;
  UpdateHandler(const UpdateHandler&) = delete;
  UpdateHandler& operator=(const UpdateHandler&) = delete;

  // The window's thread receives messages 1030 (posted with postCoreAction)
  // and 1031 (plat::postThreadMessage) and passes them to dispatch.
  void setSink(UpdateHandlerEventSink* sink, plat::ThreadId windowThread);
  // Serves a window message of the handler; false for any other message.
  bool dispatch(const plat::Msg& message);
  // Message 1030 for the action, posted owned to the window or to the
  // window's thread; the action stays its step's.
  static plat::PostResult postCoreAction(plat::Hwnd window, Action* action);
  static plat::PostResult postCoreActionToThread(plat::ThreadId windowThread, Action* action);

  // Window thread, once: whether the run may be offered (connects the core
  // link and asks for the core's version where the package has core software).
  bool startCheck();
  // Update thread, once: the whole run with its final message or restore.
  bool update();

  bool restartRequired() const;
  bool powerOffRequested() const { return baysCleared_; }
  // Signalled by the window when the restarted bays have arrived.
  plat::Event& bayArrivalEvent() { return *bayArrival_; }
  SCNPImpl& link() { return link_; }
  // Set once the core's version request came back (answered or not), or at
  // once when the start check asked for none.
  plat::Event& versionAnswered() { return *versionAnswered_; }

  // Window thread: message 1031 and 1030.
  void requestCoreVersion();
  void deferredCall(Action* action);
  void answer(std::unique_ptr<corelink::LinkMessage> message) override;
  void progress(double fraction) override;

  // CoreActions (update thread).
  bool createDirectory() override;
  bool removeItem() override;
  bool copyFile() override;
  bool copyFileOnServer(bool restore) override;
  bool safeCopy(bool restore) override;

  // The steps and restores, each answering true for success or nothing to do.
  // update() calls them with the package open; exposed for the tests.
  bool updateDeskSoftware();
  bool updateDefaultShows();
  bool updateDefaultClipboardLibraries();
  bool updateDB();
  bool updateCoreSoftware();
  bool updateDeskFirmware();
  bool commitWriteFilter();
  void restore();
  void setArchive(CompressedFile* archive) { archive_ = archive; }

 private:
  enum class DeskSoftwareProgress { untouched, newExtracted, oldMoved, replaced };
  enum class FolderKind { shows, clipboardLibraries };
  // Where a model's data as it was before the run is kept, and its version.
  struct Backup {
    std::wstring folder;
    std::wstring version;
    // A backup beside the target folder that is still marked as in use by a run.
    bool inUse = false;
  };
  using Backups = std::map<std::wstring, Backup>;  // by model

  std::wstring continueSuffix() const;
  std::wstring secondContinueSuffix() const;
  void debugText(const std::wstring& text) const;
  void showMessage(const std::wstring& text);
  void showError(const std::wstring& text);
  void setProgress(double fraction);
  void refresh();
  void beginStep(PackageInformation& entry);
  void endStep(PackageInformation& entry, bool success);
  void renameWithRetry(const std::wstring& source, const std::wstring& target);
  void stepBoundary() const;
  // "Failed to update <name>", with the reason when a volume is full, and the continue suffix.
  std::wstring fileFailureText(const std::wstring& name, const deskupdater::FileException& failure) const;
  bool updateFolderEntry(FolderPackageInformation& entry, FolderKind kind);
  // False when the package has no folder for the model (its text is shown).
  bool installFolderEntryForModel(FolderPackageInformation& entry, FolderKind kind, const std::wstring& model);
  // The user's data of the model's folder, kept beside it before anything
  // there changes; the one an interrupted run left when there is one.
  Backup keepUserData(FolderPackageInformation& entry, FolderKind kind, const std::wstring& model,
                      const std::vector<std::wstring>& names);
  void restoreFolderEntry(FolderPackageInformation* entry, Backups& backups, double start,
                          const std::wstring& debugName);
  void restoreDeskSoftware();
  bool coreTextsValid() const;
  std::wstring remoteFile() const;
  bool coreFailure(const std::wstring& text);
  std::unique_ptr<CoreFileTransfer> openFtp() const;

  UpdateDescription& description_;
  FirmwareBays* bays_;
  bool onlyUpgrader_;
  bool offline_;
  UpdateEnvironment environment_;
  UpdateHandlerEventSink* sink_ = nullptr;
  plat::ThreadId windowThread_ = 0;
  SCNPImpl link_;
  CompressedFile* archive_ = nullptr;
  std::shared_ptr<plat::Event> bayArrival_;
  std::shared_ptr<plat::Event> resume_;
  std::shared_ptr<plat::Event> versionAnswered_;
  corelink::LinkMessage* versionRequest_ = nullptr;
  std::atomic<bool> lastOperationOk_{false};
  std::atomic<Action*> currentAction_{nullptr};
  bool baysCleared_ = false;
  bool runResult_ = false;

  // What this run changed, so that a restore undoes that and nothing else.
  DeskSoftwareProgress deskProgress_ = DeskSoftwareProgress::untouched;
  Backups showsBackedUp_;
  Backups librariesBackedUp_;
  Backups databaseBackedUp_;
};
