#pragma once

// The root "ClipboardLibraryManagement": its one dynamic collection, the
// library collections, is built (with every library, type and entry below)
// by the root's constructor. Main thread only.

#include <memory>

#include "LibraryCollections.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "zelk/ItemImpl.h"

namespace clipboardlibrarymanagement {

class ClipboardLibraryManagementImpl final
    : public GenericItemImpl<ItemImpl<ClipboardLibraryManagement, ClipboardLibraryManagementReference, 1>, 0, 1> {
 public:
  // What building the collections throws (a status attribute missing).
  ClipboardLibraryManagementImpl();

  const ClipboardLibrariesCollections& libraryCollections() const override { return *collections_; }
  ClipboardLibrariesCollections& libraryCollections() override { return *collections_; }
  ClipboardLibrariesCollectionsImpl& collectionList() { return *collections_; }

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override {
    return index == 0 ? *collections_ : GenericItemImpl::getDynamicCollection(index);
  }
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override {
    return index == 0 ? *collections_ : GenericItemImpl::getDynamicCollection(index);
  }
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;
  using GenericItemImpl::searchCollections;

 private:
  std::unique_ptr<ClipboardLibrariesCollectionsImpl> collections_;
};

// Copies each delivered default entry (the library folders below
// <MainDirectory>\system\clipboardlibrarymanagement) that the data folder's
// libraries lack into <DataDirectory>\Libraries, never replacing a file
// there; a file that cannot be copied is posted and the others still are.
// Where the delivered folder holds "<entry>_<product>.xml", that file is
// installed as "<entry>.xml"; other products' variants are not installed.
void installDefaultEntries(const std::wstring& mainDirectory, const std::wstring& dataDirectory,
                           const std::wstring& product);

}  // namespace clipboardlibrarymanagement
