#include "platform/status.h"

#include <cerrno>
#include <cstring>

#include "platform/text.h"

namespace plat {

Status Status::failure(int error) {
  Status status;
  status.error_ = error != 0 ? error : EIO;
  return status;
}

Status Status::fromErrno() { return failure(errno); }

std::wstring Status::message() const {
  if (ok()) return {};
  char buffer[256];
  // The GNU form returns a pointer that may or may not be the buffer.
  const char* text = ::strerror_r(error_, buffer, sizeof buffer);
  return fromUtf8(text);
}

}  // namespace plat
