// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release, together with the tree it holds. It has no logic of
// its own: start does nothing, the tree factory fills the tree, there are no
// self tests. Main thread only.

#include "ControlMappingTree.h"
#include "zelk/PluginObject.h"
#include "zelk/PluginVersion.h"
#include "zelk/Search.h"

class ZelkControlMappingImpl final : public controlmapping::ZelkControlMapping {
 public:
  PluginDependencies dependencies() override { return {}; }
  bool start(zelk::Plugins&) override { return true; }
  void stop() override {}
  void release() override { zelk::PluginSingleton<ZelkControlMappingImpl>::release(this); }
  std::wstring name() override { return L"ControlMapping"; }
  PluginVersion version() override { return makePluginVersion(); }
  // The tree is walked from the root, never searched: a path that goes on
  // past the plug-in's name throws zelk::InvalidSearchString with the next
  // element, the name alone finds nothing.
  void search(zelk::ConstSearch& search) const override { zelk::refuseSearchBelowPlugin(search); }
  void search(zelk::Search& search) override { zelk::refuseSearchBelowPlugin(search); }
  const zelk::GenericItem* getRoot() const override { return &root_; }
  zelk::GenericItem* getRoot() override { return &root_; }
  void selfTest(zelk::SelfTest&, zelk::Plugins&) override {}
  void resume() override {}
  void prepareHibernate(std::int32_t) override {}

  controlmapping::ControlMapping& controlMapping() override { return root_; }

  ~ZelkControlMappingImpl() override = default;

 private:
  ControlMappingImpl root_;
};

ZELK_GET_PLUGIN_EXPORT zelk::Plugin** GetPlugin(zelk::Plugin** plugin) {
  return zelk::PluginSingleton<ZelkControlMappingImpl>::handOut(plugin);
}
