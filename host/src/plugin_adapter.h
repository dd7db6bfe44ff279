#pragma once

// A plug-in library's object as the plug-in table sees it.

#include <memory>

#include "plugin_table.h"

namespace zelk {
class Plugin;
class Plugins;
}  // namespace zelk

namespace host {

// Wraps a library's plug-in object. Its start runs with the host object; a
// start that throws, whatever it throws, counts as failed and is logged, so
// one faulty plug-in does not end the program.
std::unique_ptr<PluginObject> makeLibraryPlugin(zelk::Plugin* plugin, zelk::Plugins& host);

}  // namespace host
