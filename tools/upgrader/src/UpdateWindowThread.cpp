#include "UpdateWindowThread.h"

#include <thread>

#include "UpdateHandler.h"
#include "platform/message_queue.h"
#include "platform/owned_post.h"

namespace {

constexpr std::uint32_t kRunCall = plat::WM_APP + 1;
constexpr std::uint32_t kEndLoop = plat::WM_APP + 2;

}  // namespace

UpdateWindowThread::UpdateWindowThread() : ready_(plat::Event::create(plat::Event::Reset::manual, false)) {
  thread_ = plat::Thread::start(L"UpdateWindow", [this] { return loop(); });
  plat::waitForSingleObject(*ready_, plat::INFINITE);
}

UpdateWindowThread::~UpdateWindowThread() {
  // A full queue empties as the loop works: retry until the end is in.
  while (plat::postThreadMessage(thread_->id(), kEndLoop, 0, 0) == plat::PostResult::queueFull) {
    std::this_thread::yield();
  }
  thread_->join();
}

void UpdateWindowThread::post(std::function<void()> work) {
  auto call = std::make_unique<std::function<void()>>(std::move(work));
  // Not posted (queue full, thread gone): the work is dropped here.
  (void)plat::postThreadOwned(thread_->id(), kRunCall, call);
}

std::uint32_t UpdateWindowThread::loop() {
  plat::ensureMessageQueue();
  ready_->set();
  plat::Msg message{};
  while (plat::getMessage(message)) {
    if (message.message == kRunCall) {
      if (const auto call = plat::takeOwned<std::function<void()>>(message.wParam)) {
        (*call)();
      }
    } else if (message.message == kEndLoop) {
      plat::postQuitMessage(0);
    } else if (UpdateHandler* handler = handler_.load()) {
      handler->dispatch(message);
    } else if (message.message == UpdateHandler::coreActionMessage) {
      plat::dropOwned(message.wParam);
    }
  }
  // Calls and core actions posted after the end are dropped with what they carry.
  while (plat::peekMessage(message, plat::PM_REMOVE)) {
    if (message.message == kRunCall || message.message == UpdateHandler::coreActionMessage) {
      plat::dropOwned(message.wParam);
    }
  }
  return 0;
}
