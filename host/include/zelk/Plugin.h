#pragma once

// The contract between the host and a plug-in library. A plug-in library
// exports one function, GetPlugin, which hands out the library's single
// plug-in object; the host finds plug-ins by that export alone.

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "zelk/PluginInfo.h"

namespace zelk {

class ConstSearch;
class Search;
class GenericItem;
class Plugins;
class SelfTest;

// A plug-in object: created by the first GetPlugin call, destroyed by
// release. The host calls every operation on its main thread. A plug-in that
// offers a service adds its own operations after these.
class ZELK_EXPORT Plugin {
public:
    // The plug-ins this one needs and extends and the models it is made for.
    virtual PluginDependencies dependencies() = 0;
    // Starts the plug-in with the host object, which it may keep until stop.
    // False when it could not start (it stays in the table as failed).
    virtual bool start(Plugins& host) = 0;
    virtual void stop() = 0;
    // Destroys the object; a later GetPlugin creates a new one.
    virtual void release() = 0;
    // The plug-in's name, the first element of its item paths.
    virtual std::wstring name() = 0;
    virtual PluginVersion version() = 0;
    // The search's current element is the plug-in's name; another name
    // throws zelk::InvalidSearchString. The search goes on in the root item.
    virtual void search(ConstSearch& search) const = 0;
    virtual void search(Search& search) = 0;
    // The root of the plug-in's item tree; null when it has none.
    virtual const GenericItem* getRoot() const = 0;
    virtual GenericItem* getRoot() = 0;
    // Runs the plug-in's test cases, reporting to output.
    virtual void selfTest(SelfTest& output, Plugins& host) = 0;
    // The machine resumed from hibernation.
    virtual void resume() = 0;
    // Before hibernation, phase 1 then phase 2.
    virtual void prepareHibernate(std::int32_t phase) = 0;

protected:
    // Only release destroys a plug-in object.
    virtual ~Plugin() = default;
};

}  // namespace zelk

// The one export of a plug-in library: stores the library's plug-in object in
// *plugin (creating it on the first call) and returns plugin.
using GetPluginFunction = zelk::Plugin** (*)(zelk::Plugin** plugin);

#define ZELK_GET_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
