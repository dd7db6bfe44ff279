/*
 * Runs an outside server's whole life on one thread: run() makes it, starts it, pumps messages for
 * it and stops it there. The owner reaches that thread only through the Shared block's stopping
 * flag and a posted quit message. A thread that outlasts the stop limit is handed to a
 * process-wide store instead of being waited for.
 */
#include "ComServerThread.h"

#include <mutex>
#include <vector>

#include "platform/message_queue.h"
#include "platform/messages.h"
#include "zelk/HandlerGuard.h"

namespace comserver {

namespace serverthread {
constexpr std::int32_t kSysWarning = 8;
constexpr std::int32_t kSysError = 16;
constexpr wchar_t kCategory[] = L"ComServer";
// Threads of hung servers, kept to the end of the program: one that has
// ended by then is collected; one still in the server dies with the process.
class AbandonedThreads {
 public:
  ~AbandonedThreads() {
    for (std::unique_ptr<plat::Thread>& thread : threads_) {
      // Letting go of the pointer skips the Thread destructor for a thread still running; the
      // ended ones are destroyed with the vector.
      if (!thread->hasEnded()) static_cast<void>(thread.release());
    }
  }
  void keep(std::unique_ptr<plat::Thread> thread) {
    std::lock_guard<std::mutex> guard(lock_);
    threads_.push_back(std::move(thread));
  }

 private:
  std::mutex lock_;
  std::vector<std::unique_ptr<plat::Thread>> threads_;
};

AbandonedThreads& abandonedThreads() {
  static AbandonedThreads threads;
  return threads;
}

}  // namespace serverthread

ServerFactory platformServers() {
  return [] { return std::unique_ptr<ComServer>(); };
}

ComServerThread::ComServerThread(ServerFactory servers, LogPost post, std::uint32_t stopLimitMs)
    : servers_(std::move(servers)), post_(std::move(post)), stopLimitMs_(stopLimitMs) {}

ComServerThread::~ComServerThread() { stop(); }

void ComServerThread::start(zelk::Plugins& host) {
  shared_ = std::make_shared<Shared>();
  shared_->servers = servers_;
  shared_->post = post_;
  zelk::Plugins* hostObject = &host;
  // The lambda holds Shared by value and never this, but the host only as a pointer, so the host
  // must outlive the server's use of it.
  thread_ = plat::Thread::start(L"ZelkComServer", [shared = shared_, hostObject] { return run(shared, *hostObject); });
}

std::uint32_t ComServerThread::run(const std::shared_ptr<Shared>& shared, zelk::Plugins& host) {
  // Comes before the factory, so that a quit message posted while the server is still being made
  // has a queue to wait in.
  plat::ensureMessageQueue();
  const LogPost& post = shared->post;
  std::unique_ptr<ComServer> server;
  zelk::runGuarded(L"ComServer", L"the servers were not made", [&] { server = shared->servers(); });
  if (!server) {
    if (post) post(serverthread::kSysWarning, serverthread::kCategory, L"ZelkComServerInterface not registered!");
    return 0;
  }
  // Stays false unless start() returns true; a server that refused is destroyed without a call to
  // its stop().
  bool started = false;
  zelk::runGuarded(L"ComServer", L"a server did not start", [&] { started = server->start(host); });
  if (!started) {
    if (post) post(serverthread::kSysError, serverthread::kCategory, L"ZelkComServerInterface did not start");
    return 0;
  }
  plat::Msg message{};
  // The flag is tested first because stop() may have run before this loop was reached.
  while (!shared->stopping && plat::getMessage(message)) {
    plat::dispatchMessage(message);
  }
  zelk::runGuarded(L"ComServer", L"a server did not stop", [&] { server->stop(); });
  return 0;
}

void ComServerThread::stop() {
  // Nothing to do before a start or after an earlier stop, so the destructor can call this again.
  if (!thread_) {
    return;
  }
  // Both signals are needed: the flag covers a post made before the thread has a queue, and the
  // message wakes a loop already blocked in getMessage.
  shared_->stopping = true;
  plat::postThreadMessage(thread_->id(), plat::WM_QUIT, 0, 0);
  if (!thread_->join(stopLimitMs_)) {
    if (post_) {
      post_(serverthread::kSysError, serverthread::kCategory,
            L"The thread ZelkComServer did not end within " + std::to_wstring(stopLimitMs_) + L" ms");
    }
    // A hung server keeps its thread; the host goes on without waiting for it.
    serverthread::abandonedThreads().keep(std::move(thread_));
    return;
  }
  thread_.reset();
}

}  // namespace comserver
