#pragma once

// The mode-selection engine: reads "system\ModeSelections\ModeSelections.xml"
// at start, binds every BaySelection to each virtual-desk bay whose "Bay
// Type" contains its Type, and runs the 250 ms timer event
// "ZelkModeSelection:PeriodicUpdate" that flashes the remembered mode of a
// suspended selection. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModeSelectionServices.h"
#include "ModeSelections.h"
#include "SelectionLink.h"
#include "events/EventSinks.h"
#include "modeselection/ZelkModeSelection.h"

namespace events {
class TimerEvent;
}
namespace xml {
class Node;
}

namespace modeselection {

// The selections of one BaySelection element on one bay, and its link.
class BaySelection {
 public:
  BaySelection(const xml::Node& node, zelk::GenericItem& bay, ModeSelectionServices& services);
  ~BaySelection();
  BaySelection(const BaySelection&) = delete;
  BaySelection& operator=(const BaySelection&) = delete;

  // The selection of that name (the last of a repeated name); null when none.
  Selection* selection(const std::string& name) const;
  const std::vector<std::unique_ptr<Selection>>& selections() const { return selections_; }
  SelectionLink* link() const { return link_.get(); }
  const std::string& bayName() const { return bayName_; }
  const std::wstring& type() const { return type_; }
  void blink();

 private:
  std::vector<std::unique_ptr<Selection>> selections_;
  std::map<std::string, Selection*> index_;
  std::unique_ptr<SelectionLink> link_;
  std::string bayName_;
  std::wstring type_;
};

class ModeSelectionEngine final : public events::EventSink {
 public:
  static constexpr char kTimerName[] = "ZelkModeSelection:PeriodicUpdate";
  static constexpr std::int32_t kTimerPeriodMs = 250;

  // Reads the file of the folder MainDirectory of the host; without the
  // plug-ins "Xml" or "VirtualDesk" it binds nothing, without "Events" it
  // does not tick. A missing required element throws out of here.
  explicit ModeSelectionEngine(ModeSelectionServices services);
  ~ModeSelectionEngine();
  ModeSelectionEngine(const ModeSelectionEngine&) = delete;
  ModeSelectionEngine& operator=(const ModeSelectionEngine&) = delete;

  const std::vector<std::unique_ptr<BaySelection>>& baySelections() const { return baySelections_; }
  std::vector<BaySelectionSummary> summary() const;

  void onEvent(events::EventSink* originator) override;

 private:
  void bind();

  ModeSelectionServices services_;
  std::vector<std::unique_ptr<BaySelection>> baySelections_;
  events::TimerEvent* timer_ = nullptr;
};

}  // namespace modeselection
