#pragma once

// SIGTERM, SIGINT and SIGHUP as a handle the main loop waits on, so a request
// to end stops the plug-ins in order instead of killing them mid-work.

#include "platform/handle.h"

namespace host {

class TerminationSignals final : public plat::Waitable {
public:
    // Blocks the signals for this thread and every thread started after it;
    // call before any other thread exists.
    TerminationSignals();
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    int waitFd() const override { return fd_.get(); }
    bool consumeOnWake() override;

private:
    plat::UniqueFd fd_;
};

}  // namespace host
