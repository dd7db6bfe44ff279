#include "CreateXmlDocument.h"

#include <cstdio>

namespace xml {

void createXmlDocument(std::unique_ptr<plat::XmlDocument>& reference) {
  try {
    reference = std::make_unique<plat::XmlDocument>();
  } catch (const std::bad_alloc&) {
    reference.reset();
  } catch (const plat::XmlError&) {
    reference.reset();
  }
  if (!reference) {
    // Developer trace; narrow on purpose, so stderr never turns wide-oriented.
    std::fputs("Document creating failed\n", stderr);
  }
}

}  // namespace xml
