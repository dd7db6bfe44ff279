#pragma once

// Hands events from the network thread to the threads that registered sinks:
// each registering thread gets one hidden message-only window of the given
// class, and every event posted to it runs there when the thread pumps its
// messages. Events wait in the window's own list as well, so that removing a
// sink can deliver what is already waiting before it goes. A message dropped
// undelivered (window gone, thread ended) frees its event through the class's
// discard hook.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/messages.h"

namespace lumnetlibrary {

class HandBack {
public:
    struct Event {
        virtual ~Event() = default;
        std::atomic<bool> taken{false};
    };
    // Runs on the window's thread for each event, once.
    using Deliver = std::function<void(plat::Hwnd window, Event& event)>;

    HandBack(std::wstring className, std::uint32_t message, Deliver deliver);
    ~HandBack();
    HandBack(const HandBack&) = delete;
    HandBack& operator=(const HandBack&) = delete;

    // On the registering thread: its window (created on first use) with one
    // more registration counted; 0 when no window can be made.
    plat::Hwnd acquire();
    // On the registering thread: delivers what waits for its window, then
    // runs forget (which removes the sink and tells whether it was there);
    // a removed sink counts one registration less, and at none the window is
    // destroyed.
    void release(const std::function<bool(plat::Hwnd)>& forget);
    // The windows that have registrations now.
    std::vector<plat::Hwnd> windows() const;
    // From any thread; the event is dropped when the window is gone or its
    // thread's queue is full.
    void post(plat::Hwnd window, std::shared_ptr<Event> event);
    void postToAll(const std::function<std::shared_ptr<Event>()>& make);

    std::uint32_t message() const { return message_; }

private:
    struct Window {
        plat::Hwnd hwnd = 0;
        int count = 0;
        std::deque<std::shared_ptr<Event>> waiting;
    };

    static std::intptr_t windowProc(plat::Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam);
    static void discard(const plat::Msg& msg);
    void deliverPosted(plat::Hwnd hwnd, const std::shared_ptr<Event>& event);
    void drain(plat::Hwnd hwnd);

    const std::wstring className_;
    const std::uint32_t message_;
    Deliver deliver_;
    bool registered_ = false;
    mutable std::mutex mutex_;
    std::map<std::uint32_t, Window> byThread_;  // by platform thread id
};

}  // namespace lumnetlibrary
