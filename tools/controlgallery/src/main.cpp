// ZelkControlGallery: sheets of what the touch screens draw, for a person to
// look at, from the program folder it lies in.
//
//   ZelkControlGallery --library MODEL DIR
//       DIR/controlslibrary_<model>.png: the model's controls library, every
//       image list cell by cell, the palette and the fonts
//
// MODEL is a model word as StartZelk takes it ("ke5k", "Ke1", ...).

#include <filesystem>
#include <iostream>
#include <string>

#include "controlgallery/LibrarySheet.h"
#include "controlslibrary/Library.h"
#include "platform/text.h"
#include "zelkhost/ModelWord.h"

namespace {

constexpr const char* kUsage = "usage: ZelkControlGallery --library MODEL DIR\n";

std::filesystem::path programFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

int librarySheet(const std::string& word, const std::filesystem::path& folder) {
  const std::wstring model = zelkhost::productOfModelWord(plat::fromUtf8(word));
  if (model.empty()) {
    std::cerr << "ZelkControlGallery: '" << word << "' names no model\n" << kUsage;
    return 2;
  }
  const std::filesystem::path configuration = programFolder() / "system" / "controls" / "ControlsLibrary";
  controlslibrary::Library library;
  if (!library.create(plat::fromUtf8(configuration.string()), model)) {
    std::cerr << "ZelkControlGallery: the controls library of " << configuration.string() << " does not read whole for "
              << plat::toUtf8(model) << "\n";
    return 1;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::string lower = plat::toUtf8(model);
  for (char& c : lower)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  const std::filesystem::path written = folder / ("controlslibrary_" + lower + ".png");
  if (!controlgallery::librarySheet(library).render().writePng(written)) {
    std::cerr << "ZelkControlGallery: cannot write " << written.string() << "\n";
    return 1;
  }
  std::cout << written.string() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--library") return librarySheet(argv[2], argv[3]);
  std::cerr << kUsage;
  return 2;
}

// A sanitized build keeps fontconfig's caches as suppressed leaks: nothing to tell.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
