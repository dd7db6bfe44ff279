#include "ClipboardLibraryManagementImpl.h"

#include <cerrno>
#include <set>

#include "platform/fs.h"

namespace clipboardlibrarymanagement {

ClipboardLibraryManagementImpl::ClipboardLibraryManagementImpl()
    : GenericItemImpl("ClipboardLibraryManagement"),
      collections_(std::make_unique<ClipboardLibrariesCollectionsImpl>()) {}

void ClipboardLibraryManagementImpl::searchCollections(zelk::ConstSearch& search) const {
  std::as_const(*collections_).search("ClipboardLibrariesCollections", search);
}

void ClipboardLibraryManagementImpl::searchCollections(zelk::Search& search) {
  collections_->search("ClipboardLibrariesCollections", search);
}

namespace {

constexpr std::wstring_view kDeliveredExtension = L".xml";

std::wstring deliveredStem(const std::wstring& fileName) {
  return fileName.size() > kDeliveredExtension.size() &&
                 fileName.compare(fileName.size() - kDeliveredExtension.size(), kDeliveredExtension.size(),
                                  kDeliveredExtension) == 0
             ? fileName.substr(0, fileName.size() - kDeliveredExtension.size())
             : fileName;
}

// Each entry file goes in once, as the product's variant "<entry>_<product>.xml"
// where the folder holds one; the variants of other products stay behind.
void installFolder(const std::wstring& source, const std::wstring& target, const std::wstring& product) {
  const auto listed = plat::fs::listDirectory(source);
  if (!listed) {
    return;
  }
  std::set<std::wstring> stems;
  for (const plat::fs::DirectoryEntry& entry : *listed) {
    if (!entry.isFolder) {
      stems.insert(deliveredStem(entry.name));
    }
  }
  for (const plat::fs::DirectoryEntry& entry : *listed) {
    if (entry.isLink) {
      continue;
    }
    if (entry.isFolder) {
      installFolder(joinPath(source, entry.name), joinPath(target, entry.name), product);
      continue;
    }
    const std::wstring stem = deliveredStem(entry.name);
    const std::size_t underscore = stem.rfind(L'_');
    if (underscore != std::wstring::npos && underscore > 0 && stems.contains(stem.substr(0, underscore))) {
      continue;
    }
    const std::wstring extension = entry.name.substr(stem.size());
    const std::wstring variant = stem + L"_" + product;
    const std::wstring from = joinPath(source, stems.contains(variant) ? variant + extension : entry.name);
    const std::wstring to = joinPath(target, entry.name);
    if (plat::fs::exists(to)) {
      continue;
    }
    const plat::Status made = plat::fs::createFolders(target);
    const plat::Status copied = made ? plat::fs::copyFile(from, to, false) : made;
    if (!copied && copied.error() != EEXIST) {
      postError(L"Could not install the default entry " + to);
    }
  }
}

}  // namespace

void installDefaultEntries(const std::wstring& mainDirectory, const std::wstring& dataDirectory,
                           const std::wstring& product) {
  const std::wstring delivered = mainDirectory + L"\\system\\clipboardlibrarymanagement";
  const auto listed = plat::fs::listDirectory(delivered, L"*", plat::fs::EntryKinds::folders);
  if (!listed) {
    return;
  }
  for (const plat::fs::DirectoryEntry& library : *listed) {
    if (!library.isLink) {
      installFolder(joinPath(delivered, library.name), joinPath(joinPath(dataDirectory, L"Libraries"), library.name),
                    product);
    }
  }
}

}  // namespace clipboardlibrarymanagement
