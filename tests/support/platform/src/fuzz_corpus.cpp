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
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::vector<std::uint8_t>> inputs;
  for (const auto& file : files)
    inputs.push_back(fileBytes(file));
  return inputs;
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> mutatedInput(const std::vector<std::uint8_t>& input, std::mt19937& random) {
  std::vector<std::uint8_t> mutated = input;
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !mutated.empty(); ++e) {
    const std::size_t at = random() % mutated.size();
    switch (random() % 3) {
      case 0:
        mutated[at] ^= static_cast<std::uint8_t>(1U << (random() % 8));
        break;
      case 1:
        mutated[at] = static_cast<std::uint8_t>(random());
        break;
      default:
        mutated.resize(at);
        break;
    }
  }
  return mutated;
}

}  // namespace zelktest
