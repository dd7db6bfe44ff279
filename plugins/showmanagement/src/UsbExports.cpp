// What the USB keeper exchanges with a stick besides shows: the channel
// labels and the console's exception reports.

#include "events/Events.h"
#include "mixer/Mixer.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "showmanagement/ChannelLabelsFile.h"
#include "showmanagement/ExtShowListMaintainer.h"

namespace showmanagement {

namespace {

constexpr wchar_t kExceptions[] = L"Exceptions";
constexpr std::wstring_view kShowsFolder = L"Shows";

}  // namespace

std::wstring ExtShowListMaintainer::volumeRoot() const {
  // The show root is the drive's mount path followed by "Shows".
  if (root_.size() <= kShowsFolder.size() || !root_.ends_with(kShowsFolder)) return {};
  return root_.substr(0, root_.size() - kShowsFolder.size());
}

std::wstring ExtShowListMaintainer::channelLabelsPath() const {
  const std::wstring volume = volumeRoot();
  return volume.empty() ? std::wstring() : appendPath(volume, kChannelLabelsFile);
}

std::wstring ExtShowListMaintainer::localExceptionsFolder() const {
  return appendPath(neighbours_.dataDirectory, kExceptions);
}

// ---- Channel labels ------------------------------------------------------------------

void ExtShowListMaintainer::exportChannelLabels() {
  const std::wstring path = channelLabelsPath();
  if (path.empty() || neighbours_.mixer == nullptr) return;
  const plat::Status written = plat::fs::writeFileAtomically(path, channelLabelsText(neighbours_.mixer->channels()));
  if (!written.ok()) trace(L"the channel labels were not written to " + path + L": " + written.message());
  checkChannelLabelsFile();
}

void ExtShowListMaintainer::importChannelLabels() {
  const std::wstring path = channelLabelsPath();
  if (path.empty() || neighbours_.mixer == nullptr) return;
  const plat::Result<std::string> text = plat::fs::readFile(path);
  if (!text) return;
  applyChannelLabels(*text, neighbours_.mixer->channels());
}

void ExtShowListMaintainer::checkChannelLabelsFile() {
  const std::wstring path = channelLabelsPath();
  const std::int32_t found = !path.empty() && files_.fileExists(path) ? 1 : 0;
  if (labelsFileFound_.getValueAsLong() != found) labelsFileFound_.setValue(found);
}

// ---- Exception reports ---------------------------------------------------------------

void ExtShowListMaintainer::exportExceptionFiles() {
  const std::wstring volume = volumeRoot();
  if (volume.empty()) return;
  const std::wstring local = localExceptionsFolder();
  if (files_.directoryExists(local) && exceptionsTarget_.empty()) {
    auto reports = plat::fs::listDirectory(local, L"*", plat::fs::EntryKinds::files);
    if (reports && !reports->empty()) {
      exportedReports_.clear();
      for (const plat::fs::DirectoryEntry& report : *reports)
        exportedReports_.push_back(report.name);
      exceptionsTarget_ = appendPath(volume, kExceptions);
      // The copy makes the stick's folder; the reports go once it is complete.
      files_.copyDirectoryAsync(local, exceptionsTarget_, L"*", false, this, true);
    }
  }
  checkExceptionFiles();
}

void ExtShowListMaintainer::showCopied(const std::wstring& destination) {
  if (exceptionsTarget_.empty() || destination != exceptionsTarget_) return;
  const std::wstring local = localExceptionsFolder();
  for (const std::wstring& report : exportedReports_) {
    if (!plat::fs::exists(appendPath(exceptionsTarget_, report))) continue;
    const plat::Status deleted = plat::fs::deleteFile(appendPath(local, report));
    if (!deleted.ok()) trace(L"the exported report " + report + L" stays: " + deleted.message());
  }
  exportedReports_.clear();
  exceptionsTarget_.clear();
  checkExceptionFiles();
}

void ExtShowListMaintainer::showCopyFailed(const std::wstring& destination) {
  if (destination != exceptionsTarget_) return;
  exportedReports_.clear();
  exceptionsTarget_.clear();
}

void ExtShowListMaintainer::checkExceptionFiles() {
  std::int32_t found = 0;
  const std::wstring local = localExceptionsFolder();
  if (files_.directoryExists(local)) {
    auto reports = plat::fs::listDirectory(local, L"*.txt", plat::fs::EntryKinds::files);
    found = reports && !reports->empty() ? 1 : 0;
  }
  if (exceptionFilesFound_.getValueAsLong() != found) exceptionFilesFound_.setValue(found);
}

}  // namespace showmanagement
