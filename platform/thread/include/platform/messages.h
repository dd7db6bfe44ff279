#pragma once

// The message vocabulary of the platform layer: numbers, flags and the wait
// results the subsystems above expect from a Windows-shaped message system.

#include <cstddef>
#include <cstdint>

namespace plat {

// Our own 32-bit thread identifier (never 0); see currentThreadId().
using ThreadId = std::uint32_t;

// A window handle. Handles come from a 64-bit counter and are never reused,
// so a stale handle can only fail, never reach a newer window. 0 is no window.
using Hwnd = std::uint64_t;

// One queued message. wParam/lParam often carry heap pointers.
struct Msg {
    Hwnd hwnd = 0;  // 0 for a thread message
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Why a post did (not) reach its queue. "queueFull" is temporary: keep the
// message and retry. "gone" is final: the window or thread no longer exists
// (or never had a queue), so a retry can never succeed.
enum class PostResult { ok, queueFull, gone };

inline constexpr std::uint32_t WM_NULL = 0x0000;
inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_KEYUP = 0x0101;
inline constexpr std::uint32_t WM_CHAR = 0x0102;
inline constexpr std::uint32_t WM_TIMER = 0x0113;
inline constexpr std::uint32_t WM_POWERBROADCAST = 0x0218;
inline constexpr std::uint32_t WM_USER = 0x0400;
inline constexpr std::uint32_t WM_APP = 0x8000;

// Registered message numbers (registerWindowMessage) lie in this range.
inline constexpr std::uint32_t REGISTERED_MESSAGE_FIRST = 0xC000;
inline constexpr std::uint32_t REGISTERED_MESSAGE_LAST = 0xFFFF;

// peekMessage flags.
inline constexpr std::uint32_t PM_NOREMOVE = 0x0000;
inline constexpr std::uint32_t PM_REMOVE = 0x0001;

// Wake masks of msgWaitForMultipleObjects.
inline constexpr std::uint32_t QS_KEY = 0x0001;
inline constexpr std::uint32_t QS_MOUSEMOVE = 0x0002;
inline constexpr std::uint32_t QS_MOUSEBUTTON = 0x0004;
inline constexpr std::uint32_t QS_POSTMESSAGE = 0x0008;
inline constexpr std::uint32_t QS_TIMER = 0x0010;
inline constexpr std::uint32_t QS_PAINT = 0x0020;
inline constexpr std::uint32_t QS_SENDMESSAGE = 0x0040;
inline constexpr std::uint32_t QS_HOTKEY = 0x0080;
inline constexpr std::uint32_t QS_ALLPOSTMESSAGE = 0x0100;
inline constexpr std::uint32_t QS_INPUT = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON;
inline constexpr std::uint32_t QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY;
inline constexpr std::uint32_t QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE;

// Time-outs are milliseconds; INFINITE waits for ever.
inline constexpr std::uint32_t INFINITE = 0xFFFFFFFF;

// Results of the waits: WAIT_OBJECT_0 + index of the handle that woke the
// wait (for msgWaitForMultipleObjects, + the handle count for queued input).
inline constexpr std::uint32_t WAIT_OBJECT_0 = 0x00000000;
inline constexpr std::uint32_t WAIT_TIMEOUT = 0x00000102;
inline constexpr std::uint32_t WAIT_FAILED = 0xFFFFFFFF;

// The smallest window-timer period; shorter requests are raised to it.
inline constexpr std::uint32_t USER_TIMER_MINIMUM = 10;

// Default limit of posted messages waiting in one thread's queue.
inline constexpr std::size_t DEFAULT_MESSAGE_QUEUE_LIMIT = 10000;

}  // namespace plat
