#pragma once

// The file of a started model's trees that the start-up benchmark writes and
// its plain-object floor reads: per plug-in root, in order, each item as its
// name, its attributes (name, type, value) and its children, depth first.
// Counts and longs are 32-bit words, texts a count and their bytes (wide
// texts UTF-8), doubles their 8 bytes; all in this machine's order.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/text.h"

namespace plaintree {

// What follows an attribute's type: the value as the floor keeps it.
enum class Value : std::uint8_t { kNone, kLong, kDouble, kText };

class Writer {
 public:
  void count(std::uint32_t value) { put(&value, sizeof value); }
  void byte(std::uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
  void real(double value) { put(&value, sizeof value); }
  void wide(const std::wstring& value) { text(plat::toUtf8(value)); }
  void text(const std::string& value) {
    count(static_cast<std::uint32_t>(value.size()));
    put(value.data(), value.size());
  }
  bool save(const std::string& path) const {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes_.data(), 1, bytes_.size(), file) == bytes_.size();
    return std::fclose(file) == 0 && written;
  }

 private:
  void put(const void* data, std::size_t size) {
    const char* from = static_cast<const char*>(data);
    bytes_.insert(bytes_.end(), from, from + size);
  }
  std::vector<char> bytes_;
};

class Reader {
 public:
  explicit Reader(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
      good_ = false;
      return;
    }
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
      bytes_.insert(bytes_.end(), buffer, buffer + got);
    std::fclose(file);
  }
  bool good() const { return good_; }
  std::uint32_t count() {
    std::uint32_t value = 0;
    take(&value, sizeof value);
    return value;
  }
  std::uint8_t byte() {
    std::uint8_t value = 0;
    take(&value, 1);
    return value;
  }
  double real() {
    double value = 0;
    take(&value, sizeof value);
    return value;
  }
  std::string text() {
    const std::uint32_t size = count();
    if (!room(size)) return {};
    std::string value(bytes_.data() + at_, size);
    at_ += size;
    return value;
  }
  std::wstring wide() { return plat::fromUtf8(text()); }

 private:
  bool room(std::size_t size) {
    if (!good_ || bytes_.size() - at_ < size) good_ = false;
    return good_;
  }
  void take(void* to, std::size_t size) {
    if (!room(size)) return;
    std::memcpy(to, bytes_.data() + at_, size);
    at_ += size;
  }
  std::vector<char> bytes_;
  std::size_t at_ = 0;
  bool good_ = true;
};

}  // namespace plaintree
