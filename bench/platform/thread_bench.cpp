// Cost of the message path every cross-thread step of the system takes: a
// post to a window on another thread and the answer posted back, and a post
// to a window of the same thread taken and dispatched at once.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window.h"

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

}  // namespace

BENCHMARK_MAIN();
