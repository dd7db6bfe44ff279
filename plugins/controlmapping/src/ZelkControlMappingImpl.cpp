// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release, together with the tree it holds. It has no logic of
// its own: start does nothing, the tree factory fills the tree, there are no
// self tests. Main thread only.

#include "ControlMappingTree.h"
#include "zelk/PluginObject.h"

class ZelkControlMappingImpl final
    : public zelk::PluginWithTree<ZelkControlMappingImpl, controlmapping::ZelkControlMapping, ControlMappingImpl> {
 public:
  // The tree is walked from the root, never searched: a path that goes on
  // past the plug-in's name throws zelk::InvalidSearchString with the next
  // element, the name alone finds nothing.
  void search(zelk::ConstSearch& search) const override { zelk::refuseSearchBelowPlugin(search); }
  void search(zelk::Search& search) override { zelk::refuseSearchBelowPlugin(search); }

  controlmapping::ControlMapping& controlMapping() override { return root_; }
};

ZELK_EXPORT_PLUGIN(ZelkControlMappingImpl)
