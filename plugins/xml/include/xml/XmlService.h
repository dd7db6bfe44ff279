#pragma once

// The XML service without its plug-in, for programs that link the service
// library (ZelkXmlService) themselves: tests, fuzzers, benchmarks and tools
// that need documents before, or without, a host.

#include <memory>
#include <string>

#include "xml/Xml.h"

namespace xml {

// The factory as its owner holds it (the plug-in's interface leaves the
// destruction to the plug-in).
class XmlService : public Xml {
public:
  ~XmlService() override = default;
};

// A document factory that filters for the product (empty: every node passes)
// and reads and saves below xmlFolder (empty: documents cannot be saved).
std::unique_ptr<XmlService> createXmlService(const std::wstring& product = {}, const std::wstring& xmlFolder = {});

}  // namespace xml
