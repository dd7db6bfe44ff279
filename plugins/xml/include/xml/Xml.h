#pragma once

// The document factory of the XML service. Each document copies the product
// name and XML folder the factory holds when it is created; later changes do
// not reach it. Called on the thread that started the service.

#include <memory>

#include "platform/api.h"
#include "xml/Document.h"

namespace xml {

class ZELK_EXPORT Xml {
public:
  // A new empty document. plat::XmlError (invalidPointer) when the DOM layer
  // cannot create one.
  virtual std::unique_ptr<Document> createDocument() = 0;

protected:
  virtual ~Xml() = default;
};

}  // namespace xml
