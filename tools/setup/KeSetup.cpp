// KeSetup [--prefix DIR] [--silent] [--payload FILE]: installs the PC edition.
// The payload (by default "KeSetup.7z" beside the program) holds the read-me,
// the update package, the upgrader and the uninstaller. It is unpacked into
// a fresh private temporary folder; the upgrader runs from there by full path
// with the prefix as its program-files folder and copies the program files;
// then the uninstaller and the read-me go into the program folder, the
// uninstall entry into the key store, and the desktop and menu entries are
// written. Exit codes: 0 done, 1 the payload could not be unpacked,
// 2 cancelled, 3 a page failed (no answer could be read).

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "PcEdition.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "platform/program_help.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "upgrader/CompressedFile.h"
#include "upgrader/SystemFolders.h"

namespace stdfs = std::filesystem;
using namespace pcedition;

namespace {

constexpr int kDone = 0;
constexpr int kUnpackError = 1;
constexpr int kCancelled = 2;
constexpr int kPageFailed = 3;

const char kUpdatePackage[] = "V6.4.8.360_Update_OfflineEditor.7z";
const char kUpgrader[] = "ZelkUpgrader";
const char kRuntimePackage[] = "vcredist_x86.exe";

// A page: the text and a yes/no question on the terminal. 1 go on, 2
// cancelled, 4 no answer.
int page(const std::string& text) {
  std::cout << text << "\nContinue? [y/N] " << std::flush;
  std::string answer;
  if (!std::getline(std::cin, answer)) return 4;
  return answer == "y" || answer == "Y" || answer == "yes" ? 1 : 2;
}

std::string fileUrl(const stdfs::path& path) {
  std::string url = "file://";
  for (const char c : path.string()) {
    if (c == ' ') {
      url += "%20";
    } else if (c == '%') {
      url += "%25";
    } else {
      url += c;
    }
  }
  return url;
}

void writeText(const stdfs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
}

// Copies a file, replacing an older one; the result as the trace shows it.
int copyInto(const stdfs::path& from, const stdfs::path& to) {
  std::error_code error;
  stdfs::create_directories(to.parent_path(), error);
  stdfs::copy_file(from, to, stdfs::copy_options::overwrite_existing, error);
  return error.value();
}

void removeFolder(const stdfs::path& folder) {
  std::error_code error;
  if (stdfs::is_directory(stdfs::symlink_status(folder, error))) {
    stdfs::remove_all(folder, error);
  }
}

constexpr char kUsage[] =
    "usage: KeSetup [--prefix DIR] [--silent] [--payload FILE]\n"
    "Installs the PC edition from its payload (KeSetup.7z beside it) below the prefix, through its window\n"
    "(--silent: without one).\n";

}  // namespace

int main(int argc, char** argv) {
  if (plat::answeredHelp(argc, argv, kUsage)) return 0;
  stdfs::path prefix;
  bool silent = false;
  stdfs::path payload;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--prefix" && i + 1 < argc) {
      prefix = stdfs::absolute(argv[++i]);
    } else if (argument == "--silent") {
      silent = true;
    } else if (argument == "--payload" && i + 1 < argc) {
      payload = stdfs::absolute(argv[++i]);
    } else {
      std::cerr << kUsage;
      return kCancelled;
    }
  }
  const stdfs::path own = plat::toUtf8(ownProgramPath());
  if (payload.empty()) payload = own.parent_path() / "KeSetup.7z";
  if (prefix.empty()) prefix = defaultPrefix();
  const stdfs::path programFolder = prefix / kProgramFolder;

  // Welcome and licence.
  for (bool welcome = true; !silent;) {
    const int result = welcome ? page(std::string("Welcome to the setup of ") + kTitle + ".")
                               : page("Licence: read \"" + std::string(kReadMe) + "\" after the installation.");
    if (result == 2) return kCancelled;
    if (result == 4) return kPageFailed;
    if (!welcome) break;
    welcome = false;
  }

  // The payload, into a folder of our own that nobody else can write to.
  std::string pattern = (stdfs::temp_directory_path() / "kesetup-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::cerr << "#ErrorUnpacking " << errno << "\n";
    return kUnpackError;
  }
  const stdfs::path unpacked = pattern;
  ::chmod(unpacked.c_str(), 0700);
  int extracted = 0;
  try {
    const auto archive = createCompressedFile(sevenZipArchive, L"");
    if (!archive->open(plat::fromUtf8(payload.string()), nullptr)) {
      throw std::runtime_error("the payload cannot be opened");
    }
    for (const std::wstring& name : archive->entryNames()) {
      if (name.find(L'\\') != std::wstring::npos || name.find(L'/') != std::wstring::npos) continue;
      archive->extractFile(name, plat::fromUtf8(unpacked.string()));
      ++extracted;
    }
  } catch (const std::exception& failure) {
    std::cerr << "#ErrorUnpacking: " << failure.what() << "\n";
    removeFolder(unpacked);
    return kUnpackError;
  } catch (...) {
    std::cerr << "#ErrorUnpacking\n";
    removeFolder(unpacked);
    return kUnpackError;
  }
  std::cout << "Extracted " << extracted << " files\n";

  std::cout << "Installing system files...\n";
  std::cout << "Skipped " << kRuntimePackage << ": the run-time libraries come with the system's packages\n";

  // The upgrader copies the program files; the prefix is its program-files folder.
  writeText(unpacked / "ZelkUpgrader.ini", "ProgramFiles=" + prefix.string() + "\n");
  const stdfs::path upgrader = unpacked / kUpgrader;
  ::chmod(upgrader.c_str(), 0700);
  pid_t child = 0;
  if (plat::startProcess(plat::fromUtf8(upgrader.string()), {L"-offlineeditor"}, plat::StartOptions{}, child) == 0) {
    const std::optional<int> status = plat::waitForExit(child, plat::INFINITE);
    std::cout << "ZelkUpgrader ended with " << status.value_or(-1) << "\n";
  } else {
    std::cerr << "ZelkUpgrader could not be started\n";
  }

  std::error_code error;
  stdfs::create_directories(menuFolder(), error);
  if (!silent) {
    const int result = page("The installation is complete.");
    if (result == 4) {
      removeFolder(unpacked);
      return kPageFailed;
    }
  }

  std::cout << "Copy " << kUninstaller << ": " << copyInto(unpacked / kUninstaller, programFolder / kUninstaller) << "\n";
  ::chmod((programFolder / kUninstaller).c_str(), 0755);
  const std::wstring uninstall = plat::fromUtf8((programFolder / kUninstaller).string());
  const std::pair<std::wstring, std::wstring> values[] = {
      {L"DisplayName", L"Tallowmere Virtual Kex000 6.4.8"}, {L"DisplayVersion", L"6.4.8"},
      {L"NoModify", L"1"}, {L"NoRepair", L"1"}, {L"Publisher", L"Tallowmere"}, {L"UninstallString", uninstall},
      {L"URLInfoAbout", plat::fromUtf8(kWebAddress)}};
  (void)plat::registry::createKey(kUninstallKey);
  for (const auto& [name, value] : values) {
    (void)plat::registry::writeString(kUninstallKey, name, value);
  }
  std::cout << "Copy read-me: " << copyInto(unpacked / kReadMe, programFolder / kReadMe) << "\n";

  removeFolder(unpacked);
  removeFolder(prefix / kOldProgramFolder);

  const std::string host = (programFolder / kHost).string();
  const stdfs::path desktop = desktopFolder();
  stdfs::create_directories(desktop, error);
  for (const ModelShortcut& model : kModels) {
    writeText(desktop / (std::string(model.name) + ".desktop"), applicationEntry(model.name, host, model.arguments));
  }
  const stdfs::path menu = menuFolder();
  stdfs::create_directories(menu, error);
  for (const ModelShortcut& model : kModels) {
    writeText(menu / (std::string(model.name) + ".desktop"), applicationEntry(model.name, host, model.arguments));
  }
  writeText(menu / (std::string(kMenuWeb) + ".desktop"), linkEntry(kMenuWeb, kWebAddress));
  const std::string readMe = fileUrl(programFolder / kReadMe);
  writeText(menu / (std::string(kMenuReadMe) + ".desktop"), linkEntry(kMenuReadMe, readMe));
  writeText(menu / (std::string(kMenuUninstall) + ".desktop"),
            applicationEntry(kMenuUninstall, (programFolder / kUninstaller).string(), ""));
  writeText(desktop / (std::string(kDesktopReadMe) + ".desktop"), linkEntry("All About Tallowmere Virtual", readMe));
  return kDone;
}
