#pragma once

// Per-thread message queues. A thread's queue is created by its first queue
// call (getMessage, peekMessage, msgWaitForMultipleObjects, createWindow,
// setTimer, addPollSource, ensureMessageQueue) and destroyed when the thread
// ends; messages still queued then are dropped (window messages through their
// class's discard hook, see window.h).
//
// Order: messages posted by one thread to one queue are retrieved in the
// order they were posted. Retrieval order: sent messages are served first
// (run, not returned), then posted messages, then the quit request of
// postQuitMessage, then due window timers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/api.h"
#include "platform/handle.h"
#include "platform/messages.h"

namespace plat {

// Creates the calling thread's queue now if it has none (a thread that will
// be posted to calls this before it tells others it is ready).
ZELK_EXPORT void ensureMessageQueue();

// Appends a thread message (hwnd 0) to the thread's queue. "gone" when the
// thread has no queue (not yet, or no longer); "queueFull" at the limit.
ZELK_EXPORT PostResult postThreadMessage(ThreadId thread, std::uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam);

// Waits for the next posted message (serving sent messages meanwhile) and
// removes it. Returns false when it is WM_QUIT (msg.wParam holds the code),
// true for every other message.
ZELK_EXPORT bool getMessage(Msg& msg);

// Like getMessage without waiting: false when nothing is queued (and no
// timer is due). With PM_NOREMOVE the message stays queued; a due timer is
// only reported then, not restarted.
ZELK_EXPORT bool peekMessage(Msg& msg, std::uint32_t removeFlags);

// Hands a window message to its window's procedure and returns its answer.
// A thread message (hwnd 0) is not dispatched (0). A message for a destroyed
// window is dropped through its class's discard hook (0).
ZELK_EXPORT std::intptr_t dispatchMessage(const Msg& msg);

// Asks the calling thread's message loop to end: once no posted message is
// left, getMessage returns false with WM_QUIT and the code in wParam.
ZELK_EXPORT void postQuitMessage(std::int32_t exitCode);

// Waits until one of the objects is signalled, queued input matching the wake
// mask is there (posted messages, QS_POSTMESSAGE/QS_ALLPOSTMESSAGE; a due
// window timer, QS_TIMER), or the time-out passes. Sent messages are served
// while waiting. Returns WAIT_OBJECT_0 + index, WAIT_OBJECT_0 + objects.size()
// for queued input, WAIT_TIMEOUT or WAIT_FAILED. Queued input already there
// when it is called counts: call it after the queue has been emptied.
ZELK_EXPORT std::uint32_t msgWaitForMultipleObjects(std::span<Waitable* const> objects, std::uint32_t timeoutMs,
                                                    std::uint32_t wakeMask);

// Number of posted messages waiting in the calling thread's queue.
ZELK_EXPORT std::size_t queuedMessageCount();

// Limit of posted messages per queue (DEFAULT_MESSAGE_QUEUE_LIMIT); applies
// to every queue of the process. Tests lower it to reach "queueFull".
ZELK_EXPORT void setMessageQueueLimit(std::size_t limit);
ZELK_EXPORT std::size_t messageQueueLimit();

// Extra descriptors the calling thread's waits watch, such as a display
// connection. pump runs on this thread at every peek, before every blocking
// wait (so input buffered in user space is not left waiting) and when fd
// becomes readable; it must return at once when there is nothing to read,
// and typically turns input into posted messages. Returns an id for removal.
using PollSourceId = std::uint64_t;
ZELK_EXPORT PollSourceId addPollSource(int fd, std::function<void()> pump);
// The same for a descriptor watched for writable (a socket whose connect is
// under way or whose send buffer is full), or for either direction.
ZELK_EXPORT PollSourceId addPollSource(int fd, WaitDirection direction, std::function<void()> pump);
// Removes a source of the calling thread; unknown ids are ignored.
ZELK_EXPORT void removePollSource(PollSourceId id);

}  // namespace plat
