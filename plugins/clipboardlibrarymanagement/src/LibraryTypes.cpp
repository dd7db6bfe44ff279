#include "LibraryTypes.h"

#include "events/DataEvent.h"
#include "events/Events.h"
#include "events/StandardEvent.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "xml/Xml.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace clipboardlibrarymanagement {

// ---- A type ---------------------------------------------------------------------

const ClipboardLibraryTypeEntries& ClipboardLibraryTypeImpl::entries() const {
  if (!entries_) {
    throw NotFoundExceptionImpl("the type " + getName() + " has no entries yet");
  }
  return *entries_;
}

ClipboardLibraryTypeEntries& ClipboardLibraryTypeImpl::entries() {
  return const_cast<ClipboardLibraryTypeEntries&>(std::as_const(*this).entries());
}

void ClipboardLibraryTypeImpl::updateEntries() {
  const zelk::Attributes& attributes = getAttributes();
  const std::wstring& librariesPath = attributes.find("ClipboardLibrariesPath").getValueAsString();
  const std::wstring& libraryName = attributes.find("ClipboardLibraryName").getValueAsString();
  const std::wstring& typeName = attributes.find("ClipboardLibraryTypeName").getValueAsString();
  const bool isExternal = attributes.find("IsExternal").getValueAsLong() != 0;
  if (!entries_) {
    entries_ = std::make_unique<ClipboardLibraryTypeEntriesImpl>(librariesPath, libraryName, typeName, isExternal);
  } else {
    entries_->setType(librariesPath, libraryName, typeName, isExternal);
  }
}

const zelk::GenericDynamicCollection& ClipboardLibraryTypeImpl::getDynamicCollection(std::size_t index) const {
  if (index == 0 && entries_) {
    return *entries_;
  }
  return GenericItemImpl::getDynamicCollection(index);
}

zelk::GenericDynamicCollection& ClipboardLibraryTypeImpl::getDynamicCollection(std::size_t index) {
  return const_cast<zelk::GenericDynamicCollection&>(std::as_const(*this).getDynamicCollection(index));
}

void ClipboardLibraryTypeImpl::searchCollections(zelk::ConstSearch& search) const {
  if (entries_) {
    std::as_const(*entries_).search("ClipboardLibraryTypeEntries", search);
  }
}

void ClipboardLibraryTypeImpl::searchCollections(zelk::Search& search) {
  if (entries_) {
    entries_->search("ClipboardLibraryTypeEntries", search);
  }
}

// ---- The types of a library -------------------------------------------------------

ClipboardLibraryTypesImpl::ClipboardLibraryTypesImpl(const std::wstring& librariesPath, const std::wstring& libraryName,
                                                     bool isExternal)
    : librariesPath_(librariesPath),
      libraryName_(libraryName),
      isExternal_(isExternal),
      files_(filesService()),
      updateLibraries_(eventsRoot().standardEvents().find("UpdateClipboardLibraries")),
      updateType_(eventsRoot().dataEvents().find("UpdateClipboardLibraryType")) {
  updateType_.addEventSink(this);
  try {
    setLibrary(librariesPath_, libraryName_, isExternal_);
  } catch (...) {
    updateType_.removeEventSink(this);
    files_.unsubscribe(this);
    throw;
  }
}

ClipboardLibraryTypesImpl::~ClipboardLibraryTypesImpl() {
  updateType_.removeEventSink(this);
  // A library removed, or a stick pulled, while a copy or clear of it runs
  // is never called back.
  files_.unsubscribe(this);
}

const std::string& ClipboardLibraryTypesImpl::name() const {
  static const std::string name = "ClipboardLibraryTypes";
  return name;
}

std::vector<std::wstring> ClipboardLibraryTypesImpl::readTypeNames() {
  std::vector<std::wstring> names;
  try {
    const std::unique_ptr<xml::Document> document = xmlService().createDocument();
    document->load(configurationFile(L"clipboardlibrarytypes.xml"));
    const std::unique_ptr<xml::Nodes> nodes =
        document->findNodes(L"ClipboardLibraryManagement/ClipboardLibraryTypes/ClipboardLibraryType");
    for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
      names.push_back(nodes->getAt(i)->findNode(L"Name")->getText());
    }
  } catch (const xml::OpenFailedException& error) {
    postSystemError(error.getMessage());
  } catch (const xml::NotFoundException& error) {
    postSystemError(error.getMessage());
  }
  return names;
}

void ClipboardLibraryTypesImpl::setLibrary(const std::wstring& librariesPath, const std::wstring& libraryName,
                                           bool isExternal) {
  if (&librariesPath != &librariesPath_) {
    librariesPath_ = librariesPath;
  }
  if (&libraryName != &libraryName_) {
    libraryName_ = libraryName;
  }
  isExternal_ = isExternal;
  synchronise(readTypeNames());
}

void ClipboardLibraryTypesImpl::synchronise(const std::vector<std::wstring>& names) {
  for (const std::wstring& name : names) {
    // A configured name that is no folder name is no type of this library.
    if (!isPlainName(name)) {
      continue;
    }
    // A missing type folder is made here, before the type lists it: made
    // later on the Files worker, the folder of a library renamed or deleted
    // meanwhile would be made again under its old name.
    const std::wstring folder = typeFolder(name);
    if (!files_.directoryExists(folder)) {
      try {
        files_.createDirectory(folder);
      } catch (const files::FileException& error) {
        postError(error.getMessage());
      }
    }
    if (contains(itemName(name))) {
      refreshType(name);
    } else {
      createType(name);
    }
  }
}

void ClipboardLibraryTypesImpl::createType(const std::wstring& name) {
  auto type = std::make_unique<ClipboardLibraryTypeImpl>(itemName(name));
  zelk::Attributes& attributes = type->getAttributes();
  attributes.add("ClipboardLibrariesPath", librariesPath_);
  attributes.add("ClipboardLibraryName", libraryName_);
  attributes.add("ClipboardLibraryTypeName", name);
  attributes.add("IsExternal", std::int32_t{isExternal_ ? 1 : 0});
  type->updateEntries();
  add(type.release());
}

void ClipboardLibraryTypesImpl::refreshType(const std::wstring& typeName) {
  auto& type = static_cast<ClipboardLibraryTypeImpl&>(get(itemName(typeName)));
  type.getAttributes().find("ClipboardLibraryName").setValue(libraryName_);
  type.updateEntries();
}

void ClipboardLibraryTypesImpl::clearType(const std::wstring& typeName) {
  if (isPlainName(typeName)) {
    files_.clearDirectoryAsync(typeFolder(typeName), L"!_*", this);
  }
}

void ClipboardLibraryTypesImpl::clearDirectoryFinished(const std::wstring& path) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a cleared type was not listed again", [&] {
    const std::wstring prefix = libraryPath() + L"\\";
    if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) {
      const std::wstring type = path.substr(prefix.size());
      if (contains(itemName(type))) {
        refreshType(type);
      }
    }
  });
}

void ClipboardLibraryTypesImpl::importItem(const std::wstring& source, const std::wstring& destination, bool isFolder,
                                           const std::wstring& typeName) {
  try {
    if (isFolder) {
      pendingImportType_ = typeName;
      files_.copyDirectoryAsync(source, destination, L"xml", L"!_*", false, this, false);
      return;
    }
    files_.copyFile(source, destination, false);
  } catch (const files::FileException&) {
    postError(L"Import from " + source + L" to " + destination + L" failed");
    return;
  }
  refreshType(typeName);
}

void ClipboardLibraryTypesImpl::copyDirectoryFinished(const std::wstring&, const std::wstring&, const std::wstring&,
                                                      const std::wstring&, bool) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a finished import was not listed", [this] {
    if (pendingImportType_.empty()) {
      updateLibraries_.fire(this);
      return;
    }
    const std::wstring type = std::move(pendingImportType_);
    pendingImportType_.clear();
    refreshType(type);
  });
}

void ClipboardLibraryTypesImpl::onData(const events::StringData& data) {
  zelk::runGuarded(L"ClipboardLibraryManagement", L"a changed type was not listed again", [&] {
    if (contains(itemName(data.text))) {
      refreshType(data.text);
    }
  });
}

}  // namespace clipboardlibrarymanagement
