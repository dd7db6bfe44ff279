// The library's one plug-in object, made by the first GetPlugin call and
// destroyed by release, together with the tree it holds. It has no logic of
// its own: start does nothing, the tree factory adds whole bays, there are no
// self tests. Main thread only.

#include "PhysicalDeskTree.h"
#include "zelk/PluginObject.h"

class ZelkPhysicalDeskImpl final
    : public zelk::PluginWithTree<ZelkPhysicalDeskImpl, physicaldesk::ZelkPhysicalDesk, PhysicalDeskImpl> {
 public:
  physicaldesk::PhysicalDesk& physicalDesk() override { return root_; }
};

ZELK_EXPORT_PLUGIN(ZelkPhysicalDeskImpl)
