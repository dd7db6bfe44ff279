#pragma once

// The plug-in "Xml" as a test owns it: the real XML service (link
// ZelkTestXml) without the module, for tests of plug-ins that read their
// configuration through it. Add it to a zelktest::TestHost with add().

#include <memory>
#include <string>

#include "xml/XmlService.h"
#include "xml/ZelkXml.h"
#include "zelktest/plugin_stub.h"

namespace zelktest {

class XmlPlugin final : public PluginStub<xml::ZelkXml> {
 public:
  // Documents filter for the product and are read below xmlFolder (the
  // program's system\xml); empty values as createXmlService takes them.
  explicit XmlPlugin(const std::wstring& product = {}, const std::wstring& xmlFolder = {})
      : PluginStub(xml::ZelkXml::pluginName), service_(xml::createXmlService(product, xmlFolder)) {}

  xml::Xml& xml() override { return *service_; }

 private:
  std::unique_ptr<xml::XmlService> service_;
};

}  // namespace zelktest
