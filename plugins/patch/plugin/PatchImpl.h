#pragma once

// The root "Patch" of the patch tree. It owns the patch point types with
// their points, the pools and the console patches; its start builds them in
// a fixed order (console patches, default patch, pools), pairs the bus
// outputs, makes the insert pool service, the channel inserts and the
// fader-bank letters, and watches six status attributes: the expanded-busses mode, show
// loading and the copy-show name, the snapshot recall, the product name and
// the global filter load. One root exists at a time (instance); its stop
// deletes it.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ChannelInserts.h"
#include "ConfigInsert.h"
#include "ConfigPatch.h"
#include "ConfigTielines.h"
#include "ConsolePatchSet.h"
#include "IOCardPoints.h"
#include "InsertPool.h"
#include "PatchPointTypesImpl.h"
#include "PatchPoolsImpl.h"
#include "PatchTreeRoot.h"
#include "patch/Patch.h"
#include "zelk/Attribute.h"
#include "zelk/ItemImpl.h"

namespace mixer {
class Mixer;
}
namespace zelk {
class Plugins;
}

namespace patch {

class PatchImpl final : public GenericItemImpl<ItemImpl<Patch, PatchReference, 1>, 1, 1>,
                        public zelk::AttributeEventSink,
                        public PatchTreeRoot,
                        public IOCardEvents {
 public:
  // The one root, made unstarted on first use.
  static PatchImpl& instance();
  // The root if one exists, else null.
  static PatchImpl* existing();

  // Patch
  const PatchPointTypes& patchPointTypes() const override { return types_; }
  PatchPointTypes& patchPointTypes() override { return types_; }
  const PatchPools* patchPools() const override { return pools_.get(); }
  PatchPools* patchPools() override { return pools_.get(); }

  // The pools as child collection 0, the types as dynamic collection 0.
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  // Attribute searches reach the pools only.
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;
  // Item searches take "PatchPools", "PatchPointTypes" or "*" for both.
  using GenericItemImpl::searchCollections;

  // Builds the tree and subscribes; a missing status attribute of the six
  // throws zelk::NotFoundException naming it.
  void start(zelk::Plugins& host);
  // Takes everything down and deletes the root.
  void stop();

  // PatchTreeRoot
  bool isStarted() const override { return started_; }
  zelk::Attribute* snapshotBeingRecalled() const override { return snapshotRecall_; }
  std::map<zelk::Attribute*, std::size_t> tielineOutputs() const override { return tielineOutputs_; }

  ConsolePatchSet& consolePatches() { return consolePatches_; }
  ConfigTielines* tielinePage() { return tielinePage_.get(); }
  const std::vector<std::unique_ptr<ConfigInsert>>& insertPages() const { return insertPages_; }
  const std::vector<std::unique_ptr<ConfigPatch>>& patchPages() const { return patchPages_; }
  zelk::GenericItem& mixerChannel(const zelk::GenericItem& item) { return consolePatches_.mixerChannel(item); }
  const std::string& typeLabel(const std::string& typeName) { return consolePatches_.typeLabel(typeName); }
  const std::string& productName() const { return productName_; }
  PatchPoolsImpl* pools() { return pools_.get(); }
  InsertPoolService* insertPool() { return insertPool_.get(); }
  ChannelInsertConfigs* channelInserts() { return channelInserts_.get(); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // IOCardEvents: the patch pages let go of the points of a card before it
  // goes and list the ports again after a card came or went; a card's
  // arrival refreshes the insert returns' defaults and the receiver points.
  void releasePatchPages() override;
  void refreshPatchPages() override;
  void ioCardAdded() override;
  // Every patch page's expanded-busses flag.
  void setExpandedBusses(std::int32_t value);

  // The pairs of the bus outputs ("33 Bus" to "64 Bus" the hidden second
  // halves of "1 Bus" to "32 Bus") and the hidden matrix sends; on Ke1k,
  // De2d and Ke3k buses 25 to 32 are hidden too.
  void pairBusPoints();
  // Empties the "USER A" and "USER B" monitor sources that refer to the bus
  // output of that number.
  void cleanUpMonitorSources(std::int32_t bus);

 private:
  PatchImpl();
  ~PatchImpl() override;

  void subscribe(zelk::Attribute* attribute);
  // The tie-line page of the control bay, when the bay and its screen exist.
  void makeTielinePage(zelk::Plugins& host);
  // A patch page and an insert page per bay whose bay and screens have what
  // the pages need.
  void makePages(zelk::Plugins& host, mixer::Mixer& mixer);
  // The services of the running root, in the reverse order of their making.
  void releaseServices();
  void unsubscribeAll();

  PatchPointTypesImpl types_;
  IOCardWatcher cardWatcher_{types_, *this};
  ConsolePatchSet consolePatches_;
  std::unique_ptr<PatchPoolsImpl> pools_;
  std::unique_ptr<InsertPoolService> insertPool_;
  std::unique_ptr<ChannelInsertConfigs> channelInserts_;
  std::unique_ptr<FaderBankLetterIndication> faderBankLetters_;
  std::unique_ptr<ConfigTielines> tielinePage_;
  std::vector<std::unique_ptr<ConfigPatch>> patchPages_;
  std::vector<std::unique_ptr<ConfigInsert>> insertPages_;
  zelk::Attribute* expandedBusses_ = nullptr;
  zelk::Attribute* showLoading_ = nullptr;
  zelk::Attribute* snapshotRecall_ = nullptr;
  zelk::Attribute* copyShow_ = nullptr;
  zelk::Attribute* productNameAttribute_ = nullptr;
  zelk::Attribute* globalFilterLoad_ = nullptr;
  std::map<zelk::Attribute*, std::size_t> tielineOutputs_;
  bool started_ = false;
  std::vector<zelk::Attribute*> busWidths_;
  std::vector<zelk::Attribute*> subscribed_;
  std::string productName_;
};

}  // namespace patch
