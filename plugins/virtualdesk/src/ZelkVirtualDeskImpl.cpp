// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release, together with the tree it holds. It has no logic of
// its own: start does nothing, the tree factory fills the tree, there are no
// self tests. Main thread only.

#include "VirtualDeskTree.h"
#include "zelk/PluginObject.h"

class ZelkVirtualDeskImpl final
    : public zelk::PluginWithTree<ZelkVirtualDeskImpl, virtualdesk::ZelkVirtualDesk, VirtualDeskImpl> {
 public:
  virtualdesk::VirtualDesk& virtualDesk() override { return root_; }
};

ZELK_EXPORT_PLUGIN(ZelkVirtualDeskImpl)
