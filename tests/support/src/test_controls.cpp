#include "zelktest/test_controls.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <stdexcept>

#include "platform/library.h"
#include "platform/text.h"
#include "zelktest/program_folder.h"

namespace zelktest {

namespace stdfs = std::filesystem;

namespace {

stdfs::path testControlsFolder() {
  const char* folder = std::getenv("ZELK_TEST_CONTROLS_DIR");
  if (folder == nullptr || *folder == '\0') throw std::runtime_error("ZELK_TEST_CONTROLS_DIR is not set");
  return folder;
}

// The module's log; the module stays loaded for the rest of the process.
TestControlLog& logOf(const stdfs::path& module) {
  static std::map<stdfs::path, plat::Library> kept;
  plat::Library& library = kept[module];
  if (!library) library = plat::Library::load(plat::fromUtf8(module.string()));
  auto* log = library.function<ZelkTestControlLogFunction>("ZelkTestControlLog");
  if (log == nullptr) throw std::runtime_error("no test control log in " + module.string());
  return *log();
}

void link(const stdfs::path& module, const stdfs::path& as) {
  stdfs::create_directories(as.parent_path());
  stdfs::remove(as);
  stdfs::create_symlink(module, as);
}

}  // namespace

stdfs::path testControlModule() { return testControlsFolder() / "ZelkTestControl.so"; }

stdfs::path testControlsLibraryModule() { return testControlsFolder() / "ZelkTestControlsLibrary.so"; }

TestControlLog& testControlLog() { return logOf(testControlModule()); }

TestControlLog& testControlsLibraryLog() { return logOf(testControlsLibraryModule()); }

std::vector<std::wstring> shippedControlLibraries() {
  // The library of a control definition is the "Type" right after its "Name".
  static const std::regex type(R"(<Control(?:\s[^>]*)?>\s*<Name>[^<]*</Name>\s*<Type>([^<]*)</Type>)");
  std::set<std::wstring> names;
  for (const stdfs::directory_entry& file : stdfs::directory_iterator(builtSystemArea("controls"))) {
    if (file.path().extension() != ".xml") continue;
    std::ifstream in(file.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator it(text.begin(), text.end(), type), end; it != end; ++it)
      names.insert(plat::fromUtf8((*it)[1].str()));
  }
  return {names.begin(), names.end()};
}

std::vector<std::wstring> ProgramFolder::installTestControls(const std::vector<std::wstring>& names,
                                                             ControlsLayout layout) const {
  for (const std::wstring& name : names)
    link(testControlModule(), controlPath(layout, name));
  return names;
}

void ProgramFolder::installBuiltControls() const {
  const stdfs::path built = builtProgramFolder() / "controls" / "bin_release";
  const stdfs::path folder = path() / "controls" / "bin_release";
  stdfs::create_directories(folder);
  if (!stdfs::is_directory(built)) return;
  for (const stdfs::directory_entry& module : stdfs::directory_iterator(built))
    if (module.path().extension() == ".so") link(module.path(), folder / module.path().filename());
}

void ProgramFolder::installTestControlsLibrary(ControlsLayout layout) const {
  link(testControlsLibraryModule(), controlPath(layout, L"ZelkControlsLibrary"));
}

stdfs::path ProgramFolder::controlPath(ControlsLayout layout, const std::wstring& library) const {
  const std::string name = plat::toUtf8(library);
  if (layout == ControlsLayout::BinRelease) return path() / "controls" / "bin_release" / (name + ".so");
  return path() / (name + ".control");
}

}  // namespace zelktest
