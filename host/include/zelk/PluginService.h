#pragma once

// How one plug-in reaches another's service: through the host, by the other
// plug-in's interface only.

#include <string>

#include "zelk/Plugins.h"

namespace zelk {

// The loaded plug-in of that name as its own interface; null when it is not
// loaded (unknown, failed, stopped) or is another kind of plug-in.
template <class Interface>
Interface* findPlugin(Plugins& host, const std::wstring& name) {
    return dynamic_cast<Interface*>(host.getPlugin(name));
}

// The same for an interface that names its plug-in (Interface::pluginName):
// the way each plug-in's door builds its one finder.
template <class Interface>
Interface* findPlugin(Plugins& host) {
    return findPlugin<Interface>(host, Interface::pluginName);
}

}  // namespace zelk
