// A stand-in for the plug-in "Mirroring" in the host's tests: setRunning is
// written to HOST_TEST_LOG.

#include "cloudadapterclient/CloudAdapterClient.h"
#include "test_log.h"

namespace {

// Keeps one flag and logs every setRunning call, repeated values included, so a log shows calls
// rather than changes. The other overrides are inert, with start reporting success. GetPlugin
// creates the single object and release destroys it.
class FakeMirroring final : public cloudadapterclient::CloudAdapterClient {
public:
    void setRunning(bool running) override {
        running_ = running;
        hosttest::logLine(running ? "mirroring on" : "mirroring off");
    }
    bool isRunning() override { return running_; }
    PluginDependencies dependencies() override { return {}; }
    bool start(zelk::Plugins&) override { return true; }
    void stop() override {}
    void release() override;
    std::wstring name() override { return L"Mirroring"; }
    PluginVersion version() override { return makePluginVersion(); }
    void search(zelk::ConstSearch&) const override {}
    void search(zelk::Search&) override {}
    const zelk::GenericItem* getRoot() const override { return nullptr; }
    zelk::GenericItem* getRoot() override { return nullptr; }
    void selfTest(zelk::SelfTest&, zelk::Plugins&) override {}
    void resume() override {}
    void prepareHibernate(std::int32_t) override {}

private:
    bool running_ = false;
};

FakeMirroring* instance = nullptr;

void FakeMirroring::release() {
    // instance is a namespace variable, not a member, so it can still be cleared after the delete;
    // the next GetPlugin then builds a new object with running_ false.
    delete this;
    instance = nullptr;
}

}  // namespace

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
    if (instance == nullptr) {
        instance = new FakeMirroring();
    }
    *plugin = instance;
    return plugin;
}
