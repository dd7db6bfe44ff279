#pragma once

// The plug-in "Mirroring": mirrors the console's state to the control cloud.
// Reach it with zelk::Plugins::getPlugin(L"Mirroring") and dynamic_cast to
// cloudadapterclient::CloudAdapterClient. Main thread only.

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace cloudadapterclient {

class ZELK_EXPORT CloudAdapterClient : public zelk::Plugin {
public:
    // True starts mirroring (the plug-in reports "Activate Mirroring" and
    // starts its periodic task); false stops it ("Stopped Mirroring").
    virtual void setRunning(bool running) = 0;
    virtual bool isRunning() = 0;

protected:
    ~CloudAdapterClient() override = default;
};

}  // namespace cloudadapterclient
