#include "Requests.h"

#include <vector>

namespace {

std::wstring orEmptyWord(const std::wstring& text) { return text.empty() ? L"EMPTY" : text; }

std::wstring fromEmptyWord(const std::wstring& text) { return text == L"EMPTY" ? std::wstring() : text; }

std::wstring boolWord(bool value) { return value ? L"true" : L"false"; }

}  // namespace

std::wstring copyKey(const CopyRequest& r) {
  return r.source + L"%" + r.destination + L"%" + orEmptyWord(r.extensions) + L"%" + orEmptyWord(r.filter) + L"%" +
         boolWord(r.removeReadOnly) + L"%" + boolWord(r.quiet);
}

std::optional<CopyRequest> parseCopyKey(const std::wstring& key) {
  std::vector<std::wstring> fields;
  std::size_t start = 0;
  for (std::size_t percent; (percent = key.find(L'%', start)) != std::wstring::npos; start = percent + 1) {
    fields.push_back(key.substr(start, percent - start));
  }
  fields.push_back(key.substr(start));
  if (fields.size() != 6) {
    return std::nullopt;
  }
  return CopyRequest{fields[0], fields[1], fromEmptyWord(fields[2]), fromEmptyWord(fields[3]), fields[4] == L"true",
                     fields[5] == L"true"};
}

bool fitsCopyKey(const CopyRequest& r) {
  for (const std::wstring* field : {&r.source, &r.destination, &r.extensions, &r.filter}) {
    if (field->find(L'%') != std::wstring::npos) {
      return false;
    }
  }
  return true;
}

std::wstring completionText(Completion code, const std::wstring& key) {
  return std::to_wstring(static_cast<int>(code)) + key;
}
