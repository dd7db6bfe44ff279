/*
 * Runs a body on a new thread and lets others wait for its end and read its exit code. The handle
 * and the running thread share one State, so either may go first. The thread adopts its id and
 * name, runs the body, releases its message queue, and then publishes the exit code, the ended
 * flag and the event descriptor. Destroying the handle blocks until the thread finishes, unless
 * the thread destroys its own handle.
 */
#include "platform/thread.h"

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <exception>
#include <thread>

#include "platform/text.h"
#include "thread_queue.h"
#include "wait_support.h"

namespace plat {

namespace {

std::atomic<ThreadId> gNextThreadId{1};
thread_local ThreadId tThreadId = 0;

ThreadId newThreadId() {
    ThreadId id = gNextThreadId.fetch_add(1);
    // Zero means "no id yet" in tThreadId, so when the counter wraps to 0 that value is skipped.
    return id != 0 ? id : gNextThreadId.fetch_add(1);
}

// Cuts UTF-8 to the kernel's 15 bytes without splitting a character.
std::string threadNameBytes(const std::wstring& name) {
    std::string bytes = toUtf8(name);
    if (bytes.size() > 15) {
        std::size_t end = 15;
        // bytes[end] is the first byte cut off. With 14 ASCII letters and a two-byte character,
        // bytes[15] is a continuation byte, so end steps back to 14 and the whole character goes.
        while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
            --end;
        }
        bytes.resize(end);
    }
    return bytes;
}

}  // namespace

struct Thread::State {
    ThreadId id = 0;
    std::wstring name;
    UniqueFd endedFd = detail::makeEventFd();  // raised once, never cleared
    std::atomic<bool> ended{false};
    std::atomic<std::uint32_t> exitCode{0};
    std::thread thread;
};

ThreadId currentThreadId() {
    if (tThreadId == 0) {
        tThreadId = newThreadId();
    }
    return tThreadId;
}

void setCurrentThreadName(const std::wstring& name) {
    pthread_setname_np(pthread_self(), threadNameBytes(name).c_str());
}

Thread::Thread(std::shared_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Thread> Thread::start(const std::wstring& name, Body body) {
    auto state = std::make_shared<State>();
    state->id = newThreadId();
    state->name = name;
    state->thread = std::thread([state, body = std::move(body)]() mutable {
        tThreadId = state->id;
        setCurrentThreadName(state->name);
        std::uint32_t code = THREAD_EXIT_EXCEPTION;
        try {
            code = body();
        } catch (const std::exception& error) {
            std::fprintf(stderr, "thread %s ended by an exception: %s\n", toUtf8(state->name).c_str(), error.what());
        } catch (...) {
            std::fprintf(stderr, "thread %s ended by an unknown exception\n", toUtf8(state->name).c_str());
        }
        // Destroys what the body captured while this thread still has its queue and before anyone
        // learns that it ended.
        body = nullptr;
        // The queue goes before the handle is signalled, so whoever waited
        // for the end sees posts to this thread fail as "gone".
        detail::releaseCurrentQueue();
        // Code before flag, so a reader that sees ended also gets the final code; the descriptor
        // comes last, so a waiter it wakes finds ended set.
        state->exitCode.store(code);
        state->ended.store(true, std::memory_order_release);
        detail::raiseEventFd(state->endedFd.get());
    });
    return std::unique_ptr<Thread>(new Thread(std::move(state)));
}

Thread::~Thread() {
    if (!state_->thread.joinable()) {
        return;
    }
    if (state_->thread.get_id() == std::this_thread::get_id()) {
        state_->thread.detach();  // the thread deletes its own handle
    } else {
        state_->thread.join();
    }
}

ThreadId Thread::id() const { return state_->id; }

const std::wstring& Thread::name() const { return state_->name; }

bool Thread::hasEnded() const { return state_->ended.load(); }

std::optional<std::uint32_t> Thread::exitCode() const {
    if (!state_->ended.load()) {
        return std::nullopt;
    }
    return state_->exitCode.load();
}

// A time-out leaves the std::thread joinable, and the destructor still joins it.
bool Thread::join(std::uint32_t timeoutMs) { return waitForSingleObject(*this, timeoutMs) == WAIT_OBJECT_0; }

int Thread::waitFd() const { return state_->endedFd.get(); }

bool Thread::consumeOnWake() { return state_->ended.load(std::memory_order_acquire); }

}  // namespace plat
