#pragma once

// The plug-in "Xml": the document factory every plug-in reads its
// configuration through. Reach the factory of the loaded plug-in with
// xml::findXml(host). It has no dependencies and no item tree.

#include "platform/api.h"
#include "xml/Xml.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace xml {

class ZELK_EXPORT ZelkXml : public zelk::Plugin {
public:
  static constexpr wchar_t pluginName[] = L"Xml";

  // The factory the plug-in holds; it lives until the plug-in's release.
  // Documents made before the plug-in's start know no product (every node
  // passes the product filter) and no XML folder (save fails).
  virtual Xml& xml() = 0;

protected:
  ~ZelkXml() override = default;
};

// The document factory of the loaded plug-in "Xml"; null when it is not loaded.
inline Xml* findXml(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkXml>(host);
  return plugin != nullptr ? &plugin->xml() : nullptr;
}

}  // namespace xml
