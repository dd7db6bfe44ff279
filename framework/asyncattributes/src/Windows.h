#pragma once

// The library's windows: the main window of the thread that loaded the
// library (it runs sets and fires, and retries waiting messages on its
// timer) and one thread window per subscribing thread (it runs deliveries to
// that thread's receivers). All are message-only windows of the class
// "Zelk Window Class" with the same procedure.

#include <cstdint>

#include "platform/messages.h"

namespace zelk::async {

// The main window, 0 before initialisation and after unload.
plat::Hwnd mainWindow();

// The calling thread's window, 0 when it has none.
plat::Hwnd currentThreadWindow();
// The calling thread's window, made now when it has none (0 only when the
// platform refuses to make one).
plat::Hwnd ensureThreadWindow();

bool isMainThread();

// Load (idempotent; false when it had been done already) and unload.
bool initialize();
void shutdown();

void setRetryPeriod(std::uint32_t periodMs);

}  // namespace zelk::async
