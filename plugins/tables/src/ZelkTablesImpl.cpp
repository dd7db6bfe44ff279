#include "ZelkTablesImpl.h"

#include "zelk/Search.h"

namespace {

// The plug-in has no tree: its own name finds nothing, any other first
// element and any further element are refused.
void refuseSearch(zelk::SearchSpecification& search) {
  zelk::requirePluginElement(search, "Tables");
  zelk::refuseSearchBelowPlugin(search);
}

}  // namespace

ZelkTablesImpl::ZelkTablesImpl(XmlProvider xml, PosterProvider poster)
    : xmlProvider_(std::move(xml)), posterProvider_(std::move(poster)) {}

PluginDependencies ZelkTablesImpl::dependencies() {
  PluginDependencies description;
  description.dependencies.insert(PluginDependency(L"Xml"));
  description.dependencies.insert(PluginDependency(L"MessageLog"));
  return description;
}

bool ZelkTablesImpl::start(zelk::Plugins& host) {
  xml::Xml* xml = xmlProvider_ ? xmlProvider_(host) : nullptr;
  if (xml == nullptr) {
    return false;
  }
  const MessagePoster poster = posterProvider_ ? posterProvider_(host) : MessagePoster();
  return tables_.load(*xml, host.getValue(L"MainDirectory"), poster);
}

void ZelkTablesImpl::search(zelk::ConstSearch& search) const { refuseSearch(search); }

void ZelkTablesImpl::search(zelk::Search& search) { refuseSearch(search); }

void ZelkTablesImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host) {
  runTablesSelfTest(output, xmlProvider_ ? xmlProvider_(host) : nullptr, host.getValue(L"MainDirectory"));
}

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<ZelkTablesImpl>::handOut(plugin);
}
