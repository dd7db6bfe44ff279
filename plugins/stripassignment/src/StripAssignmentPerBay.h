#pragma once

// The strip assignment of one virtual bay ("Dazedazo 2", "Rovudivado 1") for
// one StripAssign node. Set up once: the sources the bay's strips may take
// (VCAs, the control bay's buses, input channels) in tabs of at most 32, the
// bay's buttons, the touch-screen attributes of the matching screens' bay and
// one per-strip object per strip mapping. While the trigger attribute holds
// the trigger value (the setup screen is open) it handles the tab, source,
// Exit and None buttons and the strips' page and Select keys, and keeps the
// screen's lists current. Main thread only; handlers keep their exceptions.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SourceTabs.h"
#include "StripAssignConfig.h"
#include "StripAssignmentPerStrip.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace stripassignment {

class StripAssignmentPerBay final : public zelk::AttributeEventSink, public StripSelectEventSink, public SourceLook {
 public:
  // The screens' bay that shows the virtual bay, by model; empty when the
  // model's table has none for it.
  static std::string screensBayName(const std::string& product, const std::string& virtualBay);

  StripAssignmentPerBay(const StripAssignConfig& config, StripAssignContext& context);
  // Leaves the open setup screen first, so no button or key keeps naming
  // this bay or its strips.
  ~StripAssignmentPerBay();
  StripAssignmentPerBay(const StripAssignmentPerBay&) = delete;
  StripAssignmentPerBay& operator=(const StripAssignmentPerBay&) = delete;

  // Sets up bay number n (from 0) of the kind against the strip-logic group
  // whose user banks it edits. StripAssignFault naming what is missing.
  void setUp(std::size_t n, zelk::GenericItem& group);

  bool active() const { return active_; }
  std::size_t stripCount() const { return strips_.size(); }
  std::size_t sourceCount() const { return sources_.size(); }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void stripSelected(StripAssignmentPerStrip& strip, zelk::Attribute& assignment) override;
  void stripSelectedAt(StripAssignmentPerStrip& strip, zelk::Attribute& assignment, std::int32_t page) override;
  std::int32_t selectedPageIndex() const override { return selectedPage_; }
  // A source not in the bay's list shows as no source.
  std::wstring labelOf(const zelk::ItemReference& source) const override;
  std::int32_t colourSchemeOf(const zelk::ItemReference& source) const override;

 private:
  void buildSources(std::int32_t busLimit);
  void findButtons();
  void findScreens();
  void buildStrips(std::size_t n, zelk::GenericItem& group);
  void findTrigger();
  zelk::Attribute& required(const std::string& path, const std::string& what);

  // Recounts the sources shown; true when their number changed.
  bool recount();
  void showTab(std::int32_t t);
  void publishLists();
  void activate();
  void deactivate();
  void react(zelk::Attribute& attribute);
  void pressSource(std::int32_t button);
  // The source number (from 1) of a source of the list; none for another.
  std::optional<std::int32_t> indexOf(const zelk::ItemReference& source) const;
  void subscribeButtons(bool subscribe);

  const StripAssignConfig& config_;
  StripAssignContext& context_;
  std::string bayName_;
  bool controlBay_ = false;

  std::vector<std::unique_ptr<StripAssignmentPerStrip>> strips_;
  std::map<zelk::Attribute*, std::int32_t> sourceButtons_;
  std::map<zelk::Attribute*, std::int32_t> tabButtons_;
  std::vector<zelk::ItemReference> sources_;
  std::map<const zelk::GenericItem*, std::int32_t> sourceIndex_;
  StripAssignmentPerStrip* currentStrip_ = nullptr;
  std::vector<zelk::Attribute*> selectLeds_;
  zelk::Attribute* exit_ = nullptr;
  zelk::Attribute* none_ = nullptr;

  // The screens' bay.
  zelk::Attribute* sourceButton_ = nullptr;
  zelk::Attribute* sourceTab_ = nullptr;
  zelk::Attribute* sourcesForTab_ = nullptr;
  zelk::Attribute* firstSourceForTab_ = nullptr;
  zelk::Attribute* firstSourceNumber_ = nullptr;
  zelk::Attribute* user_ = nullptr;
  graphicalui::Bay* screensBay_ = nullptr;
  // The source-selection screen.
  zelk::Attribute* sourceNames_ = nullptr;
  zelk::Attribute* colourSchemes_ = nullptr;
  zelk::Attribute* tabNames_ = nullptr;

  zelk::Attribute* trigger_ = nullptr;
  zelk::Attribute* snapshotRecalled_ = nullptr;
  zelk::Attribute* enabledChannels_ = nullptr;
  bool active_ = false;
  bool buttonsSubscribed_ = false;
  std::int32_t selectedPage_ = -1;

  std::int32_t vcas_ = 0;
  std::int32_t buses_ = 0;
  std::int32_t total_ = 0;
};

}  // namespace stripassignment
