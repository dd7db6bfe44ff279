#pragma once

// A document of the XML service, bound to the running console model: load
// prefers the model's variant file, and every search sees only the nodes meant
// for the model (platform/xml_product.h). Documents come from xml::Xml; the
// caller owns them. Used on one thread.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/api.h"
#include "xml/Node.h"

namespace xml {

class ZELK_EXPORT Document {
public:
  virtual ~Document() = default;

  // Reads the file, or the variant beside it with "_" and the product name in
  // front of the extension (modes.xml -> modes_Ke1.xml) when that exists.
  // OpenFailedException naming the given path (and the variant when that was
  // read), the parser's reason, line and position when the file is missing or
  // does not parse.
  virtual void load(const std::wstring& path) = 0;
  // Writes an indented UTF-8 copy through PrettyPrint.xsl of the XML folder;
  // the document itself is unchanged. SaveFailedException when the stylesheet
  // is missing or the file cannot be written.
  virtual void save(const std::wstring& path) const = 0;

  // Searches from the document node, as those of Node.
  virtual bool hasNode(const std::wstring& path) const = 0;
  virtual bool hasNode(const std::wstring& path, const std::wstring& condition) const = 0;
  virtual std::unique_ptr<Node> findNode(const std::wstring& path) const = 0;
  virtual std::unique_ptr<Nodes> findNodes(const std::wstring& path) const = 0;
  virtual std::unique_ptr<Node> findNode(const std::wstring& path, const std::wstring& condition) const = 0;
  virtual std::unique_ptr<Nodes> findNodes(const std::wstring& path, const std::wstring& condition) const = 0;

  // A new document element with the name, replacing any earlier one with its
  // content; no product filter applies.
  virtual std::unique_ptr<Node> createRoot(const std::wstring& name) = 0;

  // lookup2 over the UTF-16 little-endian bytes of the serialised document,
  // start value 5381: equal texts give equal hashes.
  virtual std::uint32_t hash() const = 0;
};

}  // namespace xml
