#pragma once

// How a message reads in Zelk.log, in the status list "Messages" and in the
// developer trace, and which messages a filter selects.

#include <cstdint>
#include <string>

#include "events/EventData.h"
#include "messagelog/MessageLog.h"

namespace messagelog {

// The seven names by value; a combination of known bits joins their names
// with "|" (24 gives "SYSWARNING|SYSERROR"); any other value is its number.
std::wstring typeName(std::int32_t type);

// The text without "%" and line feeds: "%" separates the fields of a list
// record, and a line feed would split a line of the log.
std::wstring strippedText(const std::wstring& text);

// The message's time as local "yy/mm/dd - HH:MM:SS".
std::wstring shortLocalTime(std::int64_t secondsSince1970);

// "%tim%" time "%cat%" category "%typ%" type name "%msg%" stripped text.
std::wstring listRecord(const events::LogmessageData& message);

// The category cut or padded to 24 characters, four blanks, the type name cut
// or padded to 12, four blanks, the stripped text (the log adds the stamp).
std::wstring fileLine(const events::LogmessageData& message);

// Time " - " category " - " type name " - " text without line feeds, and a line feed.
std::wstring traceLine(const events::LogmessageData& message);

bool matches(const LogmessageFilter& filter, const events::LogmessageData& message);

// Only warnings, errors and informations appear in the status list.
inline bool isListed(std::int32_t type) { return type == kWarning || type == kError || type == kInfo; }

}  // namespace messagelog
