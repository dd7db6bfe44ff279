// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release, together with the tree it holds. It has no logic of
// its own: start does nothing, the tree factory fills the tree, there are no
// self tests. Main thread only.

#include "VirtualDeskTree.h"
#include "zelk/PluginObject.h"
#include "zelk/PluginVersion.h"
#include "zelk/Search.h"

class ZelkVirtualDeskImpl final : public virtualdesk::ZelkVirtualDesk {
 public:
  PluginDependencies dependencies() override { return {}; }
  bool start(zelk::Plugins&) override { return true; }
  void stop() override {}
  void release() override { zelk::PluginSingleton<ZelkVirtualDeskImpl>::release(this); }
  std::wstring name() override { return L"VirtualDesk"; }
  PluginVersion version() override { return makePluginVersion(); }
  // The first element must be "VirtualDesk" (else zelk::InvalidSearchString
  // with it); the search goes on, unadvanced, in the root.
  void search(zelk::ConstSearch& search) const override {
    zelk::requirePluginElement(search, "VirtualDesk");
    static_cast<const zelk::GenericItem&>(root_).search(search);
  }
  void search(zelk::Search& search) override {
    zelk::requirePluginElement(search, "VirtualDesk");
    static_cast<zelk::GenericItem&>(root_).search(search);
  }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }
  void selfTest(zelk::SelfTest&, zelk::Plugins&) override {}
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}

  virtualdesk::VirtualDesk& virtualDesk() override { return root_; }

  ~ZelkVirtualDeskImpl() override = default;

 private:
  VirtualDeskImpl root_;
};

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<ZelkVirtualDeskImpl>::handOut(plugin);
}
