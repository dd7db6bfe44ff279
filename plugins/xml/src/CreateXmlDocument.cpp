#include "CreateXmlDocument.h"

#include <iostream>

namespace xml {

void createXmlDocument(std::unique_ptr<plat::XmlDocument>& reference) {
  try {
    reference = std::make_unique<plat::XmlDocument>();
  } catch (const std::bad_alloc&) {
    std::wcerr << L"Document creating failed" << std::endl;
  } catch (const plat::XmlError&) {
    std::wcerr << L"Document creating failed" << std::endl;
  }
}

}  // namespace xml
