/*
 * Builds in memory the description that a file with a single bay entry would give, so that a bay
 * asked for by name and template can be walked like one read from XML.
 */
#include "treefactory/DeskDescriptions.h"

namespace treefactory {

std::unique_ptr<Types> bayDescription(const std::wstring& productName, const std::wstring& entryElement,
                                      const std::wstring& bayName, const std::wstring& bayTemplate) {
  auto description = std::make_unique<Types>(L"not used", L"not used", L"not used", entryElement);
  // The entry reads the events a file with that one entry would give.
  auto entry = std::make_unique<TypeFactory>(entryElement);
  entry->start(entryElement);
  entry->start(L"Name");
  entry->characters(bayName);
  entry->end(L"Name");
  entry->start(L"Type");
  entry->characters(bayTemplate);
  entry->end(L"Type");
  entry->end(entryElement);
  // The entry is moved into the description, which then owns it.
  Entries children;
  children.push_back(std::move(entry));
  description->store(productName, std::move(children), {});
  return description;
}

}  // namespace treefactory
