#include "PortOrder.h"

#include "PatchTrace.h"
#include "platform/text.h"

namespace patch {

std::vector<std::string> splitAtColon(const std::string& text) {
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (start < text.size()) {
    const std::string::size_type end = text.find(':', start);
    const std::string::size_type stop = end == std::string::npos ? text.size() : end;
    if (stop > start) parts.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return parts;
}

std::string portSortKey(const std::string& name) {
  bool port = false;
  for (const char* marker : {"IP:LOC+:", "IP:LOC:", "OP:LOC+:", "OP:LOC:", "IP:R", "OP:R"})
    port = port || name.find(marker) != std::string::npos;
  if (!port) return name;
  const std::vector<std::string> parts = splitAtColon(name);
  if (parts.size() != 4) return name;
  return parts[0] + ":" + parts[1] + ":" + parts[3] + ":" + parts[2];
}

bool portNameLess(const std::string& a, const std::string& b) {
  const std::vector<std::string> left = splitAtColon(a);
  const std::vector<std::string> right = splitAtColon(b);
  if (left.size() < 3 || right.size() < 3 || (left[1] != "LOC" && right[1] != "LOC"))
    return plat::naturalCompare(wideText(a), wideText(b)) < 0;
  return plat::naturalCompare(wideText(left[2]), wideText(right[2])) < 0;
}

}  // namespace patch
