#pragma once

// The root "StripLogic": reads the three files of "system\striplogic" at
// start, builds modes, groups, banks and the strip lock, chooses the first
// mode and answers the three queries. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "StripLogicItems.h"
#include "VcaSpill.h"
#include "striplogic/StripLogic.h"
#include "zelk/ItemImpl.h"

namespace zelk {
class Plugins;
}
namespace xml {
class Node;
}

namespace striplogic {

class StripLogicImpl final : public GenericItemImpl<ItemImpl<StripLogic, StripLogicReference, 1>, 2, 0> {
 public:
  StripLogicImpl() : GenericItemImpl("StripLogic") {}
  ~StripLogicImpl() override;

  // False, with the reason traced, when a plug-in, a file, a required
  // element or status attribute, or the mode "Default" is missing; what was
  // built until then stays.
  bool initialise(zelk::Plugins& host);
  void stop();

  const Modes& modes() const override { return modes_; }
  Modes& modes() override { return modes_; }
  ModesImpl& modesImpl() { return modes_; }
  StripLockBaysImpl& stripLockBays() { return lockBays_; }
  const StripLogicSettings& settings() const { return settings_; }

  void virtualStripsOnPhysicalBay(const physicaldesk::Bay& bay, const std::string& group,
                                  const std::vector<std::string>& banks,
                                  std::vector<std::string>& names) const override;
  const physicaldesk::Bay* physicalBayOfVirtualStrip(const std::string& group, const std::vector<std::string>& banks,
                                                     const std::string& strip) const override;
  bool dazedazoVirtualBank(std::string& name) const override;

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  // Calls visit(bayMapping) for the non-retained bay mappings of the named
  // banks of the current mode's group.
  template <class F>
  void forEachBayMapping(const std::string& group, const std::vector<std::string>& banks, F&& visit) const;

  // The modes' mappings watch the strip-lock strips, so these outlive them;
  // the VCA spill holds attributes of both and goes first.
  StripLogicSettings settings_;
  StripLockBaysImpl lockBays_;
  ModesImpl modes_;
  VcaSpill spill_;
};

// Reads the definitions of "banks.xml" and "groups.xml" and the modes of
// "modes.xml" into a root. Exposed for the tests.
class StripLogicReader {
 public:
  struct Trees {
    zelk::Plugins& host;
    zelk::GenericItem& status;
    physicaldesk::PhysicalDesk& physical;
    virtualdesk::VirtualDesk& virtualDesk;
    zelk::GenericCollection& channels;
    StripLockBaysImpl& lockBays;
  };
  static GroupTable readGroups(const xml::Node& root);
  // xml::NotFoundException or zelk::NotFoundException when a required
  // element, bay or bay attribute is missing.
  static BankTable readBanks(const xml::Node& root, const Trees& trees);
  static void readModes(const xml::Node& root, const GroupTable& groups, const BankTable& banks, zelk::Plugins& host,
                        ModesImpl& modes, StripLogicSettings& settings, const std::wstring& model);
};

}  // namespace striplogic
