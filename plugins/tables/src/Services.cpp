// Where the plug-in finds the XML service and the message log: the plug-ins
// "Xml" and "MessageLog" through the host, by their interfaces only.

#include "ZelkTablesImpl.h"
#include "messagelog/MessageLog.h"
#include "xml/ZelkXml.h"

ZelkTablesImpl::XmlProvider ZelkTablesImpl::defaultXmlProvider() {
  return [](zelk::Plugins& host) -> xml::Xml* {
    auto* plugin = dynamic_cast<xml::ZelkXml*>(host.getPlugin(L"Xml"));
    return plugin != nullptr ? &plugin->xml() : nullptr;
  };
}

ZelkTablesImpl::PosterProvider ZelkTablesImpl::defaultPosterProvider() {
  return [](zelk::Plugins& host) -> MessagePoster {
    auto* plugin = dynamic_cast<messagelog::ZelkMessageLog*>(host.getPlugin(L"MessageLog"));
    if (plugin == nullptr) {
      return {};
    }
    messagelog::MessageLog* log = &plugin->messageLog();
    return [log](std::int32_t type, const std::wstring& category, const std::wstring& text) {
      log->postMessage(type, category, text);
    };
  };
}
