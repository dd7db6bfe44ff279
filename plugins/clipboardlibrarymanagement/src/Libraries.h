#pragma once

// The libraries of one collection: ClipboardLibrariesImpl finds them by
// scanning the collection's folder (and, where the collection asks for
// them, in clipboardlibrariesdefault.xml), keeps them in natural order, and
// creates, deletes, renames, copies and imports library folders. Main
// thread only.

#include <memory>
#include <string>
#include <vector>

#include "Access.h"
#include "LibraryTypes.h"
#include "TypeEntries.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "events/EventSinks.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace clipboardlibrarymanagement {

using SortByClipboardLibraryNameLogicalCaseInsensitive = SortByNameLogicalCaseInsensitive<ClipboardLibrary>;

class ClipboardLibraryImpl final
    : public GenericItemImpl<DynamicItemImpl<ClipboardLibrary, ClipboardLibraryReference, 1>, 0, 1> {
 public:
  // A bare library; its types come with its first bindTypes.
  explicit ClipboardLibraryImpl(const std::string& name) : GenericItemImpl(name) {}
  ~ClipboardLibraryImpl() override { types_.reset(); }

  const ClipboardLibraryTypes& types() const override;
  ClipboardLibraryTypes& types() override;
  ClipboardLibraryTypesImpl& typeList() { return static_cast<ClipboardLibraryTypesImpl&>(types()); }
  // Makes the types from "ClipboardLibrariesPath", "ClipboardLibraryName"
  // and "IsExternal", or points them there again.
  void bindTypes();

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;
  using GenericItemImpl::searchCollections;

 private:
  std::unique_ptr<ClipboardLibraryTypesImpl> types_;
};

// One library found by a rescan.
struct ClipboardLibraryInfo {
  std::wstring librariesPath;
  std::wstring name;
  bool isDefault = false;
  std::wstring time;
};

// Adds a record for each folder of the collection folder that no record
// names yet (the configured default libraries come first), each with its
// time; those no single path component names are left out, and a folder
// that cannot be listed adds none.
void addLibraryFolders(const std::wstring& folder, std::vector<ClipboardLibraryInfo>& records, const PathTime& timeOf);

class ClipboardLibrariesImpl final
    : public GenericDynamicCollectionImpl<ClipboardLibraries, ClipboardLibrary, ClipboardLibraryImpl,
                                          SortByClipboardLibraryNameLogicalCaseInsensitive, CompareCaseInsensitive>,
      public FilesEventSinkBase,
      public events::EventSink {
 public:
  // Scans at once. What the look-ups of the Files and Events plug-ins and
  // their events throw; a file error of a level below reaches the caller.
  ClipboardLibrariesImpl(const std::wstring& folder, bool createDefaultLibrary, bool isExternal);
  ~ClipboardLibrariesImpl() override;

  const std::string& name() const override;

  void refresh() override { rescan(folder_, createDefaultLibrary_, isExternal_); }
  void createLibrary(const std::wstring& name) override;
  void deleteLibrary(const std::wstring& name) override;
  void renameLibrary(const std::wstring& oldName, const std::wstring& newName) override;
  void copyLibrary(const std::wstring& name, const std::wstring& newName) override;
  void importContent(const std::wstring& source, const std::wstring& destination, bool asynchronous,
                     const std::wstring& libraryName, const std::wstring& typeName) override;
  std::wstring librariesPath() const override { return folder_; }
  const std::wstring& defaultLibraryName() const override { return defaultLibraryName_; }

  // Takes the flags and scans the folder given (the collection's own folder
  // stays what it was).
  void rescan(const std::wstring& folder, bool createDefaultLibrary, bool isExternal);
  // The records of a scan of the folder, in the order the rescan adds them.
  std::vector<ClipboardLibraryInfo> gatherLibraries(const std::wstring& folder);

  void copyDirectoryFinished(const std::wstring& source, const std::wstring& destination,
                             const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly) override;
  void createDirectoryFinished(const std::wstring& path) override;
  void deleteDirectoryFinished(const std::wstring& path) override;
  // "UpdateClipboardLibraries".
  void onEvent(events::EventSink* originator) override;

 private:
  void reconcile(const std::vector<ClipboardLibraryInfo>& records);
  void addLibrary(const ClipboardLibraryInfo& record);
  // Refreshes, traced rather than thrown into whoever reported the change.
  void refreshGuarded(const wchar_t* what);

  const std::wstring folder_;
  bool createDefaultLibrary_ = false;
  bool isExternal_ = false;
  files::Files& files_;
  events::StandardEvent& updateLibraries_;
  std::wstring pendingLibrary_, pendingType_;
  std::wstring defaultLibraryName_;
};

}  // namespace clipboardlibrarymanagement
