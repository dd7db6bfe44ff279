#pragma once

// The door of the plug-in "Snapshots": the snapshot service that stores the
// automated state of the console as snapshot files and recalls it, level by
// level (a level is an automation tree: "Config", "Show", "Snapshot", ...).
// Values are taken and applied on the main thread; the files are read and
// written by the plug-in's file worker, and each request ends with one call
// of every subscribed sink on the main thread. Every operation is called on
// the main thread, between the plug-in's start and stop.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace snapshots {

// Told on the main thread how a request ended: the level and path of the
// request, isUA false for snapshot files (true, level "Snapshot", for the
// device snapshots of the plug-in rack).
class ZELK_EXPORT SnapshotsEventSink {
 public:
  // A snapshot was recalled (applied).
  virtual void read(const std::string& level, const std::wstring& path, bool isUA) = 0;
  // A snapshot was stored.
  virtual void written(const std::string& level, const std::wstring& path, bool isUA) = 0;
  virtual void readFailed(const std::string& level, const std::wstring& path, bool isUA) = 0;
  virtual void writeFailed(const std::string& level, const std::wstring& path, bool isUA) = 0;

 protected:
  ~SnapshotsEventSink() = default;
};

class ZELK_EXPORT Snapshots {
 public:
  // A file or folder of exactly that path (the file system's case rule).
  virtual bool exists(const std::wstring& path) = 0;
  // The level's cache holds the path (a path ending in "*" always counts).
  virtual bool isCached(const std::string& level, const std::wstring& path) = 0;
  // Recalls the snapshot: a cached one at once (its sinks told read before
  // this returns), else once the worker has read the file; recalls are
  // served in the order they were asked for. A bad record of a cached
  // snapshot throws snapshots::InvalidException or OverrunException out of
  // this call (the records before it stay applied), and the sinks are told
  // readFailed.
  virtual void apply(const std::string& level, const std::wstring& path, bool isUA) = 0;
  // Stores the level's current values to the path (long layout); with
  // readable, only their readable copy to path + ".txt", at once and without
  // telling the sinks. A level with nothing to store leaves no file at the
  // path (an earlier one goes), as a file of no records is never read back;
  // the sinks are told written as for any store.
  virtual void make(const std::string& level, const std::wstring& path, bool readable, bool isUA) = 0;
  // Stores the level's current values again (make without readable).
  virtual void update(const std::string& level, const std::wstring& path, bool isUA) = 0;
  // Exchanges the values kept before the level's last recall with the
  // current ones; again, redoes.
  virtual void undo(const std::string& level) = 0;
  // The cache only, no file: an exact path, or with a trailing "*" every
  // entry whose path holds what comes before it.
  virtual void renameCached(const std::string& level, const std::wstring& oldPath, const std::wstring& newPath) = 0;
  virtual void removeCached(const std::string& level, const std::wstring& path) = 0;
  // The readable copy of the cached snapshot of the path to path + ".txt";
  // nothing when the cache does not hold it.
  virtual void dumpCached(const std::string& level, const std::wstring& path) = 0;
  // Each sink at most once; a sink removed from inside a notification is
  // not called by it any more.
  virtual void addEventSink(SnapshotsEventSink* sink) = 0;
  virtual void removeEventSink(SnapshotsEventSink* sink) = 0;
  // Stores the level's short table (the ".snp" companion, short layout).
  virtual void makeShort(const std::string& level, const std::wstring& path) = 0;
  virtual void updateShort(const std::string& level, const std::wstring& path) = 0;
  // The plug-in rack's device snapshots.
  virtual void setUAThread(std::uint32_t threadId) = 0;
  virtual void connectUA(const std::wstring& address, const std::wstring& text) = 0;
  virtual void setUAEnabled(bool enabled) = 0;
  virtual void setUAIdentity(const std::wstring& identity) = 0;
  virtual void disconnectUA(const std::wstring& address, const std::wstring& text) = 0;
  // Waits (running the main thread's messages) until every store asked for
  // before the call has been written or has failed and its sinks were told;
  // false when milliseconds passed first.
  virtual bool waitForWrites(std::uint32_t milliseconds) = 0;

 protected:
  ~Snapshots() = default;
};

// One level of the started engine, for the checks of a started system.
struct LevelSummary {
  std::string name;
  std::int32_t cacheSize = 0;
};

class ZELK_EXPORT SnapshotsView {
 public:
  // The levels in name order; empty before start and after stop.
  virtual std::vector<LevelSummary> levels() const = 0;

 protected:
  ~SnapshotsView() = default;
};

class ZELK_EXPORT ZelkSnapshots : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Snapshots";

  // The service, valid after a successful start.
  virtual Snapshots& snapshots() = 0;

 protected:
  ~ZelkSnapshots() override = default;
};

// The service of the started plug-in; null when it is not loaded.
inline Snapshots* findSnapshots(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkSnapshots>(host);
  return plugin != nullptr ? &plugin->snapshots() : nullptr;
}

}  // namespace snapshots
