/*
 * Creates and destroys an IO root without a plug-in host; the deleter casts back to IOImpl, the
 * type that createIORoot made.
 */
#include "io/IOService.h"

#include "IOImpl.h"

namespace io {

void IORootDeleter::operator()(IO* root) const { delete static_cast<IOImpl*>(root); }

OwnedIO createIORoot(xml::Xml& xml, const tables::Table* coreGain, const std::wstring& folder) {
  auto definitions = std::make_unique<IODefinitions>(coreGain);
  definitions->readFolder(xml, folder);
  auto root = std::make_unique<IOImpl>();
  root->useDefinitions(std::move(definitions));
  return OwnedIO(root.release());
}

}  // namespace io
