#pragma once

// The plug-in object: creates the empty tree at start and destroys it at
// stop; it reads nothing, opens nothing and starts no thread. Main thread only.

#include <memory>

#include "WirelessMicTree.h"
#include "wirelessmic/WirelessMic.h"
#include "zelk/PluginObject.h"

class ZelkWirelessMicImpl final : public zelk::PluginObject<ZelkWirelessMicImpl, wirelessmic::ZelkWirelessMic> {
 public:
  bool start(zelk::Plugins& host) override;
  void stop() override { root_.reset(); }
  // The path ends at the plug-in's name (no result) or is refused with its
  // next element: the tree is searched through the root.
  void search(zelk::ConstSearch& search) const override { zelk::refuseSearchBelowPlugin(search); }
  void search(zelk::Search& search) override { zelk::refuseSearchBelowPlugin(search); }
  const zelk::GenericItem* getRoot() const override { return root_.get(); }
  zelk::GenericItem* getRoot() override { return root_.get(); }
  wirelessmic::WirelessMic* wirelessMic() override { return root_.get(); }

 private:
  friend class zelk::PluginSingleton<ZelkWirelessMicImpl>;
  ~ZelkWirelessMicImpl() override = default;

  std::unique_ptr<wirelessmic::WirelessMicImpl> root_;
};
