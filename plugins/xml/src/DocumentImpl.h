#pragma once

#include <memory>
#include <string>

#include "NodeImpl.h"
#include "platform/xml.h"
#include "xml/Document.h"

namespace xml {

class DocumentImpl : public Document {
public:
  // plat::XmlError (invalidPointer) when no DOM document can be created.
  DocumentImpl(std::wstring product, std::wstring xmlFolder);

  void load(const std::wstring& path) override;
  void save(const std::wstring& path) const override;
  bool hasNode(const std::wstring& path) const override;
  bool hasNode(const std::wstring& path, const std::wstring& condition) const override;
  std::unique_ptr<Node> findNode(const std::wstring& path) const override;
  std::unique_ptr<Nodes> findNodes(const std::wstring& path) const override;
  std::unique_ptr<Node> findNode(const std::wstring& path, const std::wstring& condition) const override;
  std::unique_ptr<Nodes> findNodes(const std::wstring& path, const std::wstring& condition) const override;
  std::unique_ptr<Node> createRoot(const std::wstring& name) override;
  std::uint32_t hash() const override;

private:
  std::unique_ptr<plat::XmlDocument> dom_;
  detail::ProductRef product_;
  std::wstring xmlFolder_;
};

// The file beside the path with "_" and the product in front of its extension
// (the part from the last "." of the last path component), or at the end when
// it has none: \system\striplogic\modes.xml gives \system\striplogic\modes_Ke1.xml.
std::wstring variantPath(const std::wstring& path, const std::wstring& product);

}  // namespace xml
