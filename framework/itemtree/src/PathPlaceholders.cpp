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
  std::size_t start = 0;
  if (!findPlaceholderMark(text, start)) {
    return;
  }
  const pathplaceholders::Row& row = pathplaceholders::kRows[static_cast<std::size_t>(index)];
  replaceFirstFrom(text, std::string(row.text), row.length, value, start);
}

}  // namespace zelk
