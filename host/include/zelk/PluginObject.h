#pragma once

// What every plug-in library repeats around its plug-in object: the one object
// GetPlugin hands out, and the search and root of a plug-in that keeps no item
// tree below its name.

#include <memory>
#include <string>

#include "zelk/Exception.h"
#include "zelk/Plugin.h"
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

// The part of a plug-in's contract that a plug-in without an item tree fills
// in alike: no root, and a search refused past the plug-in's name.
template <class Interface>
class PluginWithoutTree : public Interface {
public:
    void search(ConstSearch& search) const override { refuseSearchBelowPlugin(search); }
    void search(Search& search) override { refuseSearchBelowPlugin(search); }
    const GenericItem* getRoot() const override { return nullptr; }
    GenericItem* getRoot() override { return nullptr; }

protected:
    ~PluginWithoutTree() override = default;
};

}  // namespace zelk
