#pragma once

// Auto-reset waitable timers on timerfd: signalled at the first due time and
// then every period; a wake consumes all expirations so far, so a slow
// waiter sees one signal, not a burst.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/api.h"
#include "platform/handle.h"

namespace plat {

class ZELK_EXPORT WaitableTimer : public Waitable {
public:
    // Creates an unnamed timer, or creates-or-opens a named one within the
    // process. Throws std::system_error when no descriptor is left.
    static std::shared_ptr<WaitableTimer> create(const std::wstring& name = {}, bool* existed = nullptr);

    ~WaitableTimer() override;

    // Arms the timer: first signal after firstDue (0 or less: at once), then
    // every periodMs (0: once). Re-arming replaces the previous setting and
    // clears a pending signal. False when the system refuses.
    bool set(std::chrono::microseconds firstDue, std::uint32_t periodMs);
    // Disarms the timer and clears a pending signal.
    void cancel();

    int waitFd() const override { return fd_.get(); }
    bool consumeOnWake() override;

    WaitableTimer();  // use create()

private:
    UniqueFd fd_;
    std::wstring name_;
};

}  // namespace plat
