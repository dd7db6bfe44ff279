/*
 * Loads the keyboard XML document and turns it into lookup tables: two sets of scan codes for
 * changing bays and one table of layouts by name. Nodes are taken in document order, so a key's
 * place among the Key nodes is its index in the scan codes and in every column. The two accessors
 * check their bounds, so callers may ask for keys a layout lacks.
 */
#include "KeyLayout.h"

#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/Xml.h"

namespace keyboard {

std::wstring KeyLayout::text(std::size_t column, std::size_t key) const {
  if (column >= columns.size() || key >= columns[column].size()) {
    return {};
  }
  return columns[column][key];
}

std::int32_t KeyLayout::scanCode(std::size_t key) const { return key < scanCodes.size() ? scanCodes[key] : -1; }

namespace layoutfile {

std::set<std::int32_t> scanCodesBelow(const xml::Node& parent) {
  std::set<std::int32_t> codes;
  const auto nodes = parent.findNodes(L"ScanCode");
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    codes.insert(nodes->getAt(i)->getValueAsLong());
  }
  return codes;
}

KeyLayout readLayout(const xml::Node& node) {
  KeyLayout layout;
  layout.name = node.findNode(L"Name")->getValueAsString();
  const auto keys = node.findNodes(L"Keys/Key");
  for (std::int32_t k = 0; k < keys->getCount(); ++k) {
    const auto key = keys->getAt(k);
    layout.scanCodes.push_back(key->findNode(L"ScanCode")->getValueAsLong());
    const auto values = key->findNodes(L"Values/Value");
    // The first key fixes the number of columns. If it has three values, a later key with one
    // value gets two empty texts, and a fourth value is ignored, so all columns stay equally long.
    if (k == 0) {
      layout.columns.resize(static_cast<std::size_t>(values->getCount()));
    }
    for (std::size_t j = 0; j < layout.columns.size(); ++j) {
      const auto index = static_cast<std::int32_t>(j);
      layout.columns[j].push_back(index < values->getCount() ? values->getAt(index)->getValueAsString()
                                                             : std::wstring());
    }
  }
  return layout;
}

}  // namespace layoutfile

KeyboardFile readKeyboardFile(xml::Xml& service, const std::wstring& path) {
  auto document = service.createDocument();
  document->load(path);
  const auto root = document->findNode(L"Keyboards");
  KeyboardFile file;
  file.previousBayKeys = layoutfile::scanCodesBelow(*root->findNode(L"LastKeyboard"));
  file.nextBayKeys = layoutfile::scanCodesBelow(*root->findNode(L"NextKeyboard"));
  const auto layouts = root->findNodes(L"Keyboard");
  for (std::int32_t i = 0; i < layouts->getCount(); ++i) {
    KeyLayout layout = layoutfile::readLayout(*layouts->getAt(i));
    // The name is copied because emplace may move the layout, its name included.
    const std::wstring name = layout.name;
    file.layouts.emplace(name, std::move(layout));
  }
  return file;
}

}  // namespace keyboard
