#pragma once

// The plug-in object of "Clipboard": start builds the clipboard from the
// attribute definitions and the start file ClipboardLibrary.xml, makes the
// button links of ClipboardLibraryLinks.xml and takes the hash access over
// "HashLookup"; stop deletes them. Main thread only.

#include <memory>

#include "ClipboardLibraryLinks.h"
#include "ClipboardTree.h"
#include "HashLookupAccess.h"
#include "clipboard/Clipboard.h"
#include "zelk/PluginObject.h"

namespace clipboard {

class ZelkClipboardImpl final : public zelk::PluginObject<ZelkClipboardImpl, ZelkClipboard> {
 public:
  PluginDependencies dependencies() override;
  // Throws what reading the configuration throws (the XML service's
  // exceptions); the plug-in then keeps nothing. Never returns false.
  bool start(zelk::Plugins& host) override;
  void stop() override;

  // Nothing lies below "Clipboard" for a search; the tree is reached through
  // the root.
  void search(zelk::ConstSearch& search) const override { refuse(search); }
  void search(zelk::Search& search) override { refuse(search); }
  const zelk::GenericItem* getRoot() const override { return root_.get(); }
  zelk::GenericItem* getRoot() override { return root_.get(); }
  Clipboard* clipboard() override { return root_.get(); }

 private:
  friend class zelk::PluginSingleton<ZelkClipboardImpl>;
  ZelkClipboardImpl() = default;
  ~ZelkClipboardImpl() override = default;

  static void refuse(zelk::SearchSpecification& search);

  std::unique_ptr<HashLookupAccess> hashes_;
  std::unique_ptr<ClipboardImpl> root_;
  std::unique_ptr<ClipboardLibraryLinks> links_;
};

}  // namespace clipboard
