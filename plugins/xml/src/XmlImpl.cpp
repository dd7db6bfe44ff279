/*
 * Makes documents from the product name and XML folder stored at the time of the call; the setters
 * therefore matter to later documents only, and createXmlService sets both before handing the
 * service out.
 */
#include "XmlImpl.h"

#include "DocumentImpl.h"

namespace xml {

std::unique_ptr<Document> XmlImpl::createDocument() {
  return std::make_unique<DocumentImpl>(product_, xmlFolder_);
}

void XmlImpl::setProduct(const std::wstring& product) {
  product_ = product;
}

void XmlImpl::setXmlFolder(const std::wstring& folder) {
  xmlFolder_ = folder;
}

std::wstring xmlFolderOf(const std::wstring& mainDirectory) {
  return mainDirectory + L"\\system\\xml";
}

}  // namespace xml

namespace xml {

std::unique_ptr<XmlService> createXmlService(const std::wstring& product, const std::wstring& xmlFolder) {
  auto service = std::make_unique<XmlImpl>();
  service->setProduct(product);
  service->setXmlFolder(xmlFolder);
  return service;
}

}  // namespace xml
