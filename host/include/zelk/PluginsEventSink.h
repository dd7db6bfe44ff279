#pragma once

// The start-progress listener of the host's plug-in table: the splash and
// plug-ins windows implement it. The host holds at most one and calls it on
// its main thread while it loads, starts, stops or unloads plug-ins; an
// implementation only posts to its own window thread.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "zelk/PluginInfo.h"

namespace zelk {

class ZELK_EXPORT PluginsEventSink {
public:
    virtual ~PluginsEventSink() = default;
    // Before the host fetches the plug-in object of a library.
    virtual void libraryLoading() = 0;
    // After a new plug-in was registered; module is the library's base address.
    virtual void pluginRegistered(const std::wstring& name, const PluginVersion& version,
                                  std::uintptr_t module) = 0;
    virtual void pluginStarting(const std::wstring& name) = 0;
    // After a start attempt, whatever its outcome (states as the host's table).
    virtual void pluginStarted(const std::wstring& name, std::int32_t& state) = 0;
    // Just before a single plug-in is stopped and unloaded on request.
    virtual void pluginStopping(const std::wstring& name) = 0;
    // Missing extensions found after a start, or stopped and unloaded.
    virtual void pluginStateChanged(const std::wstring& name, std::int32_t& state) = 0;
    virtual void allPluginsStarted() = 0;
};

}  // namespace zelk
