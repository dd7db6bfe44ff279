#pragma once

// Helpers shared by the platform thread tests: a thread that owns a window
// and runs a message loop, and a scratch folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/event.h"
#include "platform/message_queue.h"
#include "platform/thread.h"
#include "platform/window.h"

namespace plat::test {

using Clock = std::chrono::steady_clock;

inline double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Registers a class once per process (tests share the process).
inline void ensureClass(const std::wstring& name, WindowProc proc, DiscardHook discard = nullptr) {
    registerClass(WindowClass{name, proc, discard});
}

// A window procedure that answers every message with 0.
inline std::intptr_t quietProc(Hwnd, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; }

// Removes whatever earlier tests left in the calling thread's queue.
inline void drainQueue() {
    Msg msg;
    while (peekMessage(msg, PM_REMOVE)) {
    }
}

// A thread that owns one window of `className` and dispatches until WM_QUIT.
class LoopThread {
public:
    explicit LoopThread(const std::wstring& className) {
        auto ready = Event::create(Event::Reset::manual, false);
        thread_ = Thread::start(L"TestLoop", [this, className, ready]() -> std::uint32_t {
            hwnd_ = createWindow(className);
            ready->set();
            Msg msg;
            while (getMessage(msg)) {
                dispatchMessage(msg);
            }
            return static_cast<std::uint32_t>(msg.wParam);
        });
        waitForSingleObject(*ready, INFINITE);
    }
    ~LoopThread() {
        postThreadMessage(thread_->id(), WM_QUIT, 0, 0);
        thread_.reset();
    }
    Hwnd hwnd() const { return hwnd_; }
    Thread& thread() { return *thread_; }

private:
    std::atomic<Hwnd> hwnd_{0};
    std::unique_ptr<Thread> thread_;
};

class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelk-thread-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace plat::test
