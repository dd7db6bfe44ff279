#pragma once

// The host's table of plug-ins: registration by name, the relation tables,
// the start in dependency order, the stop in reverse order and the unload of
// one plug-in with its dependants. It knows plug-ins only through
// PluginObject, so the start order is the same for library plug-ins and for
// the objects tests give it. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zelk {
class Plugin;
}

namespace host {

enum PluginState : std::int32_t {
    StateNotLoaded = 0,
    StateLoading = 1,
    StateLoaded = 2,
    StateFailed = 3,
    StateMissingDependencies = 4,
    StateMissingExtensions = 5,
    StateNotForProduct = 6,
    StateStopping = 7,
    StateStopped = 8,
};

enum RelationKind : std::int32_t { KindStrong = 0, KindWeak = 1 };

struct Relation {
    std::wstring name;
    std::int32_t kind = KindStrong;
    std::wstring productFilter;  // empty: every model
};

// A plug-in's dependency description, each set ordered by name.
struct Relations {
    std::vector<Relation> dependencies;
    std::vector<Relation> extended;
    std::set<std::wstring> products;  // empty: every model
};

// One plug-in object as the table sees it.
class PluginObject {
public:
    virtual ~PluginObject() = default;
    virtual std::wstring name() = 0;
    virtual Relations relations() = 0;
    // True when the plug-in runs. A plug-in whose start throws has failed.
    virtual bool start() = 0;
    virtual void stop() = 0;
    // Destroys the plug-in's object; the wrapper is dropped right after.
    virtual void release() = 0;
    // The library's object, when there is one.
    virtual zelk::Plugin* plugin() { return nullptr; }
};

// The start-progress calls the table makes while it starts and stops.
class TableListener {
public:
    virtual ~TableListener() = default;
    virtual void pluginStarting(const std::wstring& name) = 0;
    virtual void pluginStarted(const std::wstring& name, std::int32_t& state) = 0;
    virtual void pluginStopping(const std::wstring& name) = 0;
    virtual void pluginStateChanged(const std::wstring& name, std::int32_t& state) = 0;
    virtual void allPluginsStarted() = 0;
};

class PluginTable {
public:
    using RelationMap = std::map<std::wstring, std::map<std::wstring, std::int32_t>>;
    struct Entry {
        std::unique_ptr<PluginObject> object;
        std::int32_t state = StateNotLoaded;
    };
    enum class Registration { added, replaced, ignored };

    void setProductName(const std::wstring& product) { product_ = product; }
    void setListener(TableListener* listener) { listener_ = listener; }
    // Where the table writes its traces; stderr when not set.
    void setTrace(std::function<void(const std::wstring&)> trace) { trace_ = std::move(trace); }

    // A new name is added in state 0; the object of a running plug-in of that
    // name wins and the new one is released; otherwise the new one replaces
    // the entry's (the old one is released when it still exists).
    Registration registerObject(std::unique_ptr<PluginObject> object, const std::wstring& name);
    // Rebuilds the extension and dependant tables from every entry.
    void buildRelations();

    // Starts every entry in state 0 or 8 that has an object, in name order.
    void startAll();
    std::int32_t startPlugin(const std::wstring& name);

    // Stops and releases in reverse start order; between two stops it runs
    // betweenStops (the host dispatches its waiting messages there). Then
    // releases the objects never started.
    void stopAll(const std::function<void()>& betweenStops);
    // Stops one running plug-in after its dependants; unloaded is told every
    // name whose object was released, so the library can be freed.
    void unloadPlugin(const std::wstring& name, const std::function<void(const std::wstring&)>& unloaded);
    void clear();

    // 0 for an unknown name.
    std::int32_t stateOf(const std::wstring& name) const;
    // The object of a plug-in in state 2, else null.
    PluginObject* loadedObject(std::wstring_view name) const;
    // By name; compared with views of names too, so a look-up makes no string.
    using Entries = std::map<std::wstring, Entry, std::less<>>;
    const Entries& entries() const { return entries_; }
    const std::vector<std::wstring>& startOrder() const { return startOrder_; }
    const RelationMap& extensions() const { return extensions_; }
    const RelationMap& directDependants() const { return directDependants_; }
    const RelationMap& indirectDependants() const { return indirectDependants_; }

private:
    std::int32_t startBases(const std::wstring& name, Entry& entry);
    std::int32_t checkDependencies(const std::wstring& name, const Relations& relations, Entry& entry);
    void startOwn(const std::wstring& name, Entry& entry);
    std::int32_t startExtensions(const std::wstring& name, Entry& entry);
    bool dependencySatisfied(const Relation& dependency, Entry& entry);
    void notifyStarted(const std::wstring& name, Entry& entry);
    void setState(Entry& entry, std::int32_t state);
    bool wouldLoop(const std::wstring& name) const;
    void trace(const std::wstring& text) const;

    Entries entries_;
    RelationMap extensions_;
    RelationMap directDependants_;
    RelationMap indirectDependants_;
    std::vector<std::wstring> startOrder_;
    std::wstring product_;
    TableListener* listener_ = nullptr;
    std::function<void(const std::wstring&)> trace_;
    // The start of a plug-in may run again inside its own start: a base
    // started for it starts it as its extension, or a dependency's
    // extension depends on it. That is how extensions come right after the
    // last of their bases, so it is allowed as long as some state changed
    // since the enclosing start of the same name began; when none did, the
    // nested start would repeat the enclosing one for ever, which is a cycle.
    // For each name being started: the state-change count when its innermost
    // start began.
    std::map<std::wstring, std::uint64_t> starting_;
    std::uint64_t stateChanges_ = 0;
};

}  // namespace host
