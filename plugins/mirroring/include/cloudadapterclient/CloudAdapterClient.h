#pragma once

// The plug-in "Mirroring": mirrors the console's state to the control cloud.
// Reach it with cloudadapterclient::findMirroring(host). Main thread only.

#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace cloudadapterclient {

class ZELK_EXPORT CloudAdapterClient : public zelk::Plugin {
public:
    static constexpr wchar_t pluginName[] = L"Mirroring";

    // True starts mirroring (the plug-in reports "Activate Mirroring" and
    // starts its periodic task); false stops it ("Stopped Mirroring").
    virtual void setRunning(bool running) = 0;
    virtual bool isRunning() = 0;

protected:
    ~CloudAdapterClient() override = default;
};

// The loaded plug-in "Mirroring"; null when it is not loaded.
inline CloudAdapterClient* findMirroring(zelk::Plugins& host) {
    return zelk::findPlugin<CloudAdapterClient>(host);
}

}  // namespace cloudadapterclient
