#pragma once

#include <memory>

#include "platform/xml.h"

namespace xml {

// Fills the reference with a new empty DOM document. When none can be made
// the reference stays empty and "Document creating failed" goes to the
// developer trace; nothing is thrown.
void createXmlDocument(std::unique_ptr<plat::XmlDocument>& reference);

}  // namespace xml
