#pragma once

// The socket errors as the core link reports them: the link's own error
// codes (10061 for a refused connection, ...) and their texts, and the
// exception a service raises for a failed socket call.

#include <cstdint>
#include <optional>
#include <string>

#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace coredriver {

// The link's code for a system error number; empty when it has none.
std::optional<std::int32_t> socketErrorCode(int systemError);
// The text of a link code; empty when the table has no entry. With
// fromUnknown the search starts at the entry "Unknown" (-1), so code 0 has no text.
std::optional<std::wstring> socketErrorText(std::int32_t code, bool fromUnknown = false);

class NetworkException : public zelk::Exception {};

// "Connection refused, error code 10061"; "Unknown network exception" for an
// error without a code or text.
class NetworkExceptionImpl final : public ExceptionImpl<NetworkException> {
 public:
  explicit NetworkExceptionImpl(int systemError);
  static std::wstring describe(int systemError);
};

}  // namespace coredriver
