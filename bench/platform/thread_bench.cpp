// Cost of the message path every cross-thread step of the system takes: a
// post to a window on another thread and the answer posted back, and a post
// to a window of the same thread taken and dispatched at once. Each runs
// beside its floor: a raw eventfd ping-pong between two threads, and a mutex
// with a deque and an indirect call on one thread.

#include <benchmark/benchmark.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window.h"
#include "zelkbench/Ratios.h"

namespace {

using namespace plat;

// Answers WM_USER by posting WM_USER + 1 to the thread named in wParam.
std::intptr_t echoProc(Hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    if (message == WM_USER) {
        postThreadMessage(static_cast<ThreadId>(wParam), WM_USER + 1, 0, 0);
    }
    return 0;
}

std::intptr_t countingProc(Hwnd, std::uint32_t message, std::uintptr_t, std::intptr_t lParam) {
    if (message == WM_USER) {
        ++*reinterpret_cast<std::int64_t*>(lParam);
    }
    return 0;
}

void registerClasses() {
    registerClass(WindowClass{L"BenchEcho", echoProc, nullptr});
    registerClass(WindowClass{L"BenchCount", countingProc, nullptr});
}

void PostRoundTripBetweenThreads(benchmark::State& state) {
    registerClasses();
    ensureMessageQueue();
    Hwnd echo = 0;
    auto ready = Event::create(Event::Reset::manual, false);
    auto thread = Thread::start(L"BenchEcho", [&] {
        echo = createWindow(L"BenchEcho");
        ready->set();
        Msg msg;
        while (getMessage(msg)) {
            dispatchMessage(msg);
        }
        return 0u;
    });
    waitForSingleObject(*ready, INFINITE);
    const auto self = static_cast<std::uintptr_t>(currentThreadId());
    Msg reply;
    for (auto _ : state) {
        postMessage(echo, WM_USER, self, 0);
        getMessage(reply);
        benchmark::DoNotOptimize(reply);
    }
    postThreadMessage(thread->id(), WM_QUIT, 0, 0);
    thread->join();
}
BENCHMARK(PostRoundTripBetweenThreads)->UseRealTime();

// The floor of a cross-thread round trip: each side blocks in read() on its
// own eventfd and wakes the other with one write().
void EventFdPingPong(benchmark::State& state) {
    const int ping = ::eventfd(0, EFD_CLOEXEC);
    const int pong = ::eventfd(0, EFD_CLOEXEC);
    std::thread echo([&] {
        std::uint64_t value = 0;
        while (::read(ping, &value, sizeof value) == sizeof value && value != 2) {
            value = 1;
            [[maybe_unused]] auto written = ::write(pong, &value, sizeof value);
        }
    });
    std::uint64_t value = 1;
    for (auto _ : state) {
        value = 1;
        [[maybe_unused]] auto written = ::write(ping, &value, sizeof value);
        [[maybe_unused]] auto got = ::read(pong, &value, sizeof value);
        benchmark::DoNotOptimize(value);
    }
    value = 2;
    [[maybe_unused]] auto written = ::write(ping, &value, sizeof value);
    echo.join();
    ::close(ping);
    ::close(pong);
}
BENCHMARK(EventFdPingPong)->UseRealTime();

void PostAndDispatchOnOneThread(benchmark::State& state) {
    registerClasses();
    Hwnd window = createWindow(L"BenchCount");
    std::int64_t count = 0;
    Msg msg;
    for (auto _ : state) {
        postMessage(window, WM_USER, 0, reinterpret_cast<std::intptr_t>(&count));
        peekMessage(msg, PM_REMOVE);
        dispatchMessage(msg);
    }
    destroyWindow(window);
    state.counters["dispatched"] = static_cast<double>(count);
}
BENCHMARK(PostAndDispatchOnOneThread);

// The floor of a same-thread post and dispatch: the same message pushed to a
// deque under a mutex, popped under it, and handed to a procedure through a
// pointer.
struct MinimalQueue {
    std::mutex mutex;
    std::deque<Msg> messages;
    WindowProc proc = countingProc;
};

void MutexAndDeque(benchmark::State& state) {
    auto queue = std::make_unique<MinimalQueue>();
    std::int64_t count = 0;
    Msg msg;
    for (auto _ : state) {
        {
            std::lock_guard lock(queue->mutex);
            queue->messages.push_back(Msg{1, WM_USER, 0, reinterpret_cast<std::intptr_t>(&count)});
        }
        {
            std::lock_guard lock(queue->mutex);
            msg = queue->messages.front();
            queue->messages.pop_front();
        }
        WindowProc proc = queue->proc;
        benchmark::DoNotOptimize(proc);
        proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
    state.counters["dispatched"] = static_cast<double>(count);
}
BENCHMARK(MutexAndDeque);

}  // namespace

int main(int argc, char** argv) {
    return zelkbench::runWithRatios(argc, argv,
                                    {{"PostRoundTripBetweenThreads/real_time", "EventFdPingPong/real_time"},
                                     {"PostAndDispatchOnOneThread", "MutexAndDeque"}},
                                    zelkbench::Clock::kReal, zelkbench::Pick::kBest);
}
