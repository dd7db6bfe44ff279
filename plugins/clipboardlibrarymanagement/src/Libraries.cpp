#include "Libraries.h"

#include <cassert>

#include "events/Events.h"
#include "events/StandardEvent.h"
#include "platform/fs.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/AsyncAttributes.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace clipboardlibrarymanagement {

// ---- A library ------------------------------------------------------------------

const ClipboardLibraryTypes& ClipboardLibraryImpl::types() const {
  if (!types_) {
    throw NotFoundExceptionImpl("the library " + getName() + " has no types yet");
  }
  return *types_;
}

ClipboardLibraryTypes& ClipboardLibraryImpl::types() {
  return const_cast<ClipboardLibraryTypes&>(std::as_const(*this).types());
}

void ClipboardLibraryImpl::bindTypes() {
  const zelk::Attributes& attributes = getAttributes();
  const std::wstring& librariesPath = attributes.find("ClipboardLibrariesPath").getValueAsString();
  const std::wstring& libraryName = attributes.find("ClipboardLibraryName").getValueAsString();
  const bool isExternal = attributes.find("IsExternal").getValueAsLong() != 0;
  if (!types_) {
    types_ = std::make_unique<ClipboardLibraryTypesImpl>(librariesPath, libraryName, isExternal);
  } else {
    types_->setLibrary(librariesPath, libraryName, isExternal);
  }
}

const zelk::GenericDynamicCollection& ClipboardLibraryImpl::getDynamicCollection(std::size_t index) const {
  if (index == 0 && types_) {
    return *types_;
  }
  return GenericItemImpl::getDynamicCollection(index);
}

zelk::GenericDynamicCollection& ClipboardLibraryImpl::getDynamicCollection(std::size_t index) {
  return const_cast<zelk::GenericDynamicCollection&>(std::as_const(*this).getDynamicCollection(index));
}

void ClipboardLibraryImpl::searchCollections(zelk::ConstSearch& search) const {
  if (types_) {
    std::as_const(*types_).search("ClipboardLibraryTypes", search);
  }
}

void ClipboardLibraryImpl::searchCollections(zelk::Search& search) {
  if (types_) {
    types_->search("ClipboardLibraryTypes", search);
  }
}

// ---- The libraries of a collection -------------------------------------------------

void addLibraryFolders(const std::wstring& folder, std::vector<ClipboardLibraryInfo>& records, const PathTime& timeOf) {
  const auto listed = plat::fs::listDirectory(folder, L"*", plat::fs::EntryKinds::folders);
  if (!listed) {
    return;
  }
  for (const plat::fs::DirectoryEntry& entry : *listed) {
    if (!isPlainName(entry.name)) {
      continue;
    }
    bool known = false;
    for (const ClipboardLibraryInfo& record : records) {
      if (record.name == entry.name) {
        known = true;
        break;
      }
    }
    if (known) {
      continue;
    }
    ClipboardLibraryInfo record{folder, entry.name, false, {}};
    timeOf(joinPath(folder, entry.name), record.time);
    records.push_back(std::move(record));
  }
}

ClipboardLibrariesImpl::ClipboardLibrariesImpl(const std::wstring& folder, bool createDefaultLibrary, bool isExternal)
    : folder_(folder),
      createDefaultLibrary_(createDefaultLibrary),
      isExternal_(isExternal),
      files_(filesService()),
      updateLibraries_(eventsRoot().standardEvents().find("UpdateClipboardLibraries")) {
  updateLibraries_.addEventSink(this);
  try {
    rescan(folder_, createDefaultLibrary, isExternal);
  } catch (...) {
    updateLibraries_.removeEventSink(this);
    files_.unsubscribe(this);
    throw;
  }
}

ClipboardLibrariesImpl::~ClipboardLibrariesImpl() {
  updateLibraries_.removeEventSink(this);
  files_.unsubscribe(this);
}

const std::string& ClipboardLibrariesImpl::name() const {
  static const std::string name = "ClipboardLibraries";
  return name;
}

void ClipboardLibrariesImpl::rescan(const std::wstring& folder, bool createDefaultLibrary, bool isExternal) {
  assert(zelk::VerifyMainThread() && "the library tree belongs to the main thread");
  createDefaultLibrary_ = createDefaultLibrary;
  isExternal_ = isExternal;
  reconcile(gatherLibraries(folder));
}

std::vector<ClipboardLibraryInfo> ClipboardLibrariesImpl::gatherLibraries(const std::wstring& folder) {
  std::vector<ClipboardLibraryInfo> records;
  if (createDefaultLibrary_) {
    try {
      const std::unique_ptr<xml::Document> document = xmlService().createDocument();
      document->load(configurationFile(L"clipboardlibrariesdefault.xml"));
      const std::unique_ptr<xml::Nodes> nodes =
          document->findNodes(L"ClipboardLibraryManagement/ClipboardLibraries/ClipboardLibrary");
      for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
        const std::unique_ptr<xml::Node> node = nodes->getAt(i);
        const std::wstring name = node->findNode(L"Name")->getText();
        const bool isDefault = node->findNode(L"IsDefault")->getText() == L"true";
        if (!isPlainName(name)) {
          continue;
        }
        if (isDefault) {
          defaultLibraryName_ = name;
        }
        records.push_back({folder, name, isDefault, L" "});
      }
    } catch (const xml::OpenFailedException& error) {
      postSystemError(error.getMessage());
    } catch (const xml::NotFoundException& error) {
      postSystemError(error.getMessage());
    }
    // An unreadable defaults file costs the default libraries only: the
    // folders found are still listed.
  }
  addLibraryFolders(folder, records,
                    [this](const std::wstring& path, std::wstring& time) { files_.modificationTime(path, time); });
  return records;
}

void ClipboardLibrariesImpl::reconcile(const std::vector<ClipboardLibraryInfo>& records) {
  reconcileByName<ClipboardLibrary>(*this, records, [this](const ClipboardLibraryInfo& record) { addLibrary(record); });
}

void ClipboardLibrariesImpl::addLibrary(const ClipboardLibraryInfo& record) {
  auto library = std::make_unique<ClipboardLibraryImpl>(itemName(record.name));
  zelk::Attributes& attributes = library->getAttributes();
  attributes.add("ClipboardLibrariesPath", record.librariesPath);
  attributes.add("ClipboardLibraryName", record.name);
  attributes.add("IsDefaultLibrary", std::int32_t{record.isDefault ? 1 : 0});
  attributes.add("ClipboardLibraryTime", record.time);
  attributes.add("IsExternal", std::int32_t{isExternal_ ? 1 : 0});
  library->bindTypes();
  add(library.release());
}

void ClipboardLibrariesImpl::createLibrary(const std::wstring& name) {
  if (isPlainName(name)) {
    files_.createDirectoryAsync(joinPath(folder_, name), this);
  }
}

void ClipboardLibrariesImpl::deleteLibrary(const std::wstring& name) {
  if (isPlainName(name)) {
    files_.deleteDirectoryAsync(joinPath(folder_, name), this);
  }
}

void ClipboardLibrariesImpl::renameLibrary(const std::wstring& oldName, const std::wstring& newName) {
  const std::wstring oldPath = joinPath(folder_, oldName);
  const std::wstring newPath = joinPath(folder_, newName);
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
  const std::string oldItem = itemName(oldName);
  const std::string newItem = itemName(newName);
  rename(oldItem, newItem);
  ClipboardLibraryImpl* library = nullptr;
  {
    std::unique_ptr<zelk::DynamicCollectionIterator<ClipboardLibrary>> it(
        static_cast<zelk::DynamicCollection<ClipboardLibrary>&>(*this).iterator());
    for (; !it->atEnd() && library == nullptr; it->next()) {
      if (it->current()->getName() == newItem) {
        library = static_cast<ClipboardLibraryImpl*>(it->current());
      }
    }
  }
  if (library != nullptr) {
    // The types follow the new folder (the library screen writes the same
    // name when it hears of the rename).
    library->getAttributes().find("ClipboardLibraryName").setValue(newName);
    library->bindTypes();
  }
}

void ClipboardLibrariesImpl::copyLibrary(const std::wstring& name, const std::wstring& newName) {
  if (isPlainName(name) && isPlainName(newName)) {
    files_.copyDirectoryAsync(joinPath(folder_, name), joinPath(folder_, newName), L"*", L"", false, this, false);
  }
}

void ClipboardLibrariesImpl::importContent(const std::wstring& source, const std::wstring& destination,
                                           bool asynchronous, const std::wstring& libraryName,
                                           const std::wstring& typeName) {
  try {
    if (asynchronous) {
      files_.copyDirectoryAsync(source, destination, L"xml", L"!_*", false, this, false);
      if (!libraryName.empty() && !typeName.empty()) {
        pendingLibrary_ = libraryName;
        pendingType_ = typeName;
      }
      return;
    }
    files_.copyFile(source, destination, false);
  } catch (const files::FileException&) {
    postError(L"Import from " + source + L" to " + destination + L" failed");
    return;
  }
  static_cast<ClipboardLibraryImpl&>(get(itemName(libraryName))).typeList().refreshType(typeName);
}

void ClipboardLibrariesImpl::refreshGuarded(const wchar_t* what) {
  zelk::runGuarded(L"ClipboardLibraryManagement", what, [this] { refresh(); });
}

void ClipboardLibrariesImpl::copyDirectoryFinished(const std::wstring&, const std::wstring&, const std::wstring&,
                                                   const std::wstring&, bool) {
  if (pendingType_.empty()) {
    refreshGuarded(L"a finished copy was not listed");
    return;
  }
  const std::wstring library = std::move(pendingLibrary_);
  const std::wstring type = std::move(pendingType_);
  pendingLibrary_.clear();
  pendingType_.clear();
  zelk::runGuarded(L"ClipboardLibraryManagement", L"an imported type was not listed again",
                   [&] { static_cast<ClipboardLibraryImpl&>(get(itemName(library))).typeList().refreshType(type); });
}

void ClipboardLibrariesImpl::createDirectoryFinished(const std::wstring&) {
  refreshGuarded(L"a created library was not listed");
}

void ClipboardLibrariesImpl::deleteDirectoryFinished(const std::wstring&) {
  refreshGuarded(L"a deleted library was not taken off the list");
}

void ClipboardLibrariesImpl::onEvent(events::EventSink*) { refreshGuarded(L"the libraries were not scanned again"); }

}  // namespace clipboardlibrarymanagement
