#pragma once

// The payloads a data event carries. They are passed by constant reference
// and copied wherever they are kept, also when they cross to another thread.

#include <cstdint>
#include <string>
#include <vector>

namespace events {

// A user-visible log message, as the message log fires it.
struct LogmessageData {
  std::wstring category;
  std::int32_t type = 0;  // the message log's type code
  std::wstring text;
  std::int64_t time = 0;  // seconds since 1970-01-01 00:00 UTC
};

struct StringData {
  std::wstring text;
};

struct Data {
  std::vector<std::uint8_t> bytes;
};

}  // namespace events
