#pragma once

// Wake-ups held back to the end of a piece of work. A thread that posts to a
// thread asleep on its queue wakes it at once; a woken thread on a busy
// machine often takes the poster's processor, so a message whose handling
// posts to other threads on the way would wait for them in the middle of its
// work. While a WakeHold lives on a thread, the wake-ups its posts owe go out
// when the outermost hold on the thread ends instead, or earlier, as soon as
// the thread itself waits in any wait of the platform (message waits,
// waitForSingleObject/waitForMultipleObjects with a time-out other than 0, a
// send, a thread's join), so a holder never waits for a thread it has not
// woken yet.
//
// The messages themselves are queued at once and keep their order; a
// receiver that is awake, or woken by anyone else, takes them as usual. Only
// the hold's own wake-ups wait: posts of other threads, sends and timers
// still wake a sleeper at once. A receiver that has taken every message by
// the time a held wake-up goes out is not woken for nothing.
//
// Keep a hold to a short run of work that does not block outside the
// platform's waits (a mutex held by another thread for long, a sleep):
// the receivers of its posts wait as long as it lasts.

#include "platform/api.h"

namespace plat {

class ZELK_EXPORT WakeHold {
public:
    WakeHold();
    ~WakeHold();
    WakeHold(const WakeHold&) = delete;
    WakeHold& operator=(const WakeHold&) = delete;
};

}  // namespace plat
