#include "ZelkTablesImpl.h"

#include "zelk/Exception.h"
#include "zelk/Search.h"

namespace {

ZelkTablesImpl* singleton = nullptr;

// The plug-in has no tree: its own name finds nothing, any other first
// element and any further element are refused.
template <class S>
void refuseSearch(S& search) {
  if (search.current() != "Tables") {
    throw zelk::InvalidSearchString{search.current()};
  }
  const std::string element = search.next();
  if (!element.empty()) {
    throw zelk::InvalidSearchString{element};
  }
}

}  // namespace

ZelkTablesImpl::ZelkTablesImpl(XmlProvider xml, PosterProvider poster)
    : xmlProvider_(std::move(xml)), posterProvider_(std::move(poster)) {}

ZelkTablesImpl::~ZelkTablesImpl() {
  if (singleton == this) {
    singleton = nullptr;
  }
}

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

void ZelkTablesImpl::release() { delete this; }

void ZelkTablesImpl::search(zelk::ConstSearch& search) const { refuseSearch(search); }

void ZelkTablesImpl::search(zelk::Search& search) { refuseSearch(search); }

void ZelkTablesImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host) {
  runTablesSelfTest(output, xmlProvider_ ? xmlProvider_(host) : nullptr, host.getValue(L"MainDirectory"));
}

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  if (singleton == nullptr) {
    singleton = new ZelkTablesImpl();
  }
  *plugin = singleton;
  return plugin;
}
