#pragma once

// The entry files of one type folder: ClipboardLibraryTypeEntriesImpl lists
// the folder and reconciles its items with it, and deletes, renames and
// imports entry files. Main thread only.

#include <string>
#include <vector>

#include "Access.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "events/EventSinks.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace events {
class StandardEvent;
class DataEvent;
}  // namespace events

namespace clipboardlibrarymanagement {

// Whether item a belongs after item b: the natural order of the wide names
// (digit runs by value, letters in any case). Equal names keep the order
// they came in.
template <class T>
struct SortByNameLogicalCaseInsensitive {
  bool operator()(const T& a, const T& b) const {
    return plat::naturalCompare(wideName(a.getName()), wideName(b.getName())) > 0;
  }
};
using SortByClipboardTypeEntryNameLogicalCaseInsensitive = SortByNameLogicalCaseInsensitive<ClipboardLibraryTypeEntry>;

class ClipboardLibraryTypeEntryImpl final
    : public GenericItemImpl<DynamicItemImpl<ClipboardLibraryTypeEntry, ClipboardLibraryTypeEntryReference, 1>, 0, 0> {
 public:
  // A bare item (the collection's create); a listed one has "Name" and "Time".
  explicit ClipboardLibraryTypeEntryImpl(const std::string& name) : GenericItemImpl(name) {}
};

// One listed entry file: its name without ".xml", and the file's own name.
struct ClipboardLibraryTypeEntryInfo {
  std::wstring name;
  std::wstring fileName;
};

// Whether an entry name is a delivered default one ("_" first).
inline bool isDefaultEntryName(const std::wstring& name) { return !name.empty() && name.front() == L'_'; }
// <typePath>\<name>.xml.
inline std::wstring entryFilePath(const std::wstring& typePath, const std::wstring& name) {
  return typePath + L"\\" + name + L".xml";
}
// The entry files of a folder ("*.xml" in any case) named without ".xml",
// those no single path component names and the default ones unless shown
// left out; a folder that cannot be listed gives none. The time is read
// only for an item made (a rescan keeps the items' times), so listing
// costs no look-up per file.
std::vector<ClipboardLibraryTypeEntryInfo> listEntryFiles(const std::wstring& folder, bool showDefaultEntries);

class ClipboardLibraryTypeEntriesImpl final
    : public GenericDynamicCollectionImpl<ClipboardLibraryTypeEntries, ClipboardLibraryTypeEntry,
                                          ClipboardLibraryTypeEntryImpl,
                                          SortByClipboardTypeEntryNameLogicalCaseInsensitive, CompareCaseInsensitive>,
      public FilesEventSinkBase,
      public events::EventSink,
      public zelk::AttributeEventSink {
 public:
  // Lists the folder at once. What the neighbours' look-ups throw when the
  // Files or Events plug-in, an event or the status "ExpertMode" is missing.
  ClipboardLibraryTypeEntriesImpl(const std::wstring& librariesPath, const std::wstring& libraryName,
                                  const std::wstring& typeName, bool isExternal);
  ~ClipboardLibraryTypeEntriesImpl() override;

  const std::string& name() const override;

  void refresh() override { setType(librariesPath_, libraryName_, typeName_, isExternal_); }
  void setCurrentEntryName(const std::wstring& name) override { currentEntryName_ = name; }
  void deleteTypeEntry(const std::wstring& name) override;
  void renameTypeEntry(const std::wstring& oldName, const std::wstring& newName) override;
  void importItem(const std::wstring& source, const std::wstring& destination, bool isFolder,
                  const std::wstring& typeName) override;
  std::wstring typePath() const override;
  std::wstring librariesPath() const override { return librariesPath_; }
  std::wstring libraryName() const override { return libraryName_; }
  std::wstring typeName() const override { return typeName_; }
  const std::wstring& currentEntryName() const override { return currentEntryName_; }
  bool isDefaultEntry(const std::wstring& name) const override { return isDefaultEntryName(name); }

  // Points the collection at another folder and lists it.
  void setType(const std::wstring& librariesPath, const std::wstring& libraryName, const std::wstring& typeName,
               bool isExternal);

  // The entry files of a folder, without the default ones unless they are shown.
  std::vector<ClipboardLibraryTypeEntryInfo> listEntryFiles(const std::wstring& folder) const;
  void reconcileEntries(const std::vector<ClipboardLibraryTypeEntryInfo>& records);

  void copyDirectoryFinished(const std::wstring& source, const std::wstring& destination,
                             const std::wstring& extensions, const std::wstring& filter, bool removeReadOnly) override;
  void onEvent(events::EventSink*) override {}
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  std::wstring entryPath(const std::wstring& name) const { return entryFilePath(typePath(), name); }
  void addEntryItem(const ClipboardLibraryTypeEntryInfo& record);
  bool showsDefaultEntries() const;

  std::wstring librariesPath_, libraryName_, typeName_;
  files::Files& files_;
  events::StandardEvent& updateLibraries_;
  events::DataEvent& updateType_;
  std::wstring currentEntryName_;
  std::wstring pendingImportType_;
  bool isExternal_ = false;
  zelk::Attribute& expertMode_;
};

}  // namespace clipboardlibrarymanagement
