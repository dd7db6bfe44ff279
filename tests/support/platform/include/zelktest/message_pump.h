#pragma once

// Running the calling thread's messages, as the main loop would: the
// asynchronous library delivers every cross-thread set and fire there.

#include <chrono>
#include <functional>

namespace zelktest {

// Dispatches every message waiting now.
void pumpMessages();
// Dispatches messages until done() holds or the limit has passed; false on
// the limit.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));
// Dispatches messages for the whole period (to show that nothing arrives).
void pumpFor(std::chrono::milliseconds period);

}  // namespace zelktest
