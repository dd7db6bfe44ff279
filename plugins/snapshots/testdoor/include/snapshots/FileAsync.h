#pragma once

// The snapshot engine: one level per automation tree, the file worker that
// reads and writes snapshot files, the four queues that pair each finished
// request with the level and path it was for, the completion events, the
// one-second timer of the levels' passes, and the subscribed sinks.
//
// Values are taken and applied on the main thread; the worker only reads and
// writes files (messages 1025 and 1026, each carrying its SnapshotFile) and
// hands each file it read or wrote to its level's cache. It reports back by
// firing "SnapshotRead", "SnapshotWritten", "SnapshotReadFail" or
// "SnapshotWriteFail" asynchronously; on the main thread the engine then
// takes the oldest pair of the matching queue and tells the sinks. Reads are
// served one at a time in the order they were asked for (the read queue);
// stores are posted at once and end in posting order (the written queue).
//
// The device snapshots of the plug-in rack wait for its client: their
// requests post nothing, and the four "UA_" events, subscribed, are fired by
// nobody.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/Automation.h"
#include "events/Events.h"
#include "hashlookup/HashLookup.h"
#include "messagelog/MessagePoster.h"
#include "platform/critical_section.h"
#include "platform/thread.h"
#include "snapshots/Level.h"
#include "snapshots/Snapshots.h"
#include "zelk/ListenerList.h"

namespace xml {
class Document;
}

namespace snapshots {

// The worker's messages.
inline constexpr std::uint32_t kMsgReadSnapshot = 1025;
inline constexpr std::uint32_t kMsgWriteSnapshot = 1026;

// One automation tree the engine makes a level of.
struct EngineTree {
  std::string name;
  automation::ShortAutomationAttributeTable* shortTable = nullptr;
  automation::LongAutomationAttributeTable* longTable = nullptr;
};

// What the engine is made of: the plug-in gathers it at its start from the
// host, the tests give their own.
struct EngineParts {
  std::wstring mainDirectory;
  // In the automation root's order.
  std::vector<EngineTree> trees;
  hashlookup::HashLookup* lookups = nullptr;
  events::Events* events = nullptr;
  messagelog::MessagePoster post;
  LevelStatus status;
  // "Identity" and "State" of "UA Info"\"UA Device" (null without a status tree).
  zelk::Attribute* uaIdentity = nullptr;
  zelk::Attribute* uaState = nullptr;
};

// How long the start waits for the worker to be ready and the end for the
// worker to finish (five retries of a locked file take 2.5 s each). The
// tests shorten them and hold the worker with the hooks, which run on it:
// beforeReady once its queue exists, beforeMessage before each request.
struct WorkerLimits {
  std::uint32_t startMs = 10000;
  std::uint32_t joinMs = 30000;
  std::function<void()> beforeReady;
  std::function<void(std::uint32_t message)> beforeMessage;
};

class FileAsync final {
 public:
  // The levels (capacities from the settings, Snapshots.xml), the events and
  // the timer subscribed, "AccessViolation"'s "WaitTime" and "TrialCount"
  // read; a missing node throws the XML service's exception. The worker is
  // not started yet.
  FileAsync(EngineParts parts, const xml::Document& settings, WorkerLimits limits = {});
  // Stops the timer, lets the worker finish every request posted before
  // (stores posted before are on disk then) and waits for its end, at most
  // joinMs (then a SYSERROR "Snapshots": the worker is left to end alone and
  // frees the levels then); the levels' caches write their list files.
  ~FileAsync();
  FileAsync(const FileAsync&) = delete;
  FileAsync& operator=(const FileAsync&) = delete;

  // Starts the worker and waits until it is ready; false after a SYSERROR
  // "Snapshots" when it was not within startMs.
  bool start();

  bool exists(const std::wstring& path) const;
  bool isCached(const std::string& level, const std::wstring& path);
  void apply(const std::string& level, const std::wstring& path, bool isUA);
  void make(const std::string& level, const std::wstring& path, bool readable, bool isUA);
  void update(const std::string& level, const std::wstring& path, bool isUA);
  void undo(const std::string& level);
  void renameCached(const std::string& level, const std::wstring& oldPath, const std::wstring& newPath);
  void removeCached(const std::string& level, const std::wstring& path);
  void dumpCached(const std::string& level, const std::wstring& path);
  void addEventSink(SnapshotsEventSink* sink);
  void removeEventSink(SnapshotsEventSink* sink);
  void makeShort(const std::string& level, const std::wstring& path);
  void setUAThread(std::uint32_t threadId) { uaThread_ = threadId; }
  void connectUA(const std::wstring& address, const std::wstring& text);
  void setUAEnabled(bool enabled) { uaEnabled_ = enabled; }
  void setUAIdentity(const std::wstring& identity) { uaIdentity_ = identity; }
  void disconnectUA(const std::wstring& address, const std::wstring& text);
  bool waitForWrites(std::uint32_t milliseconds);

  // The one-second timer's work: every level's dynamic-update pass, then its
  // pending-record pass, levels in name order.
  void runPasses();

  // The level of that name; null for a name that is no level.
  Level* level(std::string_view name) const;
  std::vector<LevelSummary> levels() const;
  plat::ThreadId workerId() const { return thread_ ? thread_->id() : 0; }

  struct Pair {
    std::string level;
    std::wstring path;
    bool operator==(const Pair&) const = default;
  };
  // A FIFO of pairs under a lock of its own, held for one step.
  class Queue {
   public:
    void push(Pair pair);
    std::optional<Pair> front();
    std::optional<Pair> pop();
    bool empty();
    // Takes out the first (or last) pair equal to this one.
    bool removeFirst(const Pair& pair);
    bool removeLast(const Pair& pair);

   private:
    plat::CriticalSection lock_;
    std::deque<Pair> pairs_;
  };

  // What the worker reaches: it outlives the engine while a worker left
  // running at the end still holds it.
  struct Shared;

 private:
  class Handler;
  enum Completion : int { kRead, kWritten, kReadFail, kWriteFail, kUaRead, kUaWritten, kUaReadFail, kUaWriteFail };

  Level* knownLevel(const std::string& level, const wchar_t* operation) const;
  void store(const std::string& level, const std::wstring& path, std::unique_ptr<SnapshotFile> file);
  void postRead(const Pair& pair);
  void serveReadQueue();
  void completed(Completion completion);
  void notify(void (SnapshotsEventSink::*call)(const std::string&, const std::wstring&, bool), const std::string& level,
              const std::wstring& path, bool isUA);
  void deviceSnapshotsWait();
  void stopWorker();

  std::shared_ptr<Shared> shared_;
  std::unique_ptr<plat::Thread> thread_;
  std::vector<std::unique_ptr<Handler>> handlers_;
  events::TimerEvent* timer_ = nullptr;
  std::unique_ptr<Handler> timerHandler_;
  zelk::detail::ListenerList<SnapshotsEventSink> sinks_;
  // Stores posted and stores whose end the sinks were told of.
  std::uint64_t writesPosted_ = 0;
  std::uint64_t writesEnded_ = 0;

  // The device snapshots' state, kept until the plug-in rack's client exists.
  zelk::Attribute* uaIdentityStatus_ = nullptr;
  zelk::Attribute* uaStateStatus_ = nullptr;
  std::wstring uaIdentity_;
  std::wstring uaAddress_;
  std::wstring uaText_;
  std::wstring uaPath_;
  bool uaEnabled_ = false;
  std::uint32_t uaThread_ = 0;
  bool uaTraced_ = false;
};

}  // namespace snapshots
