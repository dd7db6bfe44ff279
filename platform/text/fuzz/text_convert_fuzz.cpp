// Fuzzes the byte and text conversions every file, path and peer text passes
// through. Besides the sanitizers, it checks what callers rely on: every
// result is well-formed, and text that is already well-formed survives the
// round trips unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

bool isScalar(wchar_t w) {
  const auto c = static_cast<std::uint32_t>(w);
  return c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

bool allScalars(std::wstring_view text) {
  for (wchar_t w : text)
    if (!isScalar(w)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // UTF-8 in: only scalar values come out, and they go back and forth unchanged.
  const std::wstring decoded = plat::fromUtf8(bytes);
  check(allScalars(decoded));
  const std::string encoded = plat::toUtf8(decoded);
  check(plat::fromUtf8(encoded) == decoded);
  check(plat::toUtf8(plat::fromUtf8(encoded)) == encoded);

  // UTF-16 little-endian in: an odd last byte is ignored, the rest decodes to
  // scalar values that survive the way back.
  const std::wstring fromLe = plat::fromUtf16LeBytes(data, size);
  check(allScalars(fromLe));
  const auto le = plat::toUtf16LeBytes(fromLe);
  check(plat::fromUtf16LeBytes(le.data(), le.size()) == fromLe);
  check(plat::fromUtf16(plat::toUtf16(fromLe)) == fromLe);

  // Wide text of any 32-bit values (what a careless caller may hand over).
  std::wstring wide;
  for (std::size_t i = 0; i + 4 <= size; i += 4) {
    wide.push_back(static_cast<wchar_t>(std::uint32_t(data[i]) | std::uint32_t(data[i + 1]) << 8 |
                                        std::uint32_t(data[i + 2]) << 16 | std::uint32_t(data[i + 3]) << 24));
  }
  const std::wstring cleaned = plat::fromUtf8(plat::toUtf8(wide));
  check(allScalars(cleaned) && cleaned.size() == wide.size());
  check(plat::fromUtf16(plat::toUtf16(wide)) == cleaned);

  // Byte widening and narrowing, and ASCII case.
  const std::wstring widened = plat::widenBytes(bytes);
  check(widened.size() == size && plat::narrowLow8(widened) == bytes);
  const std::wstring signedWide = plat::widenSignedBytes(bytes);
  check(signedWide.size() == size && plat::narrowLow8(signedWide) == bytes);
  check(plat::equalsIgnoreAsciiCase(plat::asciiLower(bytes), plat::asciiUpper(bytes)));
  check(plat::equalsIgnoreAsciiCase(plat::asciiLower(std::wstring_view(decoded)),
                                    plat::asciiUpper(std::wstring_view(decoded))));
  return 0;
}
