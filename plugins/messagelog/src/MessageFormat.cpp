/*
 * Turns a log message into the text of its three outputs, the status list, the log file and the
 * trace, and decides whether a message passes a filter. The three formats share the type names but
 * clean the text differently: the list and the file lose percent signs and line breaks, the trace
 * only line breaks. The functions keep no state between calls.
 */
#include "MessageFormat.h"

#include <ctime>
#include <utility>

namespace messagelog {
namespace {

const std::pair<std::int32_t, const wchar_t*> kTypeNames[] = {
    {kWarning, L"WARNING"},       {kError, L"ERROR"},       {kInfo, L"INFO"},
    {kSysWarning, L"SYSWARNING"}, {kSysError, L"SYSERROR"}, {kSysInfo, L"SYSINFO"},
};

// Cuts or pads to exactly width characters, so the columns line up.
std::wstring fitted(const std::wstring& text, std::size_t width) {
  std::wstring column = text.substr(0, width);
  column.resize(width, L' ');
  return column;
}

std::wstring without(const std::wstring& text, const std::wstring& dropped) {
  std::wstring kept;
  for (wchar_t c : text) {
    if (dropped.find(c) == std::wstring::npos) {
      kept.push_back(c);
    }
  }
  return kept;
}

}  // namespace

// 3 gives "WARNING|ERROR". 65 has a bit without a name, so the whole number is returned as "65".
std::wstring typeName(std::int32_t type) {
  if (type == kNoTrace) {
    return L"NOTRACE";
  }
  std::wstring names;
  std::int32_t known = 0;
  for (const auto& [bit, name] : kTypeNames) {
    if ((type & bit) != 0) {
      names += (names.empty() ? L"" : L"|") + std::wstring(name);
      known |= bit;
    }
  }
  return known == type ? names : std::to_wstring(type);
}

// Without percent signs the text cannot imitate a marker such as %typ% in listRecord.
std::wstring strippedText(const std::wstring& text) { return without(text, L"%\n"); }

std::wstring shortLocalTime(std::int64_t secondsSince1970) {
  const std::time_t seconds = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  localtime_r(&seconds, &local);
  wchar_t text[32];
  std::wcsftime(text, sizeof text / sizeof text[0], L"%y/%m/%d - %H:%M:%S", &local);
  return text;
}

std::wstring listRecord(const events::LogmessageData& message) {
  return L"%tim%" + shortLocalTime(message.time) + L"%cat%" + message.category + L"%typ%" + typeName(message.type) +
         L"%msg%" + strippedText(message.text);
}

std::wstring fileLine(const events::LogmessageData& message) {
  // The text starts after 24 + 4 + 12 + 4 = 44 characters.
  return fitted(message.category, 24) + L"    " + fitted(typeName(message.type), 12) + L"    " +
         strippedText(message.text);
}

std::wstring traceLine(const events::LogmessageData& message) {
  return shortLocalTime(message.time) + L" - " + message.category + L" - " + typeName(message.type) + L" - " +
         without(message.text, L"\n") + L"\n";
}

bool matches(const LogmessageFilter& filter, const events::LogmessageData& message) {
  const bool category = filter.category == kAllCategories || filter.category == message.category;
  return category && (message.type & filter.typeMask) != 0;
}

}  // namespace messagelog
