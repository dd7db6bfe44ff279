#include "Configuration.h"

#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/Exception.h"

namespace network {

NetworkConfiguration readConfiguration(xml::Xml& xml, const std::wstring& mainDirectory, const MessagePoster& post) {
  NetworkConfiguration configuration;
  try {
    const auto document = xml.createDocument();
    document->load(mainDirectory + L"\\system\\network\\network.xml");
    const auto entries = document->findNodes(L"Network/NetworkAdapters/NetworkAdapter");
    for (std::int32_t i = 0; i < entries->getCount(); ++i) {
      const auto entry = entries->getAt(i);
      PredefinedAdapter adapter;
      adapter.customName = entry->findNode(L"CustomName")->getValueAsStringNarrow();
      adapter.bus = entry->findNode(L"LocationInformation/Bus")->getValueAsLong();
      adapter.device = entry->findNode(L"LocationInformation/Device")->getValueAsLong();
      adapter.function = entry->findNode(L"LocationInformation/Function")->getValueAsLong();
      configuration.predefined.push_back(adapter);
    }
    // Settings of this system's own beside the loopback switch; each one is
    // optional and keeps its default when it is not there.
    if (document->hasNode(L"Network/DhcpClient/Value")) {
      configuration.dhcpClient = document->findNode(L"Network/DhcpClient/Value")->getValueAsString();
    }
    if (document->hasNode(L"Network/IncludeVirtual/Value")) {
      configuration.includeVirtual = document->findNode(L"Network/IncludeVirtual/Value")->getValueAsLong() == 1;
    }
    configuration.includeLoopback = document->findNode(L"Network/IncludeLoopback/Value")->getValueAsLong() == 1;
  } catch (const zelk::Exception& error) {
    // A missing or broken file, or a missing element (also a number that
    // does not read): what was read before stays.
    if (post) {
      post(kSysError, L"Network", error.getMessage());
    }
  }
  return configuration;
}

}  // namespace network
