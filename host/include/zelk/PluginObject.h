#pragma once

// What every plug-in library would otherwise repeat around its plug-in object:
// the one object GetPlugin hands out, the name, version and lifetime calls
// every plug-in answers alike, and the search and root of a plug-in with or
// without an item tree of its own.
//
// A plug-in's interface header (its door) names the plug-in once, as
//   static constexpr wchar_t pluginName[] = L"Status";
// in the interface class, and offers one finder built on zelk::findPlugin. The
// implementation derives from PluginWithTree or PluginWithoutTree, overrides
// only what it does, and exports itself with ZELK_EXPORT_PLUGIN(Class).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "zelk/Exception.h"
#include "zelk/Item.h"
#include "zelk/Plugin.h"
#include "zelk/PluginDependency.h"
#include "zelk/PluginVersion.h"
#include "zelk/Search.h"

namespace zelk {

// The library's one object of class Object: made by the first GetPlugin call,
// destroyed by its release, so a later GetPlugin makes a new one. Held here
// rather than by the host, so a library unloaded without release does not
// leave its object behind. An Object whose destructor is private (only
// release destroys it) names this class its friend.
template <class Object>
class PluginSingleton {
public:
    // The object, made on the first call.
    static Object& instance() {
        if (!object_) {
            object_.reset(new Object());
        }
        return *object_;
    }

    // The body of GetPlugin: stores the object in *plugin and returns plugin.
    static Plugin** handOut(Plugin** plugin) {
        *plugin = &instance();
        return plugin;
    }

    // The body of Object::release: destroys the object, the library's one as
    // well as one a caller made with new and owns itself.
    static void release(Object* object) {
        if (object == object_.get()) {
            object_.reset();
        } else {
            Deleter()(object);
        }
    }

private:
    struct Deleter {
        void operator()(Object* object) const { delete object; }
    };

    static inline std::unique_ptr<Object, Deleter> object_;
};

// The narrow form of a plug-in name as a search path spells it. Plug-in
// names are plain ASCII, so every character maps to one byte.
inline std::string narrowPluginName(std::wstring_view name) { return std::string(name.begin(), name.end()); }

// A search's current element must be the plug-in's name: another element
// throws zelk::InvalidSearchString with it.
inline void requirePluginElement(const SearchSpecification& search, const std::string& pluginName) {
    const std::string element = search.current();
    if (element != pluginName) {
        throw InvalidSearchString{element};
    }
}

// Nothing lies below the plug-in's name: a path that ends there finds nothing,
// one that goes on throws zelk::InvalidSearchString with the next element.
inline void refuseSearchBelowPlugin(SearchSpecification& search) {
    const std::string element = search.next();
    if (!element.empty()) {
        throw InvalidSearchString{element};
    }
}

// The strong dependencies on the plug-ins of these names, for every model.
inline PluginDependencies needsPlugins(std::initializer_list<std::wstring_view> names) {
    PluginDependencies description;
    for (std::wstring_view name : names) {
        description.dependencies.insert(PluginDependency(std::wstring(name)));
    }
    return description;
}

// Adds to description the weak dependencies on the plug-ins of these names,
// for every model: the host starts each of them first when it is there, and
// starts the plug-in without it when it is not. A name the description holds
// already keeps its entry, so a strong dependency stays strong. Names is a
// braced list of names or any range of them (std::wstring, wide literals).
template <class Names = std::initializer_list<std::wstring_view>>
void needsPluginsWeakly(PluginDependencies& description, const Names& names) {
    for (const auto& name : names) {
        PluginDependency dependency{std::wstring(name)};
        dependency.kind = PluginDependency::kWeak;
        description.dependencies.insert(std::move(dependency));
    }
}

// The part of the contract every plug-in object fills in alike. Self is the
// implementation (final, made by PluginSingleton<Self>), Interface the
// plug-in's interface, which names it with pluginName. The defaults: no
// dependencies, a start that succeeds, a stop, resume and hibernation that
// change nothing, no self-test cases, and the build's version.
template <class Self, class Interface>
class PluginObject : public Interface {
public:
    PluginDependencies dependencies() override { return {}; }
    bool start(Plugins&) override { return true; }
    void stop() override {}
    void release() override { PluginSingleton<Self>::release(static_cast<Self*>(this)); }
    std::wstring name() override { return Self::pluginName; }
    PluginVersion version() override { return makePluginVersion(); }
    void selfTest(SelfTest&, Plugins&) override {}
    void resume() override {}
    void prepareHibernate(std::int32_t) override {}

protected:
    ~PluginObject() override = default;
};

// A plug-in that keeps no item tree below its name: no root; a search that
// names another plug-in, or goes on past this one's name, throws
// zelk::InvalidSearchString with that element.
template <class Self, class Interface>
class PluginWithoutTree : public PluginObject<Self, Interface> {
public:
    void search(ConstSearch& search) const override { refuse(search); }
    void search(Search& search) override { refuse(search); }
    const GenericItem* getRoot() const override { return nullptr; }
    GenericItem* getRoot() override { return nullptr; }

protected:
    ~PluginWithoutTree() override = default;

private:
    static void refuse(SearchSpecification& search) {
        requirePluginElement(search, narrowPluginName(Self::pluginName));
        refuseSearchBelowPlugin(search);
    }
};

// A plug-in that owns an item tree: the root (of type Root, an item of the
// item-tree library) lives as long as the plug-in object. A search whose
// current element is the plug-in's name goes on, unadvanced, in the root;
// another first element throws zelk::InvalidSearchString with it.
template <class Self, class Interface, class Root>
class PluginWithTree : public PluginObject<Self, Interface> {
public:
    void search(ConstSearch& search) const override {
        requirePluginElement(search, narrowPluginName(Self::pluginName));
        static_cast<const GenericItem&>(root_).search(search);
    }
    void search(Search& search) override {
        requirePluginElement(search, narrowPluginName(Self::pluginName));
        static_cast<GenericItem&>(root_).search(search);
    }
    const GenericItem* getRoot() const override { return &root_; }
    GenericItem* getRoot() override { return &root_; }

protected:
    ~PluginWithTree() override = default;

    Root root_;
};

}  // namespace zelk

// The one export of a plug-in library, for its implementation class.
#define ZELK_EXPORT_PLUGIN(Object)                                           \
    ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) { \
        return zelk::PluginSingleton<Object>::handOut(plugin);               \
    }
