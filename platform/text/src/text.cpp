/*
 * Converts text between 32-bit wide strings and UTF-16, UTF-8 or single bytes, changes case and
 * cleans file names. The encoders pass each character through one check for Unicode scalar values,
 * so what they write is well formed; the decoders replace bad units or sequences themselves. The
 * little-endian byte forms go through the UTF-16 unit forms, which keeps surrogate handling in one
 * place for each direction. Calls share no state except the locale that upperCase creates at its
 * first use.
 */
#include "platform/text.h"

#include <locale.h>
#include <wctype.h>

namespace plat {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The unsigned cast matters where wchar_t is signed: a negative value becomes a huge one and fails
// the 0x10FFFF test.
char32_t scalarOrReplacement(wchar_t w) {
  const auto c = static_cast<char32_t>(static_cast<std::uint32_t>(w));
  return (isSurrogate(c) || c > 0x10FFFF) ? kReplacement : c;
}

// Expects a scalar value, as scalarOrReplacement gives. U+1F600 leaves 0xF600 after the
// subtraction: the top ten bits, 0x3D, give 0xD83D and the low ten, 0x200, give 0xDE00.
void appendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out.push_back(static_cast<char16_t>(c));
  } else {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  }
}

// Folds in either direction, upper choosing which. Bytes of 0x80 and above match neither range, so
// UTF-8 sequences pass through intact.
template <typename String>
String lowered(std::basic_string_view<typename String::value_type> text, bool upper) {
  String out(text);
  for (auto& c : out) {
    if (!upper && c >= 'A' && c <= 'Z') c = static_cast<typename String::value_type>(c + 32);
    if (upper && c >= 'a' && c <= 'z') c = static_cast<typename String::value_type>(c - 32);
  }
  return out;
}

template <typename Char>
bool equalIgnoringCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  // Equal lengths are what make b[i] valid in the loop below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<Char>(x + 32);
    if (y >= 'A' && y <= 'Z') y = static_cast<Char>(y + 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace

std::u16string toUtf16(std::wstring_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (wchar_t w : text) appendUtf16(out, scalarOrReplacement(w));
  return out;
}

std::wstring fromUtf16(std::u16string_view units) {
  std::wstring out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const char32_t u = units[i];
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // counts as a lone one.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      // Reverses appendUtf16: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
      // increment skips the low half.
      out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
      ++i;
    } else {
      out.push_back(static_cast<wchar_t>(isSurrogate(u) ? kReplacement : u));
    }
  }
  return out;
}

std::vector<std::uint8_t> toUtf16LeBytes(std::wstring_view text) {
  const std::u16string units = toUtf16(text);
  std::vector<std::uint8_t> out;
  out.reserve(units.size() * 2);
  // Splitting by shifts gives the same byte order on any host.
  for (char16_t u : units) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  }
  return out;
}

std::wstring fromUtf16LeBytes(const std::uint8_t* bytes, std::size_t length) {
  std::u16string units;
  units.reserve(length / 2);
  // Testing i + 1 drops an odd last byte and also covers a length of 0.
  for (std::size_t i = 0; i + 1 < length; i += 2)
    units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return fromUtf16(units);
}

std::string toUtf8(std::wstring_view text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t w : text) {
    const char32_t c = scalarOrReplacement(w);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // The branches run from the smallest range up, so each character takes its shortest form;
      // U+20AC, for example, becomes E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

std::wstring fromUtf8(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t c = 0;
    // The smallest value that needs this sequence length. It rejects overlong forms: C0 80 decodes
    // to 0, below 0x80, and becomes one U+FFFD.
    char32_t minimum = 0;
    if (b0 < 0x80) {
      out.push_back(static_cast<wchar_t>(b0));
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, c = b0 & 0x07, minimum = 0x10000;
    } else {
      // A stray continuation byte or a lead of 0xF8 and above costs one byte and one U+FFFD.
      out.push_back(static_cast<wchar_t>(kReplacement));
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool good = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= bytes.size() || (static_cast<unsigned char>(bytes[j]) & 0xC0) != 0x80) {
        good = false;
        break;
      }
      c = (c << 6) | (static_cast<unsigned char>(bytes[j]) & 0x3F);
    }
    if (!good || c < minimum || c > 0x10FFFF || isSurrogate(c)) {
      out.push_back(static_cast<wchar_t>(kReplacement));
      // A complete sequence with a forbidden value is skipped whole. A broken one ends before the
      // byte that broke it, which is then read afresh: E2 82 41 gives U+FFFD and "A".
      i = good ? j : std::max(j, i + 1);
      continue;
    }
    out.push_back(static_cast<wchar_t>(c));
    i = j;
  }
  return out;
}

// Sized once and filled through a plain pointer: the item trees' paths pass
// through here by the hundred thousand, also in the unoptimised test build.
std::wstring widenBytes(std::string_view bytes) {
    std::wstring out(bytes.size(), L'\0');
    widenBytesInto(bytes, out.data());
    return out;
}

// The unsigned char step keeps 0x80 and above from turning negative where char is signed. The
// returned view is valid only as long as the caller's buffer.
std::wstring_view widenBytesInto(std::string_view bytes, wchar_t* out) {
    const char* from = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(from[i]));
    return std::wstring_view(out, bytes.size());
}

std::wstring widenSignedBytes(std::string_view bytes) {
  std::wstring out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    // Sign extension stops at 16 bits: 0x80 becomes 0xFF80, not 0xFFFFFF80, and narrowLow8 can
    // still recover the byte.
    const auto unit = static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(b)));
    out.push_back(static_cast<wchar_t>(unit));
  }
  return out;
}

std::string narrowLow8(std::wstring_view text) {
    // Below the surrogates a character is the one UTF-16 unit of its own value,
    // so most text narrows without the units; the rest goes through them.
    std::string out(text.size(), '\0');
    std::size_t i = 0;
    // The unsigned comparison also sends negative wchar_t values to the slower path, where they
    // become U+FFFD and narrow to 0xFD.
    for (; i < text.size() && static_cast<std::uint32_t>(text[i]) < 0xD800; ++i) {
        out[i] = static_cast<char>(text[i] & 0xFF);
    }
    if (i == text.size()) return out;
    // Drops the unfilled tail before appending, since the rest may need more bytes than it has
    // characters: U+1F600 alone narrows to 3D 00.
    out.resize(i);
    for (char16_t u : toUtf16(text.substr(i)))
        out.push_back(static_cast<char>(u & 0xFF));
    return out;
}

std::string asciiLower(std::string_view text) { return lowered<std::string>(text, false); }
std::wstring asciiLower(std::wstring_view text) { return lowered<std::wstring>(text, false); }
std::string asciiUpper(std::string_view text) { return lowered<std::string>(text, true); }
std::wstring asciiUpper(std::wstring_view text) { return lowered<std::wstring>(text, true); }

std::wstring upperCase(std::wstring_view text) {
    // The character tables of "C.UTF-8" (built into the C library), held
    // apart from the process's own locale, which nothing here sets or reads.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
    // Without that locale only a to z are raised.
    if (unicode == locale_t(0)) return asciiUpper(text);
    std::wstring upper(text);
    for (wchar_t& c : upper) {
        const char32_t scalar = scalarOrReplacement(c);
        // Values that are no scalar stay as they are here, unlike in the conversions.
        if (scalar != kReplacement) c = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(scalar), unicode));
    }
    return upper;
}

bool equalsIgnoreAsciiCase(std::wstring_view a, std::wstring_view b) { return equalIgnoringCase(a, b); }
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) { return equalIgnoringCase(a, b); }

void makeValidFileName(std::wstring& name) {
    static constexpr std::wstring_view reserved[] = {
        L"PRN",  L"CON",  L"AUX",  L"CLOCK$", L"NUL",  L"COM1", L"COM2", L"COM3", L"COM4", L"COM5", L"COM6", L"COM7",
        L"COM8", L"COM9", L"LPT1", L"LPT2",   L"LPT3", L"LPT4", L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9"};
    const std::size_t separator = name.find_last_of(L"\\/:");
    const std::size_t start = separator == std::wstring::npos ? 0 : separator + 1;
    const std::wstring_view last = std::wstring_view(name).substr(start);
    // An empty last component, as in "x\", is not invalid; that name goes on to the replacement
    // below and becomes "x!".
    bool invalid = !last.empty() && last.find_first_not_of(L'.') == std::wstring_view::npos;
    for (std::wstring_view device : reserved) {
        // The whole component must match, so "COM10" is not taken for "COM1".
        invalid = invalid || equalIgnoringCase(last, device);
    }
    if (invalid) {
        // The parent part keeps its own separator, as a path's append does.
        name = separator == std::wstring::npos ? std::wstring(L"invalid") : name.substr(0, separator) + L"\\invalid";
        return;
    }
    // Separators are replaced too, so a name that gets this far ends up as a single component:
    // "a/b" becomes "a!b".
    for (wchar_t& c : name) {
        if (std::wstring_view(L"<>:\"/\\|*?%").find(c) != std::wstring_view::npos) c = L'!';
    }
    if (!name.empty() && name.front() == L'_') name.front() = L'-';
}

}  // namespace plat
