/*
 * Connects the table service to the host. The constructor only stores the two providers; start
 * calls both with the host and then loads the tables folder, while the self test asks for the XML
 * service alone.
 */
#include "ZelkTablesImpl.h"

#include "messagelog/MessageLog.h"
#include "xml/ZelkXml.h"

ZelkTablesImpl::ZelkTablesImpl(XmlProvider xml, PosterProvider poster)
    : xmlProvider_(std::move(xml)), posterProvider_(std::move(poster)) {}

PluginDependencies ZelkTablesImpl::dependencies() {
  return zelk::needsPlugins({xml::ZelkXml::pluginName, messagelog::ZelkMessageLog::pluginName});
}

bool ZelkTablesImpl::start(zelk::Plugins& host) {
  // An empty provider counts as having no XML service, and start then fails without loading
  // anything.
  xml::Xml* xml = xmlProvider_ ? xmlProvider_(host) : nullptr;
  if (xml == nullptr) {
    return false;
  }
  // Without a poster provider the load still runs; only its messages are lost.
  const MessagePoster poster = posterProvider_ ? posterProvider_(host) : MessagePoster();
  return tables_.load(*xml, host.getValue(L"MainDirectory"), poster);
}

void ZelkTablesImpl::selfTest(zelk::SelfTest& output, zelk::Plugins& host) {
  runTablesSelfTest(output, xmlProvider_ ? xmlProvider_(host) : nullptr, host.getValue(L"MainDirectory"));
}

ZELK_EXPORT_PLUGIN(ZelkTablesImpl)
