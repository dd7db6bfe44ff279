#include "zelktest/program_folder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "platform/text.h"

namespace zelktest {

namespace stdfs = std::filesystem;

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// "a|b|c" as its parts; empty parts are skipped.
std::vector<std::string> parts(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('|', start), text.size());
    if (end > start) {
      result.push_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return result;
}

// ZELK_TEST_PLUGINS: "Name=module path|..."
std::vector<std::pair<std::wstring, stdfs::path>> declaredPlugins() {
  std::vector<std::pair<std::wstring, stdfs::path>> plugins;
  for (const std::string& entry : parts(environment("ZELK_TEST_PLUGINS"))) {
    const std::size_t equals = entry.find('=');
    if (equals != std::string::npos) {
      plugins.emplace_back(plat::fromUtf8(entry.substr(0, equals)), stdfs::path(entry.substr(equals + 1)));
    }
  }
  return plugins;
}

// The modules are only read: a hard link costs no room and no time, where a
// copy of every plug-in of a host test is hundreds of megabytes a fixture.
// Another file system takes a copy.
void linkOrCopy(const stdfs::path& module, const stdfs::path& target) {
  std::error_code linked;
  stdfs::create_hard_link(module, target, linked);
  if (linked) {
    stdfs::copy_file(module, target);
  }
}

}  // namespace

std::vector<std::wstring> testPluginNames() {
  std::vector<std::wstring> names;
  for (const auto& [name, module] : declaredPlugins()) {
    names.push_back(name);
  }
  return names;
}

stdfs::path testPluginModule(const std::wstring& name) {
  for (const auto& [declared, module] : declaredPlugins()) {
    if (declared == name) {
      return module;
    }
  }
  throw std::invalid_argument("the test was not declared with the plug-in " + plat::toUtf8(name));
}

stdfs::path builtProgramFolder() { return stdfs::path(environment("ZELK_OUT_DIR")); }

stdfs::path builtSystemArea(const std::string& area) { return builtProgramFolder() / "system" / area; }

ProgramFolder::ProgramFolder() {
  const stdfs::path program = path();
  stdfs::create_directories(program / "bin_release");
  stdfs::create_directories(program / "system");
  stdfs::create_directories(appDataFolder());
  for (const auto& [name, module] : declaredPlugins()) {
    linkOrCopy(module, program / "bin_release" / module.filename());
  }
  stdfs::create_directory_symlink(stdfs::path(environment("ZELK_OUT_DIR")) / "lib", program / "lib");
  // "area" is the built area; "area=folder" a folder of the test's own.
  for (const std::string& entry : parts(environment("ZELK_TEST_SYSTEM"))) {
    const std::size_t equals = entry.find('=');
    const std::string area = entry.substr(0, equals);
    const stdfs::path source = equals == std::string::npos ? builtSystemArea(area) : stdfs::path(entry.substr(equals + 1));
    stdfs::copy(source, system(area), stdfs::copy_options::recursive);
  }
}

void ProgramFolder::linkBuiltProgram() const {
  const stdfs::path out = builtProgramFolder();
  const stdfs::path program = path();
  // bin_release/ and system/ stay folders of their own: the modules linked
  // file by file, the tree copied, so that nothing a test writes or removes
  // there reaches the build.
  stdfs::remove_all(program / "bin_release");
  stdfs::remove_all(program / "system");
  stdfs::create_directories(program / "bin_release");
  for (const stdfs::directory_entry& module : stdfs::directory_iterator(out / "bin_release"))
    linkOrCopy(module.path(), program / "bin_release" / module.path().filename());
  stdfs::copy(out / "system", program / "system", stdfs::copy_options::recursive);
  for (const stdfs::directory_entry& entry : stdfs::directory_iterator(out)) {
    const stdfs::path target = program / entry.path().filename();
    if (stdfs::exists(stdfs::symlink_status(target))) continue;
    // The other folders (lib/) are only read; the programs and files are
    // linked, so a file written anew replaces the link.
    if (entry.is_directory()) {
      if (entry.path().filename() != "controls") stdfs::create_directory_symlink(entry.path(), target);
    } else {
      linkOrCopy(entry.path(), target);
    }
  }
  installBuiltControls();
}

std::wstring ProgramFolder::mainDirectory() const { return plat::fromUtf8(path().string()); }

void ProgramFolder::write(const stdfs::path& relative, const std::string& bytes) const {
  const stdfs::path target = path() / relative;
  stdfs::create_directories(target.parent_path());
  // A new file, never a write through a link into the build's own module,
  // nor one into a folder of the build (lib/ is a link to it).
  const stdfs::path folder = stdfs::weakly_canonical(target.parent_path());
  const stdfs::path built = stdfs::weakly_canonical(builtProgramFolder());
  const auto [end, at] = std::mismatch(built.begin(), built.end(), folder.begin(), folder.end());
  if (!built.empty() && end == built.end())
    throw std::invalid_argument("ProgramFolder::write into the build's folder: " + target.string());
  stdfs::remove(target);
  std::ofstream(target, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace zelktest
