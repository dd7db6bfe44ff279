#include "zelktest/fuzz_corpus.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace zelktest {

std::vector<std::vector<std::uint8_t>> fuzzCorpus(const std::string& folderInSources) {
  const char* sources = std::getenv("ZELK_SOURCE_DIR");
  const std::filesystem::path folder = std::filesystem::path(sources != nullptr ? sources : ".") / folderInSources;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::uint8_t>> inputs;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return inputs;
}

}  // namespace zelktest
