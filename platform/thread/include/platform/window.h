#pragma once

// Windows: entries of one process-wide table, each owned by the thread that
// created it. A post or send to a window goes to its owner thread's queue and
// its procedure runs on that thread. Message-only windows are entries without
// a back end; on-screen windows attach their back-end object (display
// resources) to the same entry, so posts, sends, timers and dispatch work
// the same for both.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/api.h"
#include "platform/messages.h"

namespace plat {

using WindowProc = std::intptr_t (*)(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// Called for a message of this class's windows that is dropped undelivered
// (window destroyed, owner thread ended) so the heap object its parameters
// carry can be freed. Runs on the thread that drops it; must not block.
using DiscardHook = void (*)(const Msg& msg);

struct WindowClass {
    std::wstring name;
    WindowProc proc = nullptr;
    DiscardHook discard = nullptr;
};

// Registers a class by name (names compare without regard to ASCII case).
// False for an empty name, a null procedure or a name already registered.
ZELK_EXPORT bool registerClass(const WindowClass& windowClass);
// False when no such class exists. Existing windows keep working, but the
// class's discard hook is no longer called, so a library unregisters its
// classes before it is unloaded.
ZELK_EXPORT bool unregisterClass(const std::wstring& name);

// What an on-screen back end keeps per window. The table owns it from
// attachment until the window is destroyed (or its thread ends).
class ZELK_EXPORT WindowBackend {
public:
    virtual ~WindowBackend();
    // Called on the owner thread by destroyWindow after WM_DESTROY, while the
    // handle is still valid. Not called when the owner thread ends.
    virtual void destroyed(Hwnd hwnd);
};

// Creates a window of the class, owned by the calling thread (whose queue is
// created now), then sends it WM_CREATE with createParam in lParam; an answer
// of -1 destroys it again. Returns 0 for an unknown class or a refused create.
ZELK_EXPORT Hwnd createWindow(const std::wstring& className, std::intptr_t createParam = 0,
                              std::shared_ptr<WindowBackend> backend = {});

// On the owner thread only: sends WM_DESTROY, tells the back end, removes the
// entry and drops (through the discard hook) the messages still queued for it.
// False for an unknown window or a call from another thread.
ZELK_EXPORT bool destroyWindow(Hwnd hwnd);

ZELK_EXPORT bool isWindow(Hwnd hwnd);
// The owner thread, 0 for an unknown window.
ZELK_EXPORT ThreadId windowThreadId(Hwnd hwnd);
ZELK_EXPORT std::intptr_t windowUserData(Hwnd hwnd);
// Returns the previous value (0 for an unknown window).
ZELK_EXPORT std::intptr_t setWindowUserData(Hwnd hwnd, std::intptr_t data);
// Replaces the procedure (subclassing); returns the previous one, null for
// an unknown window.
ZELK_EXPORT WindowProc setWindowProc(Hwnd hwnd, WindowProc proc);
ZELK_EXPORT std::shared_ptr<WindowBackend> windowBackend(Hwnd hwnd);
// False for an unknown window.
ZELK_EXPORT bool setWindowBackend(Hwnd hwnd, std::shared_ptr<WindowBackend> backend);

// Appends a message for the window to its owner's queue.
ZELK_EXPORT PostResult postMessage(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// A window's owner queue, looked up once, for a thread that posts to the same
// windows again and again: a post through it skips the window table. Null
// for an unknown window. Handles are never reused, so a route never leads to
// another window. Unlike postMessage, a post through the route of a window
// destroyed since is accepted and dropped (through the discard hook) when
// its owner takes it; once the owner thread has ended it gives "gone".
class PostRoute;
//
// Every queue counts the posts it accepts (window and thread messages). A
// post through a route can hand back that count as it stood right after the
// post (*position); while routePostCount still gives the same number, nothing
// else has been posted to that thread since, so what is added to the posted
// message now still takes effect in posting order.
ZELK_EXPORT std::shared_ptr<PostRoute> findPostRoute(Hwnd hwnd);
ZELK_EXPORT PostResult postThroughRoute(const PostRoute& route, std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam, std::uint64_t* position = nullptr);
ZELK_EXPORT std::uint64_t routePostCount(const PostRoute& route);

// Runs the window's procedure on its owner thread and returns the answer. On
// the owner thread the procedure is called directly; otherwise the caller
// waits, serving messages sent to its own thread meanwhile (so two threads
// sending to each other do not deadlock). 0 when the window is unknown or its
// thread ends before answering.
ZELK_EXPORT std::intptr_t sendMessage(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam,
                                      std::intptr_t lParam);

// The answer of a window procedure for what it does not handle: WM_CLOSE
// destroys the window, everything else gives 0.
ZELK_EXPORT std::intptr_t defWindowProc(Hwnd hwnd, std::uint32_t message, std::uintptr_t wParam,
                                        std::intptr_t lParam);

// Starts or restarts timer `id` of the window: WM_TIMER (wParam = id) every
// elapseMs (at least USER_TIMER_MINIMUM). WM_TIMER is produced only when no
// other message is queued and never piles up: one due timer gives one
// message, and the next period counts from its retrieval. Returns id, or 0
// for an unknown window.
ZELK_EXPORT std::uintptr_t setTimer(Hwnd hwnd, std::uintptr_t id, std::uint32_t elapseMs);
// False when the window has no such timer.
ZELK_EXPORT bool killTimer(Hwnd hwnd, std::uintptr_t id);

// The process-wide number for a message name, in REGISTERED_MESSAGE_FIRST..
// REGISTERED_MESSAGE_LAST; the same name (ASCII case ignored) gives the same
// number. 0 for an empty name or when the range is used up.
ZELK_EXPORT std::uint32_t registerWindowMessage(const std::wstring& name);
// The number already registered for a name, 0 when none.
ZELK_EXPORT std::uint32_t registeredWindowMessage(const std::wstring& name);

}  // namespace plat
