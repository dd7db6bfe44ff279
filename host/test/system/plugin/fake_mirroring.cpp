// A stand-in for the plug-in "Mirroring" in the host's tests: setRunning is
// written to HOST_TEST_LOG.

#include "cloudadapterclient/CloudAdapterClient.h"
#include "test_log.h"
#include "zelk/PluginObject.h"
#include "zelktest/plugin_stub.h"

namespace {

class FakeMirroring final : public zelktest::PluginStub<cloudadapterclient::CloudAdapterClient> {
public:
    FakeMirroring() : PluginStub(L"Mirroring") {}
    void setRunning(bool running) override {
        running_ = running;
        hosttest::logLine(running ? "mirroring on" : "mirroring off");
    }
    bool isRunning() override { return running_; }
    void release() override { zelk::PluginSingleton<FakeMirroring>::release(this); }

private:
    bool running_ = false;
};

}  // namespace

ZELK_EXPORT_PLUGIN(FakeMirroring)
