#include "ZelkXmlImpl.h"

#include "XmlSelfTest.h"
#include "zelk/Plugins.h"

namespace xml {

PluginDependencies ZelkXmlImpl::dependencies() {
  return {};
}

// libxml2 needs no preparation per thread: the XML layer initialises the
// parser once on first use and keeps it for the life of the process, because
// nodes handed out stay valid after their documents and after this stop.
bool ZelkXmlImpl::start(zelk::Plugins& host) {
  xml_.setProduct(host.getSystemInformation().productName);
  xml_.setXmlFolder(xmlFolderOf(host.getValue(L"MainDirectory")));
  return true;
}

void ZelkXmlImpl::stop() {}

std::wstring ZelkXmlImpl::name() {
  return L"Xml";
}

void ZelkXmlImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host) {
  runSelfTest(output, xml_, host.getValue(L"MainDirectory"));
}

}  // namespace xml

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<xml::ZelkXmlImpl>::handOut(plugin);
}
