#include "platform/message_queue.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>

#include "platform/thread.h"
#include "thread_queue.h"

namespace plat {

namespace {

std::atomic<PollSourceId> gNextSource{1};

// The descriptors of one wait, on the stack for the usual few.
class PollSet {
public:
    void add(int fd, short events) {
        if (size_ < inlineFds_.size()) {
            inlineFds_[size_] = pollfd{fd, events, 0};
        } else {
            if (more_.empty()) {
                more_.assign(inlineFds_.begin(), inlineFds_.end());
            }
            more_.push_back(pollfd{fd, events, 0});
        }
        ++size_;
    }
    pollfd* data() { return more_.empty() ? inlineFds_.data() : more_.data(); }
    std::size_t size() const { return size_; }
    pollfd& operator[](std::size_t index) { return data()[index]; }

private:
    std::array<pollfd, 8> inlineFds_{};
    std::vector<pollfd> more_;
    std::size_t size_ = 0;
};

// Polls the objects, the queue's wake-up and the poll sources once; returns
// the index of a signalled object, -1 when poll() returned without one, or
// -2 when poll() failed. A wake-up of the queue is noted here and consumed
// before the next sleep, after the work it woke the thread for.
int pollOnce(detail::ThreadQueue& queue, std::span<Waitable* const> objects, const detail::Deadline& deadline,
             const detail::Deadline& nextTimer) {
    PollSet fds;
    for (Waitable* object : objects) {
        fds.add(object->waitFd(), detail::pollEvents(object->waitDirection()));
    }
    fds.add(queue.wakeFd(), POLLIN);
    for (const detail::PollSource& source : queue.sources) {
        fds.add(source.fd, detail::pollEvents(source.direction));
    }
    int ready = ::poll(fds.data(), fds.size(), detail::pollTimeout(deadline, nextTimer));
    if (ready < 0) {
        return errno == EINTR ? -1 : -2;
    }
    if (ready == 0) {
        return -1;
    }
    if ((fds[objects.size()].revents & POLLIN) != 0) {
        queue.noteReportedWake();
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (detail::reportsSignalled(fds[i].revents) && objects[i]->consumeOnWake()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The wait behind getMessage and msgWaitForMultipleObjects.
std::uint32_t waitForInput(detail::ThreadQueue& queue, std::span<Waitable* const> objects,
                           std::uint32_t timeoutMs, std::uint32_t wakeMask) {
    if (std::find(objects.begin(), objects.end(), nullptr) != objects.end()) {
        return WAIT_FAILED;
    }
    const auto inputResult = WAIT_OBJECT_0 + static_cast<std::uint32_t>(objects.size());
    const detail::Deadline deadline = detail::deadlineAfter(timeoutMs);
    for (;;) {
        if (!queue.sources.empty()) {
            queue.pumpSources();
        }
        queue.serveSends();
        detail::Deadline nextTimer;
        switch (queue.prepareToSleep(wakeMask, &nextTimer)) {
            // A reported wake-up stays unread: the input it woke the thread
            // for runs first, and the wait that follows reads it.
            case detail::ThreadQueue::Readiness::input: return inputResult;
            case detail::ThreadQueue::Readiness::sends: continue;
            case detail::ThreadQueue::Readiness::asleep: break;
        }
        if (queue.wakeUnread()) {
            // Read before the thread is marked asleep, so a wake-up written
            // after the mark stays for the wait below: the mark is taken
            // back, and the queue looked at again once it is read.
            queue.awake();
            queue.consumeReportedWake();
            continue;
        }
        // Whoever this thread has not woken yet must not be waited for.
        detail::releaseHeldWakes();
        if (objects.empty() && queue.sources.empty() && !deadline && !nextTimer) {
            // Nothing but the queue to wait for: one read sleeps and wakes.
            queue.blockUntilWoken();
            queue.awake();
            continue;
        }
        int index = pollOnce(queue, objects, deadline, nextTimer);
        queue.awake();
        if (index >= 0) {
            return WAIT_OBJECT_0 + static_cast<std::uint32_t>(index);
        }
        if (index == -2) {
            return WAIT_FAILED;
        }
        if (detail::passed(deadline) || timeoutMs == 0) {
            queue.serveSends();
            return queue.hasInput(wakeMask) ? inputResult : WAIT_TIMEOUT;
        }
    }
}

}  // namespace

void ensureMessageQueue() { detail::currentQueue(); }

PostResult postThreadMessage(ThreadId thread, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    std::shared_ptr<detail::ThreadQueue> queue = detail::findQueue(thread);
    if (!queue) {
        return PostResult::gone;
    }
    return queue->post(detail::QueuedMsg{Msg{0, message, wParam, lParam}, nullptr});
}

bool getMessage(Msg& msg) {
    detail::ThreadQueue& queue = detail::currentQueue();
    for (;;) {
        if (peekMessage(msg, PM_REMOVE)) {
            return msg.message != WM_QUIT;
        }
        waitForInput(queue, {}, INFINITE, QS_ALLINPUT);
    }
}

bool peekMessage(Msg& msg, std::uint32_t removeFlags) {
    detail::ThreadQueue& queue = detail::currentQueue();
    if (!queue.sources.empty()) {
        queue.pumpSources();
    }
    queue.serveSends();
    return queue.take(msg, (removeFlags & PM_REMOVE) != 0);
}

void postQuitMessage(std::int32_t exitCode) { detail::currentQueue().requestQuit(exitCode); }

std::uint32_t msgWaitForMultipleObjects(std::span<Waitable* const> objects, std::uint32_t timeoutMs,
                                        std::uint32_t wakeMask) {
    return waitForInput(detail::currentQueue(), objects, timeoutMs, wakeMask);
}

std::size_t queuedMessageCount() {
    detail::ThreadQueue* queue = detail::currentQueueIfAny();
    return queue == nullptr ? 0 : queue->postedCount();
}

void setMessageQueueLimit(std::size_t limit) { detail::setQueueLimit(limit); }

std::size_t messageQueueLimit() { return detail::queueLimit(); }

PollSourceId addPollSource(int fd, std::function<void()> pump) {
    return addPollSource(fd, WaitDirection::readable, std::move(pump));
}

PollSourceId addPollSource(int fd, WaitDirection direction, std::function<void()> pump) {
    PollSourceId id = gNextSource.fetch_add(1);
    detail::currentQueue().sources.push_back(
        detail::PollSource{id, fd, direction, std::make_shared<const std::function<void()>>(std::move(pump))});
    return id;
}

void removePollSource(PollSourceId id) {
    detail::ThreadQueue* queue = detail::currentQueueIfAny();
    if (queue != nullptr) {
        std::erase_if(queue->sources, [id](const detail::PollSource& s) { return s.id == id; });
    }
}

}  // namespace plat
