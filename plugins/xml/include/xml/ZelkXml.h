#pragma once

// The plug-in "Xml": the document factory every plug-in reads its
// configuration through. Reach it with zelk::Plugins::getPlugin(L"Xml"),
// dynamic_cast to xml::ZelkXml and take the factory with xml(). It has no
// dependencies and no item tree.

#include "platform/api.h"
#include "xml/Xml.h"
#include "zelk/Plugin.h"

namespace xml {

class ZELK_EXPORT ZelkXml : public zelk::Plugin {
public:
  // The factory the plug-in holds; it lives until the plug-in's release.
  // Documents made before the plug-in's start know no product (every node
  // passes the product filter) and no XML folder (save fails).
  virtual Xml& xml() = 0;

protected:
  ~ZelkXml() override = default;
};

}  // namespace xml
