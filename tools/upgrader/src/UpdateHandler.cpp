#include "UpdateHandler.h"

#include <chrono>
#include <new>
#include <thread>

#include "EwfManager.h"
#include "platform/debug_output.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "upgrader/UpdateRules.h"

UpdateHandler::UpdateHandler(UpdateDescription& description, FirmwareBays* bays, bool onlyUpgrader, bool offline,
                             UpdateEnvironment environment)
    : description_(description),
      bays_(bays),
      onlyUpgrader_(onlyUpgrader),
      offline_(offline),
      environment_(std::move(environment)),
      link_(*environment_.pinger, environment_.linkPort),
      bayArrival_(plat::Event::create(plat::Event::Reset::automatic, false)),
      versionAnswered_(plat::Event::create(plat::Event::Reset::manual, false)) {
  if (!environment_.openFtp) {
    const CoreFtpSettings ftp = environment_.ftp;
    environment_.openFtp = [ftp](const std::wstring& host) { return createCoreFtp(host, ftp); };
  }
  if (!environment_.openArchive) {
    environment_.openArchive = createCompressedFile;
  }
  if (!environment_.openWriteFilter) {
    environment_.openWriteFilter = [](const std::wstring& volume) { return std::make_unique<EwfManager>(volume); };
  }
  if (!environment_.pause) {
    environment_.pause = [](std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  }
}

UpdateHandler::~UpdateHandler() {
  // The pending version request belongs to the link's queue until it comes
  // back; the link drops what it still holds.
  versionRequest_ = nullptr;
}

void UpdateHandler::setSink(UpdateHandlerEventSink* sink, plat::ThreadId windowThread) {
  sink_ = sink;
  windowThread_ = windowThread;
}

bool UpdateHandler::dispatch(const plat::Msg& message) {
  if (message.message == coreActionMessage) {
    const std::unique_ptr<CoreActionRequest> request = plat::takeOwned<CoreActionRequest>(message.wParam);
    deferredCall(request ? request->action : nullptr);
    return true;
  }
  if (message.message == coreVersionMessage) {
    requestCoreVersion();
    return true;
  }
  return false;
}

plat::PostResult UpdateHandler::postCoreAction(plat::Hwnd window, Action* action) {
  auto request = std::make_unique<CoreActionRequest>(CoreActionRequest{action});
  return plat::postOwned(window, coreActionMessage, request);
}

plat::PostResult UpdateHandler::postCoreActionToThread(plat::ThreadId windowThread, Action* action) {
  auto request = std::make_unique<CoreActionRequest>(CoreActionRequest{action});
  return plat::postThreadOwned(windowThread, coreActionMessage, request);
}

std::wstring UpdateHandler::continueSuffix() const { return updaterules::continueSuffix(offline_); }

std::wstring UpdateHandler::secondContinueSuffix() const { return updaterules::secondContinueSuffix(offline_); }

void UpdateHandler::debugText(const std::wstring& text) const { plat::debugOutput(text); }

void UpdateHandler::showMessage(const std::wstring& text) {
  if (sink_ != nullptr) sink_->showMessage(text);
}

void UpdateHandler::showError(const std::wstring& text) {
  if (sink_ != nullptr) sink_->showError(text);
}

void UpdateHandler::setProgress(double fraction) {
  if (sink_ != nullptr) sink_->setProgress(fraction);
}

void UpdateHandler::refresh() {
  if (sink_ != nullptr) sink_->refresh();
}

void UpdateHandler::progress(double fraction) { setProgress(fraction); }

void UpdateHandler::beginStep(PackageInformation& entry) {
  setProgress(0.0);
  entry.setState(PackageInformation::running);
  showMessage(L"Updating " + entry.getName());
}

void UpdateHandler::endStep(PackageInformation& entry, bool success) {
  entry.setState(success ? PackageInformation::installed : PackageInformation::failed);
  if (success) {
    entry.showNew();
  }
  refresh();
}

bool UpdateHandler::restartRequired() const { return !description_.ewfVolumeName().empty() || baysCleared_; }

bool UpdateHandler::startCheck() {
  const std::wstring& model = description_.consoleModel();
  if (!updaterules::hasNetworkCore(model) || !description_.hasCoreSoftware()) {
    versionAnswered_->set();
    return true;
  }
  const std::wstring& address = description_.coreAddress();
  // The address goes to the socket layer and into the FTP login: anything but
  // a plain IPv4 address is a broken package.
  if (address.empty() || !corelink::isIpv4Address(address)) {
    showError(L"Invalid Update File");
    return false;
  }
  link_.setAddress(address);
  if (!link_.connect() || !link_.ping()) {
    showError(L"Failed to connect to core" + continueSuffix());
    return false;
  }
  if (windowThread_ != 0) {
    (void)plat::postThreadMessage(windowThread_, coreVersionMessage, 0, 0);
  } else {
    requestCoreVersion();
  }
  return true;
}

void UpdateHandler::requestCoreVersion() {
  const CoreSoftwareInformation* core = description_.coreSoftware();
  if (core == nullptr) {
    return;
  }
  auto message = std::make_unique<corelink::LinkMessage>();
  message->number = 1;
  message->text = L"*type*" + core->type + L"*path*" + core->path + L"/" + core->mainFileName;
  versionRequest_ = message.get();
  link_.send(std::move(message), this);
}

void UpdateHandler::deferredCall(Action* action) {
  if (!lastOperationOk_ || action == nullptr) {
    if (resume_) resume_->set();
    return;
  }
  auto message = std::make_unique<corelink::LinkMessage>();
  message->number = action->requestNumber();
  message->text = action->parameter();
  link_.send(std::move(message), this);
}

void UpdateHandler::answer(std::unique_ptr<corelink::LinkMessage> message) {
  if (message.get() == versionRequest_) {
    versionRequest_ = nullptr;
    if (message->number == 2) {
      if (CoreSoftwareInformation* core = description_.coreSoftware()) {
        core->setCurrentVersion(corelink::versionFromAnswer(message->text));
      }
      refresh();
    }
    versionAnswered_->set();
    return;
  }
  const Action* action = currentAction_.load();
  if (action != nullptr && (message->number == action->requestNumber() || message->number == action->failureNumber())) {
    lastOperationOk_ = false;
  }
  if (resume_) resume_->set();
}

bool UpdateHandler::update() {
  runResult_ = false;
  std::unique_ptr<CompressedFile> archive;
  try {
    archive = environment_.openArchive(description_.archiveKind(), description_.settings().zipPassword);
    if (!archive->open(description_.packagePath(), this)) {
      archive.reset();
      throw deskupdater::CompressedFileExceptionImpl(L"Uncompressing " + description_.packagePath() + L" failed.");
    }
    archive_ = archive.get();
    runResult_ = updateDeskSoftware();
    if (runResult_) runResult_ = updateDefaultShows();
    if (runResult_) runResult_ = updateDefaultClipboardLibraries();
    if (runResult_) runResult_ = updateDB();
    if (runResult_) runResult_ = updateCoreSoftware();
    bool commit = false;
    if (runResult_) {
      commit = updaterules::commitWanted(
          description_.consoleModel(),
          {description_.hasDeskSoftware(), description_.hasDefaultShows(), description_.hasDefaultClipboardLibraries(),
           description_.hasCoreSoftware(), description_.hasDeskFirmware()});
    }
    if (runResult_) runResult_ = updateDeskFirmware();
    if (runResult_ && commit) runResult_ = commitWriteFilter();
  } catch (const deskupdater::Exception& failure) {
    debugText(L"UpdateHandler::update() Exception: " + failure.text() + L"\n");
    showError(L"Failed to update " + failure.text() + continueSuffix());
  } catch (const std::bad_alloc&) {
    runResult_ = false;
    debugText(L"UpdateHandler::update() " + deskupdater::notEnoughMemoryText + L"\n");
    showError(L"Failed to update " + deskupdater::notEnoughMemoryText + continueSuffix());
  }
  archive_ = nullptr;
  archive.reset();
  setProgress(1.0);
  if (sink_ != nullptr) sink_->finished();
  if (runResult_) {
    updaterules::RunOutcome outcome;
    outcome.model = description_.consoleModel();
    outcome.firmwareCleared = description_.hasDeskFirmware() && baysCleared_;
    outcome.committed = description_.changesCommitted();
    outcome.onlyUpgrader = onlyUpgrader_;
    outcome.writeFilterVolume = !description_.ewfVolumeName().empty();
    outcome.offline = offline_;
    for (const std::wstring& text : updaterules::finalMessages(outcome)) {
      showMessage(text);
    }
  } else {
    restore();
  }
  return runResult_;
}

bool UpdateHandler::commitWriteFilter() {
  const std::wstring& volume = description_.ewfVolumeName();
  if (volume.empty()) {
    return true;
  }
  showMessage(L"Committing changes to disk - please wait...");
  const std::unique_ptr<WriteFilter> filter = environment_.openWriteFilter(volume);
  if (filter->allVolumesProtected()) {
    description_.setChangesCommitted(true);
    if (!filter->commit()) {
      showError(L"Failed to commit EWF changes. Press RECALL to restart the console.");
      filter->close();
      return false;
    }
    environment_.pause(3000);
    if (filter->revoActive() && !filter->deactivateRevo()) {
      showError(L"Failed to deactivate REVO. Press RECALL to restart the console.");
      filter->close();
      return false;
    }
    showMessage(L"Committing changes to disk succeeded.");
    // Linux volumes carry no "dirty" flag the upgrader could report.
    environment_.pause(2000);
  }
  filter->close();
  return true;
}

void UpdateHandler::restore() {
  if (sink_ != nullptr) sink_->saveMessage();
  restoreFolderEntry(description_.defaultClipboardLibraries(), librariesBackedUp_, 0.1,
                     L"revertDefaultClipboardLibraries");
  restoreFolderEntry(description_.defaultShows(), showsBackedUp_, 0.1, L"revertDefaultShows");
  restoreDeskSoftware();
  restoreFolderEntry(description_.database(), databaseBackedUp_, 0.01, L"revertDB");
  setProgress(1.0);
  if (sink_ != nullptr) sink_->restoreMessage();
}
