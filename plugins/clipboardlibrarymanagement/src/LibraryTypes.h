#pragma once

// The configured types of one library: ClipboardLibraryTypesImpl keeps one
// item per type of clipboardlibrarytypes.xml (in its order), makes the type
// folders that are missing before listing them, clears and imports into
// types, and lists a type again when "UpdateClipboardLibraryType" names it.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Access.h"
#include "TypeEntries.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "events/EventSinks.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace clipboardlibrarymanagement {

class ClipboardLibraryTypeImpl final
    : public GenericItemImpl<DynamicItemImpl<ClipboardLibraryType, ClipboardLibraryTypeReference, 1>, 0, 1> {
 public:
  // A bare type; its entries come with its first updateEntries.
  explicit ClipboardLibraryTypeImpl(const std::string& name) : GenericItemImpl(name) {}
  // The entries are deleted before the attributes they were made from.
  ~ClipboardLibraryTypeImpl() override { entries_.reset(); }

  const ClipboardLibraryTypeEntries& entries() const override;
  ClipboardLibraryTypeEntries& entries() override;
  // Makes the entries from the four attributes, or points them there again.
  void updateEntries();

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;
  using GenericItemImpl::searchCollections;

 private:
  std::unique_ptr<ClipboardLibraryTypeEntriesImpl> entries_;
};

class ClipboardLibraryTypesImpl final
    : public GenericDynamicCollectionImpl<ClipboardLibraryTypes, ClipboardLibraryType, ClipboardLibraryTypeImpl,
                                          DontSort<ClipboardLibraryType>, CompareCaseSensitive>,
      public FilesEventSinkBase,
      public events::EventSink,
      public events::DataEventSink {
 public:
  // Reads the configured types and sets them up. What the look-ups of the
  // Files and Events plug-ins and their events throw.
  ClipboardLibraryTypesImpl(const std::wstring& librariesPath, const std::wstring& libraryName, bool isExternal);
  ~ClipboardLibraryTypesImpl() override;

  const std::string& name() const override;

  void clearType(const std::wstring& typeName) override;
  void importItem(const std::wstring& source, const std::wstring& destination, bool isFolder,
                  const std::wstring& typeName) override;
  std::wstring libraryPath() const override { return joinPath(librariesPath_, libraryName_); }
  std::wstring librariesPath() const override { return librariesPath_; }
  std::wstring libraryName() const override { return libraryName_; }

  // Points the collection at another library and sets its types up again.
  void setLibrary(const std::wstring& librariesPath, const std::wstring& libraryName, bool isExternal);
  // Lists the type's entries again; zelk::NotFoundException for a type it lacks.
  void refreshType(const std::wstring& typeName);

  void copyDirectoryFinished(const std::wstring& source, const std::wstring& destination,
                             const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly) override;
  void clearDirectoryFinished(const std::wstring& path) override;
  void onEvent(events::EventSink*) override {}
  void onData(const events::LogmessageData&) override {}
  void onData(const events::StringData& data) override;
  void onData(const events::Data&) override {}

  // The configured type names, in order; those read before a fault when the
  // file is faulty (the fault is posted).
  static std::vector<std::wstring> readTypeNames();

 private:
  void synchronise(const std::vector<std::wstring>& names);
  void createType(const std::wstring& name);
  std::wstring typeFolder(const std::wstring& name) const { return joinPath(libraryPath(), name); }

  std::wstring librariesPath_, libraryName_;
  std::wstring pendingImportType_;
  bool isExternal_ = false;
  files::Files& files_;
  events::StandardEvent& updateLibraries_;
  events::DataEvent& updateType_;
};

}  // namespace clipboardlibrarymanagement
