#include "zelk/ThreadOwnership.h"

#include <atomic>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include "exceptionhandler/ExceptionHandler.h"
#include "platform/text.h"
#include "platform/debug_output.h"

namespace zelk {

namespace {

struct WrongThread {};

// The fault with the call stack that made it, so the trace names the caller.
void traceAndAbort(const char* what) {
  std::wstring text = L"thread check: " + plat::fromUtf8(what) +
                      L" on a thread that does not own the listener list";
  try {
    auto stack = exceptionhandler::ExceptionHandler::create(typeid(WrongThread), text);
    for (std::wstring line = stack->getFirstCallStackLine(); !line.empty(); line = stack->getNextCallStackLine()) {
      text += L"\n    " + line;
    }
  } catch (const std::exception&) {
    // The fault alone is still worth the trace.
  }
  plat::debugOutput(text);
  std::abort();
}

std::atomic<ThreadCheckHandler> gHandler{nullptr};

}  // namespace

ThreadCheckHandler setThreadCheckHandler(ThreadCheckHandler handler) { return gHandler.exchange(handler); }

namespace detail {

void reportWrongThread(const char* what) {
  const ThreadCheckHandler handler = gHandler.load();
  (handler != nullptr ? handler : traceAndAbort)(what);
}

}  // namespace detail
}  // namespace zelk
