#pragma once

// Small helpers shared by the waits: deadlines, poll() time-outs and the
// eventfd used as a level-triggered "something is there" flag.

#include <poll.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/handle.h"

namespace plat::detail {

using Clock = std::chrono::steady_clock;
using Deadline = std::optional<Clock::time_point>;  // empty: no limit

Deadline deadlineAfter(std::uint32_t timeoutMs);

// The poll() time-out (ms, rounded up so a wait never ends early) until the
// earlier of two deadlines; -1 when neither is set.
int pollTimeout(const Deadline& first, const Deadline& second = {});

bool passed(const Deadline& deadline);

// A non-blocking eventfd; throws std::system_error when none is left.
UniqueFd makeEventFd();
// Makes the eventfd readable / unreadable.
void raiseEventFd(int fd);
void clearEventFd(int fd);

// The poll() events for a direction.
short pollEvents(WaitDirection direction);
// Whether poll()'s answer for a descriptor signals its object.
inline bool reportsSignalled(short revents) { return (revents & (POLLIN | POLLOUT | POLLERR | POLLHUP)) != 0; }

// Fills fds (as many as objects) with one pollfd per object; false when an
// object is null.
bool fillObjects(std::span<pollfd> fds, std::span<Waitable* const> objects);

// The first object (lowest index) that poll() reported and that consumed its
// signal, or -1 when none did.
int firstSignalled(std::span<const pollfd> fds, std::span<Waitable* const> objects);

}  // namespace plat::detail
