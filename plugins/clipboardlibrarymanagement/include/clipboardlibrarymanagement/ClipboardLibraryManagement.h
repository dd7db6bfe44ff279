#pragma once

// The clipboard libraries of the plug-in "ClipboardLibraryManagement":
// stored clipboard entries kept as files in folders, on the data folder
// ("Local") and on each writable USB stick ("USB1", "USB2" ...).
//
//   ClipboardLibraryManagement               no attributes
//     ClipboardLibrariesCollections\<c>      "Name", "Directory", "VolumeName"
//                                            (sticks only), "IsRemovable",
//                                            "CreateDefaultLibrary", "IsExternal"
//       ClipboardLibraries\<library>         "ClipboardLibrariesPath",
//                                            "ClipboardLibraryName",
//                                            "IsDefaultLibrary",
//                                            "ClipboardLibraryTime", "IsExternal"
//         ClipboardLibraryTypes\<type>       "ClipboardLibrariesPath",
//                                            "ClipboardLibraryName",
//                                            "ClipboardLibraryTypeName", "IsExternal"
//           ClipboardLibraryTypeEntries\<e>  "Name", "Time"
//
// On disk: <Directory>\<library>\<type>\<entry>.xml, each entry file an
// entry document of the clipboard. Libraries are the sub-folders of a
// collection's folder and the configured default libraries; types are the
// configured ones (clipboardlibrarytypes.xml), never the folders found;
// entries are the ".xml" files of a type folder. Libraries and entries are
// kept in natural order (plat::naturalCompare) and found by name in any
// ASCII case; remove and rename take the exact name; types keep the
// configured order and are found by the exact name. Item names are UTF-8;
// paths are built from the wide names. A name that is no single path
// component (empty, ".", "..", holding a separator) is never listed.
//
// The tree belongs to the main thread and lives from the plug-in's start to
// its stop. Folder work the Files service does on its worker changes the
// items when its completion comes back on the main thread. Failures are
// posted to the message log (category "ClipboardLibraryManagement"), never
// thrown, except where an operation below says so.

#include <string>

#include "platform/api.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace clipboardlibrarymanagement {

#define ZELK_LIBRARY_REFERENCE(Name)                    \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    Name() = default;                                   \
    using zelk::ItemReference::ItemReference;           \
  };
ZELK_LIBRARY_REFERENCE(ClipboardLibraryManagementReference)
ZELK_LIBRARY_REFERENCE(ClipboardLibrariesCollectionReference)
ZELK_LIBRARY_REFERENCE(ClipboardLibraryReference)
ZELK_LIBRARY_REFERENCE(ClipboardLibraryTypeReference)
ZELK_LIBRARY_REFERENCE(ClipboardLibraryTypeEntryReference)
ZELK_LIBRARY_REFERENCE(ClipboardLibraryTypeEntrySelectionReference)
#undef ZELK_LIBRARY_REFERENCE

// One entry file; its attributes keep what the listing that added it saw.
class ZELK_EXPORT ClipboardLibraryTypeEntry : public zelk::DynamicItemInterface<ClipboardLibraryTypeEntryReference> {};

// The entry files of one type folder. Default entries ("_" first) are listed
// on the data folder always, on a stick only while "ExpertMode" is "true".
class ZELK_EXPORT ClipboardLibraryTypeEntries : public zelk::DynamicCollectionInterface<ClipboardLibraryTypeEntry> {
 public:
  // Lists the folder again: files gone leave, new ones come; the others
  // keep their place, name and time.
  virtual void refresh() = 0;
  virtual void setCurrentEntryName(const std::wstring& name) = 0;
  // Deletes <typePath>\<name>.xml, then refreshes; "Could not delete <path>"
  // when it cannot.
  virtual void deleteTypeEntry(const std::wstring& name) = 0;
  // Renames the file and the item in place; never replaces an existing file
  // ("Could not rename from <old> to <new>", the item keeps its name).
  virtual void renameTypeEntry(const std::wstring& oldName, const std::wstring& newName) = 0;
  // Copies an entry file (at once) or a folder's ".xml" files but the
  // default ones (on the Files worker) to destination; the receiving type
  // is refreshed when the copy is done ("UpdateClipboardLibraryType", or
  // "UpdateClipboardLibraries" for a folder import naming no type).
  virtual void importItem(const std::wstring& source, const std::wstring& destination, bool isFolder,
                          const std::wstring& typeName) = 0;
  virtual std::wstring typePath() const = 0;
  virtual std::wstring librariesPath() const = 0;
  virtual std::wstring libraryName() const = 0;
  virtual std::wstring typeName() const = 0;
  // The entry last loaded into the clipboard from this type; empty at first.
  virtual const std::wstring& currentEntryName() const = 0;
  // Whether the name begins with "_".
  virtual bool isDefaultEntry(const std::wstring& name) const = 0;
};

// One library type; its folder is <ClipboardLibrariesPath>\<ClipboardLibraryName>\<ClipboardLibraryTypeName>.
class ZELK_EXPORT ClipboardLibraryType : public zelk::DynamicItemInterface<ClipboardLibraryTypeReference> {
 public:
  virtual const ClipboardLibraryTypeEntries& entries() const = 0;
  virtual ClipboardLibraryTypeEntries& entries() = 0;
};

// The configured types of one library, in the configured order.
class ZELK_EXPORT ClipboardLibraryTypes : public zelk::DynamicCollectionInterface<ClipboardLibraryType> {
 public:
  // Empties the type's folder but for its default entries (on the Files
  // worker), then lists the type again.
  virtual void clearType(const std::wstring& typeName) = 0;
  // An entry file copied at once (then the type is listed again), or a
  // folder's ".xml" files but the default ones on the Files worker (then the
  // type, or with an empty type name every library, is listed again).
  // "Import from <source> to <destination> failed" when a copy cannot start.
  virtual void importItem(const std::wstring& source, const std::wstring& destination, bool isFolder,
                          const std::wstring& typeName) = 0;
  // <librariesPath>\<libraryName>: the library's folder.
  virtual std::wstring libraryPath() const = 0;
  virtual std::wstring librariesPath() const = 0;
  virtual std::wstring libraryName() const = 0;
};

class ZELK_EXPORT ClipboardLibrary : public zelk::DynamicItemInterface<ClipboardLibraryReference> {
 public:
  virtual const ClipboardLibraryTypes& types() const = 0;
  virtual ClipboardLibraryTypes& types() = 0;
};

// The libraries of one collection: the sub-folders of its folder and, where
// the collection asks for them, the configured default libraries (listed
// whether or not their folder exists, "ClipboardLibraryTime" " ").
class ZELK_EXPORT ClipboardLibraries : public zelk::DynamicCollectionInterface<ClipboardLibrary> {
 public:
  // Scans the folder again: libraries gone leave, new ones come, the others
  // stay as they are.
  virtual void refresh() = 0;
  // Create, delete and copy run on the Files worker; the list follows at the
  // rescan their completion starts. A failure leaves the list alone (the
  // Files service logs it).
  virtual void createLibrary(const std::wstring& name) = 0;
  virtual void deleteLibrary(const std::wstring& name) = 0;
  // At once; never replaces an existing folder ("Could not rename from <old>
  // to <new>": folder and item unchanged). The item keeps its place.
  virtual void renameLibrary(const std::wstring& oldName, const std::wstring& newName) = 0;
  virtual void copyLibrary(const std::wstring& name, const std::wstring& newName) = 0;
  // asynchronous: merges the folder source's ".xml" files but the default
  // ones into destination, then lists the type libraryName\typeName again
  // (both given) or every library. Else copies the entry file source over
  // destination at once and lists that type again. "Import from <source> to
  // <destination> failed" when a copy cannot start or the file cannot be copied.
  virtual void importContent(const std::wstring& source, const std::wstring& destination, bool asynchronous,
                             const std::wstring& libraryName, const std::wstring& typeName) = 0;
  // The collection's folder.
  virtual std::wstring librariesPath() const = 0;
  // The library the defaults file marks as default; empty when none.
  virtual const std::wstring& defaultLibraryName() const = 0;
};

class ZELK_EXPORT ClipboardLibrariesCollection
    : public zelk::DynamicItemInterface<ClipboardLibrariesCollectionReference> {
 public:
  virtual const ClipboardLibraries& libraries() const = 0;
  virtual ClipboardLibraries& libraries() = 0;
};

// "Local" (and any other fixed collection configured) in configuration
// order, then "USB1", "USB2" ... while sticks are present and the library
// screen has looked for them. Names compare exactly.
class ZELK_EXPORT ClipboardLibrariesCollections
    : public zelk::DynamicCollectionInterface<ClipboardLibrariesCollection> {};

// The root "ClipboardLibraryManagement"; its dynamic collection 0 is the
// library collections.
class ZELK_EXPORT ClipboardLibraryManagement : public zelk::ItemInterface<ClipboardLibraryManagementReference> {
 public:
  virtual const ClipboardLibrariesCollections& libraryCollections() const = 0;
  virtual ClipboardLibrariesCollections& libraryCollections() = 0;
};

// The item the copy/paste client asks to load the entry selected on the
// library screen into the clipboard.
class ZELK_EXPORT ClipboardLibraryTypeEntrySelection
    : public zelk::ItemInterface<ClipboardLibraryTypeEntrySelectionReference> {
 public:
  virtual void loadSelectedEntry() = 0;
};

// The plug-in "ClipboardLibraryManagement": starts after "Status",
// "VirtualDesk", "GraphicalUI", "Events", "Xml", "MessageLog", "Clipboard"
// and "Files".
class ZELK_EXPORT ZelkClipboardLibraryManagement : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"ClipboardLibraryManagement";

  // The root; null before start and after stop.
  virtual ClipboardLibraryManagement* clipboardLibraryManagement() = 0;
  // The entry selection of the library screen; null while there is none.
  virtual ClipboardLibraryTypeEntrySelection* clipboardLibraryTypeEntrySelection() = 0;

 protected:
  ~ZelkClipboardLibraryManagement() override = default;
};

// The root of the started plug-in; null when it is not loaded or not started.
inline ClipboardLibraryManagement* findClipboardLibraryManagement(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkClipboardLibraryManagement>(host);
  return plugin != nullptr ? plugin->clipboardLibraryManagement() : nullptr;
}

}  // namespace clipboardlibrarymanagement
