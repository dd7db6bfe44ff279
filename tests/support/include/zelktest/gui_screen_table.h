#pragma once

// The screen table of the touch screens (plugins/graphicalui/config/screens.tsv,
// bays.tsv and attributes.tsv, read from the source tree named by ZELK_SOURCE_DIR): which
// screens a bay of each type has, the attributes of the screens, of the bays
// and of their strips. The GUI double builds its bays from it. Header-only, as
// the double, so that benchmarks use it without the test kit's library.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text.h"
#include "zelk/Collection.h"
#include "zelk/NumberText.h"

namespace zelktest::gui {

// One attribute: type "long", "double", "string", "longs" or "strings", its name and
// its initial value as written (array elements comma-separated).
struct AttributeSpec {
  std::string type;
  std::string name;
  std::string initial;
};

struct ScreenSpec {
  std::string name;
  std::vector<std::string> bayTypes;
  std::vector<AttributeSpec> attributes;
};

struct BaySpec {
  std::string bayType;
  int strips = 0;
  std::vector<AttributeSpec> bayAttributes;
  std::vector<AttributeSpec> stripAttributes;
};

struct ScreenTable {
  std::vector<ScreenSpec> screens;
  std::vector<BaySpec> bays;

  // The screens a bay of that type has, in table order; every screen for "".
  std::vector<const ScreenSpec*> screensOf(const std::string& bayType) const {
    std::vector<const ScreenSpec*> found;
    for (const ScreenSpec& screen : screens) {
      if (bayType.empty() ||
          std::find(screen.bayTypes.begin(), screen.bayTypes.end(), bayType) != screen.bayTypes.end())
        found.push_back(&screen);
    }
    return found;
  }
  // The row of that bay type; null for a type the table lacks.
  const BaySpec* bayOf(const std::string& bayType) const {
    for (const BaySpec& bay : bays) {
      if (bay.bayType == bayType) return &bay;
    }
    return nullptr;
  }
};

namespace detail {

inline std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

inline std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A long or a double of the tables, read as the item tree reads numbers
// (English rules whatever the locale; a long is 32 bits).
inline std::int32_t longOf(const std::string& text) {
  const std::optional<std::int32_t> value = zelk::detail::readLeadingLong(plat::fromUtf8(text));
  if (!value) throw std::runtime_error("not a long: " + text);
  return *value;
}
inline double doubleOf(const std::string& text) {
  const std::optional<double> value = zelk::detail::readLeadingDouble(plat::fromUtf8(text));
  if (!value) throw std::runtime_error("not a double: " + text);
  return *value;
}

inline std::vector<AttributeSpec> attributesOf(const std::string& text, const std::string& where) {
  std::vector<AttributeSpec> specs;
  for (const std::string& part : split(text, ';')) {
    const std::string entry = trimmed(part);
    if (entry.empty()) continue;
    const std::size_t blank = entry.find(' ');
    if (blank == std::string::npos) throw std::runtime_error(where + ": attribute without name: " + entry);
    AttributeSpec described;
    described.type = entry.substr(0, blank);
    std::string rest = entry.substr(blank + 1);
    const std::size_t equals = rest.find('=');
    if (equals != std::string::npos) {
      described.initial = rest.substr(equals + 1);
      rest = rest.substr(0, equals);
    }
    described.name = trimmed(rest);
    if (described.type != "long" && described.type != "double" && described.type != "string" &&
        described.type != "longs" && described.type != "strings")
      throw std::runtime_error(where + ": unknown attribute type " + described.type);
    specs.push_back(described);
  }
  return specs;
}

// The rows of a table: '#' lines and the heading row are left out.
inline std::vector<std::vector<std::string>> rowsOf(const std::string& path, std::size_t columns) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool heading = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (heading) {
      heading = false;
      continue;
    }
    std::vector<std::string> cells = split(line, '\t');
    if (cells.size() != columns) throw std::runtime_error(path + ": row of " + std::to_string(cells.size()) + " cells");
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace detail
// Reads the tables of that folder; std::runtime_error when a file is missing
// or a row is malformed.
inline ScreenTable readScreenTable(const std::string& folder) {
  ScreenTable table;
  for (const auto& cells : detail::rowsOf(folder + "/screens.tsv", 2)) {
    ScreenSpec screen{cells[0], {}, {}};
    for (const std::string& type : detail::split(cells[1], '|')) {
      if (!type.empty()) screen.bayTypes.push_back(type);
    }
    table.screens.push_back(std::move(screen));
  }
  for (const auto& cells : detail::rowsOf(folder + "/bays.tsv", 2))
    table.bays.push_back(BaySpec{cells[0], std::stoi(cells[1]), {}, {}});
  const std::string attributesPath = folder + "/attributes.tsv";
  for (const auto& cells : detail::rowsOf(attributesPath, 2)) {
    const std::vector<AttributeSpec> specs = detail::attributesOf(cells[1], attributesPath);
    const std::string& item = cells[0];
    if (item.starts_with("screen ")) {
      const std::string name = item.substr(7);
      auto screen = std::find_if(table.screens.begin(), table.screens.end(),
                                 [&](const ScreenSpec& described) { return described.name == name; });
      if (screen == table.screens.end()) throw std::runtime_error(attributesPath + ": no screen " + name);
      screen->attributes.insert(screen->attributes.end(), specs.begin(), specs.end());
    } else if (item == "bay" || item == "strip") {
      for (BaySpec& bay : table.bays) {
        auto& into = item == "bay" ? bay.bayAttributes : bay.stripAttributes;
        into.insert(into.end(), specs.begin(), specs.end());
      }
    } else {
      throw std::runtime_error(attributesPath + ": unknown item " + item);
    }
  }
  return table;
}

// The table of this source tree, read once.
inline const ScreenTable& screenTable() {
  static const ScreenTable table = [] {
    const char* source = std::getenv("ZELK_SOURCE_DIR");
    if (source == nullptr) throw std::runtime_error("ZELK_SOURCE_DIR is not set");
    return readScreenTable(std::string(source) + "/plugins/graphicalui/config");
  }();
  return table;
}

// Adds the attribute with its initial value.
inline void addAttribute(zelk::Attributes& attributes, const AttributeSpec& described) {
  if (described.type == "long") {
    attributes.add(described.name, described.initial.empty() ? std::int32_t{0} : detail::longOf(described.initial));
  } else if (described.type == "double") {
    attributes.add(described.name, described.initial.empty() ? 0.0 : detail::doubleOf(described.initial));
  } else if (described.type == "string") {
    attributes.add(described.name, plat::fromUtf8(described.initial));
  } else if (described.type == "longs") {
    zelk::LongArray values;
    if (!described.initial.empty()) {
      for (const std::string& value : detail::split(described.initial, ','))
        values.push_back(detail::longOf(value));
    }
    attributes.add(described.name, values);
  } else {
    zelk::StringArray values;
    if (!described.initial.empty()) {
      for (const std::string& value : detail::split(described.initial, ','))
        values.push_back(plat::fromUtf8(value));
    }
    attributes.add(described.name, values);
  }
}

}  // namespace zelktest::gui
