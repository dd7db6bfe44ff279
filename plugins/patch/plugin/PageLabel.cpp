/*
 * Shortens a port label for the touch pages by cutting its prefix at a fixed length and
 * rearranging what follows; the second function first fetches the label through an item reference.
 */
#include "PageLabel.h"

#include <algorithm>

#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace patch {

std::wstring pageLabel(const std::wstring& label) {
  if (label.find(L"IP:LOC:") != std::wstring::npos || label.find(L"OP:LOC:") != std::wstring::npos) {
    std::wstring rest = label.size() > 7 ? label.substr(7) : std::wstring();
    std::replace(rest.begin(), rest.end(), L':', L'|');
    return rest;
  }
  if (label.find(L"IP:R") == std::wstring::npos && label.find(L"OP:R") == std::wstring::npos) return label;
  const std::wstring box = label.size() > 4 ? label.substr(4) : std::wstring();
  // For "IP:R01:MIC:A01" the box text is "01:MIC:A01" and the port "MIC:A01", which becomes
  // "A01:MIC". With fewer parts the remainder is returned unswapped: "IP:R01" gives "01".
  const std::size_t afterBox = box.find(L':');
  if (afterBox == std::wstring::npos) return box;
  const std::wstring port = box.substr(afterBox + 1);
  const std::size_t split = port.find(L':');
  if (split == std::wstring::npos) return port;
  return port.substr(split + 1) + L":" + port.substr(0, split);
}

std::wstring referencedPageLabel(const zelk::Attribute& reference) {
  const zelk::GenericItem* item = reference.getValueAsItemReference().getItem();
  const zelk::Attribute* label = item != nullptr ? item->getAttributes().lookup("Label") : nullptr;
  return label != nullptr ? pageLabel(label->getValueAsString()) : std::wstring();
}

}  // namespace patch
