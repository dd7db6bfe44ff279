// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release, together with the tree it holds. It has no logic of
// its own: start does nothing, the tree factory adds whole bays, there are no
// self tests. Main thread only.

#include "PhysicalDeskTree.h"
#include "zelk/PluginObject.h"
#include "zelk/PluginVersion.h"
#include "zelk/Search.h"

class ZelkPhysicalDeskImpl final : public physicaldesk::ZelkPhysicalDesk {
 public:
  PluginDependencies dependencies() override { return {}; }
  bool start(zelk::Plugins&) override { return true; }
  void stop() override {}
  void release() override { zelk::PluginSingleton<ZelkPhysicalDeskImpl>::release(this); }
  std::wstring name() override { return L"PhysicalDesk"; }
  PluginVersion version() override { return makePluginVersion(); }
  // The first element must be "PhysicalDesk" (else zelk::InvalidSearchString
  // with it); the search goes on, unadvanced, in the root.
  void search(zelk::ConstSearch& search) const override {
    zelk::requirePluginElement(search, "PhysicalDesk");
    static_cast<const zelk::GenericItem&>(root_).search(search);
  }
  void search(zelk::Search& search) override {
    zelk::requirePluginElement(search, "PhysicalDesk");
    static_cast<zelk::GenericItem&>(root_).search(search);
  }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }
  void selfTest(zelk::SelfTest&, zelk::Plugins&) override {}
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}

  physicaldesk::PhysicalDesk& physicalDesk() override { return root_; }

  ~ZelkPhysicalDeskImpl() override = default;

 private:
  PhysicalDeskImpl root_;
};

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<ZelkPhysicalDeskImpl>::handOut(plugin);
}
