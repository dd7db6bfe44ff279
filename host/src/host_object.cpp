/*
 * Ties the plug-in libraries, the plug-in table and the settings together behind one host object.
 * At start-up the settings are initialised, loadLibraries opens the library files and
 * registerPlugins asks each for its plug-in and puts it in the table. Attribute paths and searches
 * then find a loaded plug-in by name and are passed on to it. The table reports starts, stops and
 * state changes to this object, which forwards them to the event sink when one is set.
 */
#include "host_object.h"

#include "host_status.h"
#include "ini_file.h"
#include "path_resolution.h"
#include "platform/fs.h"
#include "platform/standard_error.h"
#include "platform/text.h"
#include "plugin_adapter.h"
#include "zelk/Attribute.h"
#include "zelk/Exception.h"
#include "zelk/Search.h"
#include "zelk/SelfTest.h"

namespace host {
namespace {

constexpr char kDspSelectionPath[] =
    "Status\\Categories\\System Information\\Parameters\\Core\\Attributes\\DSP Config Selection";

// The result is null for a library that does not export GetPlugin; callers test for that before
// they register the library.
GetPluginFunction getPluginOf(const plat::Library& library) {
    return reinterpret_cast<GetPluginFunction>(library.symbol("GetPlugin"));
}

// The plug-in of a name a path or a search gives in bytes, widened into a
// buffer on the stack: every path resolution and forwarded search asks, by
// the hundred thousand at start. Null unless it is loaded.
zelk::Plugin* loadedPluginNamed(const PluginTable& table, std::string_view bytes) {
    constexpr std::size_t kOnStack = 64;
    PluginObject* object = nullptr;
    // A name of exactly 64 bytes still fits the buffer; from 65 on a string is made instead.
    if (bytes.size() <= kOnStack) {
        wchar_t wide[kOnStack];
        object = table.loadedObject(plat::widenBytesInto(bytes, wide));
    } else {
        object = table.loadedObject(plat::widenBytes(bytes));
    }
    return object ? object->plugin() : nullptr;
}

}  // namespace

Plugins::Plugins(HostEnvironment environment, std::function<void(std::int32_t)> postQuit)
    : environment_(std::move(environment)), postQuit_(std::move(postQuit)) {
    table_.setListener(this);
}

// Start-up stops and clears the plug-ins before; what is left here comes
// from a start-up that a framework exception ended, and no plug-in code is
// run again on that path.
Plugins::~Plugins() {
    // The members are destroyed only after this body, so the table lets go of its plug-in objects
    // while the libraries holding their code are still there.
    table_.clear();
}

void Plugins::initialise(const std::wstring& mainFolder, std::uint32_t mainThreadId,
                         const std::wstring& productWord, std::int32_t startMode) {
    settings_.initialise(mainFolder, mainThreadId, productWord, startMode, environment_);
    // The name is taken from the settings and not from productWord, because initialise may have
    // settled on another one.
    table_.setProductName(settings_.productName());
}

bool Plugins::readIniFile(const std::wstring& path) {
    return settings_.readIniFile(path, environment_);
}

void Plugins::setValue(const std::wstring& key, const std::wstring& value) {
    settings_.setValue(key, value);
}

// Saves the DSP selection of the status tree. The file is left untouched when the data folder is
// missing, the selection has no attribute or no number, or no text results for it.
void Plugins::writeRwIni() {
    const std::wstring folder = getValue(L"DataDirectory");
    if (!environment_.directoryExists(folder)) {
        return;
    }
    // Without the status tree, or without a known selection, the file keeps
    // what it holds: emptying it would lose the configuration chosen before.
    const zelk::Attribute* selection = statusAttribute(*this, kDspSelectionPath);
    if (selection == nullptr) {
        return;
    }
    std::string text;
    try {
        text = rwIniText(selection->getValueAsLong());
    } catch (const zelk::BadType&) {
        return;
    }
    if (!text.empty()) {
        // The file name is appended without a separator, so the DataDirectory value has to end
        // with one.
        environment_.writeFileAtomically(folder + L"ZelkRW.ini", text);
    }
}

void Plugins::loadLibraries(const std::wstring& folder, const std::wstring& pattern) {
    pluginFolder_ = folder;
    const auto entries = plat::fs::listDirectory(folder, pattern);
    if (!entries) {
        return;
    }
    for (const plat::fs::DirectoryEntry& entry : *entries) {
        const std::wstring path = folder + L"\\" + entry.name;
        plat::Library library = plat::Library::load(path);
        // A file that loads but has no GetPlugin is left out silently; one that does not load at
        // all gets an error line. Neither stops the loop.
        if (library && getPluginOf(library) != nullptr) {
            libraries_[path] = std::move(library);
        } else if (!library) {
            plat::standardErrorLine("StartZelk: " + plat::toUtf8(plat::Library::lastError()));
        }
    }
}

// Asks a library for its plug-in and enters it in the table. An empty result means that the
// library gave no plug-in or that the table ignored it; the sink hears of a registration only when
// the plug-in was newly added.
std::wstring Plugins::registerLoaded(const plat::Library& library) {
    if (eventSink_) {
        eventSink_->libraryLoading();
    }
    zelk::Plugin* plugin = nullptr;
    getPluginOf(library)(&plugin);
    if (plugin == nullptr) {
        return {};
    }
    const std::wstring name = plugin->name();
    const auto registration = table_.registerObject(makeLibraryPlugin(plugin, *this), name);
    if (registration == PluginTable::Registration::ignored) {
        return {};
    }
    // The path is remembered under the plug-in's name so that freeLibraryOf can later find the
    // library to unload.
    libraryOfPlugin_[name] = library.path();
    if (registration == PluginTable::Registration::added && eventSink_) {
        eventSink_->pluginRegistered(name, plugin->version(), library.baseAddress());
    }
    return name;
}

std::wstring Plugins::registerLibrary(const std::wstring& path) {
    const auto found = libraries_.find(path);
    return found == libraries_.end() || !found->second ? std::wstring() : registerLoaded(found->second);
}

void Plugins::registerPlugins() {
    for (const auto& [path, library] : libraries_) {
        if (library) {
            registerLoaded(library);
        }
    }
    // Relations are built once, after the loop, when the table holds all the plug-ins that
    // registered.
    table_.buildRelations();
}

void Plugins::stopAll(const std::function<void()>& betweenStops) {
    table_.stopAll(betweenStops);
}

void Plugins::freeLibraryOf(const std::wstring& name) {
    const auto path = libraryOfPlugin_.find(name);
    if (path == libraryOfPlugin_.end()) {
        return;
    }
    for (auto& [libraryPath, library] : libraries_) {
        // The comparison uses library.path(), the form registerLoaded stored, and not the map key.
        // The entry stays in the map without its library, which is how reloadPlugins knows what to
        // load again.
        if (library && library.path() == path->second) {
            library.unload();
        }
    }
}

void Plugins::unloadPlugin(const std::wstring& name) {
    // The library is freed from the table's callback, since the plug-in's code must stay mapped
    // until the table has finished with it.
    table_.unloadPlugin(name, [this](const std::wstring& unloaded) { freeLibraryOf(unloaded); });
}

void Plugins::reloadPlugins() {
    bool allLoaded = true;
    for (auto& [path, library] : libraries_) {
        if (library) {
            continue;
        }
        library = plat::Library::load(path);
        if (library && getPluginOf(library) == nullptr) {
            // Unloading makes the entry count as missing below, just like a file that could not be
            // loaded.
            library.unload();
        }
        if (library) {
            registerLoaded(library);
        } else {
            allLoaded = false;
        }
    }
    // One missing library holds back the start of all: with three to reload and one failing, the
    // other two are registered but not started.
    if (allLoaded) {
        table_.startAll();
    }
}

void Plugins::loadPlugin(const std::wstring& path) {
    plat::Library library = plat::Library::load(path);
    if (!library || getPluginOf(library) == nullptr) {
        return;
    }
    const std::wstring name = registerLoaded(library);
    // The library is kept even when no name came back. It goes into a list of its own, which
    // freeLibraryOf and reloadPlugins do not go through.
    extraLibraries_.push_back(std::move(library));
    if (!name.empty()) {
        table_.startPlugin(name);
    }
}

void Plugins::testPlugin(const std::wstring& name, zelk::SelfTest& output) {
    zelk::Plugin* plugin = getPlugin(name);
    if (plugin == nullptr) {
        return;
    }
    output.beginPlugin(name);
    plugin->selfTest(output, *this);
    output.endPlugin();
}

void Plugins::testAllPlugins(zelk::SelfTest& output) {
    for (const auto& [entryName, entry] : table_.entries()) {
        // Unlike testPlugin, this asks for no particular state: an entry with a plug-in object is
        // tested even if it is not loaded.
        zelk::Plugin* plugin = entry.object ? entry.object->plugin() : nullptr;
        if (plugin == nullptr) {
            continue;
        }
        output.beginPlugin(plugin->name());
        plugin->selfTest(output, *this);
        output.endPlugin();
    }
}

void Plugins::prepareHibernate(std::int32_t phase) {
    for (const auto& [name, entry] : table_.entries()) {
        // The state is tested first because the object is used right after it; only a loaded entry
        // is relied on to have one.
        if (entry.state == StateLoaded && entry.object->plugin()) {
            entry.object->plugin()->prepareHibernate(phase);
        }
    }
}

void Plugins::resumeAll() {
    for (const auto& [name, entry] : table_.entries()) {
        if (entry.state == StateLoaded && entry.object->plugin()) {
            entry.object->plugin()->resume();
        }
    }
}

zelk::Plugin* Plugins::getPlugin(const std::wstring& name) {
    PluginObject* object = table_.loadedObject(name);
    return object ? object->plugin() : nullptr;
}

std::vector<std::wstring> Plugins::getLoadedPlugins() {
    return table_.startOrder();
}

std::wstring Plugins::getValue(const std::wstring& key) {
    return settings_.getValue(key);
}

zelk::HostSystemInformation Plugins::getSystemInformation() {
    // Version fields come from the host's own version data, the rest from the settings; the
    // platform version is held there as text and parsed on each call.
    zelk::HostSystemInformation info;
    info.fileVersion = hostVersion_.fileVersion;
    info.productVersion = hostVersion_.productVersion;
    info.specialBuild = hostVersion_.specialBuild;
    info.platformVersion = parsePlatformVersion(settings_.platformVersion());
    info.productName = settings_.productName();
    info.dspConfiguration = settings_.dspConfiguration();
    info.privateBuild = hostVersion_.privateBuild;
    info.startMode = settings_.startMode();
    return info;
}

void Plugins::exit(std::int32_t code) {
    if (settings_.keepsRwIni()) {
        // The selection is saved before the quit is posted, while the status tree can still be
        // read.
        writeRwIni();
    }
    postQuit_(code);
}

// The first element of a search names the plug-in. A name that is not loaded throws
// InvalidSearchString with that element, so the searches below need no null check.
zelk::Plugin* Plugins::loadedPluginFor(const std::string& element) const {
    zelk::Plugin* plugin = loadedPluginNamed(table_, element);
    if (plugin == nullptr) {
        throw zelk::InvalidSearchString{element};
    }
    return plugin;
}

void Plugins::search(zelk::ConstSearch& search) {
    const zelk::Plugin* plugin = loadedPluginFor(search.current());
    plugin->search(search);
}

void Plugins::search(zelk::Search& search) {
    loadedPluginFor(search.current())->search(search);
}

void Plugins::search(zelk::ConstItemSearch<zelk::GenericItem>& search) {
    const zelk::Plugin* plugin = loadedPluginFor(search.current());
    // An item search goes to the plug-in's root item, where the other searches call the plug-in
    // itself.
    forwardItemSearch(plugin->getRoot(), search);
}

void Plugins::search(zelk::ItemSearch<zelk::GenericItem>& search) {
    forwardItemSearch(loadedPluginFor(search.current())->getRoot(), search);
}

zelk::Attribute* Plugins::getAttribute(const std::string& path) {
    // A path resolves only through loaded plug-ins: for any other name the lookup gives null.
    return resolveAttribute(path, [this](std::string_view name) { return loadedPluginNamed(table_, name); });
}

zelk::Attribute* Plugins::getAttributeMemoized(const std::string& path, zelk::PathMemo& memo) {
    return resolveAttribute(
        path, [this](std::string_view name) { return loadedPluginNamed(table_, name); }, memo);
}

const zelk::Attribute* Plugins::getAttribute(const std::string& path) const {
    return resolveConstAttribute(
        path, [this](std::string_view name) -> const zelk::Plugin* { return loadedPluginNamed(table_, name); });
}

void Plugins::pluginStarting(const std::wstring& name) {
    if (eventSink_) {
        eventSink_->pluginStarting(name);
    }
}

// The state comes in by reference, so a sink that takes it the same way can change the value the
// caller goes on with.
void Plugins::pluginStarted(const std::wstring& name, std::int32_t& state) {
    if (eventSink_) {
        eventSink_->pluginStarted(name, state);
    }
}

void Plugins::pluginStopping(const std::wstring& name) {
    if (eventSink_) {
        eventSink_->pluginStopping(name);
    }
}

void Plugins::pluginStateChanged(const std::wstring& name, std::int32_t& state) {
    if (eventSink_) {
        eventSink_->pluginStateChanged(name, state);
    }
}

void Plugins::allPluginsStarted() {
    if (eventSink_) {
        eventSink_->allPluginsStarted();
    }
}

}  // namespace host
