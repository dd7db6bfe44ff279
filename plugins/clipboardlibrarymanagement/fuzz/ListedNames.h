#pragma once

// What the two library fuzz harnesses share: the lines of an input (a
// selector byte and a name's raw bytes each), items made on a scratch folder
// under the raw bytes a stick's directory may hold, collections of the
// library and entry items reconciled with listings as the levels reconcile
// theirs, and the checks every listing passes. A failed check aborts (the
// fuzzer reports it as a crash, the replay test dies with it).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Access.h"
#include "Libraries.h"
#include "TypeEntries.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "zelk/DynamicCollectionImpl.h"

namespace libraryfuzz {

namespace clm = clipboardlibrarymanagement;
namespace stdfs = std::filesystem;

inline void check(bool condition) {
  if (!condition) std::abort();
}

struct Line {
  unsigned selector = 0;
  std::string bytes;
};

// At most 64 lines of at most 300 bytes after their selector.
inline std::vector<Line> linesOf(const std::uint8_t* data, std::size_t size) {
  std::vector<Line> lines;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < input.size() && lines.size() < 64;) {
    const std::size_t end = std::min(input.find('\n', start), input.size());
    const std::string_view line = input.substr(start, end - start);
    if (!line.empty()) lines.push_back({static_cast<unsigned char>(line[0]), std::string(line.substr(1, 300))});
    start = end + 1;
  }
  return lines;
}

// The Linux path of a wide path the system built.
inline stdfs::path nativeOf(const std::wstring& path) { return stdfs::path(plat::toUtf8(plat::fs::mapPath(path))); }

// Whether the path names one item directly inside the folder.
inline bool namesOneItemIn(const std::wstring& path, const std::wstring& folder) {
  const std::wstring mapped = plat::fs::mapPath(path);
  const std::wstring base = plat::fs::mapPath(folder);
  if (base.empty() || !mapped.starts_with(base + L"/")) return false;
  const std::wstring_view rest = std::wstring_view(mapped).substr(base.size() + 1);
  return !rest.empty() && rest != L"." && rest != L".." && rest.find(L'/') == std::wstring_view::npos;
}

// Whether raw bytes can name an item of a Linux folder.
inline bool creatable(const std::string& bytes) {
  return !bytes.empty() && bytes != "." && bytes != ".." && bytes.size() <= 255 &&
         bytes.find_first_of(std::string_view("/\0", 2)) == std::string::npos;
}

// A folder or an empty file named by the raw bytes inside a native folder;
// what the file system refuses is left out.
inline void makeFolder(const stdfs::path& folder, const std::string& bytes) {
  if (!creatable(bytes)) return;
  std::error_code ignored;
  stdfs::create_directory(folder / bytes, ignored);
}
inline void makeFile(const stdfs::path& folder, const std::string& bytes) {
  if (!creatable(bytes)) return;
  std::ofstream(folder / bytes, std::ios::binary) << "<ClipboardLibrary/>";
}

// A collection of the level's items with the level's order and look-up.
template <class T, class Impl, class Sort>
class Listed final
    : public GenericDynamicCollectionImpl<zelk::DynamicCollectionInterface<T>, T, Impl, Sort, CompareCaseInsensitive> {
 public:
  const std::string& name() const override {
    static const std::string name = "Listed";
    return name;
  }

  // Reconciles the items with the records as the level does and checks the
  // result: each record's name is an item (in any ASCII case), each item is
  // named exactly by a record, the items are in natural order, and those a
  // record still named before keep their identity.
  template <class Record>
  void reconcile(const std::vector<Record>& records) {
    std::map<std::string, const T*> before;
    forEach([&](const T& item) { before.emplace(item.getName(), &item); });
    clm::reconcileByName<T>(*this, records,
                            [this](const Record& record) { this->add(new Impl(clm::itemName(record.name))); });
    for (const Record& record : records)
      check(this->contains(clm::itemName(record.name)));
    const T* previous = nullptr;
    forEach([&](const T& item) {
      const std::wstring wide = clm::wideName(item.getName());
      bool named = false;
      for (const Record& record : records)
        named = named || record.name == wide;
      check(named);
      if (previous != nullptr) check(plat::naturalCompare(clm::wideName(previous->getName()), wide) <= 0);
      previous = &item;
      const auto kept = before.find(item.getName());
      if (kept != before.end()) check(kept->second == &item);
    });
  }

  template <class F>
  void forEach(F&& f) const {
    std::unique_ptr<zelk::DynamicCollectionConstIterator<T>> it(
        static_cast<const zelk::DynamicCollection<T>&>(*this).iterator());
    for (; !it->atEnd(); it->next())
      f(*it->current());
  }
};

using ListedLibraries =
    Listed<clm::ClipboardLibrary, clm::ClipboardLibraryImpl, clm::SortByClipboardLibraryNameLogicalCaseInsensitive>;
using ListedEntries = Listed<clm::ClipboardLibraryTypeEntry, clm::ClipboardLibraryTypeEntryImpl,
                             clm::SortByClipboardTypeEntryNameLogicalCaseInsensitive>;

// Every name a listing gives is a single component of its folder that
// narrows to the item name and widens back to itself; the time is asked of
// an item of the folder.
inline void checkListedName(const std::wstring& name, const std::wstring& folder) {
  check(clm::isPlainName(name));
  check(clm::wideName(clm::itemName(name)) == name);
  check(namesOneItemIn(clm::joinPath(folder, name), folder));
}
inline clm::PathTime timeInside(const std::wstring& folder) {
  return [folder](const std::wstring& path, std::wstring& time) {
    check(namesOneItemIn(path, folder));
    time = L"listed";
  };
}

// The libraries of the collection folder: the configured default first.
inline std::vector<clm::ClipboardLibraryInfo> listLibraries(const std::wstring& collection) {
  std::vector<clm::ClipboardLibraryInfo> records{{collection, L"DEFAULT LIBRARY", true, L" "}};
  clm::addLibraryFolders(collection, records, timeInside(collection));
  for (std::size_t i = 1; i < records.size(); ++i) {
    checkListedName(records[i].name, collection);
    check(records[i].name != L"DEFAULT LIBRARY" && !records[i].isDefault && records[i].time == L"listed");
  }
  return records;
}

// The entries of a type folder, as shown on the data folder (defaults too)
// and on a stick outside expert mode (no name beginning with "_").
inline std::vector<clm::ClipboardLibraryTypeEntryInfo> listEntries(const std::wstring& typeFolder) {
  const auto shown = clm::listEntryFiles(typeFolder, true);
  const auto withoutDefaults = clm::listEntryFiles(typeFolder, false);
  std::size_t defaults = 0;
  for (const auto& record : shown) {
    checkListedName(record.name, typeFolder);
    check(namesOneItemIn(clm::entryFilePath(typeFolder, record.name), typeFolder));
    // The file the item's time is read from is the one listed.
    check(record.fileName.starts_with(record.name) && record.fileName.size() == record.name.size() + 4);
    check(namesOneItemIn(clm::joinPath(typeFolder, record.fileName), typeFolder));
    if (clm::isDefaultEntryName(record.name)) ++defaults;
  }
  for (const auto& record : withoutDefaults)
    check(!clm::isDefaultEntryName(record.name));
  check(withoutDefaults.size() + defaults == shown.size());
  return shown;
}

}  // namespace libraryfuzz
