#pragma once

// The file service of the plug-in "Files": tests and helpers for files,
// folders and volumes on the caller's thread, and folder copy, create, delete
// and clear on the service's worker thread with completion told on the main
// thread. Reach it with files::findFiles(host).
//
// Paths are the system's own form (backslashes, drive letters) and go through
// the platform's path mapping. Recursive operations never follow a symbolic
// link: a link inside a tree is deleted as a link, and neither counted nor
// copied. Sizes are 64-bit.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Exception.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace files {

// The error of the synchronous operations; its message names the path.
class ZELK_EXPORT FileException : public zelk::Exception {};

// The waiter of an asynchronous operation, implemented by the users; every
// call comes on the main thread. Each request's own outcome reaches the sink
// that made it, also when several requests share a folder.
class ZELK_EXPORT FilesEventSink {
 public:
  virtual void copyDirectoryFinished(const std::wstring& source, const std::wstring& destination,
                                     const std::wstring& extensions, const std::wstring& filter,
                                     bool removeReadOnly) = 0;
  virtual void copyDirectoryFailed(const std::wstring& source, const std::wstring& destination,
                                   const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly) = 0;
  virtual void createDirectoryFinished(const std::wstring& path) = 0;
  virtual void createDirectoryFailed(const std::wstring& path) = 0;
  virtual void deleteDirectoryFinished(const std::wstring& path) = 0;
  virtual void deleteDirectoryFailed(const std::wstring& path) = 0;
  virtual void clearDirectoryFinished(const std::wstring& path) = 0;
  virtual void clearDirectoryFailed(const std::wstring& path) = 0;
  // The first writable removable drive appeared (true) or the last one went (false).
  virtual void removableDrivesChanged(bool present) = 0;

 protected:
  ~FilesEventSink() = default;
};

class ZELK_EXPORT Files {
 public:
  // Forgets the sink's waits: its pending requests still run, nobody is told.
  virtual void unsubscribe(FilesEventSink* sink) = 0;
  // Operations 1 to 3, 5 and 14 to 17 never throw.
  virtual bool isReadOnly(const std::wstring& path) = 0;
  // A file or a folder.
  virtual bool fileExists(const std::wstring& path) = 0;
  virtual bool directoryExists(const std::wstring& path) = 0;
  // Bytes of all files below the folder; FileException "<folder>\* contains no
  // directories or files." when it cannot be listed.
  virtual std::uint64_t directorySize(const std::wstring& folder) = 0;
  // The label of the path's volume; empty when it has none or cannot be read.
  virtual std::wstring volumeName(const std::wstring& path) = 0;
  // Copies the folder's content below destination (which must exist for its
  // own files). extensions: "|"-separated, "*" for all, empty for folders
  // only. filter: empty for all, "!pattern" for all but the matches, else a
  // wildcard pattern. Replaces existing files; FileException on failure.
  virtual void copyDirectory(const std::wstring& source, const std::wstring& destination,
                             const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly) = 0;
  // Every missing level; FileException "Cannot create directory <level>".
  virtual void createDirectory(const std::wstring& path) = 0;
  // The folder with its content, read-only items included (main thread).
  virtual void deleteDirectory(const std::wstring& folder) = 0;
  // The selected content; the folder stays (main thread).
  virtual void clearDirectory(const std::wstring& folder, const std::wstring& filter) = 0;
  // Never replaces an existing target: FileException "Cannot rename "a" to "b"".
  virtual void renameFile(const std::wstring& oldPath, const std::wstring& newPath) = 0;
  virtual void copyFile(const std::wstring& source, const std::wstring& destination, bool removeReadOnly) = 0;
  // An empty file, replacing an existing one.
  virtual void createFile(const std::wstring& path) = 0;
  virtual void deleteFile(const std::wstring& path) = 0;
  // Appends the non-empty parts between backslashes.
  virtual void splitPath(const std::wstring& path, std::vector<std::wstring>& parts) = 0;
  // "yy/m/d h:m" of the last write in local time; text unchanged for a missing path.
  virtual void modificationTime(const std::wstring& path, std::wstring& text) = 0;
  // MiB available to the caller on the path's volume; 0 when unknown.
  virtual double freeSpace(const std::wstring& path) = 0;
  // The part after the last backslash.
  virtual void fileName(const std::wstring& path, std::wstring& name) = 0;

  // Main thread. The operation runs on the worker thread, one at a time in the
  // order made; the sink (may be null) hears of this request's own outcome on
  // the main thread. A request the worker cannot take (before start, after
  // stop, or a copy whose fields hold "%") fails before the call returns. A
  // quiet copy logs no error message of its own. An asynchronous copy makes
  // the destination's missing levels first.
  virtual void copyDirectoryAsync(const std::wstring& source, const std::wstring& destination,
                                  const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly,
                                  FilesEventSink* sink, bool quiet) = 0;
  virtual void copyDirectoryAsync(const std::wstring& source, const std::wstring& destination,
                                  const std::wstring& extensions, bool removeReadOnly, FilesEventSink* sink,
                                  bool quiet) = 0;
  virtual void createDirectoryAsync(const std::wstring& path, FilesEventSink* sink) = 0;
  virtual void deleteDirectoryAsync(const std::wstring& path, FilesEventSink* sink) = 0;
  virtual void clearDirectoryAsync(const std::wstring& path, const std::wstring& filter, FilesEventSink* sink) = 0;
  virtual void clearDirectoryAsync(const std::wstring& path, FilesEventSink* sink) = 0;
  // Every 2.5 s while on, the writable removable drives are listed again and
  // the watching sinks hear when the first appears and the last goes. Off
  // stops the ticks for every sink: the clipboard library collections are the
  // watch's one sink today; a second watcher needs "off" to take only its
  // own sink out (and the ticks to stop with the last one). Whoever only
  // wants the list now reads the drives without watching. The drives are
  // those of the machine (plat::fs::machinePaths(), a fake machine below
  // ZELK_MACHINE_ROOT in the tests and scripts/run --usb).
  virtual void watchRemovableDrives(bool on, FilesEventSink* sink) = 0;
  // Mount paths of the writable removable drives at the last tick.
  virtual const std::vector<std::wstring>& removableDrives() = 0;
  // The writable removable drives now, by the watch's rules, without
  // watching: a scan of the mount table at each call (main thread).
  virtual std::vector<std::wstring> listRemovableDrives() = 0;

 protected:
  ~Files() = default;
};

class ZELK_EXPORT ZelkFiles : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Files";

  virtual Files& files() = 0;

 protected:
  ~ZelkFiles() override = default;
};

// The files of the loaded plug-in "Files"; null when it is not loaded.
inline Files* findFiles(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkFiles>(host);
  return plugin != nullptr ? &plugin->files() : nullptr;
}

}  // namespace files
