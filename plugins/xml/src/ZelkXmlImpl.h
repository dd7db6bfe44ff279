#pragma once

#include "XmlImpl.h"
#include "xml/ZelkXml.h"

namespace xml {

// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release. Start gives the factory the running product and the
// XML folder below the main folder; nothing else happens at start or stop.
// Main thread only.
class ZelkXmlImpl final : public ZelkXml {
public:
  // The library's object, created on the first call.
  static ZelkXmlImpl& instance();

  PluginDependencies dependencies() override;
  bool start(zelk::Plugins& host) override;
  void stop() override;
  void release() override;
  std::wstring name() override;
  PluginVersion version() override;
  // Nothing lies below the plug-in: a path that goes on past "Xml" throws
  // zelk::InvalidSearchString with the next element; one that ends there
  // finds nothing.
  void search(zelk::ConstSearch& search) const override;
  void search(zelk::Search& search) override;
  const zelk::GenericItem* getRoot() const override { return nullptr; }
  zelk::GenericItem* getRoot() override { return nullptr; }
  // The built-in test of the XML service on "\system\Xml\Test.xml" and
  // "\system\Xml\InvalidTest.xml" below the host's main folder.
  void selfTest(zelk::SelfTest& output, zelk::Plugins& host) override;
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}

  Xml& xml() override { return xml_; }

  ~ZelkXmlImpl() override = default;

private:
  XmlImpl xml_;
};

}  // namespace xml
