#include "zelk/PathPlaceholders.h"

#include <array>
#include <string_view>

namespace zelk {

namespace pathplaceholders {

struct Row {
  std::string_view text;
  std::size_t length;
};

constexpr std::array<Row, 7> kRows{{
    {"%channel%", 9},
    {"%strip%", 7},
    {"%bay%", 5},
    {"%selecteditem%", 14},
    {"%effect%", 8},
    {"%virtualstrip%", 14},
    {"%bayname%", 9},
}};

}  // namespace pathplaceholders

bool findPlaceholderMark(const std::string& text, std::size_t& position) {
  position = text.find('%');
  return position != std::string::npos;
}

std::size_t replaceFirstFrom(std::string& text, const std::string& placeholder, std::size_t length,
                             const std::string& value, std::size_t start) {
  const std::size_t found = text.find(placeholder, start);
  if (found != std::string::npos) {
    text.replace(found, length, value);
  }
  return found;
}

void replacePlaceholder(std::string& text, const std::string& value, int index) {
  if (index < 0 || index >= static_cast<int>(pathplaceholders::kRows.size())) {
    return;
  }
  // Every placeholder begins with '%', so its first occurrence is the first
  // one from the text's first '%': one search finds it, or finds none.
  const pathplaceholders::Row& row = pathplaceholders::kRows[static_cast<std::size_t>(index)];
  const std::size_t found = text.find(row.text.data(), 0, row.length);
  if (found != std::string::npos) {
    text.replace(found, row.length, value);
  }
}

}  // namespace zelk
