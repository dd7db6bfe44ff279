#pragma once

// Owned file descriptors and the one waiting primitive of the platform layer:
// every waitable object (thread, event, waitable timer, change notification)
// is a file descriptor plus a rule for what a wake-up consumes, so any set of
// them can be waited on together with one poll().

#include <cstdint>
#include <span>

#include "platform/api.h"
#include "platform/messages.h"

namespace plat {

// Sole owner of one file descriptor; closes it on destruction.
class ZELK_EXPORT UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd();

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    explicit operator bool() const { return valid(); }
    int release();
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

// What a wait watches a descriptor for.
enum class WaitDirection { readable, writable, either };

// A view of something a thread can wait for. The object stays owned by
// whoever created it; the waits only borrow it.
class ZELK_EXPORT Waitable {
public:
    virtual ~Waitable();

    // The descriptor that poll() reports ready while the object is signalled.
    virtual int waitFd() const = 0;

    // Whether the object is signalled while waitFd() is readable (events,
    // threads, timers), writable (a socket's connect done or room to send),
    // or either. An error or hang-up on the descriptor signals it too.
    virtual WaitDirection waitDirection() const;

    // Called after poll() reported waitFd() readable. Returns true when this
    // waiter now holds the signal (an auto-reset object consumes it here);
    // false when another waiter took it first, so the wait goes on.
    virtual bool consumeOnWake() = 0;
};

// A descriptor owned elsewhere (a socket, a pipe) seen as a waitable object:
// signalled while it is ready in the direction given. Nothing is consumed by
// a wake-up; the owner reads or writes to change its state.
class ZELK_EXPORT DescriptorWait final : public Waitable {
public:
    DescriptorWait(int fd, WaitDirection direction) : fd_(fd), direction_(direction) {}
    int waitFd() const override { return fd_; }
    WaitDirection waitDirection() const override { return direction_; }
    bool consumeOnWake() override { return true; }

private:
    int fd_;
    WaitDirection direction_;
};

// Waits until the object is signalled or the time-out (ms, INFINITE) passes.
// Returns WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED (poll() failed).
ZELK_EXPORT std::uint32_t waitForSingleObject(Waitable& object, std::uint32_t timeoutMs);

// Waits until any one object is signalled; the lowest index wins when several
// are. Returns WAIT_OBJECT_0 + index, WAIT_TIMEOUT or WAIT_FAILED (also for an
// empty set with an infinite time-out, or a null entry).
ZELK_EXPORT std::uint32_t waitForMultipleObjects(std::span<Waitable* const> objects, std::uint32_t timeoutMs);

}  // namespace plat
