#include "UpdateWindowThread.h"

#include "UpdateHandler.h"
#include "platform/message_queue.h"

namespace {

constexpr std::uint32_t kRunCall = plat::WM_APP + 1;
constexpr std::uint32_t kEndLoop = plat::WM_APP + 2;

}  // namespace

UpdateWindowThread::UpdateWindowThread() : ready_(plat::Event::create(plat::Event::Reset::manual, false)) {
  thread_ = plat::Thread::start(L"UpdateWindow", [this] { return loop(); });
  plat::waitForSingleObject(*ready_, plat::INFINITE);
}

UpdateWindowThread::~UpdateWindowThread() {
  (void)plat::postThreadMessage(thread_->id(), kEndLoop, 0, 0);
  thread_->join();
}

void UpdateWindowThread::post(std::function<void()> work) {
  auto* call = new std::function<void()>(std::move(work));
  if (plat::postThreadMessage(thread_->id(), kRunCall, 0, reinterpret_cast<std::intptr_t>(call)) !=
      plat::PostResult::ok) {
    delete call;
  }
}

std::uint32_t UpdateWindowThread::loop() {
  plat::ensureMessageQueue();
  ready_->set();
  plat::Msg message{};
  while (plat::getMessage(message)) {
    if (message.message == kRunCall) {
      const std::unique_ptr<std::function<void()>> call(reinterpret_cast<std::function<void()>*>(message.lParam));
      (*call)();
    } else if (message.message == kEndLoop) {
      plat::postQuitMessage(0);
    } else if (UpdateHandler* handler = handler_.load()) {
      handler->dispatch(message);
    }
  }
  return 0;
}
