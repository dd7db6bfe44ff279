/*
 * Keeps the list of shows below one root folder, its selection, and the copies, deletes and
 * renames made there. scanRoot turns folders into sorted display entries, and publish writes them
 * to the list attribute and puts the selection back by name or by position. A copy is first built
 * in a temporary folder beside its target; copyDirectoryFinished then swaps it in by renaming and
 * refreshes the list. Failed copies wait in retryQueue_ for the retry timer. staged_ links each
 * temporary folder to its target from the start of a copy to its end, through all retries.
 */
#include "showmanagement/ShowListMaintainer.h"

#include <algorithm>
#include <cerrno>

#include "events/Events.h"
#include "events/TimerEvent.h"
#include "platform/debug_output.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "showmanagement/ShowList.h"
#include "zelk/HandlerGuard.h"

namespace showmanagement {

void trace(const std::wstring& text) { plat::debugOutput(std::wstring(kModule) + L": " + text + L"\n"); }

namespace {

// Brings any index into the list: of 3 entries, -1 gives 0 and 5 gives 2. An empty list gives 0 as
// well.
std::int32_t clampIndex(std::int64_t index, std::size_t count) {
  if (count == 0 || index < 0) return 0;
  return static_cast<std::int32_t>(std::min<std::int64_t>(index, static_cast<std::int64_t>(count) - 1));
}

// The show file of a folder: Show.snp_v3 where it exists, else Show.snp.
std::wstring showFile(const std::wstring& folder) {
  const std::wstring full = appendPath(folder, L"Show.snp_v3");
  return plat::fs::exists(full) ? full : appendPath(folder, L"Show.snp");
}

// The show file's name among a folder's "Show.snp*" files.
std::wstring_view showFileIn(const std::vector<plat::fs::DirectoryEntry>& showFiles) {
  // The result may point into the vector, which must outlive it. The fallback name is returned
  // without looking for it in the list.
  for (const plat::fs::DirectoryEntry& file : showFiles) {
    if (plat::equalsIgnoreAsciiCase(file.name, L"Show.snp_v3")) return file.name;
  }
  return L"Show.snp";
}

}  // namespace

// The error a non-blocking lock attempt gives when another holder has the file locked.
const int kSharingViolation = EWOULDBLOCK;

plat::Result<std::chrono::system_clock::time_point> readShowFileTime(const std::wstring& path) {
  // The snapshot engine holds a file it writes exclusively: a reader that
  // finds it held meets the sharing violation a locked file gives.
  return plat::fs::modifiedUnlessLocked(path);
}

std::wstring appendPath(std::wstring_view folder, std::wstring_view name) {
  std::wstring path(folder);
  // Either kind of slash at the end of the folder counts as a separator, so none is doubled. An
  // empty folder still gets one.
  if (path.empty() || (path.back() != L'\\' && path.back() != L'/')) path += L'\\';
  path.append(name);
  return path;
}

std::wstring_view lastComponent(std::wstring_view path) {
  const std::size_t at = path.find_last_of(L"\\/");
  // A path that ends in a separator gives an empty name.
  return at == std::wstring_view::npos ? path : path.substr(at + 1);
}

// ---- The keeper --------------------------------------------------------------

ShowListMaintainer::ShowListMaintainer(ShowListNeighbours& neighbours, const Bindings& bindings)
    : neighbours_(neighbours),
      files_(neighbours.files),
      list_(*bindings.list),
      selectedIndex_(*bindings.selectedIndex),
      freeSpace_(*bindings.freeSpace),
      sortingMode_(*bindings.sortingMode),
      sortToggle_(*bindings.sortToggle),
      scrollKnob_(*bindings.scrollKnob),
      dateFormat_(*bindings.dateFormat),
      timeFormat_(*bindings.timeFormat),
      retry_(neighbours.events, kRetryTimer, kRetryPeriodMs, *this) {
  subscribe(scrollKnob_);
  subscribe(sortToggle_);
}

ShowListMaintainer::~ShowListMaintainer() {
  // This object was handed to the file service as the sink of its copies and deletes, so it
  // withdraws there before its members go.
  files_.unsubscribe(this);
  for (zelk::Attribute* attribute : subscribed_)
    attribute->removeEventSink(this);
}

void ShowListMaintainer::subscribe(zelk::Attribute& attribute) {
  attribute.addEventSink(this);
  // Recorded so that the destructor can take the sink off again; the attributes must outlive this
  // object.
  subscribed_.push_back(&attribute);
}

// ---- Names and selection -------------------------------------------------------

std::wstring ShowListMaintainer::nameAt(std::int32_t index) const {
  const zelk::StringArray& entries = list_.getValueAsStringArray();
  // An index outside the list gives an empty name, which callers read as "nothing selected".
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return {};
  return std::wstring(entryName(entries[static_cast<std::size_t>(index)]));
}

std::wstring ShowListMaintainer::selectedShowName() const { return nameAt(selectedIndex()); }

// Takes a path or a bare name and compares it exactly, case included. 0 stands both for the first
// entry and for a show that is not listed.
std::int32_t ShowListMaintainer::indexOfShow(std::wstring_view path) const {
  const std::wstring_view name = lastComponent(path);
  const zelk::StringArray& entries = list_.getValueAsStringArray();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entryName(entries[i]) == name) return static_cast<std::int32_t>(i);
  }
  return 0;
}

void ShowListMaintainer::selectIndex(std::int32_t index) {
  selectedIndex_.setValue(index);
  // The name is remembered beside the index because a sort or a copy can move the show to another
  // index; publish then looks for the name.
  rememberedName_ = nameAt(index);
}

void ShowListMaintainer::moveSelection(std::int32_t delta) {
  const std::size_t count = list_.getValueAsStringArray().size();
  if (count == 0) return;
  // The sum is made in 64 bits so that it cannot overflow, then clamped: the selection stops at
  // either end and does not wrap.
  selectIndex(clampIndex(std::int64_t{selectedIndex()} + delta, count));
}

bool ShowListMaintainer::showExists(const std::wstring& name) const {
  // The name is checked before it is joined to the root, so a name holding a separator never
  // reaches the file system from here.
  return !root_.empty() && isListableName(name) && files_.fileExists(showFile(appendPath(root_, name)));
}

double ShowListMaintainer::freeSpaceMB() const { return root_.empty() ? 0.0 : files_.freeSpace(root_); }

bool ShowListMaintainer::hasRoomFor(const std::wstring& sourceFolder) const {
  try {
    // Both sides are in units of 1048576 bytes: 5242880 bytes need 5.0, and exactly 5.0 free is
    // not enough. Without a root the free space is 0.0 and nothing fits.
    const double needed = static_cast<double>(files_.directorySize(sourceFolder)) / 1048576.0;
    return needed < freeSpaceMB();
  } catch (const zelk::Exception& failure) {
    // A size that cannot be found out counts as no room, so no copy is started on a guess.
    neighbours_.postError(failure.getMessage());
    return false;
  }
}

// ---- Listing ---------------------------------------------------------------------

void ShowListMaintainer::scanRoot(const std::wstring& root, std::vector<std::wstring>& out,
                                  std::vector<std::wstring>* readOnlyOut, bool filter) {
  // Entries already in the vectors stay as they are: only those added from here on are sorted and
  // rewritten. A caller can thus put several scans one after the other, each sorted in itself.
  const std::size_t first = out.size();
  const std::size_t firstReadOnly = readOnlyOut != nullptr ? readOnlyOut->size() : 0;
  auto folders = plat::fs::listDirectory(root, L"*", plat::fs::EntryKinds::folders);
  bool refusedOne = false;
  if (folders) {
    for (const plat::fs::DirectoryEntry& folder : *folders) {
      if (!isListableName(folder.name)) {
        // Temporary folders are passed over silently; only other refused names lead to the trace
        // below, written once per scan.
        refusedOne = refusedOne || !plat::fs::isTemporaryName(folder.name);
        continue;
      }
      const std::wstring path = appendPath(root, folder.name);
      auto showFiles = plat::fs::listDirectory(path, L"Show.snp*", plat::fs::EntryKinds::files);
      // A folder without a show file is not a show.
      if (!showFiles || showFiles->empty()) continue;
      std::vector<std::wstring>* into = &out;
      if (filter && files_.isReadOnly(appendPath(path, showFileIn(*showFiles)))) {
        into = readOnlyOut;
        // With the filter on and no second vector given, read-only shows are left out altogether.
        if (into == nullptr) continue;
      }
      std::wstring entry = makeEntry(folder.name, L"");
      const auto written = neighbours_.showFileTime(appendPath(path, showFiles->front().name));
      if (written) {
        entry += storedTimeText(*written);
      } else {
        // A show whose time cannot be read is still listed, with a replacement text where the time
        // would be.
        showFileUnreadable(entry, written.error());
      }
      into->push_back(std::move(entry));
    }
  }
  if (refusedOne) trace(L"show folders whose names hold \"%\" are not listed: " + root);
  const std::int32_t sorting = sortingMode_.getValueAsLong();
  const std::int32_t dates = dateFormat_.getValueAsLong();
  const std::int32_t times = timeFormat_.getValueAsLong();
  const auto finish = [&](std::vector<std::wstring>& part, std::size_t from) {
    // Sorting comes first: it needs the stored time form, which displayEntry replaces.
    sortEntries(part.begin() + static_cast<std::ptrdiff_t>(from), part.end(), sorting);
    for (std::size_t i = from; i < part.size(); ++i)
      part[i] = displayEntry(part[i], dates, times);
  };
  if (readOnlyOut != nullptr) finish(*readOnlyOut, firstReadOnly);
  finish(out, first);
  freeSpace_.setValue(root.empty() ? 0.0 : files_.freeSpace(root));
}

void ShowListMaintainer::showFileUnreadable(std::wstring& entry, int) { entry.append(kUnreadableTime); }

void ShowListMaintainer::publish(std::vector<std::wstring> list) {
  const std::int32_t oldIndex = selectedIndex();
  // The index goes to 0 before the list changes, so whoever follows either attribute does not see
  // an old index pointing past the end of a shorter new list.
  selectedIndex_.setValue(std::int32_t{0});
  // Counted before the list is moved away in the next statement.
  const std::size_t count = list.size();
  list_.setValue(zelk::StringArray(std::move(list)));
  std::int32_t index;
  // After a sort or a copy the selection follows the remembered name. Otherwise it keeps its
  // position: index 4 in a list now 3 long becomes 2, and the show standing there is the one
  // remembered from then on.
  if (!rememberedName_.empty() && (restoreAfterSort_ || restoreAfterCopy_)) {
    index = clampIndex(indexOfShow(rememberedName_), count);
    // Each request to restore by name serves one publish.
    restoreAfterSort_ = restoreAfterCopy_ = false;
  } else {
    index = clampIndex(oldIndex, count);
    // nameAt reads the list attribute, so this works only once the new list is set.
    rememberedName_ = nameAt(index);
  }
  selectedIndex_.setValue(index);
}

// ---- Surface -----------------------------------------------------------------------

void ShowListMaintainer::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(kModule, L"a show list control change was not handled", [&] {
    if (&attribute == &scrollKnob_) {
      if (!surfaceActive()) return;
      // Steps in opposite directions cancel out: two forward and one back leave 1, and four more
      // forward are needed to move the selection by one show.
      knobSteps_ += attribute.getValueAsLong() < 1 ? -1 : 1;
      if (knobSteps_ == -5 || knobSteps_ == 5) {
        const std::int32_t delta = knobSteps_ / 5;
        knobSteps_ = 0;
        moveSelection(delta);
      }
    } else if (&attribute == &sortToggle_) {
      // Only the value 1 toggles, so the release of the key does nothing.
      if (!surfaceActive() || attribute.getValueAsLong() != 1) return;
      sortingMode_.setValue(std::int32_t{sortingMode_.getValueAsLong() == 0 ? 1 : 0});
      knobSteps_ = 0;
      // The old list is still in place here, so the index is put on the remembered show before the
      // order changes.
      selectedIndex_.setValue(indexOfShow(rememberedName_));
      // Set before the refresh, so that a publish during it goes by name and not by position.
      restoreAfterSort_ = true;
      refreshList();
    } else {
      otherAttributeChanged(attribute);
    }
  });
}

// ---- Copies, deletes, renames ------------------------------------------------------

std::wstring ShowListMaintainer::stagingFolder(const std::wstring& target) const {
  // A temporary name: never listed as a show, and short whatever the target's length.
  const std::wstring parent(target.substr(0, target.size() - lastComponent(target).size()));
  // The folder lies beside the target, so swapping it in is a rename within one parent folder.
  // staged_ is asked as well as the disk because a folder requested a moment ago may not have been
  // created yet.
  for (unsigned n = 1;; ++n) {
    const std::wstring candidate = parent + L".zelk-tmp-show-" + std::to_wstring(n);
    if (!staged_.contains(candidate) && !plat::fs::exists(candidate)) return candidate;
  }
}

// Copies into a temporary folder, so that a show already at the target stays whole until the new
// one is complete.
void ShowListMaintainer::copyReplacing(const std::wstring& source, const std::wstring& target,
                                       const std::wstring& filter, bool removeReadOnly,
                                       const std::vector<std::wstring>& folders) {
  const std::wstring staged = stagingFolder(target);
  // Noted before the first request, so that each completion can tell that the folder belongs to a
  // copy.
  staged_.emplace(staged, target);
  // The staging folder is requested before the folders inside it, and these before the copy that
  // fills them.
  files_.createDirectoryAsync(staged, this);
  for (const std::wstring& folder : folders)
    files_.createDirectoryAsync(appendPath(staged, folder), this);
  files_.copyDirectoryAsync(source, staged, kShowExtensions, filter, removeReadOnly, this, true);
}

void ShowListMaintainer::copyShowIn(const std::wstring& source, const std::wstring& name) {
  if (root_.empty() || !isListableName(name)) {
    trace(L"no show copy to \"" + name + L"\" in \"" + root_ + L"\"");
    return;
  }
  copyReplacing(source, appendPath(root_, name), L"", false, {});
}

void ShowListMaintainer::deleteShow(const std::wstring& name) {
  if (root_.empty() || !isListableName(name)) return;
  const std::wstring path = appendPath(root_, name);
  files_.deleteDirectoryAsync(path, this);
  showDeleted(path);
  // Read after showDeleted, so that a selection moved there is the one remembered.
  rememberedName_ = selectedShowName();
}

// Puts a finished copy in the target's place. An existing target is renamed aside first and
// deleted only when the new folder has its name; if that second rename fails, the old one is
// renamed back. On failure the staged copy is deleted, the error posted and false returned.
bool ShowListMaintainer::swapIn(const std::wstring& staged, const std::wstring& target) {
  try {
    if (!plat::fs::exists(target)) {
      files_.renameFile(staged, target);
      return true;
    }
    // The staged folder still exists on disk, so this gives a different temporary name.
    const std::wstring aside = stagingFolder(target);
    files_.renameFile(target, aside);
    try {
      files_.renameFile(staged, target);
    } catch (const zelk::Exception&) {
      files_.renameFile(aside, target);
      throw;
    }
    files_.deleteDirectoryAsync(aside, this);
    return true;
  } catch (const zelk::Exception& failure) {
    neighbours_.postError(failure.getMessage());
    files_.deleteDirectoryAsync(staged, this);
    return false;
  }
}

bool ShowListMaintainer::renameInRoot(const std::wstring& newName, std::wstring& oldPath, std::wstring& newPath) {
  std::wstring name = newName;
  plat::makeValidFileName(name);
  const std::wstring selected = selectedShowName();
  if (root_.empty() || selected.empty() || !isListableName(name)) return false;
  oldPath = appendPath(root_, selected);
  newPath = appendPath(root_, name);
  // Cleaning has turned the name into one the caller did not ask for, so a folder already bearing
  // it stops the rename.
  if (name != newName && plat::fs::exists(newPath)) return false;
  try {
    files_.renameFile(oldPath, newPath);
  } catch (const zelk::Exception& failure) {
    trace(failure.getMessage());
    return false;
  }
  // The new name has to be in the list before indexOfShow can find it.
  refreshList();
  selectIndex(clampIndex(indexOfShow(newPath), list_.getValueAsStringArray().size()));
  return true;
}

// ---- Completions ---------------------------------------------------------------------

void ShowListMaintainer::copyDirectoryFinished(const std::wstring& source, const std::wstring& destination,
                                               const std::wstring& extensions, const std::wstring& filter,
                                               bool removeReadOnly) {
  zelk::runGuarded(kModule, L"a finished show copy was not handled", [&] {
    // Forgetting the failures gives a later copy with the same parameters its full number of
    // attempts.
    retryCounts_.erase(CopyRecord{source, destination, extensions, filter, removeReadOnly});
    std::wstring shown = destination;
    if (const auto staged = staged_.find(destination); staged != staged_.end()) {
      // The target is copied out first, because erasing the entry invalidates the iterator.
      shown = staged->second;
      staged_.erase(staged);
      // After a failed swap the target was not replaced, so neither the list nor showCopied is
      // told of a copy.
      if (!swapIn(destination, shown)) return;
    }
    // Listed first: a show the copy makes current (Save As) is then selected.
    restoreAfterCopy_ = true;
    refreshList();
    showCopied(shown);
  });
}

void ShowListMaintainer::copyDirectoryFailed(const std::wstring& source, const std::wstring& destination,
                                             const std::wstring& extensions, const std::wstring& filter,
                                             bool removeReadOnly) {
  zelk::runGuarded(kModule, L"a failed show copy was not handled", [&] {
    CopyRecord record{source, destination, extensions, filter, removeReadOnly};
    // A new record starts at 0. If kCopyAttempts were 3, the first and second failure would queue
    // the copy again and the third would give up. All five parameters form the key, so different
    // copies to one target are counted apart.
    int& failures = retryCounts_[record];
    if (failures + 1 < kCopyAttempts) {
      ++failures;
      retryQueue_.push_back(std::move(record));
      return;
    }
    retryCounts_.erase(record);
    std::wstring target = destination;
    if (const auto staged = staged_.find(destination); staged != staged_.end()) {
      // The operator is told the show's own path, not that of the temporary folder, which is
      // removed with whatever was copied.
      target = staged->second;
      staged_.erase(staged);
      files_.deleteDirectoryAsync(destination, this);
    }
    neighbours_.postError(L"CopyDirectory from " + source + L" to " + target + L" failed");
    showCopyFailed(target);
  });
}

void ShowListMaintainer::onTimer(util::TimerEvent& timer) {
  if (&timer == &retry_) retryCopies();
}

void ShowListMaintainer::retryCopies() {
  std::deque<CopyRecord> due;
  // The queue is emptied before the copies start: one that fails again during the loop joins the
  // next round instead of prolonging this one. The staging folder is still in staged_, so the
  // retry fills the same folder.
  due.swap(retryQueue_);
  for (const CopyRecord& record : due) {
    files_.copyDirectoryAsync(record.source, record.destination, record.extensions, record.filter,
                              record.removeReadOnly, this, true);
  }
}

void ShowListMaintainer::createDirectoryFinished(const std::wstring& path) {
  // The folders of a copy in progress are nobody's show yet.
  if (plat::fs::isTemporaryName(lastComponent(path)) || staged_.contains(path)) return;
  zelk::runGuarded(kModule, L"the show list was not refreshed", [this] { refreshList(); });
}

// The removal of a temporary folder, left from a swap or a failed copy, changes nothing in the
// list.
void ShowListMaintainer::deleteDirectoryFinished(const std::wstring& path) {
  if (plat::fs::isTemporaryName(lastComponent(path))) return;
  zelk::runGuarded(kModule, L"the show list was not refreshed", [this] { refreshList(); });
}

}  // namespace showmanagement
