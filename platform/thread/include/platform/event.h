#pragma once

// Events on eventfd. A manual-reset event stays signalled until reset; an
// auto-reset event releases exactly one waiter per set() and is then
// unsignalled again. Named events are shared within the process: creating a
// name that exists opens the existing event.

#include <memory>
#include <mutex>
#include <string>

#include "platform/api.h"
#include "platform/handle.h"

namespace plat {

class ZELK_EXPORT Event : public Waitable {
public:
    enum class Reset { manual, automatic };

    // Creates an unnamed event, or creates-or-opens a named one (an opened
    // event keeps its own reset kind and state; *existed tells which).
    // Throws std::system_error when no descriptor is left.
    static std::shared_ptr<Event> create(Reset reset, bool initiallySet, const std::wstring& name = {},
                                         bool* existed = nullptr);
    // The live event of that name, null when none.
    static std::shared_ptr<Event> open(const std::wstring& name);

    ~Event() override;

    void set();
    void reset();
    bool isSet() const;
    Reset resetKind() const { return reset_; }

    int waitFd() const override { return fd_.get(); }
    bool consumeOnWake() override;

    Event(Reset reset, bool initiallySet);  // use create()

private:
    Reset reset_;
    UniqueFd fd_;
    mutable std::mutex mutex_;
    bool signalled_ = false;
    std::wstring name_;
};

}  // namespace plat
