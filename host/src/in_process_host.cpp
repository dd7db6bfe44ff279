#include "zelkhost/InProcessHost.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <system_error>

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

// The host's start listener that hands each start on to the caller.
class InProcessStartListener final : public zelk::PluginsEventSink {
public:
    InProcessStartListener(zelk::Plugins& host, PluginStarted started) : host_(host), started_(std::move(started)) {}
    void libraryLoading() override {}
    void pluginRegistered(const std::wstring&, const PluginVersion&, std::uintptr_t) override {}
    void pluginStarting(const std::wstring&) override {}
    void pluginStarted(const std::wstring& name, std::int32_t&) override { started_(host_, name); }
    void pluginStopping(const std::wstring&) override {}
    void pluginStateChanged(const std::wstring&, std::int32_t&) override {}
    void allPluginsStarted() override {}

private:
    zelk::Plugins& host_;
    PluginStarted started_;
};

void nameDataDrive(const std::filesystem::path& appDataFolder) {
    // One this door named for an earlier host of the process gives way: else
    // that host's folder, removed with its test, would be made again and
    // shared by the next.
    static std::string named;
    const std::filesystem::path drive = appDataFolder / "d";
    std::error_code ignored;
    std::filesystem::create_directories(drive, ignored);
    const char* current = std::getenv("ZELK_DRIVE_D");
    if (current == nullptr || current == named) {
        named = drive.string();
        setenv("ZELK_DRIVE_D", named.c_str(), 1);
    }
}

InProcessHost::InProcessHost(const std::wstring& programFolder, const std::wstring& product,
                             const std::filesystem::path& appDataFolder, HostLog log, PluginStarted started,
                             StartSwitch start, ExitRequested exited)
    : host_(std::make_unique<host::Plugins>(environmentFor(appDataFolder),
                                            [exited = std::move(exited)](std::int32_t code) {
                                                if (exited) exited(code);
                                            })) {
    if (start == StartSwitch::splash) {
        // The console's data drive, below this run's application data.
        nameDataDrive(appDataFolder);
    }
    if (log) {
        host_->setTrace(std::move(log));
    }
    if (started) {
        host_->ownEventSink(std::make_unique<InProcessStartListener>(*host_, std::move(started)));
    }
    // As StartZelk without a capacity word on its command line (which sets
    // none with the splash switch).
    if (start == StartSwitch::none) {
        host_->setValue(L"DSPCapacityLevel", L"0");
    }
    // The start mode StartZelk reports for its switch.
    host_->initialise(programFolder, plat::currentThreadId(), product, start == StartSwitch::splash ? 0 : 2);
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
