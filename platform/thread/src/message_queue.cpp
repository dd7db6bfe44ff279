#include "platform/message_queue.h"

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/thread.h"
#include "thread_queue.h"

namespace plat {

namespace {

std::atomic<PollSourceId> gNextSource{1};

// Polls the objects, the queue's flags and the poll sources once; returns
// the index of a signalled object, -1 when poll() returned without one, or
// -2 when poll() failed.
int pollOnce(detail::ThreadQueue& queue, std::span<Waitable* const> objects, bool watchPosts,
             const detail::Deadline& deadline, const detail::Deadline& nextTimer) {
    std::vector<pollfd> fds;
    fds.reserve(objects.size() + 2 + queue.sources.size());
    detail::appendObjects(fds, objects);
    fds.push_back(pollfd{queue.sendFd(), POLLIN, 0});
    fds.push_back(pollfd{watchPosts ? queue.postFd() : -1, POLLIN, 0});
    for (const detail::PollSource& source : queue.sources) {
        fds.push_back(pollfd{source.fd, POLLIN, 0});
    }
    int ready = ::poll(fds.data(), fds.size(), detail::pollTimeout(deadline, nextTimer));
    if (ready < 0) {
        return errno == EINTR ? -1 : -2;
    }
    return ready > 0 ? detail::firstSignalled(fds, objects) : -1;
}

// The wait behind getMessage and msgWaitForMultipleObjects.
std::uint32_t waitForInput(detail::ThreadQueue& queue, std::span<Waitable* const> objects,
                           std::uint32_t timeoutMs, std::uint32_t wakeMask) {
    if (std::find(objects.begin(), objects.end(), nullptr) != objects.end()) {
        return WAIT_FAILED;
    }
    const auto inputResult = WAIT_OBJECT_0 + static_cast<std::uint32_t>(objects.size());
    const detail::Deadline deadline = detail::deadlineAfter(timeoutMs);
    const bool watchPosts = (wakeMask & (QS_POSTMESSAGE | QS_ALLPOSTMESSAGE)) != 0;
    for (;;) {
        queue.pumpSources();
        queue.serveSends();
        detail::Deadline nextTimer;
        if (queue.hasInput(wakeMask, &nextTimer)) {
            return inputResult;
        }
        int index = pollOnce(queue, objects, watchPosts, deadline, nextTimer);
        if (index >= 0) {
            return WAIT_OBJECT_0 + static_cast<std::uint32_t>(index);
        }
        if (index == -2) {
            return WAIT_FAILED;
        }
        if (detail::passed(deadline) || timeoutMs == 0) {
            queue.serveSends();
            return queue.hasInput(wakeMask, &nextTimer) ? inputResult : WAIT_TIMEOUT;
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
    PollSourceId id = gNextSource.fetch_add(1);
    detail::currentQueue().sources.push_back(detail::PollSource{id, fd, std::move(pump)});
    return id;
}

void removePollSource(PollSourceId id) {
    detail::ThreadQueue* queue = detail::currentQueueIfAny();
    if (queue != nullptr) {
        std::erase_if(queue->sources, [id](const detail::PollSource& s) { return s.id == id; });
    }
}

}  // namespace plat
