#pragma once

// A thread, event or waitable timer of a core link (network, SPI or serial)
// that the system would not give: the given text, a line end, "GetLastError() returned : ", the
// system's error code and a line end.

#include <cstdint>
#include <string>

#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace coredriver {

class OperatingSystemResourceException : public zelk::Exception {};

class OperatingSystemResourceExceptionImpl final : public ExceptionImpl<OperatingSystemResourceException> {
 public:
  OperatingSystemResourceExceptionImpl(const std::wstring& text, std::int32_t code)
      : ExceptionImpl(text + L"\nGetLastError() returned : " + std::to_wstring(code) + L"\n"), code_(code) {}
  std::int32_t code() const { return code_; }

 private:
  std::int32_t code_;
};

}  // namespace coredriver
