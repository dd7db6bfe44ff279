// ZelkControlGallery: sheets of what the touch screens draw, for a person to
// look at, from the program folder it lies in.
//
//   ZelkControlGallery --library MODEL DIR
//       DIR/controlslibrary_<model>.png, _2.png and _3.png: the model's
//       controls library, every image list cell by cell (in three parts); _palette.png
//       the palette and the fonts
//   ZelkControlGallery MODEL DIR [LIBRARY...]
//       DIR/<library>.png for each control library named (every one the
//       build made without a name): its gallery cases painted over the
//       model's controls library, each at its size and twice as large
//   ZelkControlGallery --screens MODEL PLAN SCENARIO DIR [--no-pictures] [--check]
//       the model's touch screens (ScreenGallery.h): DIR/<model>/<screen>-<bay type>.png
//       for each line of the plan, the contact sheet DIR/<model>.png, and the
//       faults the walk finds (with --check the exit status is 1 on one)
//
// MODEL is a model word as StartZelk takes it ("ke5k", "Ke1", ...). The
// control libraries and their cases are those of the build's index of
// control libraries (control_libraries.tsv beside the program folder).

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "ScreenGallery.h"
#include "controlgallery/CaseSheet.h"
#include "controlgallery/LibrarySheet.h"
#include "controlscheck/Completeness.h"
#include "controlslibrary/Library.h"
#include "platform/text.h"
#include "zelkhost/ModelWord.h"

namespace {

constexpr const char* kUsage =
    "usage: ZelkControlGallery --library MODEL DIR\n"
    "       ZelkControlGallery MODEL DIR [LIBRARY...]\n"
    "       ZelkControlGallery --screens MODEL PLAN SCENARIO DIR [--no-pictures] [--check]\n";

std::filesystem::path programFolder() {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

// The model's controls library as its folder holds it; the product name in
// model, empty when the word names no model or the library does not read.
std::unique_ptr<controlslibrary::Library> modelLibrary(const std::string& word, std::wstring& model) {
  model = zelkhost::productOfModelWord(plat::fromUtf8(word));
  if (model.empty()) {
    std::cerr << "ZelkControlGallery: '" << word << "' names no model\n" << kUsage;
    return nullptr;
  }
  const std::filesystem::path configuration = programFolder() / "system" / "controls" / "ControlsLibrary";
  auto library = std::make_unique<controlslibrary::Library>();
  if (!library->create(plat::fromUtf8(configuration.string()), model)) {
    std::cerr << "ZelkControlGallery: the controls library of " << configuration.string() << " does not read whole for "
              << plat::toUtf8(model) << "\n";
    return nullptr;
  }
  return library;
}

bool write(const controlgallery::ContactSheet& sheet, const std::filesystem::path& written) {
  std::error_code error;
  std::filesystem::create_directories(written.parent_path(), error);
  if (!sheet.render().writePng(written)) {
    std::cerr << "ZelkControlGallery: cannot write " << written.string() << "\n";
    return false;
  }
  std::cout << written.string() << "\n";
  return true;
}

int librarySheet(const std::string& word, const std::filesystem::path& folder) {
  std::wstring model;
  const std::unique_ptr<controlslibrary::Library> library = modelLibrary(word, model);
  if (!library) return model.empty() ? 2 : 1;
  std::string lower = plat::toUtf8(model);
  for (char& c : lower)
    c = char(std::tolower(static_cast<unsigned char>(c)));
  bool lists = true;
  for (int part = 0; part < controlgallery::kListSheets; ++part) {
    const std::string suffix = part == 0 ? "" : "_" + std::to_string(part + 1);
    lists =
        write(controlgallery::librarySheet(*library, part), folder / ("controlslibrary_" + lower + suffix + ".png")) &&
        lists;
  }
  const bool palette =
      write(controlgallery::paletteSheet(*library), folder / ("controlslibrary_" + lower + "_palette.png"));
  return lists && palette ? 0 : 1;
}

int caseSheets(const std::string& word, const std::filesystem::path& folder, const std::vector<std::string>& names) {
  std::wstring model;
  const std::unique_ptr<controlslibrary::Library> library = modelLibrary(word, model);
  if (!library) return model.empty() ? 2 : 1;
  const std::filesystem::path index = programFolder().parent_path() / "control_libraries.tsv";
  const std::vector<controlscheck::BuiltLibrary> built = controlscheck::controlLibraries(index);
  if (built.empty()) {
    std::cerr << "ZelkControlGallery: no control library in " << index.string() << "\n";
    return 1;
  }
  int status = 0;
  for (const std::string& name : names) {
    if (std::none_of(built.begin(), built.end(), [&](const auto& b) { return plat::toUtf8(b.name) == name; })) {
      std::cerr << "ZelkControlGallery: '" << name << "' is no control library of the build\n";
      status = 2;
    }
  }
  for (const controlscheck::BuiltLibrary& each : built) {
    const std::string name = plat::toUtf8(each.name);
    if (!names.empty() && std::find(names.begin(), names.end(), name) == names.end()) continue;
    std::vector<controlscheck::Case> cases;
    for (const std::filesystem::path& table : each.tables)
      if (table.filename() == "cases.tsv") cases = controlscheck::readCases(table);
    try {
      if (!write(controlgallery::caseSheet(each.name, each.module, cases, *library,
                                           plat::fromUtf8(programFolder().string())),
                 folder / (name + ".png")))
        status = 1;
    } catch (const std::exception& error) {
      std::cerr << "ZelkControlGallery: " << error.what() << "\n";
      status = 1;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--library") return librarySheet(argv[2], argv[3]);
  if (argc >= 6 && std::string(argv[1]) == "--screens") {
    controlgallery::ScreenGalleryRun run;
    run.programFolder = programFolder();
    run.model = zelkhost::productOfModelWord(plat::fromUtf8(argv[2]));
    if (run.model.empty()) {
      std::cerr << "ZelkControlGallery: '" << argv[2] << "' names no model\n" << kUsage;
      return 2;
    }
    run.modelWord = plat::toUtf8(run.model);
    for (char& c : run.modelWord)
      c = char(std::tolower(static_cast<unsigned char>(c)));
    run.plan = argv[3];
    run.scenario = argv[4];
    run.folder = argv[5];
    for (int i = 6; i < argc; ++i) {
      const std::string option = argv[i];
      if (option == "--no-pictures")
        run.pictures = false;
      else if (option == "--check")
        run.check = true;
      else {
        std::cerr << kUsage;
        return 2;
      }
    }
    return controlgallery::screenGallery(run);
  }
  if (argc >= 3 && argv[1][0] != '-')
    return caseSheets(argv[1], argv[2], std::vector<std::string>(argv + 3, argv + argc));
  std::cerr << kUsage;
  return 2;
}

// A sanitized build keeps fontconfig's caches as suppressed leaks: nothing to tell.
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
