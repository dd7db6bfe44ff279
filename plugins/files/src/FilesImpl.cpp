/*
 * Serves file calls directly on the caller's thread and hands the asynchronous ones to a
 * FileWorker. An asynchronous call enters its sink in a waiter table under a text key, then posts
 * the request; the worker's completion text comes back through onData, which takes the place out
 * of the table and calls the sink through tell. Copies use a key packed from all their fields, the
 * other operations the bare path. Waiter tables and drive state belong to the main thread and have
 * no lock. A timer tick drives the removable drive watch through onEvent.
 */
#include "FilesImpl.h"

#include <cassert>

#include "FolderOperations.h"
#include "Progress.h"
#include "messagelog/MessageLog.h"
#include "platform/fs.h"
#include "zelk/AsyncAttributes.h"

namespace {

const wchar_t* word(bool value) { return value ? L"true" : L"false"; }

}  // namespace

// ---- Life ---------------------------------------------------------------------

void FilesImpl::start(Bindings bindings) {
  bindings_ = std::move(bindings);
  // The worker gets its own copy of its bindings, so it can still report while stop drains it.
  worker_ = std::make_unique<FileWorker>(bindings_.worker);
}

void FilesImpl::stop() {
  // The ticks are switched off first, while the binding that does it still exists.
  if (watching_ && bindings_.ticks) {
    bindings_.ticks(false);
  }
  watching_ = false;
  // This blocks until the requests already posted have run. From here on request finds no worker
  // and fails at once.
  worker_.reset();
  // Completions sent during the drain may still reach onData; with the tables empty they find no
  // waiter and tell nobody.
  for (Waiters& table : waiters_) {
    table.clear();
  }
  bindings_ = {};
}

// Before start and after stop there is no poster, and the text is dropped.
void FilesImpl::post(std::int32_t type, const std::wstring& text) {
  if (bindings_.worker.post) {
    bindings_.worker.post(type, L"Files", text);
  }
}

// ---- Synchronous operations -------------------------------------------------------

void FilesImpl::unsubscribe(files::FilesEventSink* sink) {
  // The wait stays as an empty place, so the request's own completion still
  // takes it and never reaches the waiter of a later request of the same key.
  for (Waiters& table : waiters_) {
    for (auto& [key, waiter] : table) {
      // A sink has one place for each pending request, so the search goes on after a match.
      if (waiter == sink) {
        waiter = nullptr;
      }
    }
  }
}

bool FilesImpl::isReadOnly(const std::wstring& path) { return plat::fs::isReadOnly(path); }

bool FilesImpl::fileExists(const std::wstring& path) { return plat::fs::exists(path); }

std::uint64_t FilesImpl::directorySize(const std::wstring& folder) { return fileops::directorySize(folder); }

std::wstring FilesImpl::volumeName(const std::wstring& path) { return volumeLabel(path, machine_); }

void FilesImpl::copyDirectory(const std::wstring& source, const std::wstring& destination,
                              const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly) {
  // Measuring comes first to give the progress its total, so a source that cannot be listed throws
  // before anything is copied. Unlike the worker's copy, this one does not create the destination.
  CopyProgress progress(bindings_.worker.progress, fileops::directorySize(source));
  fileops::copyDirectory(source, destination, extensions, filter, removeReadOnly, progress);
}

void FilesImpl::createDirectory(const std::wstring& path) { fileops::createDirectory(path); }

void FilesImpl::deleteDirectory(const std::wstring& folder) {
  // Shares the progress attribute with the worker, but passes false where the worker passes true
  // as the last argument.
  DeleteProgress progress(bindings_.worker.progress, fileops::directorySize(folder), false);
  fileops::deleteDirectory(folder, progress);
}

void FilesImpl::clearDirectory(const std::wstring& folder, const std::wstring& filter) {
  DeleteProgress progress(bindings_.worker.progress, fileops::directorySize(folder), false);
  fileops::clearDirectory(folder, filter, progress);
}

void FilesImpl::renameFile(const std::wstring& oldPath, const std::wstring& newPath) {
  fileops::renameFile(oldPath, newPath);
}

void FilesImpl::copyFile(const std::wstring& source, const std::wstring& destination, bool removeReadOnly) {
  fileops::copyFile(source, destination, removeReadOnly);
}

void FilesImpl::createFile(const std::wstring& path) { fileops::createFile(path); }

void FilesImpl::deleteFile(const std::wstring& path) { fileops::deleteFile(path, nullptr); }

void FilesImpl::splitPath(const std::wstring& path, std::vector<std::wstring>& parts) { fileops::splitPath(path, parts); }

void FilesImpl::modificationTime(const std::wstring& path, std::wstring& text) { fileops::modificationTime(path, text); }

double FilesImpl::freeSpace(const std::wstring& path) { return freeSpaceMiB(path); }

// "C:\a\b.txt" has its last backslash at 4 and gives "b.txt". A path without a backslash is
// returned whole, and one ending in a backslash gives an empty name.
void FilesImpl::fileName(const std::wstring& path, std::wstring& name) {
  const std::size_t slash = path.rfind(L'\\');
  name = slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// ---- Asynchronous operations ------------------------------------------------------

void FilesImpl::request(Table table, const std::wstring& key, files::FilesEventSink* sink, const std::wstring& logText,
                        const std::function<bool(FileWorker&)>& handOver, Completion failed) {
  // Common path of all asynchronous calls. It either leaves a waiter in the table for onData to
  // take, or leaves none and tells the sink of the failure before returning.
  assert(zelk::VerifyMainThread() && "the waiter tables belong to the main thread");
  post(messagelog::kSysInfo, logText);
  if (worker_) {
    // A null sink gets a place too: without it, this request's completion would take the place of
    // another request with the same key.
    const auto waiter = waiters_[table].emplace(key, sink);
    if (handOver(*worker_)) {
      return;
    }
    // Erased by position, not by key, so that other requests waiting under the same key keep their
    // places.
    waiters_[table].erase(waiter);
  }
  post(messagelog::kError, L"The file worker did not take the request " + key);
  if (sink != nullptr) {
    tell(failed, key, *sink);
  }
}

void FilesImpl::copyDirectoryAsync(const std::wstring& source, const std::wstring& destination,
                                   const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly,
                                   files::FilesEventSink* sink, bool quiet) {
  startCopy(CopyRequest{source, destination, extensions, filter, removeReadOnly, quiet}, sink,
            L"Copy directory async from '" + source + L"' to '" + destination + L"' ext: '" + extensions +
                L"' filter: '" + filter + L"' -ro: " + word(removeReadOnly));
}

void FilesImpl::copyDirectoryAsync(const std::wstring& source, const std::wstring& destination,
                                   const std::wstring& extensions, bool removeReadOnly, files::FilesEventSink* sink,
                                   bool quiet) {
  startCopy(CopyRequest{source, destination, extensions, L"", removeReadOnly, quiet}, sink,
            L"Copy directory async from '" + source + L"' to '" + destination + L"' ext: '" + extensions +
                L"' -ro: " + word(removeReadOnly));
}

void FilesImpl::startCopy(CopyRequest copy, files::FilesEventSink* sink, const std::wstring& logText) {
  // The key is built before the copy is moved into the worker's request; if the post fails, the
  // sink's arguments are read back from the key.
  const std::wstring key = copyKey(copy);
  if (!fitsCopyKey(copy)) {
    // A "%" would split the key at the wrong place and mislead the completion.
    post(messagelog::kSysInfo, logText);
    post(messagelog::kError, L"Copy directory async refused: a path, extension list or filter contains '%'");
    if (sink != nullptr) {
      // Called with the fields themselves, because a key holding an extra "%" could not be taken
      // apart again.
      sink->copyDirectoryFailed(copy.source, copy.destination, copy.extensions, copy.filter, copy.removeReadOnly);
    }
    return;
  }
  request(copyTable, key, sink, logText,
          [&](FileWorker& worker) { return worker.post(std::make_unique<CopyRequest>(std::move(copy))); },
          Completion::copyFailed);
}

void FilesImpl::createDirectoryAsync(const std::wstring& path, files::FilesEventSink* sink) {
  request(createTable, path, sink, L"Create directory async " + path,
          [&](FileWorker& worker) {
            return worker.post(kMsgCreateDirectory, std::make_unique<DirectoryRequest>(DirectoryRequest{path, L""}));
          },
          Completion::createFailed);
}

void FilesImpl::deleteDirectoryAsync(const std::wstring& path, files::FilesEventSink* sink) {
  request(deleteTable, path, sink, L"Delete directory async " + path,
          [&](FileWorker& worker) {
            return worker.post(kMsgDeleteDirectory, std::make_unique<DirectoryRequest>(DirectoryRequest{path, L""}));
          },
          Completion::deleteFailed);
}

void FilesImpl::clearDirectoryAsync(const std::wstring& path, const std::wstring& filter, files::FilesEventSink* sink) {
  const std::wstring log = filter.empty() ? L"Clear directory async " + path
                                          : L"Clear directory async '" + path + L"' filter: '" + filter + L"'";
  // The key is the path alone, so clears of one folder with different filters share it and are
  // told apart by their order.
  request(clearTable, path, sink, log,
          [&](FileWorker& worker) {
            return worker.post(kMsgClearDirectory, std::make_unique<DirectoryRequest>(DirectoryRequest{path, filter}));
          },
          Completion::clearFailed);
}

void FilesImpl::clearDirectoryAsync(const std::wstring& path, files::FilesEventSink* sink) {
  clearDirectoryAsync(path, L"", sink);
}

// ---- Completion -------------------------------------------------------------------

void FilesImpl::onData(const events::StringData& data) {
  assert(zelk::VerifyMainThread() && "completions arrive on the main thread");
  const std::wstring& text = data.text;
  // The first character is the code and must name one of the eight rows below; other texts are
  // ignored.
  if (text.empty() || text[0] < L'0' || text[0] > L'7') {
    return;
  }
  const auto code = static_cast<Completion>(text[0] - L'0');
  // The key runs to the first line break, or to the end when there is none: "2C:\a" followed by a
  // line break has it at 5, so four characters from 1 give "C:\a".
  const std::wstring key = text.substr(1, text.find_first_of(L"\r\n") - 1);
  // Indexed by the code's number, so the rows must keep the order of Completion. Code 4 is the
  // fifth row, a failed delete; in the delete pair the failure comes first.
  static const struct {
    Table table;
    std::int32_t type;
    const wchar_t* message;
    bool withKey;
  } rows[] = {
      {copyTable, messagelog::kSysInfo, L"Copy directory async finished.", false},
      {copyTable, messagelog::kSysError, L"Copy directory async failed ", true},
      {createTable, messagelog::kSysInfo, L"Create directory async finished.", false},
      {createTable, messagelog::kSysError, L"Create directory async failed ", true},
      {deleteTable, messagelog::kSysError, L"Delete directory async failed ", true},
      {deleteTable, messagelog::kSysInfo, L"Delete directory async finished.", false},
      {clearTable, messagelog::kSysInfo, L"Clear directory async finished.", false},
      {clearTable, messagelog::kSysError, L"Clear directory async failed ", true},
  };
  const auto& row = rows[static_cast<int>(code)];
  // Logged before the waiter is looked up, so the outcome is recorded even when nobody waits for
  // it.
  post(row.type, row.withKey ? row.message + key : std::wstring(row.message));
  // Requests of one key run and complete in the order they were made, so this
  // outcome is that of the oldest request still waiting under the key.
  Waiters& table = waiters_[row.table];
  const auto oldest = table.find(key);
  if (oldest == table.end()) {
    return;
  }
  files::FilesEventSink* sink = oldest->second;
  // The place goes before the sink is called: the sink may make the same request again or
  // unsubscribe from inside its callback, and must find the table already settled.
  table.erase(oldest);
  if (sink != nullptr) {
    tell(code, key, *sink);
  }
}

// Reached from onData with the worker's outcome and from request with an immediate failure, so
// both give the sink the same arguments, taken from the key.
void FilesImpl::tell(Completion code, const std::wstring& key, files::FilesEventSink& sink) {
  if (code == Completion::copyFinished || code == Completion::copyFailed) {
    const auto copy = parseCopyKey(key);
    if (!copy) {
      // A key that does not parse has no arguments to pass on, so the sink is not called.
      return;
    }
    if (code == Completion::copyFinished) {
      sink.copyDirectoryFinished(copy->source, copy->destination, copy->extensions, copy->filter, copy->removeReadOnly);
    } else {
      sink.copyDirectoryFailed(copy->source, copy->destination, copy->extensions, copy->filter, copy->removeReadOnly);
    }
    return;
  }
  switch (code) {
    case Completion::createFinished: sink.createDirectoryFinished(key); break;
    case Completion::createFailed: sink.createDirectoryFailed(key); break;
    case Completion::deleteFinished: sink.deleteDirectoryFinished(key); break;
    case Completion::deleteFailed: sink.deleteDirectoryFailed(key); break;
    case Completion::clearFinished: sink.clearDirectoryFinished(key); break;
    case Completion::clearFailed: sink.clearDirectoryFailed(key); break;
    // The two copy codes have already returned above.
    default: break;
  }
}

// ---- Removable drives ---------------------------------------------------------------

void FilesImpl::watchRemovableDrives(bool on, files::FilesEventSink* sink) {
  // One subscription to the tick however many sinks watch.
  if (on != watching_ && bindings_.ticks) {
    // Called only when the state changes: a second sink switching on while the watch runs starts
    // no second subscription.
    bindings_.ticks(on);
  }
  watching_ = on;
  if (on) {
    // A sink that switches on twice keeps a single entry.
    if (!watchers_.contains(sink)) {
      watchers_.add(sink);
    }
  } else {
    watchers_.remove(sink);
  }
}

void FilesImpl::onEvent(events::EventSink*) {
  assert(zelk::VerifyMainThread() && "the drive list belongs to the main thread");
  // The list is replaced at each tick, also when nobody is told, so removableDrives() follows a
  // second drive coming or going.
  drives_ = writableRemovableDrives(machine_);
  const bool present = !drives_.empty();
  // Only the step between none and some is told. Going from 0 drives to 2 tells true, from 2 to 1
  // nothing, from 1 to 0 false. A sink that starts watching while the state is already "present"
  // hears nothing until it changes.
  if (present == drivesPresent_) {
    return;
  }
  // Stored before the sinks are called, so the state is already up to date for whatever they do in
  // the callback.
  drivesPresent_ = present;
  // A sink may stop watching when told, and so may another one that then
  // goes away: each is called only while it still watches.
  watchers_.forEach([present](files::FilesEventSink* sink) { sink->removableDrivesChanged(present); });
}
