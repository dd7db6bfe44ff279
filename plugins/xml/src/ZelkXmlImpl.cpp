#include "ZelkXmlImpl.h"

#include <memory>

#include "XmlSelfTest.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"
#include "zelk/Search.h"

namespace xml {
namespace {

// Owned here rather than by the host, so a library unloaded without release
// does not leave its object behind.
std::unique_ptr<ZelkXmlImpl> theInstance;

void refusePathBelowThePlugin(zelk::SearchSpecification& search) {
  const std::string element = search.next();
  if (!element.empty()) {
    throw zelk::InvalidSearchString{element};
  }
}

}  // namespace

ZelkXmlImpl& ZelkXmlImpl::instance() {
  if (!theInstance) {
    theInstance = std::make_unique<ZelkXmlImpl>();
  }
  return *theInstance;
}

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

void ZelkXmlImpl::release() {
  theInstance.reset();
}

std::wstring ZelkXmlImpl::name() {
  return L"Xml";
}

PluginVersion ZelkXmlImpl::version() {
  return makePluginVersion();
}

void ZelkXmlImpl::search(zelk::ConstSearch& search) const {
  refusePathBelowThePlugin(search);
}

void ZelkXmlImpl::search(zelk::Search& search) {
  refusePathBelowThePlugin(search);
}

void ZelkXmlImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host) {
  runSelfTest(output, xml_, host.getValue(L"MainDirectory"));
}

}  // namespace xml

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  *plugin = &xml::ZelkXmlImpl::instance();
  return plugin;
}
