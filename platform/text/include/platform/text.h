#pragma once

// Conversions at every byte boundary. Text inside the system is std::wstring
// (32-bit wchar_t here); where a format, hash or peer is defined in UTF-16
// units or single bytes, convert explicitly with these helpers and never rely
// on sizeof(wchar_t).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/api.h"

namespace plat {

// Code points beyond the BMP become surrogate pairs; a value that is no
// Unicode scalar (a lone surrogate, above 0x10FFFF) becomes U+FFFD.
ZELK_EXPORT std::u16string toUtf16(std::wstring_view text);

// Surrogate pairs are joined; a lone surrogate becomes U+FFFD.
ZELK_EXPORT std::wstring fromUtf16(std::u16string_view units);

// The UTF-16 units of the text as little-endian bytes (two bytes a unit), the
// form hashes and file formats are defined over.
ZELK_EXPORT std::vector<std::uint8_t> toUtf16LeBytes(std::wstring_view text);

// Reads little-endian UTF-16 bytes; an odd last byte is ignored.
ZELK_EXPORT std::wstring fromUtf16LeBytes(const std::uint8_t* bytes, std::size_t length);

// UTF-8 both ways; malformed input becomes U+FFFD, one per bad sequence.
ZELK_EXPORT std::string toUtf8(std::wstring_view text);
ZELK_EXPORT std::wstring fromUtf8(std::string_view bytes);

// Each byte becomes one wide character 0x00..0xFF.
ZELK_EXPORT std::wstring widenBytes(std::string_view bytes);
// The same into the caller's buffer of at least bytes.size() characters, for
// a look-up by name that must not allocate; the view is of what it wrote.
ZELK_EXPORT std::wstring_view widenBytesInto(std::string_view bytes, wchar_t* out);

// Each byte is taken as a signed char and widened to a 16-bit unit, so
// 0x80..0xFF give 0xFF80..0xFFFF (the result holds those unit values).
ZELK_EXPORT std::wstring widenSignedBytes(std::string_view bytes);

// Keeps the low 8 bits of each UTF-16 unit of the text (a character beyond the
// BMP gives two bytes, one per surrogate).
ZELK_EXPORT std::string narrowLow8(std::wstring_view text);

// ASCII-only case folding, for command words, type words and file names that
// the system compares without regard to case.
ZELK_EXPORT std::string asciiLower(std::string_view text);
ZELK_EXPORT std::wstring asciiLower(std::wstring_view text);
ZELK_EXPORT std::string asciiUpper(std::string_view text);
ZELK_EXPORT std::wstring asciiUpper(std::wstring_view text);
// Capitals of a text shown to the user: each character by the simple Unicode
// upper-case mapping (one character for one; "ß" stays), whatever the
// process's locale (the C library's "C.UTF-8" tables, asked apart).
ZELK_EXPORT std::wstring upperCase(std::wstring_view text);
ZELK_EXPORT bool equalsIgnoreAsciiCase(std::wstring_view a, std::wstring_view b);
ZELK_EXPORT bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

// Natural order, as lists of names are shown to the user: letters compare
// without regard to case (ASCII and Latin-1 letters), a run of the digits 0-9
// compares by its value ("In 2" before "In 10"; "007" equals "7"), everything
// else by its character value. Texts equal so far are ordered by length, the
// shorter first ("7" before "007"); texts of equal length that differ only in
// case or in leading zeros compare equal. Negative, 0 or positive.
ZELK_EXPORT int naturalCompare(std::wstring_view a, std::wstring_view b);
inline bool naturalLess(std::wstring_view a, std::wstring_view b) {
    return naturalCompare(a, b) < 0;
}

// Makes a name the operator typed fit for a file or folder name. When its
// last component (the text after the last "\", "/" or ":") is a reserved
// device name in any case ("PRN", "CON", "AUX", "CLOCK$", "NUL", "COM1" to
// "COM9", "LPT1" to "LPT9") or only dots ("." or "..", which would name a
// folder itself or its parent), that component becomes "invalid" and
// nothing else changes ("x\AUX" gives "x\invalid"). Otherwise each of
// < > : " / \ | * ? % becomes "!" and a leading "_" becomes "-", so such a
// name never names a delivered default entry.
ZELK_EXPORT void makeValidFileName(std::wstring& name);

}  // namespace plat
