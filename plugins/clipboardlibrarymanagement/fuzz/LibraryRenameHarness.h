#pragma once

// Operator texts from the keyboard ("RenameString", "SaveAsString") through
// the name checks of the library and entry presenters onto a scratch
// collection: the input is lines, each a selector byte and a typed text.
// Selector % 4: 0 renames the current library, 1 saves it as a copy, 2
// renames the current entry of its type "EQ", 3 stores the copy buffers as
// an entry of that name. Each text is made valid as the presenters make it
// (ClipboardLibraryClient::sanitizeName); a name already listed in any case
// is refused, as is one that is no single path component (the levels'
// rule); the others are carried out on disk at the paths the levels build,
// the folders listed and reconciled again after each. The checks: no name
// the operator gave begins with "_", the renamed or stored item is listed
// under its new name, and nothing is created or renamed outside the
// collection folder. Shared by the fuzzer and its replay test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "ListedNames.h"
#include "Presenters.h"

namespace libraryfuzz {

class LibraryRenameHarness {
 public:
  // Works in <scratch>/Libraries, made afresh for every input.
  explicit LibraryRenameHarness(const stdfs::path& scratch)
      : scratch_(scratch),
        native_(scratch / "Libraries"),
        collection_(plat::fromUtf8(scratch.string()) + L"\\Libraries") {}

  void run(const std::uint8_t* data, std::size_t size) {
    std::error_code ignored;
    stdfs::remove_all(native_, ignored);
    for (const char* library : {"DEFAULT LIBRARY", "Live"}) {
      stdfs::create_directories(native_ / library / "EQ");
      makeFile(native_ / library / "EQ", "Kick.xml");
      makeFile(native_ / library / "EQ", "_FLAT EQ.xml");
    }
    library_ = L"Live";
    entry_ = L"Kick";
    ListedLibraries libraries;
    ListedEntries entries;
    libraries.reconcile(listLibraries(collection_));
    entries.reconcile(listEntries(typePath()));
    for (const Line& line : linesOf(data, size)) {
      std::wstring name = plat::fromUtf8(line.bytes);
      if (!clm::ClipboardLibraryClient::sanitizeName(name)) {
        check(line.bytes.empty());
        continue;
      }
      const bool plain = clm::isPlainName(name);
      check(!plain || name.front() != L'_');
      const unsigned operation = line.selector % 4;
      const bool onLibrary = operation < 2;
      if (!plain || (onLibrary ? libraries.contains(clm::itemName(name)) : entries.contains(clm::itemName(name)))) {
        continue;  // refused: the notice "... Existing", or the level's "Could not rename"
      }
      const std::wstring target = onLibrary ? clm::joinPath(collection_, name) : clm::entryFilePath(typePath(), name);
      check(namesOneItemIn(target, onLibrary ? collection_ : typePath()));
      bool done = false;
      if (operation == 0) {
        done = absent(target) && plat::fs::rename(clm::joinPath(collection_, library_), target);
      } else if (operation == 1) {
        stdfs::copy(nativeOf(clm::joinPath(collection_, library_)), nativeOf(target), stdfs::copy_options::recursive,
                    ignored);
        done = !ignored;
      } else if (operation == 2) {
        done = absent(target) && plat::fs::rename(clm::entryFilePath(typePath(), entry_), target);
      } else {
        done = static_cast<bool>(plat::fs::writeFileAtomically(target, "<ClipboardLibrary/>"));
      }
      libraries.reconcile(listLibraries(collection_));
      if (done && operation == 0) library_ = name;
      if (done && operation == 2) entry_ = name;
      entries.reconcile(listEntries(typePath()));
      if (done) {
        check(onLibrary ? libraries.contains(clm::itemName(name)) : entries.contains(clm::itemName(name)));
      }
    }
    checkNothingOutside();
  }

 private:
  // Nothing of that name, and the name can be asked about.
  static bool absent(const std::wstring& path) {
    std::error_code error;
    return !stdfs::exists(nativeOf(path), error) && !error;
  }
  std::wstring typePath() const { return clm::joinPath(clm::joinPath(collection_, library_), L"EQ"); }

  // The scratch folder holds the collection folder and nothing else; no
  // folder or file below it begins with "_" but the delivered entries.
  void checkNothingOutside() const {
    for (const auto& item : stdfs::directory_iterator(scratch_))
      check(item.path() == native_);
    for (const auto& item : stdfs::recursive_directory_iterator(native_)) {
      const std::string name = item.path().filename().string();
      check(name.front() != '_' || name == "_FLAT EQ.xml");
    }
  }

  const stdfs::path scratch_;
  const stdfs::path native_;
  const std::wstring collection_;
  std::wstring library_, entry_;
};

}  // namespace libraryfuzz
