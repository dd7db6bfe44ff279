#include "TypeEntries.h"

#include <cassert>

#include "events/DataEvent.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "platform/fs.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/HandlerGuard.h"
#include "zelk/PluginService.h"

namespace clipboardlibrarymanagement {

namespace {

constexpr std::wstring_view kEntryExtension = L".xml";

// The entry name of a listed file: its name without the ".xml" (in any case)
// the listing pattern gives it.
std::wstring entryNameOf(const std::wstring& fileName) {
  if (fileName.size() >= kEntryExtension.size() &&
      plat::equalsIgnoreAsciiCase(std::wstring_view(fileName).substr(fileName.size() - kEntryExtension.size()),
                                  kEntryExtension)) {
    return fileName.substr(0, fileName.size() - kEntryExtension.size());
  }
  return fileName;
}

}  // namespace

ClipboardLibraryTypeEntriesImpl::ClipboardLibraryTypeEntriesImpl(const std::wstring& librariesPath,
                                                                 const std::wstring& libraryName,
                                                                 const std::wstring& typeName, bool isExternal)
    : librariesPath_(librariesPath),
      libraryName_(libraryName),
      typeName_(typeName),
      files_(filesService()),
      updateLibraries_(eventsRoot().standardEvents().find("UpdateClipboardLibraries")),
      updateType_(eventsRoot().dataEvents().find("UpdateClipboardLibraryType")),
      isExternal_(isExternal),
      expertMode_(libraryStatus("ImportExport", "ExpertMode")) {
  expertMode_.addEventSink(this);
  try {
    setType(librariesPath, libraryName, typeName, isExternal);
  } catch (...) {
    expertMode_.removeEventSink(this);
    throw;
  }
}

ClipboardLibraryTypeEntriesImpl::~ClipboardLibraryTypeEntriesImpl() {
  expertMode_.removeEventSink(this);
  // A folder import still queued must not call back a collection that is gone.
  files_.unsubscribe(this);
}

const std::string& ClipboardLibraryTypeEntriesImpl::name() const {
  static const std::string name = "ClipboardLibraryTypeEntries";
  return name;
}

std::wstring ClipboardLibraryTypeEntriesImpl::typePath() const {
  return joinPath(joinPath(librariesPath_, libraryName_), typeName_);
}

void ClipboardLibraryTypeEntriesImpl::setType(const std::wstring& librariesPath, const std::wstring& libraryName,
                                              const std::wstring& typeName, bool isExternal) {
  assert(zelk::VerifyMainThread() && "the library tree belongs to the main thread");
  // The arguments may be the members themselves (refresh).
  if (&librariesPath != &librariesPath_) {
    librariesPath_ = librariesPath;
  }
  if (&libraryName != &libraryName_) {
    libraryName_ = libraryName;
  }
  if (&typeName != &typeName_) {
    typeName_ = typeName;
  }
  isExternal_ = isExternal;
  reconcileEntries(listEntryFiles(typePath()));
}

bool ClipboardLibraryTypeEntriesImpl::showsDefaultEntries() const {
  return !isExternal_ || expertMode_.getValueAsString() == L"true";
}

std::vector<ClipboardLibraryTypeEntryInfo> listEntryFiles(const std::wstring& folder, bool showDefaultEntries) {
  std::vector<ClipboardLibraryTypeEntryInfo> records;
  const auto listed = plat::fs::listDirectory(folder, L"*.xml");
  if (!listed) {
    return records;
  }
  for (const plat::fs::DirectoryEntry& entry : *listed) {
    const std::wstring name = entryNameOf(entry.name);
    if (!isPlainName(name) || (isDefaultEntryName(name) && !showDefaultEntries)) {
      continue;
    }
    records.push_back({name, entry.name});
  }
  return records;
}

std::vector<ClipboardLibraryTypeEntryInfo> ClipboardLibraryTypeEntriesImpl::listEntryFiles(
    const std::wstring& folder) const {
  return clipboardlibrarymanagement::listEntryFiles(folder, showsDefaultEntries());
}

void ClipboardLibraryTypeEntriesImpl::reconcileEntries(const std::vector<ClipboardLibraryTypeEntryInfo>& records) {
  reconcileByName<ClipboardLibraryTypeEntry>(
      *this, records, [this](const ClipboardLibraryTypeEntryInfo& record) { addEntryItem(record); });
}

void ClipboardLibraryTypeEntriesImpl::addEntryItem(const ClipboardLibraryTypeEntryInfo& record) {
  std::wstring time;
  files_.modificationTime(joinPath(typePath(), record.fileName), time);
  auto item = std::make_unique<ClipboardLibraryTypeEntryImpl>(itemName(record.name));
  item->getAttributes().add("Name", record.name);
  item->getAttributes().add("Time", time);
  add(item.release());
}

void ClipboardLibraryTypeEntriesImpl::deleteTypeEntry(const std::wstring& name) {
  const std::wstring path = entryPath(name);
  // A name that is no entry of this folder is never handed on.
  bool deleted = isPlainName(name);
  try {
    if (deleted) {
      files_.deleteFile(path);
    }
  } catch (const files::FileException&) {
    deleted = false;
  }
  if (!deleted) {
    postError(L"Could not delete " + path);
    return;
  }
  refresh();
}

void ClipboardLibraryTypeEntriesImpl::renameTypeEntry(const std::wstring& oldName, const std::wstring& newName) {
  const std::wstring oldPath = entryPath(oldName);
  const std::wstring newPath = entryPath(newName);
  bool renamed = isPlainName(oldName) && isPlainName(newName);
  try {
    if (renamed) {
      files_.renameFile(oldPath, newPath);
    }
  } catch (const files::FileException&) {
    renamed = false;
  }
  if (!renamed) {
    postError(L"Could not rename from " + oldPath + L" to " + newPath);
    return;
  }
  rename(itemName(oldName), itemName(newName));
}

void ClipboardLibraryTypeEntriesImpl::importItem(const std::wstring& source, const std::wstring& destination,
                                                 bool isFolder, const std::wstring& typeName) {
  pendingImportType_ = typeName;
  try {
    if (isFolder) {
      files_.copyDirectoryAsync(source, destination, L"xml", L"!_*", false, this, false);
      return;
    }
    files_.copyFile(source, destination, false);
  } catch (const files::FileException&) {
    postError(L"Import item failed");
    return;
  }
  if (typeName == typeName_) {
    refresh();
  } else {
    updateType_.fire(events::StringData{typeName});
  }
}

void ClipboardLibraryTypeEntriesImpl::copyDirectoryFinished(const std::wstring&, const std::wstring&,
                                                            const std::wstring&, const std::wstring&, bool) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a finished import was not listed", [this] {
    if (pendingImportType_.empty()) {
      updateLibraries_.fire(this);
      return;
    }
    const std::wstring type = std::move(pendingImportType_);
    pendingImportType_.clear();
    updateType_.fire(events::StringData{type});
  });
}

void ClipboardLibraryTypeEntriesImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == &expertMode_ && isExternal_) {
    zelk::runGuarded(L"ClipboardLibraryManagement", L"the expert mode did not list the entries again",
                     [this] { refresh(); });
  }
}

}  // namespace clipboardlibrarymanagement
