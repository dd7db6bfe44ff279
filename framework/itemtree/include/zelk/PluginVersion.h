#pragma once

// The version record every plug-in returns. It is built from the version
// block of the host program, not of the plug-in's own library, so the host
// and every plug-in of one build report the same numbers. On this platform
// the block is generated from the project version at build time (file version
// major.minor.patch.build, product version major.minor.patch, special and
// private build texts set through CMake cache variables).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct VersionNumber {
  VersionNumber() = default;
  VersionNumber(std::uint32_t majorPart, std::uint32_t minorPart, std::uint32_t buildPart, std::uint32_t revisionPart)
      : majorVersion(majorPart), minorVersion(minorPart), build(buildPart), revision(revisionPart) {}

  std::uint32_t majorVersion = 0;
  std::uint32_t minorVersion = 0;
  std::uint32_t build = 0;
  std::uint32_t revision = 0;

  friend bool operator==(const VersionNumber&, const VersionNumber&) = default;
};

// The strings of a version block; a missing string is absent.
struct VersionBlock {
  std::optional<std::wstring> fileVersion;
  std::optional<std::wstring> productVersion;
  std::optional<std::wstring> specialBuild;
  std::optional<std::wstring> privateBuild;

  // The block every module of this build carries.
  static VersionBlock ofThisBuild();
};

struct VersionInformation {
  // The version block of a module file; null names the host program. Every
  // module of this build carries the same generated block.
  explicit VersionInformation(const void* module);
  // Reads the given block: versions split at ',' and '.', each piece read as
  // an unsigned number (missing or unreadable pieces stay 0); only the first
  // three product-version pieces are read.
  explicit VersionInformation(const VersionBlock& block);

  std::uint32_t fileVersion[4] = {0, 0, 0, 0};
  std::uint32_t productVersion[4] = {0, 0, 0, 0};
  std::wstring specialBuild;
  std::wstring privateBuild;
};

struct PluginVersion {
  PluginVersion(const VersionNumber& file, const VersionNumber& product, const std::wstring& special, int validFlag)
      : valid(validFlag), fileVersion(file), productVersion(product), specialBuild(special) {}

  int valid;
  VersionNumber fileVersion;
  VersionNumber productVersion;
  std::wstring specialBuild;
};

// The pieces of the text between runs of delimiter characters, in order;
// never an empty piece.
std::vector<std::wstring> Tokenize(const std::wstring& text, const std::wstring& delimiters);

// What a plug-in's version operation returns: the host program's versions and
// special-build text, valid flag 1.
PluginVersion makePluginVersion();
