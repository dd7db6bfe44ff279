// Where the plug-in finds the XML service and the message log. The XML
// service's document factory is used directly until the host hands out the
// plug-in "Xml" with its factory; the documents carry the running model's
// product name, so the tables files are filtered for the model just the same.

#include <memory>

#include "XmlImpl.h"
#include "ZelkTablesImpl.h"

ZelkTablesImpl::XmlProvider ZelkTablesImpl::defaultXmlProvider() {
  auto factory = std::make_shared<xml::XmlImpl>();
  return [factory](zelk::Plugins& host) -> xml::Xml* {
    factory->setProduct(host.getSystemInformation().productName);
    factory->setXmlFolder(xml::xmlFolderOf(host.getValue(L"MainDirectory")));
    return factory.get();
  };
}

ZelkTablesImpl::PosterProvider ZelkTablesImpl::defaultPosterProvider() {
  return [](zelk::Plugins&) { return MessagePoster(); };
}
