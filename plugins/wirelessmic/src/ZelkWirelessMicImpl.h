#pragma once

// The plug-in object: creates the empty tree at start and destroys it at
// stop; it reads nothing, opens nothing and starts no thread. Main thread only.

#include <memory>

#include "WirelessMicTree.h"
#include "wirelessmic/WirelessMic.h"
#include "zelk/PluginDependency.h"
#include "zelk/PluginObject.h"
#include "zelk/PluginVersion.h"

class ZelkWirelessMicImpl final : public wirelessmic::ZelkWirelessMic {
 public:
  PluginDependencies dependencies() override { return {}; }
  bool start(zelk::Plugins& host) override;
  void stop() override { root_.reset(); }
  void release() override { zelk::PluginSingleton<ZelkWirelessMicImpl>::release(this); }
  std::wstring name() override { return L"WirelessMic"; }
  PluginVersion version() override { return makePluginVersion(); }
  // The path ends at the plug-in's name (no result) or is refused with its
  // next element: the tree is searched through the root.
  void search(zelk::ConstSearch& search) const override { zelk::refuseSearchBelowPlugin(search); }
  void search(zelk::Search& search) override { zelk::refuseSearchBelowPlugin(search); }
  const zelk::GenericItem* getRoot() const override { return root_.get(); }
  zelk::GenericItem* getRoot() override { return root_.get(); }
  void selfTest(zelk::SelfTest&, zelk::Plugins&) override {}
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}
  wirelessmic::WirelessMic* wirelessMic() override { return root_.get(); }

 private:
  friend class zelk::PluginSingleton<ZelkWirelessMicImpl>;
  ~ZelkWirelessMicImpl() override = default;

  std::unique_ptr<wirelessmic::WirelessMicImpl> root_;
};
