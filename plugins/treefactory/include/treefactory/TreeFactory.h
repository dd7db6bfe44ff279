#pragma once

// The plug-in "TreeFactory": at its start it fills the item trees of the
// plug-ins "Mixer", "VirtualDesk", "PhysicalDesk", "ControlMapping" and
// "Core" from the descriptions below the program folder's "system" folder,
// in that order (the core with the configuration of the running model).
// Afterwards its service adds physical bays, virtual bays and mixer
// parameters on request. A description that cannot be read or is not
// consistent fails the start with the file, line and template in the message
// log (category "TreeFactory"); the trees built before the fault stay whole,
// the one at fault is left as it was.
//
// Reach the service with treefactory::findTreeFactory(host). Name
// "TreeFactory" among your dependencies when you read those trees at your
// start or call the service. Main thread only.

#include <string>

#include "mixer/Mixer.h"
#include "platform/api.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace treefactory {

class ZELK_EXPORT TreeFactory {
 public:
  // Adds the physical bay of that name with its whole content, built from the
  // bay template of that name (such as "Dazedazo"). Does nothing when the
  // plug-in "PhysicalDesk" was not loaded at start, or after stop. Throws
  // zelk::Exception, adding nothing, when a bay of that name is already there
  // or the bay template (or one it names) is not defined.
  virtual void createPhysicalBay(const std::wstring& bayName, const std::wstring& bayTemplate) = 0;
  // The same for the virtual bay of that name in the virtual-desk tree.
  virtual void createVirtualBay(const std::wstring& bayName, const std::wstring& bayTemplate) = 0;
  // Adds a parameter of that name to the collection, with the attributes of
  // the parameter template of that name, each at its type's default (an
  // attribute "Name" holds the parameter's name). Does nothing when the
  // plug-in "Mixer" was not loaded at start, or after stop; throws
  // zelk::Exception, adding nothing, when the template is not defined.
  virtual void createParameter(const std::string& name, const std::wstring& templateName,
                               mixer::Parameters& parameters) = 0;

 protected:
  ~TreeFactory() = default;
};

class ZELK_EXPORT ZelkTreeFactory : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"TreeFactory";

  virtual TreeFactory& treeFactory() = 0;

 protected:
  ~ZelkTreeFactory() override = default;
};

// The service of the loaded plug-in "TreeFactory"; null when it is not loaded.
inline TreeFactory* findTreeFactory(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkTreeFactory>(host);
  return plugin != nullptr ? &plugin->treeFactory() : nullptr;
}

}  // namespace treefactory
