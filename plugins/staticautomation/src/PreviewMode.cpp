/*
 * Stores the current state in a preview file when the preview state turns "On" and restores it
 * from that file when the state takes another value. enter makes the file and remembers the
 * current cue's number; leave has the engine apply the file and puts the cue position back. The
 * preview ends when the engine reports through read or readFailed: the file is deleted, the
 * preview flag cleared and the protection restored. restoring_ and savedProtection_ carry what
 * that report needs from leave.
 */
#include "staticautomation/PreviewMode.h"

#include <algorithm>
#include <vector>

#include "platform/debug_output.h"
#include "platform/fs.h"
#include "staticautomation/StaticAutomation.h"
#include "status/Status.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

constexpr wchar_t kPreviewModule[] = L"StaticAutomation";
constexpr char kPreviewLevel[] = "Snapshot";

zelk::Attribute& previewStatus(zelk::Plugins& host, const char* category, const char* item, const char* name) {
  status::Status* status = status::findStatus(host);
  // A missing status tree makes the constructor throw, so an existing object has all its
  // attributes.
  if (status == nullptr) throw NotFoundExceptionImpl("the preview mode needs the status tree");
  return status->categories().find(category).parameters().find(item).getAttributes().find(name);
}

std::wstring previewFileOf(const std::wstring& showFolder) {
  return showFolder + L"\\Snapshots\\" + PreviewMode::kPreviewFileName;
}

}  // namespace

bool isPreviewFile(const std::wstring& path) {
  // Either kind of slash ends the folder part, and a path without one is compared whole.
  const std::size_t slash = path.find_last_of(L"\\/");
  // The view is made from path before substr, so it points into the caller's string and not into a
  // temporary copy.
  const std::wstring_view file =
      slash == std::wstring::npos ? std::wstring_view(path) : std::wstring_view(path).substr(slash + 1);
  return file == PreviewMode::kPreviewFileName;
}

PreviewMode::PreviewMode(zelk::Plugins& host, CueListControl& control, snapshots::Snapshots& engine)
    : control_(control),
      engine_(engine),
      currentIndex_(previewStatus(host, "Snapshot", "Cue List", "Current Index")),
      cueNumbers_(previewStatus(host, "Snapshot", "Cue List", "Cue Numbers")),
      lastRecalledCue_(previewStatus(host, "Snapshot", "Cue List", "Last Recalled Cue")),
      state_(previewStatus(host, "Desk", "Preview Mode", "State")),
      preventUpdate_(previewStatus(host, "Desk", "Preview Mode", "Prevent Update")),
      currentShow_(previewStatus(host, "Show", "Current Show", "Value")),
      protection_(previewStatus(host, "Snapshot", "Protection Enabled", "Value")) {
  // The sinks are added only after every lookup has succeeded. A throw from the initialiser list
  // runs no destructor, so a sink added earlier would stay behind.
  engine_.addEventSink(this);
  state_.addEventSink(this);
  currentShow_.addEventSink(this);
  previewFile_ = previewFileOf(currentShow_.getValueAsString());
}

PreviewMode::~PreviewMode() {
  currentShow_.removeEventSink(this);
  state_.removeEventSink(this);
  engine_.removeEventSink(this);
}

void PreviewMode::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(kPreviewModule, L"a preview mode change was not handled", [&] {
    if (&attribute == &currentShow_) {
      // Keeps the path in the folder of the show that is now current.
      previewFile_ = previewFileOf(attribute.getValueAsString());
    } else if (&attribute == &state_) {
      // Every text other than "On" counts as leaving.
      if (attribute.getValueAsString() == L"On") {
        enter();
      } else {
        leave();
      }
    }
  });
}

void PreviewMode::enter() {
  control_.setPreview(true);
  engine_.make(kPreviewLevel, previewFile_, false, false);
  // The number is remembered and not the position, because the list may change during the preview:
  // cue 5 may stand at position 2 now and at 3 later. An index outside the list leaves 0.0.
  savedCueNumber_ = 0.0;
  const std::int32_t k = currentIndex_.getValueAsLong();
  const std::vector<double>& numbers = cueNumbers_.getValueAsDoubleArray();
  if (k >= 0 && static_cast<std::size_t>(k) < numbers.size()) savedCueNumber_ = numbers[static_cast<std::size_t>(k)];
}

void PreviewMode::leave() {
  const bool present = engine_.exists(previewFile_);
  if (present) {
    savedProtection_ = protection_.getValueAsLong();
    protection_.setValue(std::int32_t{0});
    // Set before apply, so that a report arriving during the call already finds it. The protection
    // is saved before it is cleared for the same reason.
    restoring_ = true;
    engine_.apply(kPreviewLevel, previewFile_, false);
  }
  const std::vector<double> numbers = cueNumbers_.getValueAsDoubleArray();
  // Exact comparison works here because the saved number was copied from this same array. If the
  // cue is gone, the index stays as it is.
  const auto found = std::find(numbers.begin(), numbers.end(), savedCueNumber_);
  if (found != numbers.end()) {
    const auto position = static_cast<std::int32_t>(found - numbers.begin());
    currentIndex_.setValue(position);
    lastRecalledCue_.setValue(position);
  }
  // Without a file nothing was applied and no report is due, so the preview is ended here instead
  // of in recallReported.
  if (!present) {
    control_.setPreview(false);
    preventUpdate_.setValue(std::int32_t{0});
  }
}

void PreviewMode::read(const std::string& level, const std::wstring& path, bool isUA) {
  zelk::runGuarded(kPreviewModule, L"the preview's end was not handled", [&] { recallReported(level, path, isUA); });
}

// A failed restore takes the same path as a successful one; otherwise the preview flag would stay
// set and the protection would stay at 0.
void PreviewMode::readFailed(const std::string& level, const std::wstring& path, bool isUA) {
  zelk::runGuarded(kPreviewModule, L"the preview's end was not handled", [&] { recallReported(level, path, isUA); });
}

void PreviewMode::recallReported(const std::string& level, const std::wstring& path, bool isUA) {
  // The engine reports other recalls here too; only a non-UA recall of the preview file at the
  // preview level goes on.
  if (isUA || level != kPreviewLevel || !isPreviewFile(path)) return;
  // The cached copy is dropped only once the file is gone, so the cache is left alone when the
  // deletion fails.
  if (plat::fs::deleteFile(path)) {
    engine_.removeCached(kPreviewLevel, path);
  } else {
    plat::debugOutput(L"STATICAUTOMATION: the preview file " + path + L" could not be deleted\n");
  }
  control_.setPreview(false);
  preventUpdate_.setValue(std::int32_t{0});
  // Only a recall this preview asked for replaced the protection.
  if (restoring_) protection_.setValue(savedProtection_);
  // Cleared so that a later report cannot write an outdated protection value again.
  restoring_ = false;
}

}  // namespace staticautomation
