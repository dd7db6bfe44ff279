#pragma once

// The plug-in object of "CopyPasteClient": it owns the client from start to
// stop. No item tree; a search takes nothing below "CopyPasteClient". The
// client begins in the state the object is made with: Empty for the
// program's own object. Main thread only.

#include <memory>

#include "copypasteclient/CopyPaste.h"
#include "copypasteclient/ZelkCopyPasteClient.h"
#include "zelk/PluginObject.h"

namespace copypasteclient {

class CopyPasteClientImpl;
class CopyPasteStates;

class ZelkCopyPasteClientImpl final : public zelk::PluginWithoutTree<ZelkCopyPasteClientImpl, ZelkCopyPasteClient> {
 public:
  ZelkCopyPasteClientImpl();
  explicit ZelkCopyPasteClientImpl(CopyPasteState& initial);

  // "Status", "CopyPaste", "Selection", "Clipboard",
  // "ClipboardLibraryManagement", "ChannelGrouping", and the plug-ins the
  // client's start fetches: "Xml", "Mixer", "VirtualDesk", "Events".
  PluginDependencies dependencies() override;
  // Makes the client; what its construction throws reaches the host, and
  // the plug-in is then without a client.
  bool start(zelk::Plugins& host) override;
  void stop() override;

  // The client; null before start and after stop.
  CopyPasteClientImpl* client() const { return client_.get(); }

 private:
  friend class zelk::PluginSingleton<ZelkCopyPasteClientImpl>;
  ~ZelkCopyPasteClientImpl() override;

  // The twelve states the program's own object begins in; none for a test's.
  std::unique_ptr<CopyPasteStates> states_;
  CopyPasteState& initial_;
  std::unique_ptr<CopyPasteClientImpl> client_;
};

}  // namespace copypasteclient
