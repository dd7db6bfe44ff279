#pragma once

#include <memory>
#include <string>

#include "xml/XmlService.h"

namespace xml {

// The factory the Xml plug-in holds. Empty product name and XML folder until
// the plug-in's start sets them; documents made before that filter with an
// empty product (every node passes) and cannot be saved.
class XmlImpl : public XmlService {
public:
  std::unique_ptr<Document> createDocument() override;
  // Only the plug-in's start calls these.
  void setProduct(const std::wstring& product);
  void setXmlFolder(const std::wstring& folder);

  const std::wstring& product() const { return product_; }
  const std::wstring& xmlFolder() const { return xmlFolder_; }

private:
  std::wstring product_;
  std::wstring xmlFolder_;
};

// The XML folder below the main folder: MainDirectory followed by "\system\xml".
std::wstring xmlFolderOf(const std::wstring& mainDirectory);

}  // namespace xml
