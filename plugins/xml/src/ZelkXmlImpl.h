#pragma once

#include "XmlImpl.h"
#include "xml/ZelkXml.h"
#include "zelk/PluginObject.h"

namespace xml {

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release. Start gives the factory the running product and the
// XML folder below the main folder, and fails for a product name that holds
// a control character; nothing else happens at start or stop.
// Main thread only.
class ZelkXmlImpl final : public zelk::PluginWithoutTree<ZelkXmlImpl, ZelkXml> {
public:
  bool start(zelk::Plugins& host) override;
  // The built-in test of the XML service on "\system\Xml\Test.xml" and
  // "\system\Xml\InvalidTest.xml" below the host's main folder.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;

  Xml& xml() override { return xml_; }

  ~ZelkXmlImpl() override = default;

private:
  XmlImpl xml_;
};

}  // namespace xml
