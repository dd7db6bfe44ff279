#include "zelkhost/InProcessHost.h"

#include <sstream>

#include "host_object.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "platform/thread.h"
#include "self_test_output.h"

namespace zelkhost {

namespace {

host::HostEnvironment environmentFor(const std::filesystem::path& appDataFolder) {
    return host::fileEnvironment(plat::fromUtf8(appDataFolder.string()));
}

}  // namespace

InProcessHost::InProcessHost(const std::wstring& programFolder, const std::wstring& product,
                             const std::filesystem::path& appDataFolder, HostLog log)
    : host_(std::make_unique<host::Plugins>(environmentFor(appDataFolder), [](std::int32_t) {})) {
    if (log) {
        host_->setTrace(std::move(log));
    }
    // As StartZelk without a capacity word on its command line.
    host_->setValue(L"DSPCapacityLevel", L"0");
    host_->initialise(programFolder, plat::currentThreadId(), product, 2);
    host_->loadLibraries(programFolder + L"\\bin_release", L"*.so");
    host_->registerPlugins();
    host_->startAll();
}

InProcessHost::~InProcessHost() {
    stop();
}

InProcessHost::InProcessHost(const std::wstring& programFolder, const std::wstring& product,
                             const std::filesystem::path& appDataFolder, const std::vector<std::wstring>& modules)
    : host_(std::make_unique<host::Plugins>(environmentFor(appDataFolder), [](std::int32_t) {})) {
    host_->setValue(L"DSPCapacityLevel", L"0");
    host_->initialise(programFolder, plat::currentThreadId(), product, 2);
    for (const std::wstring& module : modules) {
        host_->loadLibraries(programFolder + L"\\bin_release", module);
    }
    host_->registerPlugins();
    host_->startAll();
}

void InProcessHost::stop(const std::function<void()>& betweenStops) {
    if (host_) {
        host_->stopAll(betweenStops);
        host_->clearPlugins();
        host_.reset();
    }
}

zelk::Plugins& InProcessHost::plugins() {
    return *host_;
}

zelk::Plugin* InProcessHost::getPlugin(const std::wstring& name) {
    return host_->getPlugin(name);
}

zelk::Attribute* InProcessHost::getAttribute(const std::string& path) {
    return host_->getAttribute(path);
}

std::vector<std::wstring> InProcessHost::loadedPlugins() {
    return host_->getLoadedPlugins();
}

PluginState InProcessHost::stateOf(const std::wstring& name) const {
    return static_cast<PluginState>(host_->stateOf(name));
}

SelfTestRun InProcessHost::testAll() {
    std::wostringstream text;
    host::SelfTestLogfileOutput output(text);
    host_->testAllPlugins(output);
    output.writeSummary();
    SelfTestRun run;
    for (const std::wstring& name : host_->getLoadedPlugins()) {
        run.counts[name] = {output.succeededCount(name), output.failedCount(name)};
    }
    run.succeeded = output.totalSucceeded();
    run.failed = output.totalFailed();
    run.text = text.str();
    return run;
}

std::ostream& operator<<(std::ostream& out, PluginState state) {
    static const char* const names[] = {
        "notLoaded",         "loading",       "loaded",   "failed", "missingDependencies",
        "missingExtensions", "notForProduct", "stopping", "stopped"};
    const auto index = static_cast<std::size_t>(state);
    return out << (index < std::size(names) ? names[index] : "unknown");
}

}  // namespace zelkhost
