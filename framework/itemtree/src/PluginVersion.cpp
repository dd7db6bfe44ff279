/*
 * Turns the version texts of this build into numbers: makePluginVersion goes through
 * VersionInformation, which splits the file and product texts with Tokenize, and packs the result
 * into a PluginVersion.
 */
#include "zelk/PluginVersion.h"

#include "zelk/BuildVersion.h"
#include "zelk/NumberText.h"

namespace {

// A missing text changes nothing, and numbers without a piece keep the value they had: with a
// count of 4, "3.1" sets only the first two. A piece that gives no number becomes 0.
void readNumbers(const std::optional<std::wstring>& text, std::uint32_t* numbers, std::size_t count) {
  if (!text) {
    return;
  }
  const std::vector<std::wstring> pieces = Tokenize(*text, L",.");
  for (std::size_t i = 0; i < count && i < pieces.size(); ++i) {
    numbers[i] = zelk::detail::readLeadingUnsigned(pieces[i]).value_or(0);
  }
}

VersionNumber numberOf(const std::uint32_t (&parts)[4]) { return {parts[0], parts[1], parts[2], parts[3]}; }

}  // namespace

VersionBlock VersionBlock::ofThisBuild() {
  return {ZELK_FILE_VERSION, ZELK_PRODUCT_VERSION, ZELK_SPECIAL_BUILD, ZELK_PRIVATE_BUILD};
}

VersionInformation::VersionInformation(const void*) : VersionInformation(VersionBlock::ofThisBuild()) {}

VersionInformation::VersionInformation(const VersionBlock& block) {
  readNumbers(block.fileVersion, fileVersion, 4);
  // Three numbers are read here, so the fourth element of productVersion keeps its initial value.
  readNumbers(block.productVersion, productVersion, 3);
  specialBuild = block.specialBuild.value_or(std::wstring());
  privateBuild = block.privateBuild.value_or(std::wstring());
}

// A run of delimiters counts as one, so no piece is empty: ",1..2," gives "1" and "2".
std::vector<std::wstring> Tokenize(const std::wstring& text, const std::wstring& delimiters) {
  std::vector<std::wstring> pieces;
  std::size_t start = text.find_first_not_of(delimiters);
  while (start != std::wstring::npos) {
    const std::size_t end = text.find_first_of(delimiters, start);
    pieces.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
    start = end == std::wstring::npos ? end : text.find_first_not_of(delimiters, end);
  }
  return pieces;
}

PluginVersion makePluginVersion() {
  const VersionInformation information(nullptr);
  return PluginVersion(numberOf(information.fileVersion), numberOf(information.productVersion),
                       information.specialBuild, 1);
}
