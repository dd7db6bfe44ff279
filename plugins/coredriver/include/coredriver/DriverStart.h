#pragma once

// A core driver plug-in's start: an exception out of it ends the start with
// its reason in the log ("The core driver cannot start: ...") and false, so
// the host sees a plug-in that did not start rather than an exception.

#include <functional>
#include <string>

namespace coredriver {

bool startLoggingFailures(const std::function<bool()>& start, const std::function<void(const std::wstring&)>& log);

}  // namespace coredriver
