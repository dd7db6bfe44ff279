#pragma once

// What the fuzzers of zelk_fuzzer share: a failed check, and a scratch folder
// for readers that take files (in memory where the machine has /dev/shm, as
// every write of the system is flushed to disk).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace zelkfuzz {

// A property of the reader that does not hold: reported as a crash.
inline void check(bool condition) {
  if (!condition) std::abort();
}

// A new empty folder, removed with everything in it when the program ends.
inline std::filesystem::path scratchFolder(const char* name) {
  static std::filesystem::path folder;
  if (!folder.empty()) return folder;
  const std::filesystem::path shm = "/dev/shm";
  const std::filesystem::path base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
  std::string pattern = (base / (std::string(name) + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  folder = pattern;
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  return folder;
}

// The product words of the twelve consoles, for readers that take a model.
inline constexpr const wchar_t* kModels[] = {L"Ke1", L"Ke1k", L"Ta2", L"Ru2r", L"De2d", L"Ke3k",
                                             L"Zo4", L"Ze4v", L"Ke5k", L"Di6", L"Ta6r", L"Ke7k"};

inline void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace zelkfuzz
