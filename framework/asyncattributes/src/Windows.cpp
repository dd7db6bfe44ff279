#include "Windows.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "Message.h"
#include "Retirement.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "platform/wake_hold.h"
#include "platform/window.h"
#include "zelk/Exception.h"

namespace zelk::async {
namespace {

constexpr const wchar_t* kClassName = L"Zelk Window Class";
constexpr std::uintptr_t kRetryTimer = 0;
constexpr std::uint32_t kDefaultRetryPeriodMs = 500;

struct MainState {
  std::mutex mutex;  // guards initialisation and unload
  std::atomic<plat::Hwnd> window{0};
  std::atomic<plat::ThreadId> thread{0};
  std::atomic<std::uint32_t> retryPeriodMs{kDefaultRetryPeriodMs};
  bool classRegistered = false;
};

MainState& state() {
  static auto* instance = new MainState;
  return *instance;
}

// The thread-local slot. Its destructor is the thread's detach: the thread's
// window goes with the thread, and the messages still queued for it are
// freed through the class's discard hook.
struct ThreadWindowSlot {
  plat::Hwnd window = 0;
  ThreadWindowSlot() = default;
  ThreadWindowSlot(const ThreadWindowSlot&) = delete;
  ThreadWindowSlot& operator=(const ThreadWindowSlot&) = delete;
  ~ThreadWindowSlot() {
    if (window != 0 && plat::isWindow(window)) {
      plat::destroyWindow(window);
    }
  }
};

thread_local ThreadWindowSlot tSlot;

// Developer trace: a message's action failed on its target thread. The
// window procedure is the boundary of the caller's work, so the failure ends
// here instead of in the thread's message loop.
void traceFailure(const char* what) { std::fprintf(stderr, "ZelkAsyncAttributes: message failed: %s\n", what); }

void executeGuarded(Message& message) {
  try {
    message.execute();
  } catch (const zelk::Exception& e) {
    traceFailure(plat::toUtf8(e.getMessage()).c_str());
  } catch (const zelk::BadType&) {
    traceFailure("the value does not fit the attribute's type");
  } catch (const std::exception& e) {
    traceFailure(e.what());
  } catch (...) {
    traceFailure("unknown exception");
  }
}

void runOne(std::unique_ptr<Message> message) {
  if (!outlivedTarget(*message)) {
    executeGuarded(*message);
  }
  message.reset();
  tidyRetired();
}

// The storage the last batch run on this thread left, for the next one (a
// batch run inside another's handler makes its own).
thread_local std::vector<std::unique_ptr<Message>> tSpareTaken;

// Runs a batch's messages in order until none is left (the batch, still
// alive, counts them in flight).
void runBatch(BatchMessage& batch) {
  std::vector<std::unique_ptr<Message>> taken = std::move(tSpareTaken);
  taken.clear();
  while (batch.takeAll(taken)) {
    for (std::unique_ptr<Message>& message : taken) {
      if (!outlivedTarget(*message)) {
        executeGuarded(*message);
      }
      message.reset();
    }
    taken.clear();
  }
  tSpareTaken = std::move(taken);
}

void runMessage(std::uintptr_t wParam) {
  std::unique_ptr<Message> message = plat::takeOwned<Message>(wParam);
  if (!message) {
    return;
  }
  // The crossings this message's handlers make wake their receiving threads
  // once it is done: a receiver woken on the way would often take this
  // thread's processor in the middle of the chain of reactions (a fader's
  // value on the main thread echoes to the motor's writing thread long
  // before the mixer has the level).
  plat::WakeHold holdWakes;
  if (BatchMessage* batch = message->asBatch()) {
    runBatch(*batch);
    message.reset();
    tidyRetired();
  } else {
    runOne(std::move(message));
  }
  // This thread's queue has room again: waiting messages go out now, not
  // at the next retry.
  flushPending();
  if (isMainThread()) {
    reportRefusals();
  }
}

std::intptr_t windowProc(plat::Hwnd hwnd, std::uint32_t number, std::uintptr_t wParam, std::intptr_t lParam) {
  if (number == kMessageNumber) {
    runMessage(wParam);
    return 0;
  }
  if (number == plat::WM_TIMER && wParam == kRetryTimer && hwnd == mainWindow()) {
    flushPending();
    reportRefusals();
    return 0;
  }
  return plat::defWindowProc(hwnd, number, wParam, lParam);
}

// A message left for a window that was destroyed or whose thread ended.
void discardMessage(const plat::Msg& msg) {
  if (msg.message == kMessageNumber) {
    plat::dropOwned(msg.wParam);
  }
}

}  // namespace

plat::Hwnd mainWindow() { return state().window.load(); }

plat::Hwnd currentThreadWindow() { return tSlot.window; }

plat::Hwnd ensureThreadWindow() {
  if (tSlot.window == 0 || !plat::isWindow(tSlot.window)) {
    tSlot.window = plat::createWindow(kClassName);
  }
  return tSlot.window;
}

bool isMainThread() {
  const plat::ThreadId main = state().thread.load();
  return main != 0 && main == plat::currentThreadId();
}

bool initialize() {
  MainState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.window.load() != 0) {
    return false;
  }
  if (!s.classRegistered) {
    s.classRegistered = plat::registerClass(plat::WindowClass{kClassName, &windowProc, &discardMessage});
  }
  const plat::Hwnd window = plat::createWindow(kClassName);
  if (window == 0) {
    return false;
  }
  s.thread.store(plat::currentThreadId());
  plat::setTimer(window, kRetryTimer, s.retryPeriodMs.load());
  s.window.store(window);
  return true;
}

void shutdown() {
  MainState& s = state();
  std::lock_guard lock(s.mutex);
  const plat::Hwnd window = s.window.exchange(0);
  if (window != 0) {
    plat::killTimer(window, kRetryTimer);
    plat::destroyWindow(window);  // only succeeds on its own thread
  }
  s.thread.store(0);
  discardPending();
}

void setRetryPeriod(std::uint32_t periodMs) {
  MainState& s = state();
  s.retryPeriodMs.store(periodMs);
  const plat::Hwnd window = s.window.load();
  if (window != 0) {
    plat::setTimer(window, kRetryTimer, periodMs);
  }
}

}  // namespace zelk::async

// Process attach and detach of the library.
__attribute__((constructor)) static void loadAsyncAttributes() { zelk::async::initialize(); }
__attribute__((destructor)) static void unloadAsyncAttributes() { zelk::async::shutdown(); }
