#pragma once

// Folder and file names from outside through the library tree's listings:
// the input is lines, each a selector byte and a name as raw bytes (a
// stick's vfat hands over whatever its directory holds). Selector % 4:
// 0 a library folder of the collection, 1 a configured type (its folder
// made in "DEFAULT LIBRARY"), 2 an entry file of the last type ("<name>.xml",
// the bytes as they are when bit 0x80 is set), 3 a library folder removed
// before the second listing. The libraries are listed and reconciled, the
// types' folders built, their entries listed and reconciled; then the
// removals and the same again. Shared by the fuzzer and its replay test.

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "ListedNames.h"

namespace libraryfuzz {

class LibraryNamesHarness {
 public:
  // Works in <scratch>/Libraries, made afresh for every input.
  explicit LibraryNamesHarness(const stdfs::path& scratch)
      : native_(scratch / "Libraries"), collection_(plat::fromUtf8(scratch.string()) + L"\\Libraries") {}

  void run(const std::uint8_t* data, std::size_t size) {
    std::error_code ignored;
    stdfs::remove_all(native_, ignored);
    stdfs::create_directories(native_ / "DEFAULT LIBRARY");
    const std::vector<Line> lines = linesOf(data, size);
    const std::wstring library = clm::joinPath(collection_, L"DEFAULT LIBRARY");
    std::vector<std::wstring> types;
    for (const Line& line : lines) {
      switch (line.selector % 4) {
        case 0:
          makeFolder(native_, line.bytes);
          break;
        case 1:
          types.push_back(plat::fromUtf8(line.bytes));
          if (clm::isPlainName(types.back())) {
            const std::wstring folder = clm::joinPath(library, types.back());
            check(namesOneItemIn(folder, library));
            stdfs::create_directory(nativeOf(folder), ignored);
          }
          break;
        case 2:
          if (!types.empty() && clm::isPlainName(types.back())) {
            makeFile(nativeOf(clm::joinPath(library, types.back())),
                     line.selector & 0x80 ? line.bytes : line.bytes + ".xml");
          }
          break;
        default:
          break;
      }
    }
    ListedLibraries libraries;
    std::vector<ListedEntries> entries(types.size());
    listAll(libraries, library, types, entries);
    for (const Line& line : lines) {
      if (line.selector % 4 == 3 && creatable(line.bytes)) stdfs::remove_all(native_ / line.bytes, ignored);
    }
    listAll(libraries, library, types, entries);
    check(libraries.contains("DEFAULT LIBRARY"));
  }

 private:
  void listAll(ListedLibraries& libraries, const std::wstring& library, const std::vector<std::wstring>& types,
               std::vector<ListedEntries>& entries) const {
    libraries.reconcile(listLibraries(collection_));
    for (std::size_t i = 0; i < types.size(); ++i) {
      if (clm::isPlainName(types[i])) entries[i].reconcile(listEntries(clm::joinPath(library, types[i])));
    }
  }

  const stdfs::path native_;
  const std::wstring collection_;
};

}  // namespace libraryfuzz
