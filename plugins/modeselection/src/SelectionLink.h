#pragma once

// The link that moves the control-bay bank with the fader-bay bank: whenever
// the source selection writes a mode, the destination selection's trigger is
// set to the control-bay bank the user assigned to that mode (per encoder
// bank, plus one for the VCA bank), else to the bank the user last chose on
// the control bay. The assignments live in the status parameter "Mode
// Selection Link" of "Desk", where the show stores them; the link keeps the
// set-up page's knobs, selection indexes, valid flags and confirm keys in
// step. Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ModeSelectionServices.h"
#include "zelk/Attribute.h"

namespace xml {
class Node;
}

namespace modeselection {

class Selection;

class SelectionLink final : public zelk::AttributeEventSink {
 public:
  // ConfigurationFault, with nothing subscribed, when the source or the
  // destination selection is not in the bay's selections or the virtual bay
  // "Rovudivado 1" does not exist.
  SelectionLink(const xml::Node& node, const std::map<std::string, Selection*>& selections,
                ModeSelectionServices& services);
  ~SelectionLink();
  SelectionLink(const SelectionLink&) = delete;
  SelectionLink& operator=(const SelectionLink&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<std::wstring>& triggers() const { return triggers_; }
  const std::vector<std::wstring>& destinationModes() const { return destinationModes_; }

  // Called by the source selection after each write to its destinations.
  void sourceModeChanged(const std::wstring& mode);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void readStatus(zelk::Plugins& host);
  void readDesk(zelk::GenericItem& bay, zelk::Plugins& host);
  void assignmentsChanged(const zelk::Attribute& context);
  void vcaChanged(const zelk::Attribute& context);
  void confirmed(std::size_t i);
  void selectionIndexChanged(std::size_t i);
  void knobStep(std::int32_t value, std::size_t i);
  void setValid(std::size_t i, std::int32_t value);
  void setIndex(std::size_t i, std::int32_t value);
  bool assignmentsMayChange(const zelk::Attribute& context) const;
  // The trigger at that position; null (traced) when the position lies
  // outside the list, as a stored show may hold.
  const std::wstring* triggerAt(std::int32_t position, std::size_t i) const;
  std::size_t vcaIndex() const { return destinationModes_.size(); }

  zelk::Attribute* sourceName_ = nullptr;
  zelk::Attribute* targetName_ = nullptr;
  zelk::Attribute* availableTriggers_ = nullptr;
  zelk::Attribute* availableDestinations_ = nullptr;
  zelk::Attribute* perEncoder_ = nullptr;
  zelk::Attribute* vcaEncoder_ = nullptr;
  zelk::Attribute* userSelected_ = nullptr;
  zelk::Attribute* isLoading_ = nullptr;
  zelk::Attribute* globalFilterLoad_ = nullptr;
  zelk::Attribute* saveAsClicked_ = nullptr;
  std::string name_;
  Selection* source_ = nullptr;
  Selection* destination_ = nullptr;
  std::vector<zelk::Attribute*> confirmButtons_;
  std::vector<zelk::Attribute*> knobs_;
  std::vector<zelk::Attribute*> selectionIndexes_;
  std::vector<zelk::Attribute*> validFlags_;  // an entry is null where the status lacks the flag
  std::int32_t knobAccumulator_ = 0;
  std::vector<std::wstring> triggers_;  // "(none)" first
  std::vector<std::wstring> destinationModes_;
};

}  // namespace modeselection
