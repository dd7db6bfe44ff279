#pragma once

// Documents of the service for a given product, loaded from text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "XmlImpl.h"
#include "platform/xml.h"
#include "platform/xml_product.h"
#include "temp_folder.h"
#include "xml/Document.h"
#include "zelk_test_env.h"

inline std::unique_ptr<xml::Document> documentFor(const std::wstring& product, const std::string& text,
                                                  const TempFolder& folder) {
  xml::XmlImpl factory;
  factory.setProduct(product);
  auto document = factory.createDocument();
  document->load(folder.write("document.xml", text));
  return document;
}

// The folder of the shipped configuration files below the source tree.
inline std::wstring shippedXmlFolder() { return plat::fromUtf8(zelktest::declared("ZELK_XML_SYSTEM_DIR")); }
