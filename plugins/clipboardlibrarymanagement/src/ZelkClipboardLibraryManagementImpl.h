#pragma once

// The plug-in object of "ClipboardLibraryManagement": start stores the host
// and the message log for the whole library tree, installs the delivered
// default entries into the data folder, builds the root with every
// collection, library, type and entry, and then the library screen's client;
// stop deletes the client, then the root. Main thread only.

#include <memory>

#include "ClipboardLibraryManagementImpl.h"
#include "ManagementClient.h"
#include "clipboardlibrarymanagement/ClipboardLibraryManagement.h"
#include "zelk/PluginObject.h"

namespace clipboardlibrarymanagement {

class ZelkClipboardLibraryManagementImpl final
    : public zelk::PluginObject<ZelkClipboardLibraryManagementImpl, ZelkClipboardLibraryManagement> {
 public:
  PluginDependencies dependencies() override;
  // Throws what building the tree or the screen's client throws (a status
  // attribute, a button or an event the configuration lacks); the plug-in
  // then keeps nothing.
  bool start(zelk::Plugins& host) override;
  void stop() override;
  // The screen's libraries and entries are read again.
  void resume() override;

  // Nothing lies below "ClipboardLibraryManagement" for an attribute search.
  void search(zelk::ConstSearch& search) const override { refuse(search); }
  void search(zelk::Search& search) override { refuse(search); }
  const zelk::GenericItem* getRoot() const override { return root_.get(); }
  zelk::GenericItem* getRoot() override { return root_.get(); }
  ClipboardLibraryManagement* clipboardLibraryManagement() override { return root_.get(); }
  ClipboardLibraryTypeEntrySelection* clipboardLibraryTypeEntrySelection() override { return client_.get(); }

 private:
  friend class zelk::PluginSingleton<ZelkClipboardLibraryManagementImpl>;
  ZelkClipboardLibraryManagementImpl() = default;
  ~ZelkClipboardLibraryManagementImpl() override = default;

  static void refuse(zelk::SearchSpecification& search);

  std::unique_ptr<ClipboardLibraryManagementImpl> root_;
  std::unique_ptr<ClipboardLibraryManagementClient> client_;
};

}  // namespace clipboardlibrarymanagement
