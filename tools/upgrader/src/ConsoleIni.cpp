#include "ConsoleIni.h"

#include "KeyValueLines.h"
#include "platform/fs.h"
#include "platform/text.h"

ConsoleIni::ConsoleIni() : ConsoleIni(L"c:\\Zelk.ini") {}

ConsoleIni::ConsoleIni(const std::wstring& path) {
  (void)readKeyValueLines(path, [this](const std::wstring& key, const std::wstring& value) {
    if (key == L"ProductName") {
      ProductName = value;
    } else if (key == L"EwfVolumeName") {
      EwfVolumeName = value;
    }
  });
}

bool readKeyValueLines(const std::wstring& path,
                       const std::function<void(const std::wstring& key, const std::wstring& value)>& apply) {
  const auto bytes = plat::fs::readFile(path);
  if (!bytes) {
    return false;
  }
  std::size_t start = 0;
  while (start < bytes->size()) {
    std::size_t end = bytes->find('\n', start);
    if (end == std::string::npos) {
      end = bytes->size();
    }
    std::wstring line = plat::widenBytes(std::string_view(*bytes).substr(start, end - start));
    start = end + 1;
    // Read as text: a line break of CR and LF ends the line as LF alone does.
    if (!line.empty() && line.back() == L'\r') {
      line.pop_back();
    }
    const std::size_t first = line.find_first_not_of(L' ');
    if (first == std::wstring::npos) {
      continue;
    }
    line = line.substr(first, line.find_last_not_of(L' ') - first + 1);
    if (line[0] == L';' || line[0] == L'#') {
      continue;
    }
    std::vector<std::wstring> tokens;
    std::size_t from = 0;
    while (from <= line.size()) {
      std::size_t to = line.find(L'=', from);
      if (to == std::wstring::npos) {
        to = line.size();
      }
      if (to > from) {
        tokens.push_back(line.substr(from, to - from));
      }
      from = to + 1;
    }
    if (tokens.size() == 2) {
      apply(tokens[0], tokens[1]);
    }
  }
  return true;
}
