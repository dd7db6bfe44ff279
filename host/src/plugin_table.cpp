#include "plugin_table.h"

#include <chrono>
#include <optional>
#include <sstream>

#include "platform/standard_error.h"
#include "platform/text.h"

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

std::uint32_t elapsedMs(Clock::time_point since) {
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// Releases an object that is being dropped; one whose start was called is
// stopped first, as stopAll would have done.
void retire(PluginTable::Entry& entry) {
    if (entry.state == StateFailed) {
        entry.object->stop();
    }
    entry.object->release();
    entry.object.reset();
}

// Marks a name as being started for the life of one startPlugin call, with
// the state-change count at its beginning; a nested start of the same name
// overrides the mark until it returns.
class StartingMark {
public:
    StartingMark(std::map<std::wstring, std::uint64_t>& starting, const std::wstring& name, std::uint64_t changes)
        : starting_(starting), name_(name) {
        const auto [mark, added] = starting.try_emplace(name, changes);
        if (!added) {
            enclosing_ = mark->second;
            mark->second = changes;
        }
    }
    ~StartingMark() {
        if (enclosing_) {
            starting_[name_] = *enclosing_;
        } else {
            starting_.erase(name_);
        }
    }
    StartingMark(const StartingMark&) = delete;
    StartingMark& operator=(const StartingMark&) = delete;

private:
    std::map<std::wstring, std::uint64_t>& starting_;
    std::wstring name_;
    std::optional<std::uint64_t> enclosing_;
};

}  // namespace

void PluginTable::trace(const std::wstring& text) const {
    if (trace_) {
        trace_(text);
    } else {
        plat::standardErrorLine(plat::toUtf8(text));
    }
}

PluginTable::Registration PluginTable::registerObject(std::unique_ptr<PluginObject> object,
                                                      const std::wstring& name) {
    auto found = entries_.find(name);
    if (found == entries_.end()) {
        entries_.emplace(name, Entry{std::move(object), StateNotLoaded});
        return Registration::added;
    }
    Entry& entry = found->second;
    const bool same =
        entry.object && object->plugin() != nullptr && entry.object->plugin() == object->plugin();
    if (entry.state == StateLoaded || same) {
        // The same library loaded again hands out the running object itself.
        if (!same) {
            object->release();
        }
        return Registration::ignored;
    }
    if (entry.object) {
        retire(entry);
    }
    entry = Entry{std::move(object), StateNotLoaded};
    return Registration::replaced;
}

void PluginTable::buildRelations() {
    extensions_.clear();
    directDependants_.clear();
    indirectDependants_.clear();
    std::map<std::wstring, Relations> relations;
    for (auto& [name, entry] : entries_) {
        if (entry.object) {
            relations[name] = entry.object->relations();
        }
    }
    for (const auto& [name, rel] : relations) {
        for (const Relation& base : rel.extended) {
            extensions_[base.name].emplace(name, base.kind);
        }
    }
    for (const auto& [name, rel] : relations) {
        for (const Relation& dependency : rel.dependencies) {
            directDependants_[dependency.name].emplace(name, dependency.kind);
            const auto extenders = extensions_.find(dependency.name);
            if (extenders == extensions_.end()) {
                continue;
            }
            for (const auto& extender : extenders->second) {
                if (extender.first != name) {
                    indirectDependants_[extender.first].emplace(name, dependency.kind);
                }
            }
        }
    }
}

void PluginTable::startAll() {
    const Clock::time_point began = Clock::now();
    std::vector<std::wstring> names;
    for (const auto& [name, entry] : entries_) {
        names.push_back(name);
    }
    for (const std::wstring& name : names) {
        const Entry& entry = entries_.at(name);
        if ((entry.state == StateNotLoaded || entry.state == StateStopped) && entry.object) {
            startPlugin(name);
        }
    }
    const double seconds = elapsedMs(began) / 1000.0;
    if (listener_) {
        listener_->allPluginsStarted();
    }
    std::wostringstream text;
    text << L"\nTotal start-up time: " << seconds << L" secs\n\n";
    trace(text.str());
}

void PluginTable::setState(Entry& entry, std::int32_t state) {
    if (entry.state != state) {
        entry.state = state;
        ++stateChanges_;
    }
}

bool PluginTable::wouldLoop(const std::wstring& name) const {
    const auto mark = starting_.find(name);
    return mark != starting_.end() && mark->second == stateChanges_;
}

void PluginTable::notifyStarted(const std::wstring& name, Entry& entry) {
    if (listener_) {
        listener_->pluginStarted(name, entry.state);
    }
}

std::int32_t PluginTable::startPlugin(const std::wstring& name) {
    Entry& entry = entries_.at(name);
    if (!entry.object) {
        return entry.state;
    }
    StartingMark mark(starting_, name, stateChanges_);
    const Relations relations = entry.object->relations();
    if (!relations.products.empty() && relations.products.count(product_) == 0) {
        setState(entry, StateNotForProduct);
        notifyStarted(name, entry);
        return entry.state;
    }
    if (entry.state == StateNotLoaded) {
        const std::int32_t result = startBases(name, entry);
        if (result != StateLoaded) {
            return result;
        }
    }
    if (entry.state == StateNotLoaded && checkDependencies(name, relations, entry) != StateLoaded) {
        return StateMissingDependencies;
    }
    if (entry.state == StateNotLoaded) {
        startOwn(name, entry);
    }
    if (entry.state == StateLoaded) {
        return startExtensions(name, entry);
    }
    return entry.state;
}

// Starts the plug-ins this one extends; StateLoaded when it may go on.
std::int32_t PluginTable::startBases(const std::wstring& name, Entry& entry) {
    for (const auto& [base, extenders] : extensions_) {
        const auto own = extenders.find(name);
        if (own == extenders.end()) {
            continue;
        }
        const auto baseEntry = entries_.find(base);
        if (baseEntry == entries_.end()) {
            if (own->second == KindStrong) {
                return StateMissingExtensions;
            }
            continue;
        }
        if (baseEntry->second.state != StateNotLoaded) {
            continue;
        }
        const std::int32_t result = wouldLoop(base) ? StateMissingDependencies : startPlugin(base);
        if (result != StateLoaded) {
            setState(entry, result);
            return result;
        }
    }
    return StateLoaded;
}

std::int32_t PluginTable::checkDependencies(const std::wstring& name, const Relations& relations,
                                            Entry& entry) {
    for (const Relation& dependency : relations.dependencies) {
        if (!dependency.productFilter.empty() &&
            dependency.productFilter.find(product_) == std::wstring::npos) {
            continue;
        }
        if (!dependencySatisfied(dependency, entry)) {
            notifyStarted(name, entry);
            return StateMissingDependencies;
        }
    }
    return StateLoaded;
}

bool PluginTable::dependencySatisfied(const Relation& dependency, Entry& entry) {
    const bool weak = dependency.kind == KindWeak;
    const auto found = entries_.find(dependency.name);
    if (found == entries_.end()) {
        if (!weak) {
            setState(entry, StateMissingDependencies);
        }
        return weak;
    }
    if (found->second.state == StateNotLoaded && !wouldLoop(dependency.name)) {
        const std::int32_t result = startPlugin(dependency.name);
        if (weak || result == StateLoaded) {
            return true;
        }
        setState(entry, result);
        return false;
    }
    if (weak || found->second.state == StateLoaded) {
        return true;
    }
    // Not running, or part of a cycle that is being started further up.
    setState(entry, StateMissingDependencies);
    return false;
}

void PluginTable::startOwn(const std::wstring& name, Entry& entry) {
    if (listener_) {
        listener_->pluginStarting(name);
    }
    trace(name + L" : starting...");
    const Clock::time_point began = Clock::now();
    setState(entry, entry.object->start() ? StateLoaded : StateFailed);
    const std::uint32_t ms = elapsedMs(began);
    startOrder_.push_back(name);
    trace(name + L" : " + (entry.state == StateLoaded ? L"ok" : L"starting failed") + L" (" +
          std::to_wstring(ms) + L" ms)");
    notifyStarted(name, entry);
}

std::int32_t PluginTable::startExtensions(const std::wstring& name, Entry& entry) {
    const auto extenders = extensions_.find(name);
    if (extenders == extensions_.end()) {
        return entry.state;
    }
    const std::map<std::wstring, std::int32_t> names = extenders->second;
    for (const auto& extender : names) {
        const auto found = entries_.find(extender.first);
        if (found == entries_.end() || found->second.state != StateNotLoaded) {
            continue;
        }
        const std::int32_t result =
            wouldLoop(extender.first) ? StateMissingDependencies : startPlugin(extender.first);
        if (result != StateLoaded) {
            setState(entry, StateMissingExtensions);
            if (listener_) {
                listener_->pluginStateChanged(name, entry.state);
            }
            return result;
        }
    }
    return entry.state;
}

void PluginTable::stopAll(const std::function<void()>& betweenStops) {
    const Clock::time_point began = Clock::now();
    for (auto name = startOrder_.rbegin(); name != startOrder_.rend(); ++name) {
        trace(*name + L" : stopping...");
        Entry& entry = entries_.at(*name);
        if (entry.object) {
            entry.object->stop();
            entry.object->release();
            entry.object.reset();
        }
        trace(*name + L" : ok");
        if (betweenStops) {
            betweenStops();
        }
    }
    startOrder_.clear();
    for (auto& [name, entry] : entries_) {
        if (entry.object) {
            entry.object->release();
            entry.object.reset();
        }
    }
    std::wostringstream text;
    text << L"\nTotal shutdown time: " << elapsedMs(began) / 1000.0 << L" secs\n\n";
    trace(text.str());
}

void PluginTable::unloadPlugin(const std::wstring& name,
                               const std::function<void(const std::wstring&)>& unloaded) {
    const auto found = entries_.find(name);
    if (found == entries_.end() || found->second.state != StateLoaded) {
        return;
    }
    const auto copyOf = [&name](const RelationMap& map) {
        const auto inner = map.find(name);
        return inner == map.end() ? std::map<std::wstring, std::int32_t>() : inner->second;
    };
    const auto direct = copyOf(directDependants_);
    const auto indirect = copyOf(indirectDependants_);
    for (const auto& dependant : direct) {
        unloadPlugin(dependant.first, unloaded);
    }
    Entry& entry = found->second;
    if (entry.state == StateLoaded) {
        if (listener_) {
            listener_->pluginStopping(name);
        }
        entry.object->stop();
        entry.object->release();
        entry.object.reset();
        entry.state = StateStopped;
        unloaded(name);
        if (listener_) {
            listener_->pluginStateChanged(name, entry.state);
        }
    }
    for (const auto& dependant : indirect) {
        unloadPlugin(dependant.first, unloaded);
    }
}

void PluginTable::clear() {
    entries_.clear();
}

std::int32_t PluginTable::stateOf(const std::wstring& name) const {
    const auto found = entries_.find(name);
    return found == entries_.end() ? StateNotLoaded : found->second.state;
}

PluginObject* PluginTable::loadedObject(std::wstring_view name) const {
    const auto found = entries_.find(name);
    if (found == entries_.end() || found->second.state != StateLoaded) {
        return nullptr;
    }
    return found->second.object.get();
}

}  // namespace host
