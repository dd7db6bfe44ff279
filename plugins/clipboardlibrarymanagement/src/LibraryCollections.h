#pragma once

// The library collections: the fixed ones of clipboardlibrarycollections.xml
// ("Local" on the data folder) and one per writable USB stick ("USB1" ...),
// made when the Files service's watch, on while the library screen is open,
// reports sticks. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Access.h"
#include "Libraries.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace clipboardlibrarymanagement {

// One configured collection, or the template of the sticks' collections.
struct CollectionDescription {
  std::wstring name;
  std::wstring directory;
  bool isRemovable = false;
  bool createDefaultLibrary = false;
};

class ClipboardLibrariesCollectionImpl final
    : public GenericItemImpl<DynamicItemImpl<ClipboardLibrariesCollection, ClipboardLibrariesCollectionReference, 1>, 0,
                             1> {
 public:
  // A bare collection; its libraries come with updateLibraries.
  explicit ClipboardLibrariesCollectionImpl(const std::string& name) : GenericItemImpl(name) {}
  ~ClipboardLibrariesCollectionImpl() override { libraries_.reset(); }

  const ClipboardLibraries& libraries() const override;
  ClipboardLibraries& libraries() override;
  // Makes the libraries from "Directory", "CreateDefaultLibrary" and
  // "IsExternal", or scans them again with those.
  void updateLibraries();

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;
  using GenericItemImpl::searchCollections;

 private:
  std::unique_ptr<ClipboardLibrariesImpl> libraries_;
};

class ClipboardLibrariesCollectionsImpl final
    : public GenericDynamicCollectionImpl<ClipboardLibrariesCollections, ClipboardLibrariesCollection,
                                          ClipboardLibrariesCollectionImpl, DontSort<ClipboardLibrariesCollection>,
                                          CompareCaseSensitive>,
      public FilesEventSinkBase,
      public zelk::AttributeEventSink {
 public:
  // Reads the configuration and builds the fixed collections with their
  // libraries. What the status look-ups throw for "ClipboardLibraryOpen" or
  // "Show External Storage" missing.
  ClipboardLibrariesCollectionsImpl();
  ~ClipboardLibrariesCollectionsImpl() override;

  const std::string& name() const override;

  // The descriptions of the configuration file; false (the fault posted)
  // when it cannot be read whole, the descriptions before the fault kept.
  static bool readCollectionDescriptions(const std::wstring& mainDirectory, const std::wstring& dataDirectory,
                                         std::vector<CollectionDescription>& descriptions);
  void createCollections(const std::vector<CollectionDescription>& descriptions);
  const CollectionDescription& removableTemplate() const { return removableTemplate_; }

  // The watch follows the library screen.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void removableDrivesChanged(bool present) override;

 private:
  ClipboardLibrariesCollectionImpl* makeCollection(const std::wstring& name, const std::wstring& directory,
                                                   const std::wstring* volumeName, bool isRemovable,
                                                   bool createDefaultLibrary);
  void volumesAppeared();
  void volumesGone();

  files::Files& files_;
  CollectionDescription removableTemplate_{L"", L"", true, false};
  zelk::Attribute& libraryOpen_;
  zelk::Attribute& showExternalStorage_;
};

// Finds a collection by its wide name (exactly).
class ClipboardLibrariesCollectionClient final : public zelk::DynamicCollectionEventSink<ClipboardLibrariesCollection> {
 public:
  explicit ClipboardLibrariesCollectionClient(ClipboardLibrariesCollections& collections);
  ~ClipboardLibrariesCollectionClient();
  ClipboardLibrariesCollectionClient(const ClipboardLibrariesCollectionClient&) = delete;
  ClipboardLibrariesCollectionClient& operator=(const ClipboardLibrariesCollectionClient&) = delete;

  void added(ClipboardLibrariesCollection*) override {}
  void removing(ClipboardLibrariesCollection*) override {}
  void renamed(ClipboardLibrariesCollection*) override {}

  // zelk::NotFoundException when no collection has the name.
  ClipboardLibrariesCollection& collection(const std::wstring& name);

 private:
  ClipboardLibrariesCollections& collections_;
};

}  // namespace clipboardlibrarymanagement
