#include "zelktest/message_pump.h"

#include "platform/message_queue.h"

namespace zelktest {

void pumpMessages() {
  plat::Msg msg;
  while (plat::peekMessage(msg, plat::PM_REMOVE)) {
    plat::dispatchMessage(msg);
  }
}

bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    pumpMessages();
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= end) {
      return false;
    }
    plat::msgWaitForMultipleObjects({}, 5, plat::QS_ALLEVENTS);
  }
}

void pumpFor(std::chrono::milliseconds period) {
  pumpUntil([] { return false; }, period);
}

}  // namespace zelktest
