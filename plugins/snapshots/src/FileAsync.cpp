/*
 * Runs snapshot file requests on one worker thread, while the main thread recalls, stores and
 * tells the sinks. A request puts a pair of level and path in a queue and posts a SnapshotFile to
 * the worker, which reads or writes it, hands it to its level's cache and fires a completion
 * event. The event carries no pair, so completed takes it from the queues. Engine and worker
 * thread hold Shared jointly, so a worker that outlasts the engine keeps what it uses. Recalls
 * wait for one another in the read queue; stores are counted, which lets waitForWrites see when
 * they have ended.
 */
#include "snapshots/FileAsync.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/debug_output.h"
#include "platform/event.h"
#include "platform/fs.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"
#include "platform/text.h"
#include "snapshots/SnapshotExceptions.h"
#include "xml/Document.h"
#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace snapshots {

namespace {

constexpr wchar_t kCategory[] = L"Snapshots";
constexpr char kTimerName[] = "ZelkSnapshots:UpdateFileAsync";
constexpr std::int32_t kTimerPeriodMs = 1000;
// In the order of FileAsync::Completion.
constexpr std::array<const char*, 8> kEventNames = {"SnapshotRead",        "SnapshotWritten",     "SnapshotReadFail",
                                                    "SnapshotWriteFail",   "UA_SnapshotRead",     "UA_SnapshotWritten",
                                                    "UA_SnapshotReadFail", "UA_SnapshotWriteFail"};
// A post the worker did not take, as the log tells it after "Reason: ".
constexpr wchar_t kNotTaken[] = L"The file worker takes no more requests.";

// Tenths are cut, not rounded: 1999 gives "1.9 s" and 50 gives "0.0 s".
std::wstring seconds(std::uint32_t milliseconds) {
  return std::to_wstring(milliseconds / 1000) + L"." + std::to_wstring(milliseconds % 1000 / 100) + L" s";
}

// Inside a catch block: the text of what was caught, for the log.
std::wstring caughtText() {
  // Throws the exception in hand once more so that its type picks the text. With no exception in
  // hand the bare throw would end the process, so call this from a catch block only.
  try {
    throw;
  } catch (const NotFoundInCache&) {
    return L"The path names no snapshot.";
  } catch (const SnapshotsException& error) {
    return error.getMessage();
  } catch (...) {
    return zelk::currentExceptionText();
  }
}

// Workers that did not end in time: their handles are kept, never joined,
// so the process neither waits for them nor loses track of them.
std::vector<std::unique_ptr<plat::Thread>>& abandonedWorkers() {
  // Made with new and never deleted, so no destructor touches these threads when the process
  // exits.
  static auto* const workers = new std::vector<std::unique_ptr<plat::Thread>>();
  return *workers;
}

}  // namespace

// ---- The queues ------------------------------------------------------------

void FileAsync::Queue::push(Pair pair) {
  plat::CriticalSection::Lock lock(lock_);
  pairs_.push_back(std::move(pair));
}

// Gives a copy and leaves the pair queued, so the caller can go on using it after the lock is
// released and the queue has changed.
std::optional<FileAsync::Pair> FileAsync::Queue::front() {
  plat::CriticalSection::Lock lock(lock_);
  if (pairs_.empty()) return std::nullopt;
  return pairs_.front();
}

std::optional<FileAsync::Pair> FileAsync::Queue::pop() {
  plat::CriticalSection::Lock lock(lock_);
  if (pairs_.empty()) return std::nullopt;
  Pair pair = std::move(pairs_.front());
  pairs_.pop_front();
  return pair;
}

bool FileAsync::Queue::empty() {
  plat::CriticalSection::Lock lock(lock_);
  return pairs_.empty();
}

// Level and path are compared, so equal pairs are interchangeable; false when none is queued.
bool FileAsync::Queue::removeFirst(const Pair& pair) {
  plat::CriticalSection::Lock lock(lock_);
  const auto found = std::find(pairs_.begin(), pairs_.end(), pair);
  if (found == pairs_.end()) return false;
  pairs_.erase(found);
  return true;
}

// Takes back the newest of equal pairs. With A, B, A queued and the last A refused, removing the
// first would leave B, A, and the earlier A's completion would then be told as B.
bool FileAsync::Queue::removeLast(const Pair& pair) {
  plat::CriticalSection::Lock lock(lock_);
  const auto found = std::find(pairs_.rbegin(), pairs_.rend(), pair);
  if (found == pairs_.rend()) return false;
  // A reverse iterator's base() lies one element behind the one it names, so it is stepped on once
  // before the conversion. For the last A of A, B, A, base() alone would be end(), which cannot be
  // erased.
  pairs_.erase(std::next(found).base());
  return true;
}

// ---- What the worker reaches -----------------------------------------------

struct FileAsync::Shared {
  SnapshotFileAccess access;
  messagelog::MessagePoster post;
  WorkerLimits limits;
  // Filled in the engine's constructor, before the worker starts, and not changed afterwards; that
  // is why both threads look levels up without a lock.
  std::map<std::string, std::unique_ptr<Level>, std::less<>> levels;
  // Recalls not yet served, in the order asked for. The worker removes a pair here only when its
  // read fails; after a good read it stays until the main thread has recalled it.
  Queue read;
  // Stores handed to the worker and not yet told. Its order must match the order of the posts,
  // because completed takes the front pair for each finished write.
  Queue written;
  Queue readFail;
  Queue writeFail;
  // Indexed by Completion and not owned; the constructor sets each entry before the worker can
  // fire one.
  std::array<events::StandardEvent*, kEventNames.size()> events{};

  Level* find(std::string_view name) const {
    const auto found = levels.find(name);
    return found != levels.end() ? found->second.get() : nullptr;
  }

  void log(std::int32_t type, const std::wstring& text) const {
    if (post) {
      post(type, kCategory, text);
    } else {
      plat::debugOutput(std::wstring(kCategory) + L": " + text + L"\n");
    }
  }

  void fire(Completion completion) const { events[completion]->fireAsync(nullptr); }

  // The worker's body: its queue first, then ready, then one request at a
  // time until the quit message.
  std::uint32_t run(plat::Event& ready) {
    // The message queue has to exist before ready is set: start returns on that signal, and a
    // message posted to a thread without a queue is refused.
    plat::ensureMessageQueue();
    if (limits.beforeReady) limits.beforeReady();
    ready.set();
    plat::Msg message;
    // getMessage returns false on the quit message. Messages come out in the order posted, so the
    // requests ahead of the quit have been handled by then.
    while (plat::getMessage(message)) {
      if (message.hwnd != 0) {
        plat::dispatchMessage(message);
        continue;
      }
      if (limits.beforeMessage) limits.beforeMessage(message.message);
      if (message.message == kMsgReadSnapshot) {
        // wParam carries the ownership of the file; takeOwned puts it back into a unique_ptr, so
        // from here on it is freed on every path.
        if (std::unique_ptr<SnapshotFile> file = plat::takeOwned<SnapshotFile>(message.wParam))
          readSnapshot(std::move(file));
      } else if (message.message == kMsgWriteSnapshot) {
        if (std::unique_ptr<SnapshotFile> file = plat::takeOwned<SnapshotFile>(message.wParam))
          writeSnapshot(std::move(file));
      }
    }
    // Nothing is posted after the quit message; should anything be, its file goes here.
    while (plat::peekMessage(message, plat::PM_REMOVE)) {
      if (message.hwnd == 0 && (message.message == kMsgReadSnapshot || message.message == kMsgWriteSnapshot)) {
        // The result is dropped at once, which deletes the file; a message thrown away without
        // this would leak it.
        plat::takeOwned<SnapshotFile>(message.wParam);
      }
    }
    return 0;
  }

  // Nothing may end the worker, so every failure is caught here.
  template <class Transfer>
  std::optional<std::wstring> failureOf(Transfer&& transfer) {
    // An empty result means success; otherwise it holds the text for the log. An exception leaving
    // the thread's body would end the whole process.
    try {
      transfer();
      return std::nullopt;
    } catch (...) {
      return caughtText();
    }
  }

  void readSnapshot(std::unique_ptr<SnapshotFile> file) {
    transfer(std::move(file), L"Read exception: ", read, readFail, kRead, kReadFail,
             [this](SnapshotFile& snapshot) { snapshot.buffer.read(snapshot.path, access); });
  }

  void writeSnapshot(std::unique_ptr<SnapshotFile> file) {
    transfer(std::move(file), L"Write exception: ", written, writeFail, kWritten, kWriteFail,
             [this](const SnapshotFile& snapshot) { snapshot.buffer.write(snapshot.path, access); });
  }

  // The file read or written, then handed to its level's cache, and the
  // completion fired; a failure is logged, its pair moves from the queue
  // that waits for it to the failure's queue, and the file goes.
  template <class Move>
  void transfer(std::unique_ptr<SnapshotFile> file, const wchar_t* failureText, Queue& waiting, Queue& failures,
                Completion done, Completion failed, Move&& move) {
    // Copied before the transfer, since insert takes the file away and the failure branch still
    // needs its level and path.
    const Pair pair{file->level, file->path};
    Level* level = find(pair.level);
    const auto failure = failureOf([&] {
      // Thrown inside the guarded call, so an unknown level takes the same way as a failed read or
      // write: logged, queued as a failure and fired.
      if (level == nullptr) throw SnapshotsException(L"No level of that name.");
      move(*file);
      // Comes after the transfer, so a file that failed to read or write is not cached, and before
      // the event, so the main thread finds the snapshot in the cache when it serves the recall.
      // Written snapshots go in too and can be recalled without a read.
      level->insert(std::move(file));
    });
    if (!failure) {
      fire(done);
      return;
    }
    log(messagelog::kError, failureText + pair.path + L". Reason: " + *failure);
    // Both queues are brought up to date before the event is fired, because completed looks only
    // at them. With A, B waiting to be written and A failing, written becomes B and writeFail A;
    // B's own completion then pops B.
    waiting.removeFirst(pair);
    failures.push(pair);
    fire(failed);
  }
};

// ---- The main thread's side ------------------------------------------------

// A subscription to one of the completion events or to the timer.
class FileAsync::Handler final : public events::EventSink {
 public:
  // An empty completion marks the timer's subscription, which runs the passes instead of ending a
  // request.
  Handler(FileAsync& engine, std::optional<Completion> completion) : engine_(engine), completion_(completion) {}

  void onEvent(events::EventSink*) override {
    zelk::runGuarded(kCategory, L"a snapshot completion or pass failed", [this] {
      if (completion_) {
        engine_.completed(*completion_);
      } else {
        engine_.runPasses();
      }
    });
  }

 private:
  FileAsync& engine_;
  std::optional<Completion> completion_;
};

// Sets up everything the worker will use, then subscribes to the events; the thread itself is made
// by start.
FileAsync::FileAsync(EngineParts parts, const xml::Document& settings, WorkerLimits limits)
    : shared_(std::make_shared<Shared>()), uaIdentityStatus_(parts.uaIdentity), uaStateStatus_(parts.uaState) {
  const std::unique_ptr<xml::Node> access = settings.findNode(L"Snapshots")->findNode(L"AccessViolation");
  shared_->access.waitTime = access->findNode(L"WaitTime")->getValueAsLong();
  shared_->access.trialCount = access->findNode(L"TrialCount")->getValueAsLong();
  shared_->post = std::move(parts.post);
  shared_->limits = std::move(limits);
  for (const EngineTree& tree : parts.trees) {
    // Of several trees with one name, the first gives the level and the others are skipped.
    if (shared_->levels.contains(tree.name)) continue;
    shared_->levels.emplace(
        tree.name, std::make_unique<Level>(tree.name, *tree.shortTable, *tree.longTable, *parts.lookups,
                                           parts.mainDirectory, cacheCapacity(settings, tree.name), parts.status));
  }
  events::StandardEvents& standard = parts.events->standardEvents();
  for (std::size_t i = 0; i < kEventNames.size(); ++i) {
    events::StandardEvent* event = standard.lookup(kEventNames[i]);
    // An event already known by that name is shared, not replaced, so others subscribed to it keep
    // hearing it.
    if (event == nullptr) event = standard.create(kEventNames[i]);
    shared_->events[i] = event;
    // Handler i belongs to event i; the destructor relies on the two lists running in step when it
    // unsubscribes.
    handlers_.push_back(std::make_unique<Handler>(*this, static_cast<Completion>(i)));
    event->addEventSink(handlers_.back().get());
  }
  timer_ = parts.events->timerEvents().lookup(kTimerName);
  if (timer_ == nullptr) timer_ = parts.events->timerEvents().create(kTimerName, kTimerPeriodMs);
  timerHandler_ = std::make_unique<Handler>(*this, std::nullopt);
  timer_->addEventSink(timerHandler_.get());
}

// The order matters: the timer goes first so that no pass starts any more, then the worker is
// ended, then the completion handlers are unsubscribed. The handlers refer to this engine, so they
// must be off the events before the members are destroyed.
FileAsync::~FileAsync() {
  timer_->removeEventSink(timerHandler_.get());
  stopWorker();
  for (std::size_t i = 0; i < handlers_.size(); ++i)
    shared_->events[i]->removeEventSink(handlers_[i].get());
  // A worker left running holds the levels until it ends.
}

bool FileAsync::start() {
  auto ready = plat::Event::create(plat::Event::Reset::automatic, false);
  // The thread's function holds its own references to Shared and to the event, so both outlive
  // this call and the engine if the worker is late or never ends.
  std::shared_ptr<Shared> shared = shared_;
  thread_ = plat::Thread::start(L"ZelkSnapshots", [shared, ready] { return shared->run(*ready); });
  // On a timeout thread_ stays set, so the destructor still asks the late worker to quit.
  if (plat::waitForSingleObject(*ready, shared_->limits.startMs) == plat::WAIT_OBJECT_0) return true;
  shared_->log(messagelog::kSysError,
               L"The file worker did not start within " + seconds(shared_->limits.startMs) + L".");
  return false;
}

void FileAsync::stopWorker() {
  if (!thread_) return;
  // The quit goes behind every request posted before, so those are done
  // when the worker ends. A full queue drains and a worker not yet at its
  // queue gets there: the quit is offered again until it fits.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(shared_->limits.joinMs);
  // Milliseconds left until the limit, 0 only once it has passed. The cast cuts fractions, so 1 is
  // added: 9.6 ms left gives 10, and 0.4 ms gives 1 instead of an early 0.
  const auto left = [&] {
    const auto now = std::chrono::steady_clock::now();
    return now >= end ? 0u
                      : static_cast<std::uint32_t>(
                            std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1);
  };
  // Ends when the quit is accepted, the thread has ended by itself or the time is up. The join in
  // the body serves as a pause of at most 10 ms that is cut short if the thread ends.
  while (plat::postThreadMessage(thread_->id(), plat::WM_QUIT, 0, 0) != plat::PostResult::ok && !thread_->hasEnded() &&
         left() > 0) {
    thread_->join(std::min(left(), 10u));
  }
  // Uses what the loop has left of the same limit, so the whole stop stays near joinMs; with
  // nothing left it only checks whether the thread has ended.
  if (!thread_->join(left())) {
    shared_->log(messagelog::kSysError, L"The file worker did not end within " + seconds(shared_->limits.joinMs) +
                                            L"; it is left to end alone.");
    abandonedWorkers().push_back(std::move(thread_));
  }
  thread_.reset();
}

Level* FileAsync::level(std::string_view name) const { return shared_->find(name); }

// Null for an unknown level, with a debug line naming the operation. Telling the sinks is left to
// the caller: apply, make and makeShort report a failure, while the cache operations and undo just
// do nothing.
Level* FileAsync::knownLevel(const std::string& level, const wchar_t* operation) const {
  Level* found = shared_->find(level);
  if (found == nullptr) {
    plat::debugOutput(std::wstring(kCategory) + L": " + operation + L": no level \"" + plat::fromUtf8(level) + L"\"\n");
  }
  return found;
}

// The map is sorted by its keys, which gives the name order promised to callers.
std::vector<LevelSummary> FileAsync::levels() const {
  std::vector<LevelSummary> summaries;
  for (const auto& [name, level] : shared_->levels)
    summaries.push_back({name, level->cache().capacity()});
  return summaries;
}

bool FileAsync::exists(const std::wstring& path) const { return plat::fs::exists(path); }

bool FileAsync::isCached(const std::string& level, const std::wstring& path) {
  Level* found = knownLevel(level, L"isCached");
  return found != nullptr && found->isCached(path);
}

void FileAsync::apply(const std::string& level, const std::wstring& path, bool isUA) {
  if (isUA && level == "Snapshot") {
    deviceSnapshotsWait();
    return;
  }
  Level* found = knownLevel(level, L"apply");
  if (found == nullptr) {
    notify(&SnapshotsEventSink::readFailed, level, path, false);
    return;
  }
  Pair pair{level, path};
  // Even a cached snapshot waits behind earlier recalls, or it would be applied before them and
  // then overwritten. With A being read and B cached, the queue is A, B; when A's read ends,
  // serveReadQueue applies A, then B. Nothing is posted for B here.
  if (!shared_->read.empty()) {
    shared_->read.push(std::move(pair));
    return;
  }
  bool recalled = false;
  try {
    // False means not cached, which is no failure: the file is then read, and the recall is tried
    // again from serveReadQueue.
    recalled = found->recall(path);
  } catch (const NotFoundInCache&) {
    // A "*" path names a group of snapshots, never one to recall.
    notify(&SnapshotsEventSink::readFailed, level, path, false);
    return;
  } catch (...) {
    // The caller hears of the bad record; whoever counts the recalls too.
    notify(&SnapshotsEventSink::readFailed, level, path, false);
    throw;
  }
  if (recalled) {
    notify(&SnapshotsEventSink::read, level, path, false);
    return;
  }
  // Queued before it is posted: the worker may fail at once and removes the pair itself, and a
  // pair pushed after that would stay behind.
  shared_->read.push(pair);
  postRead(pair);
}

void FileAsync::postRead(const Pair& pair) {
  // The level is not checked for null: pairs enter the read queue only after apply has found their
  // level, and levels are not removed while the engine lives.
  std::unique_ptr<SnapshotFile> file = shared_->find(pair.level)->newSnapshotFile(pair.path);
  if (plat::postThreadOwned(workerId(), kMsgReadSnapshot, file) == plat::PostResult::ok) return;
  // The file is still ours and goes; the pair fails in its turn.
  shared_->log(messagelog::kError, L"Read exception: " + pair.path + L". Reason: " + kNotTaken);
  // The pair leaves the read queue before the event is fired, so the pass that follows goes on
  // with the next recall instead of trying this one again. The sinks are told from completed, not
  // from inside this call.
  shared_->read.removeFirst(pair);
  shared_->readFail.push(pair);
  shared_->fire(kReadFail);
}

void FileAsync::make(const std::string& level, const std::wstring& path, bool readable, bool isUA) {
  if (isUA && level == "Snapshot") {
    deviceSnapshotsWait();
    return;
  }
  Level* found = knownLevel(level, L"make");
  if (found == nullptr) {
    // A readable copy is never reported to the sinks, so its failure is not either.
    if (!readable) notify(&SnapshotsEventSink::writeFailed, level, path, false);
    return;
  }
  if (readable) {
    found->dumpLive(path);
    return;
  }
  // makeLong takes the values now, on the main thread; the worker gets a finished snapshot, and
  // later changes of the console do not reach it.
  store(level, path, found->makeLong(path));
}

void FileAsync::update(const std::string& level, const std::wstring& path, bool isUA) {
  if (isUA) {
    deviceSnapshotsWait();
    return;
  }
  make(level, path, false, false);
}

void FileAsync::makeShort(const std::string& level, const std::wstring& path) {
  Level* found = knownLevel(level, L"makeShort");
  if (found == nullptr) {
    notify(&SnapshotsEventSink::writeFailed, level, path, false);
    return;
  }
  store(level, path, found->makeShort(path));
}

// The snapshot is made before its pair is queued: a table that cannot be
// read leaves no pair behind to be paired with a later store.
void FileAsync::store(const std::string& level, const std::wstring& path, std::unique_ptr<SnapshotFile> file) {
  const Pair pair{level, path};
  shared_->written.push(pair);
  // Counted even if the post is refused below: the failure's completion raises writesEnded_ as
  // well, so the two counts meet again and waitForWrites does not hang on it.
  ++writesPosted_;
  if (plat::postThreadOwned(workerId(), kMsgWriteSnapshot, file) == plat::PostResult::ok) return;
  shared_->log(messagelog::kError, L"Write exception: " + path + L". Reason: " + kNotTaken);
  shared_->written.removeLast(pair);
  shared_->writeFail.push(pair);
  shared_->fire(kWriteFail);
}

void FileAsync::undo(const std::string& level) {
  if (Level* found = knownLevel(level, L"undo")) found->undo();
}

void FileAsync::renameCached(const std::string& level, const std::wstring& oldPath, const std::wstring& newPath) {
  if (Level* found = knownLevel(level, L"renameCached")) found->renameCached(oldPath, newPath);
}

void FileAsync::removeCached(const std::string& level, const std::wstring& path) {
  if (Level* found = knownLevel(level, L"removeCached")) found->removeCached(path);
}

void FileAsync::dumpCached(const std::string& level, const std::wstring& path) {
  if (Level* found = knownLevel(level, L"dumpCached")) found->dumpCached(path);
}

void FileAsync::addEventSink(SnapshotsEventSink* sink) {
  // The check keeps a sink from being told twice when it is added twice.
  if (!sinks_.contains(sink)) sinks_.add(sink);
}

void FileAsync::removeEventSink(SnapshotsEventSink* sink) { sinks_.remove(sink); }

void FileAsync::connectUA(const std::wstring& address, const std::wstring& text) {
  uaAddress_ = address;
  uaText_ = text;
  deviceSnapshotsWait();
}

void FileAsync::disconnectUA(const std::wstring& address, const std::wstring& text) {
  uaAddress_ = address;
  uaText_ = text;
  deviceSnapshotsWait();
}

void FileAsync::deviceSnapshotsWait() {
  if (uaTraced_) return;
  uaTraced_ = true;
  plat::debugOutput(L"Snapshots: device snapshots of the plug-in rack wait for its client; nothing is sent\n");
}

bool FileAsync::waitForWrites(std::uint32_t milliseconds) {
  // Fixed at the call, so stores asked for while waiting do not prolong it. With 5 posted and 3
  // ended it waits for the count 5, even if a sink posts a sixth meanwhile.
  const std::uint64_t target = writesPosted_;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (;;) {
    plat::Msg message;
    // The count is tested before each message is taken, so none is removed once the target is
    // reached. Completions arrive through the messages dispatched here; without this loop
    // writesEnded_ could not rise while the main thread waits.
    while (writesEnded_ < target && plat::peekMessage(message, plat::PM_REMOVE)) {
      if (message.message == plat::WM_QUIT && message.hwnd == 0) {
        // The main loop's end: it stays for the main loop.
        plat::postQuitMessage(static_cast<std::int32_t>(message.wParam));
        return writesEnded_ >= target;
      }
      plat::dispatchMessage(message);
    }
    if (writesEnded_ >= target) return true;
    const auto now = std::chrono::steady_clock::now();
    // Tested after the messages are drained, so a wait of 0 ms still handles what is already there
    // before it gives up.
    if (now >= end) return false;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(end - now).count() + 1;
    // Sleeps until a message comes, but for 10 ms at most, so the count and the time limit are
    // looked at again even if nothing wakes it.
    plat::msgWaitForMultipleObjects({}, static_cast<std::uint32_t>(std::min<long long>(wait, 10)), plat::QS_ALLEVENTS);
  }
}

void FileAsync::runPasses() {
  for (const auto& [name, level] : shared_->levels) {
    Level& each = *level;
    // Each pass has its own guard, so one that fails keeps neither the other pass nor the
    // remaining levels from their turn.
    zelk::runGuarded(kCategory, L"the dynamic-update pass failed", [&] { each.dynamicUpdatePass(); });
    zelk::runGuarded(kCategory, L"the pending-record pass failed", [&] { each.pendingRecordPass(); });
  }
}

void FileAsync::completed(Completion completion) {
  switch (completion) {
    case kRead:
      // No pair is popped here: the one just read is still in the read queue and leaves it when
      // its recall is done.
      serveReadQueue();
      return;
    case kReadFail:
      // The failure is told before the queue goes on, so the sinks hear of it ahead of the recalls
      // that waited behind it.
      if (const std::optional<Pair> pair = shared_->readFail.pop())
        notify(&SnapshotsEventSink::readFailed, pair->level, pair->path, false);
      serveReadQueue();
      return;
    case kWritten:
      if (const std::optional<Pair> pair = shared_->written.pop()) {
        // Raised before the sinks are told, so a sink that calls waitForWrites from its
        // notification does not wait for the very store it is hearing about.
        ++writesEnded_;
        notify(&SnapshotsEventSink::written, pair->level, pair->path, false);
      }
      return;
    case kWriteFail:
      if (const std::optional<Pair> pair = shared_->writeFail.pop()) {
        ++writesEnded_;
        notify(&SnapshotsEventSink::writeFailed, pair->level, pair->path, false);
      }
      return;
    case kUaRead:
      notify(&SnapshotsEventSink::read, "Snapshot", uaPath_, true);
      return;
    case kUaWritten:
      notify(&SnapshotsEventSink::written, "Snapshot", uaPath_, true);
      return;
    case kUaReadFail:
      notify(&SnapshotsEventSink::readFailed, "Snapshot", uaPath_, true);
      return;
    case kUaWriteFail:
      notify(&SnapshotsEventSink::writeFailed, "Snapshot", uaPath_, true);
      return;
  }
}

// The recalls waiting in turn: each cached one is applied and told; the
// first that is not is read (again, when it was evicted since its read) and
// the queue waits for it. A snapshot whose records are bad fails alone: the
// records before the bad one stay applied, and the queue goes on.
void FileAsync::serveReadQueue() {
  // The front pair stays queued while it is recalled, so an apply made meanwhile lines up behind
  // it. With A and B cached and C not, A and B are applied and told, C is posted, and the next
  // read completion resumes at C.
  while (const std::optional<Pair> pair = shared_->read.front()) {
    bool recalled = false;
    try {
      recalled = shared_->find(pair->level)->recall(pair->path);
    } catch (...) {
      const std::wstring reason = caughtText();
      shared_->read.removeFirst(*pair);
      shared_->log(messagelog::kError, L"Read exception: " + pair->path + L". Reason: " + reason);
      notify(&SnapshotsEventSink::readFailed, pair->level, pair->path, false);
      continue;
    }
    if (!recalled) {
      postRead(*pair);
      return;
    }
    // Removed before the sinks are told: a sink that asks for another recall then finds either an
    // empty queue, and is served at once, or only the pairs truly ahead of it.
    shared_->read.removeFirst(*pair);
    notify(&SnapshotsEventSink::read, pair->level, pair->path, false);
  }
}

// The member pointer picks which of the four notifications is sent. The guard sits inside the
// loop, around each sink, so one that throws does not keep the rest from being told.
void FileAsync::notify(void (SnapshotsEventSink::*call)(const std::string&, const std::wstring&, bool),
                       const std::string& level, const std::wstring& path, bool isUA) {
  sinks_.forEach([&](SnapshotsEventSink* sink) {
    zelk::runGuarded(kCategory, L"a snapshot sink failed", [&] { (sink->*call)(level, path, isUA); });
  });
}

}  // namespace snapshots
