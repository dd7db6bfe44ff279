#include "platform/handle.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "thread_queue.h"
#include "wait_support.h"

namespace plat {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset(other.release());
    }
    return *this;
}

UniqueFd::~UniqueFd() { reset(); }

int UniqueFd::release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

Waitable::~Waitable() = default;

WaitDirection Waitable::waitDirection() const { return WaitDirection::readable; }

namespace detail {

Deadline deadlineAfter(std::uint32_t timeoutMs) {
    if (timeoutMs == INFINITE) {
        return std::nullopt;
    }
    return Clock::now() + std::chrono::milliseconds(timeoutMs);
}

int pollTimeout(const Deadline& first, const Deadline& second) {
    Deadline nearest = first;
    if (second && (!nearest || *second < *nearest)) {
        nearest = second;
    }
    if (!nearest) {
        return -1;
    }
    auto left = *nearest - Clock::now();
    if (left <= Clock::duration::zero()) {
        return 0;
    }
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    return ms > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(ms);
}

bool passed(const Deadline& deadline) { return deadline && Clock::now() >= *deadline; }

UniqueFd makeEventFd() {
    int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    return UniqueFd(fd);
}

void raiseEventFd(int fd) {
    std::uint64_t one = 1;
    // Only fails when the counter would overflow, which a flag never reaches.
    [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
}

void clearEventFd(int fd) {
    std::uint64_t value = 0;
    [[maybe_unused]] auto got = ::read(fd, &value, sizeof value);
}

short pollEvents(WaitDirection direction) {
    switch (direction) {
        case WaitDirection::writable: return POLLOUT;
        case WaitDirection::either: return POLLIN | POLLOUT;
        case WaitDirection::readable: break;
    }
    return POLLIN;
}

bool fillObjects(std::span<pollfd> fds, std::span<Waitable* const> objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i] == nullptr) {
            return false;
        }
        fds[i] = pollfd{objects[i]->waitFd(), pollEvents(objects[i]->waitDirection()), 0};
    }
    return true;
}

int firstSignalled(std::span<const pollfd> fds, std::span<Waitable* const> objects) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (reportsSignalled(fds[i].revents) && objects[i]->consumeOnWake()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace detail

std::uint32_t waitForSingleObject(Waitable& object, std::uint32_t timeoutMs) {
    Waitable* one[] = {&object};
    return waitForMultipleObjects(one, timeoutMs);
}

std::uint32_t waitForMultipleObjects(std::span<Waitable* const> objects, std::uint32_t timeoutMs) {
    if (objects.empty() && timeoutMs == INFINITE) {
        return WAIT_FAILED;
    }
    // A wait for a few objects, the usual one, costs the heap nothing.
    constexpr std::size_t kOnStack = 16;
    std::array<pollfd, kOnStack> few;
    std::vector<pollfd> many;
    if (objects.size() > kOnStack) {
        many.resize(objects.size());
    }
    const std::span<pollfd> fds =
        objects.size() > kOnStack ? std::span<pollfd>(many) : std::span<pollfd>(few.data(), objects.size());
    if (!detail::fillObjects(fds, objects)) {
        return WAIT_FAILED;
    }
    if (timeoutMs != 0) {
        // Whoever this thread has not woken yet must not be waited for.
        detail::releaseHeldWakes();
    }
    const detail::Deadline deadline = detail::deadlineAfter(timeoutMs);
    for (;;) {
        int ready = ::poll(fds.data(), fds.size(), detail::pollTimeout(deadline));
        if (ready < 0 && errno != EINTR) {
            return WAIT_FAILED;
        }
        if (ready > 0) {
            int index = detail::firstSignalled(fds, objects);
            if (index >= 0) {
                return WAIT_OBJECT_0 + static_cast<std::uint32_t>(index);
            }
        }
        if (detail::passed(deadline) || (ready == 0 && timeoutMs == 0)) {
            return WAIT_TIMEOUT;
        }
    }
}

}  // namespace plat
