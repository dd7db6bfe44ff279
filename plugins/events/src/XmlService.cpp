// Where the plug-in finds the XML service. The service's document factory
// is used directly until the host can hand out the plug-in "Xml" with its
// factory; the documents then carry the running model's product name, so
// events.xml is filtered for the model just the same.

#include <memory>

#include "XmlImpl.h"
#include "ZelkEventsImpl.h"

ZelkEventsImpl::XmlProvider ZelkEventsImpl::defaultXmlProvider() {
  auto factory = std::make_shared<xml::XmlImpl>();
  return [factory](zelk::Plugins& host) -> xml::Xml* {
    const std::wstring mainDirectory = host.getValue(L"MainDirectory");
    factory->setProduct(host.getSystemInformation().productName);
    factory->setXmlFolder(xml::xmlFolderOf(mainDirectory));
    return factory.get();
  };
}
