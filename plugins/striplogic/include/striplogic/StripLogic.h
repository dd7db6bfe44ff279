#pragma once

// The plug-in "StripLogic": decides which virtual bay and which virtual strip
// each physical bay and strip of the surface shows. Its tree, built once at
// start from "banks.xml", "groups.xml" and "modes.xml" below
// "system\striplogic", is
//   StripLogic\Modes\<mode>\Groups\<group>\Banks\<bank>\BayMappings\<n>
//     \StripMappings\<n> | \TactronixMappings\<n> | \TactronixEffectMappings\<n>
// and StripLogic\StripLockBays\<physical bay>\StripLockStrips\<physical strip>.
// Groups switch banks when a bank's trigger attribute takes its value; modes
// switch when a mode's trigger does. The root carries "Current Mode" and, on
// Ze4v, Ke5k and Ke7k, "Mode Switch In Progress" and "Current Dazedazo Bank".
//
// Depends on "PhysicalDesk", "VirtualDesk", "Mixer", "Xml" and "Status"; it
// starts after the surface driver, which extends the two desks. Main thread
// only; every reaction runs inside the set that caused it.

#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace physicaldesk {
class Bay;
}

namespace striplogic {

#define ZELK_STRIPLOGIC_ITEM(Item)                                       \
  class ZELK_EXPORT Item##Reference : public zelk::ItemReference {       \
   public:                                                               \
    Item##Reference() = default;                                         \
    using zelk::ItemReference::ItemReference;                            \
  };                                                                     \
  class ZELK_EXPORT Item : public zelk::ItemInterface<Item##Reference> { \
   protected:                                                            \
    ~Item() = default;                                                   \
  };                                                                     \
  class ZELK_EXPORT Item##s : public zelk::CollectionInterface<Item> {   \
   protected:                                                            \
    ~Item##s() = default;                                                \
  };

ZELK_STRIPLOGIC_ITEM(Mode)
ZELK_STRIPLOGIC_ITEM(Group)
ZELK_STRIPLOGIC_ITEM(Bank)
ZELK_STRIPLOGIC_ITEM(BayMapping)
ZELK_STRIPLOGIC_ITEM(StripMapping)
ZELK_STRIPLOGIC_ITEM(TactronixMapping)
ZELK_STRIPLOGIC_ITEM(TactronixEffectMapping)
ZELK_STRIPLOGIC_ITEM(StripLockBay)
ZELK_STRIPLOGIC_ITEM(StripLockStrip)
#undef ZELK_STRIPLOGIC_ITEM

class ZELK_EXPORT StripLogicReference : public zelk::ItemReference {
 public:
  StripLogicReference() = default;
  using zelk::ItemReference::ItemReference;
};

// The root "StripLogic".
class ZELK_EXPORT StripLogic : public zelk::ItemInterface<StripLogicReference> {
 public:
  virtual const Modes& modes() const = 0;
  virtual Modes& modes() = 0;
  // In the current mode's group of that name: appends the names of the
  // virtual strips the bay mappings of the named banks (those the group
  // holds, in the list's order) show on the physical bay. Nothing is
  // cleared first. zelk::NotFoundException when the mode or group is missing.
  virtual void virtualStripsOnPhysicalBay(const physicaldesk::Bay& bay, const std::string& group,
                                          const std::vector<std::string>& banks,
                                          std::vector<std::string>& names) const = 0;
  // The physical bay of the first bay mapping (same order) whose strips show
  // the virtual strip of that name; null when none does.
  virtual const physicaldesk::Bay* physicalBayOfVirtualStrip(const std::string& group,
                                                             const std::vector<std::string>& banks,
                                                             const std::string& strip) const = 0;
  // In the current mode's fader-bay group: the first bank whose name holds
  // "Virtual Bank" and differs from name goes into name (true); else false.
  virtual bool dazedazoVirtualBank(std::string& name) const = 0;

 protected:
  ~StripLogic() = default;
};

class ZELK_EXPORT ZelkStripLogic : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"StripLogic";

  // The root; the same object as getRoot().
  virtual StripLogic& stripLogic() = 0;

 protected:
  ~ZelkStripLogic() override = default;
};

// The strip logic of the loaded plug-in "StripLogic"; null when it is not loaded.
inline StripLogic* findStripLogic(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkStripLogic>(host);
  return plugin != nullptr ? &plugin->stripLogic() : nullptr;
}

}  // namespace striplogic
