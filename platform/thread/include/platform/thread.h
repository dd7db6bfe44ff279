#pragma once

// Threads with our own 32-bit identifiers, a name, an exit code and a handle
// that is signalled when the thread has ended.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/api.h"
#include "platform/handle.h"
#include "platform/messages.h"

namespace plat {

// The calling thread's identifier. Every thread, also the main thread and
// threads not started through plat::Thread, gets one on first use; numbers
// are never 0 and never reused within the process.
ZELK_EXPORT ThreadId currentThreadId();

// Names the calling thread for debuggers and `top` (cut to 15 bytes of UTF-8).
ZELK_EXPORT void setCurrentThreadName(const std::wstring& name);

// One thread. The body's return value is the exit code; an exception that
// escapes the body is reported on stderr and ends the thread with
// THREAD_EXIT_EXCEPTION. The object is the thread's handle: waitable, and
// signalled (manual reset) from the moment the body has returned.
// The thread's id is known as soon as start() returns, but its message queue
// only exists after the thread's first queue call, so a post made earlier
// fails as "gone": hand-shake with an Event where that matters.
class ZELK_EXPORT Thread : public Waitable {
public:
    using Body = std::function<std::uint32_t()>;

    // Starts the thread at once. Throws std::system_error when it cannot.
    static std::unique_ptr<Thread> start(const std::wstring& name, Body body);

    // Waits for the thread to end (the handle's owner must not outlive it).
    ~Thread() override;

    ThreadId id() const;
    const std::wstring& name() const;
    bool hasEnded() const;
    // The body's result once the thread has ended, empty while it runs.
    std::optional<std::uint32_t> exitCode() const;
    // Waits at most timeoutMs for the end; true when the thread has ended.
    bool join(std::uint32_t timeoutMs = INFINITE);

    int waitFd() const override;
    // Reads the end flag, so whatever the thread wrote before it ended is
    // visible to the waiter that woke.
    bool consumeOnWake() override;

    struct State;

private:
    explicit Thread(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

inline constexpr std::uint32_t THREAD_EXIT_EXCEPTION = 0xFFFFFFFF;

}  // namespace plat
