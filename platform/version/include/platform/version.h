#pragma once

// The version block of a program or library file. Every program and library
// of the build carries it in its ELF section ".zelk_version" (the CMake
// helper zelk_version_block writes it): the text "ZelkVersionBlock", then
// name and value pairs, each text ended by a NUL byte, in UTF-8. It is read
// from the file itself, so a file that is not loaded (a new program inside an
// update package) has a version too.

#include <optional>
#include <string>
#include <string_view>

#include "platform/api.h"

namespace plat {

// The texts of a version block; a text the block lacks is absent.
struct FileVersionTexts {
  std::optional<std::wstring> fileVersion;     // "FileVersion", e.g. "6.4.8.360"
  std::optional<std::wstring> productVersion;  // "ProductVersion"
  std::optional<std::wstring> specialBuild;    // "SpecialBuild"
  std::optional<std::wstring> privateBuild;    // "PrivateBuild"
};

// The block of the file at the path (the system's form, mapped by
// platform/fs). None for a missing or unreadable file, a file that is no
// 32- or 64-bit little-endian ELF file, and a file without the section or
// with a section that does not begin with the block's mark. Never loads or
// runs anything of the file.
ZELK_EXPORT std::optional<FileVersionTexts> readFileVersionBlock(std::wstring_view path);

// The section content for the given texts (absent texts are left out).
ZELK_EXPORT std::string encodeVersionBlock(const FileVersionTexts& texts);

// A small ELF file (no code) whose only content is a version block section:
// what tools and tests use as a stand-in program file of a given version.
ZELK_EXPORT std::string versionedElfImage(const FileVersionTexts& texts);

}  // namespace plat
