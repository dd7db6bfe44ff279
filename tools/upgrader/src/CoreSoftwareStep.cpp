// The DSP core software step: the package's actions one after the other,
// each with its FTP work on the update thread and then its request, sent by
// the window thread over the core link; the core's answer decides.

#include "FileOperation.h"
#include "UpdateHandler.h"
#include "upgrader/UpdateRules.h"

namespace {

bool printableText(const std::wstring& text) {
  for (const wchar_t c : text) {
    if (c < 0x20 || c > 0x7E) {
      return false;  // CR, LF and NUL too: they would end an FTP command
    }
  }
  return !text.empty() && text.find(L"..") == std::wstring::npos;
}

}  // namespace

bool UpdateHandler::coreTextsValid() const {
  const CoreSoftwareInformation& core = *description_.coreSoftware();
  const std::wstring& mode = core.permissions;
  const bool octal = (mode.size() == 3 || mode.size() == 4) && mode.find_first_not_of(L"01234567") == std::wstring::npos;
  return octal && printableText(core.path) && printableText(core.mainFileName) &&
         core.mainFileName.find(L'/') == std::wstring::npos;
}

std::wstring UpdateHandler::remoteFile() const {
  const CoreSoftwareInformation& core = *description_.coreSoftware();
  return core.path + L"/" + core.mainFileName;
}

std::unique_ptr<CoreFileTransfer> UpdateHandler::openFtp() const { return environment_.openFtp(link_.address()); }

bool UpdateHandler::coreFailure(const std::wstring& text) {
  showError(text + continueSuffix());
  lastOperationOk_ = false;
  return false;
}

bool UpdateHandler::updateCoreSoftware() {
  CoreSoftwareInformation* core = description_.coreSoftware();
  if (core == nullptr || !updaterules::hasNetworkCore(description_.consoleModel())) {
    return true;
  }
  beginStep(*core);
  if (core->getCurrentVersion() == core->getNewVersion()) {
    endStep(*core, true);
    return true;
  }
  // These texts go into FTP commands as they stand.
  if (!coreTextsValid()) {
    showError(L"Failed to update " + core->getName() + L". Invalid update file." + secondContinueSuffix());
    endStep(*core, false);
    return false;
  }
  try {
    archive_->extractDirectory(core->sourcePath, description_.unpackFolder() + L"\\" + core->sourcePath, false);
  } catch (const deskupdater::CompressedFileException& failure) {
    debugText(L"UpdateHandler::updateCoreSoftware() CompressedFileException: " + failure.text() + L"\n");
    showError(L"Failed to update " + core->getName() + L". Invalid update file." + secondContinueSuffix());
    endStep(*core, false);
    return false;
  }
  if (!link_.ping()) {
    debugText(L"UpdateHandler::updateCoreSoftware() SCNPImpl::ping() returned false\n");
    showError(L"Failed to update core" + continueSuffix());
    endStep(*core, false);
    return false;
  }
  resume_ = plat::Event::create(plat::Event::Reset::automatic, false, L"ResumeCurrentAction");
  resume_->reset();
  lastOperationOk_ = true;
  bool success = true;
  const std::size_t count = core->actions.size();
  for (std::size_t i = 0; i < count && success; ++i) {
    Action* action = core->actions[i].get();
    currentAction_ = action;
    if (!action->execute(*this)) {
      success = false;
      break;
    }
    if (sink_ == nullptr) {
      success = false;
      break;
    }
    sink_->postCoreAction(action);
    if (plat::waitForSingleObject(*resume_, environment_.coreAnswerTimeoutMs) != plat::WAIT_OBJECT_0) {
      debugText(L"UpdateHandler::updateCoreSoftware() no answer to request " +
                std::to_wstring(action->requestNumber()) + L"\n");
      success = false;
    } else if (!lastOperationOk_) {
      success = false;
    }
    if (!success) {
      showError(L"Failed to update core" + continueSuffix());
      break;
    }
    setProgress(static_cast<double>(i + 1) / static_cast<double>(count));
  }
  currentAction_ = nullptr;
  endStep(*core, success);
  return success;
}

bool UpdateHandler::copyFile() {
  const CoreSoftwareInformation& core = *description_.coreSoftware();
  const std::wstring local = description_.unpackFolder() + L"\\" + core.sourcePath + L"\\" + core.mainFileName;
  const auto ftp = openFtp();
  const bool done = ftp->put(local, remoteFile()) && ftp->site(L"CHMOD " + core.permissions + L" " + remoteFile());
  lastOperationOk_ = done;
  return done || coreFailure(L"Updating core failed");
}

bool UpdateHandler::copyFileOnServer(bool restore) {
  const CoreSoftwareInformation& core = *description_.coreSoftware();
  const FileOperation files;
  const std::wstring folder = description_.unpackFolder() + L"\\CopyTemp";
  try {
    files.createFolderPath(folder);
  } catch (const deskupdater::FileException& failure) {
    debugText(L"UpdateHandler::copyFileOnServer() FileException: " + failure.text() + L"\n");
    return coreFailure(L"Updating core failed");
  }
  const std::wstring local = folder + L"\\" + core.mainFileName;
  const std::wstring remote = remoteFile();
  const auto ftp = openFtp();
  const bool done = restore ? ftp->get(remote + L".backup", local) && ftp->put(local, remote)
                            : ftp->get(remote, local) && ftp->put(local, remote + L".backup");
  lastOperationOk_ = done;
  return done || coreFailure(L"Updating core failed");
}

bool UpdateHandler::createDirectory() {
  const CoreSoftwareInformation& core = *description_.coreSoftware();
  const auto ftp = openFtp();
  const auto entries = core.path.empty() ? std::nullopt : ftp->list(core.path);
  bool done = entries.has_value();
  if (done) {
    const bool present = std::any_of(entries->begin(), entries->end(),
                                     [&](const CoreFileTransfer::Entry& entry) { return entry.name == core.mainFileName; });
    done = present || ftp->makeDirectory(remoteFile());
  }
  lastOperationOk_ = done;
  return done || coreFailure(L"Creating core backup failed");
}

bool UpdateHandler::removeItem() {
  const CoreSoftwareInformation& core = *description_.coreSoftware();
  const auto ftp = openFtp();
  const auto entries = core.path.empty() ? std::nullopt : ftp->list(core.path);
  bool done = entries.has_value();
  if (done) {
    const auto found = std::find_if(entries->begin(), entries->end(),
                                    [&](const CoreFileTransfer::Entry& entry) { return entry.name == core.mainFileName; });
    if (found != entries->end()) {
      done = found->directory ? ftp->removeDirectory(remoteFile()) : ftp->removeFile(remoteFile());
    }
  }
  lastOperationOk_ = done;
  return done || coreFailure(L"Creating core backup failed");
}

bool UpdateHandler::safeCopy(bool) { return true; }
