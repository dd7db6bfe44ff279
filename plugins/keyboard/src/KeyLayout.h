#pragma once

// The key layouts of keyboard.xml: which text each key position gives per
// value column (0 normal, 1 shift, 2 caps lock) and which external scan code
// sits at each position, and the scan codes that move the external keyboard
// to the previous or next bay.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace xml {
class Xml;
}

namespace keyboard {

struct KeyLayout {
  std::wstring name;
  std::vector<std::vector<std::wstring>> columns;  // column j: value j of every key, in key order
  std::vector<std::int32_t> scanCodes;

  std::size_t keyCount() const { return columns.empty() ? 0 : columns.front().size(); }
  std::size_t columnCount() const { return columns.size(); }
  // The text of key i in column j; empty for a key or column the layout lacks.
  std::wstring text(std::size_t column, std::size_t key) const;
  // -1 for a key the layout lacks.
  std::int32_t scanCode(std::size_t key) const;
};

// By name, in ascending order of the names' code units.
using LayoutTable = std::map<std::wstring, KeyLayout>;

struct KeyboardFile {
  std::set<std::int32_t> previousBayKeys;
  std::set<std::int32_t> nextBayKeys;
  LayoutTable layouts;  // of two layouts of one name, the first read stays
};

// Reads the file through the XML service; the service's exceptions (no file,
// a missing node, a value that is no number) leave it.
KeyboardFile readKeyboardFile(xml::Xml& service, const std::wstring& path);

}  // namespace keyboard
