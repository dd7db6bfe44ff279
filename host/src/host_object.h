#pragma once

// The host object: the one implementation of zelk::Plugins in the program.
// It holds the settings, the plug-in libraries and the plug-in table, and
// forwards searches to the loaded plug-ins. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "command_table.h"
#include "commands.h"
#include "host_settings.h"
#include "platform/library.h"
#include "plugin_table.h"
#include "zelk/Plugins.h"
#include "zelk/PluginsEventSink.h"

namespace host {

// The version record of the host program, read once at start-up.
struct HostVersion {
    std::array<std::uint32_t, 4> fileVersion{};
    std::array<std::uint32_t, 4> productVersion{};
    std::wstring specialBuild;
    std::wstring privateBuild;
};

// The version of this build of the program.
HostVersion hostVersion();

class Plugins final : public zelk::Plugins, private TableListener {
public:
    // postQuit hands the exit code to the main thread's loop.
    Plugins(HostEnvironment environment, std::function<void(std::int32_t)> postQuit);
    // Frees every library, after the plug-ins were stopped and cleared.
    ~Plugins() override;
    Plugins(const Plugins&) = delete;
    Plugins& operator=(const Plugins&) = delete;

    void initialise(const std::wstring& mainFolder, std::uint32_t mainThreadId,
                    const std::wstring& productWord, std::int32_t startMode);
    bool readIniFile(const std::wstring& path);
    // Keeps the DSP configuration chosen on a Ke5k or Ke7k for the next start.
    void writeRwIni();
    void setValue(const std::wstring& key, const std::wstring& value);
    std::uint32_t getMainThreadId() const { return settings_.mainThreadId(); }
    const HostSettings& settings() const { return settings_; }
    void setHostVersion(HostVersion version) { hostVersion_ = std::move(version); }

    // Loads every library of the folder matching the pattern (sorted by
    // name) that exports GetPlugin.
    void loadLibraries(const std::wstring& folder, const std::wstring& pattern);
    void registerPlugins();
    // The name of the registered plug-in; empty when the library has none.
    std::wstring registerLibrary(const std::wstring& path);
    void startAll() { table_.startAll(); }
    std::int32_t startPlugin(const std::wstring& name) { return table_.startPlugin(name); }
    // Stops everything; between two stops runs the main thread's messages.
    void stopAll(const std::function<void()>& betweenStops);
    void unloadPlugin(const std::wstring& name);
    // Loads the unloaded libraries again and, when all of them loaded, starts
    // what is not running.
    void reloadPlugins();
    void clearPlugins() { table_.clear(); }
    std::int32_t stateOf(const std::wstring& name) const { return table_.stateOf(name); }
    void setEventSink(zelk::PluginsEventSink* sink) { eventSink_ = sink; }
    // Sets a listener the host keeps until it is destroyed, so a window
    // thread's listener outlives that thread's end.
    void ownEventSink(std::unique_ptr<zelk::PluginsEventSink> sink) {
        eventSink_ = sink.get();
        ownedSinks_.push_back(std::move(sink));
    }
    void testPlugin(const std::wstring& name, zelk::SelfTest& output);
    void testAllPlugins(zelk::SelfTest& output);
    void prepareHibernate(std::int32_t phase);
    void resumeAll();
    const PluginTable& table() const { return table_; }
    // Where the table writes its start and stop log; the error stream when
    // not set.
    void setTrace(std::function<void(const std::wstring&)> trace) { table_.setTrace(std::move(trace)); }
    const std::map<std::wstring, plat::Library>& libraries() const { return libraries_; }
    // The typed commands the plug-ins added.
    CommandTable& commandTable() { return commands_; }

    // zelk::Plugins
    zelk::Plugin* getPlugin(const std::wstring& name) override;
    std::vector<std::wstring> getLoadedPlugins() override;
    std::wstring getValue(const std::wstring& key) override;
    zelk::HostSystemInformation getSystemInformation() override;
    void loadPlugin(const std::wstring& path) override;
    void exit(std::int32_t code) override;
    void search(zelk::ConstSearch& search) override;
    void search(zelk::Search& search) override;
    void search(zelk::ConstItemSearch<zelk::GenericItem>& search) override;
    void search(zelk::ItemSearch<zelk::GenericItem>& search) override;
    zelk::Attribute* getAttribute(const std::string& path) override;
    const zelk::Attribute* getAttribute(const std::string& path) const override;
    zelk::Attribute* getAttributeMemoized(const std::string& path, zelk::PathMemo& memo) override;
    zelk::ConsoleCommands* consoleCommands() override { return &commands_; }

private:
    // TableListener: forwarded to the event sink when one is set.
    void pluginStarting(const std::wstring& name) override;
    void pluginStarted(const std::wstring& name, std::int32_t& state) override;
    void pluginStopping(const std::wstring& name) override;
    void pluginStateChanged(const std::wstring& name, std::int32_t& state) override;
    void allPluginsStarted() override;

    // Registers the plug-in of a loaded library; empty when it has none.
    std::wstring registerLoaded(const plat::Library& library);
    zelk::Plugin* loadedPluginFor(const std::string& element) const;
    void freeLibraryOf(const std::wstring& name);

    HostEnvironment environment_;
    std::function<void(std::int32_t)> postQuit_;
    HostSettings settings_;
    HostVersion hostVersion_;
    // Ordered by path; an entry's library is empty while its plug-in is unloaded.
    std::map<std::wstring, plat::Library> libraries_;
    // Which library gave each plug-in, so an unload frees that very library.
    std::map<std::wstring, std::wstring> libraryOfPlugin_;
    // Libraries loaded one by one (loadPlugin), freed with the host object.
    std::vector<plat::Library> extraLibraries_;
    // Before the table, so that a plug-in stopped as the table goes still
    // finds it to take its words back.
    CommandTable commands_{commandNames()};
    PluginTable table_;
    zelk::PluginsEventSink* eventSink_ = nullptr;
    std::vector<std::unique_ptr<zelk::PluginsEventSink>> ownedSinks_;
    std::wstring pluginFolder_;
};

}  // namespace host
