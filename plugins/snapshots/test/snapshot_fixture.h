#pragma once

// What the snapshot files' tests share: bytes spelled out field by field as
// the file's tables give them, an item holding attributes of every type, the
// doubles of the lookups and tables, and a scratch folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "SnapshotDoubles.h"
#include "platform/text.h"
#include "snapshots/SnapshotDataBuffer.h"
#include "zelktest/attribute_item.h"
#include "zelktest/scratch_folder.h"

namespace snapshotstest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes le32(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}
inline Bytes le64(std::uint64_t value) {
  Bytes out = le32(static_cast<std::uint32_t>(value));
  const Bytes high = le32(static_cast<std::uint32_t>(value >> 32));
  out.insert(out.end(), high.begin(), high.end());
  return out;
}
inline Bytes leDouble(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return le64(bits);
}
inline Bytes zeros(std::size_t count) { return Bytes(count, 0); }
// The text's UTF-16LE units and the terminator.
inline Bytes terminated(const std::wstring& text) {
  Bytes out = plat::toUtf16LeBytes(text);
  out.push_back(0);
  out.push_back(0);
  return out;
}
inline Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}
inline std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
inline Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline std::string hex(const Bytes& bytes) {
  std::string out;
  char two[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(two, sizeof two, "%02x", bytes[i]);
    out += (i > 0 && i % 8 == 0 ? " " : "") + std::string(two);
  }
  return out;
}

inline Bytes fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A long-layout record header: code, length, reserved and zero bytes, key.
inline Bytes longHead(std::int32_t code, std::uint32_t length, std::uint64_t key) {
  return join({le32(static_cast<std::uint32_t>(code)), le32(length), zeros(8), le64(key)});
}
// A short-layout record header: code, length, reserved and zero bytes, key.
inline Bytes shortHead(std::int32_t code, std::uint32_t length, std::uint32_t key) {
  return join({le32(static_cast<std::uint32_t>(code)), le32(length), zeros(4), le32(key)});
}
inline Bytes longHeader() { return join({le32(3), le32(0x31F0)}); }
inline Bytes shortHeader() { return join({le32(1), le32(0x6A3C)}); }

// Wide text as the test's messages show it.
inline std::string narrow(const std::wstring& text) { return plat::toUtf8(text); }

class SnapshotTest : public ::testing::Test {
 protected:
  std::filesystem::path at(const std::string& name) const { return scratch_.path() / name; }
  std::wstring wide(const std::string& name) const { return plat::fromUtf8(at(name).string()); }

  zelktest::AttributeItem item{"Item"};
  zelktest::AttributeItem other{"Other"};
  HashLookupDouble lookups;
  LongTableDouble longTable;
  ShortTableDouble shortTable;

 private:
  zelktest::ScratchFolder scratch_{"snapshots-test"};
};

}  // namespace snapshotstest
