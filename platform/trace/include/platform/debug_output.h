#pragma once

// The developer trace: what the modules write to the debugger output, each
// text with its module's prefix ("REVO: ...", "Status: ...") and its own line
// end. Nothing in the system reads it back; it is for the developer.
//
// Where it goes is chosen once per process by the environment variable
// ZELK_TRACE, or later by setDebugOutputDestination: unset, empty or
// "stderr" for standard error, "off" for nowhere, anything else is the path
// of a file the texts are appended to (UTF-8). Any thread may write; each
// text arrives whole.

#include <memory>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace plat {

// Writes the text as given (the caller ends its lines with "\n").
ZELK_EXPORT void debugOutput(std::wstring_view text);

// Sets the destination as ZELK_TRACE would. False when a file cannot be
// opened; the destination is then unchanged.
ZELK_EXPORT bool setDebugOutputDestination(const std::wstring& destination);

// Captures the trace in memory while it lives (for tests): texts written
// meanwhile go here instead of the destination. Captures nest; the newest
// one takes the texts.
class ZELK_EXPORT DebugOutputCapture {
public:
    DebugOutputCapture();
    ~DebugOutputCapture();
    DebugOutputCapture(const DebugOutputCapture&) = delete;
    DebugOutputCapture& operator=(const DebugOutputCapture&) = delete;

    // Everything captured so far, in the order written.
    std::wstring text() const;

    struct State;  // the trace's own; opaque here

private:
    std::shared_ptr<State> state_;
};

}  // namespace plat
