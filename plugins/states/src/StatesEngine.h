#pragma once

// The engine of the bay state machines: the descriptions of system\States
// read into one machine per matching virtual bay, the routing of events from
// the physical and virtual bays to the machines, the choice of transitions,
// the state changes with their return state, fallbacks and nesting, and the
// transition log. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StatesActions.h"
#include "StatesContext.h"
#include "StatesEvents.h"
#include "logfile/LogFile.h"
#include "states/ZelkStates.h"

namespace states {

class StatesImpl;

class Transition {
 public:
  Transition(std::vector<std::string> events, std::vector<std::string> conditions, std::unique_ptr<ActionList> actions,
             std::string newState)
      : events_(std::move(events)),
        conditions_(std::move(conditions)),
        actions_(std::move(actions)),
        newState_(std::move(newState)) {}
  // Fires when one of its events has the event's name and every condition
  // holds: runs its actions, then changes the machine's state.
  bool tryFire(Event& event, const Conditions& conditions, StatesImpl& machine);
  const std::string& newState() const { return newState_; }
  const ActionList* actions() const { return actions_.get(); }

 private:
  std::vector<std::string> events_;
  std::vector<std::string> conditions_;
  std::unique_ptr<ActionList> actions_;
  std::string newState_;
};

class State {
 public:
  State(std::string name, std::string parent, std::string fallback, std::unique_ptr<ActionList> entry)
      : name_(std::move(name)), parent_(std::move(parent)), fallback_(std::move(fallback)), entry_(std::move(entry)) {}
  const std::string& name() const { return name_; }
  const std::string& parent() const { return parent_; }
  const std::string& fallback() const { return fallback_; }
  // Runs the entry actions; false when one of them failed.
  bool enter(Event& event) { return entry_->execute(event); }
  void onEvent(Event& event, const Conditions& conditions, StatesImpl& machine);
  void addTransition(std::unique_ptr<Transition> transition) { transitions_.push_back(std::move(transition)); }
  const std::vector<std::unique_ptr<Transition>>& transitions() const { return transitions_; }
  const ActionList& entry() const { return *entry_; }

 private:
  std::string name_;
  std::string parent_;
  std::string fallback_;
  std::unique_ptr<ActionList> entry_;
  std::vector<std::unique_ptr<Transition>> transitions_;
};

// The machine of one bay.
class StatesImpl {
 public:
  // Changes nested deeper than this (entry actions raising events that change
  // the state again, and so on) are refused: a description that loops fails
  // its change instead of running without end.
  static constexpr std::int32_t kMaxNestingDepth = 32;

  // Reads the strip conditions and the states, enters the default state and
  // publishes the machine attribute. A description fault (an unknown state
  // name, a Substitute before its state) throws StatesConfigurationError.
  StatesImpl(const xml::Node& machine, zelk::GenericItem& bay, StatesContext& context, LogFile* log);
  ~StatesImpl();
  StatesImpl(const StatesImpl&) = delete;
  StatesImpl& operator=(const StatesImpl&) = delete;

  // The machine's entry point for an event routed to its bay.
  void onEvent(Event& event, const Conditions& bayConditions);
  // A strip event of another bay: the last strip event is forgotten.
  void forgetStripEvent() { lastStripEvent_ = nullptr; }
  // Called by a firing transition.
  void changeState(const std::string& newState, Event& event, const std::string& returnState);

  const std::string& name() const { return name_; }
  const std::string& defaultState() const { return defaultState_; }
  const State& current() const { return *current_; }
  const State* returnState() const { return return_; }
  zelk::Attribute& attribute() const { return *attribute_; }
  std::size_t stateNames() const { return index_.size(); }
  bool hasState(const std::string& name) const { return index_.count(name) != 0; }
  zelk::GenericItem& bay() const { return bay_; }

 private:
  State* find(const std::string& name) const;
  void writeRecords();

  zelk::GenericItem& bay_;
  std::string name_;
  std::string defaultState_;
  std::vector<std::unique_ptr<State>> owned_;
  std::map<std::string, std::pair<State*, bool>> index_;  // state, alias
  State* current_ = nullptr;
  State* return_ = nullptr;
  Event* lastStripEvent_ = nullptr;
  zelk::Attribute* attribute_ = nullptr;
  std::unique_ptr<StripConditions> stripConditions_;
  LogFile* log_;
  std::vector<std::pair<std::string, std::string>> records_;
  std::int32_t depth_ = -1;
  std::int32_t handling_ = 0;  // events being handled, nested
};

// One machine instance on the virtual-desk side.
class Bay final : public ContextEventSink {
 public:
  Bay(const xml::Node& machine, zelk::GenericItem& virtualBay, StatesContext& context, LogFile* log);
  ~Bay();
  void onEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) override;
  void onForeignStripEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) override;
  StatesImpl& machine() const { return *machine_; }

 private:
  std::vector<std::unique_ptr<EventSet>> stripEvents_;
  std::unique_ptr<BayConditions> bayConditions_;
  std::unique_ptr<StatesImpl> machine_;
  std::unique_ptr<EventSet> globalEvents_;
};

// The same instance on the physical-desk side.
class PhysicalBay final : public ContextEventSink {
 public:
  PhysicalBay(const xml::Node& machine, zelk::GenericItem& physicalBay, std::int32_t index, Bay& bay,
              StatesContext& context, GlobalBayEventsCollection& globalBays, GlobalStripEventsCollection& globalStrips);
  ~PhysicalBay();
  void onEvent(Event& event, std::int32_t reserved, const zelk::Attribute& context) override;
  void dropBay() { bay_ = nullptr; }

 private:
  std::vector<std::unique_ptr<StripEvents>> stripEvents_;
  std::unique_ptr<EventSet> bayEvents_;
  Bay* bay_;
  std::int32_t index_;
  GlobalBayEventsCollection& globalBays_;
  GlobalStripEventsCollection& globalStrips_;
};

class StatesEngine {
 public:
  static constexpr wchar_t kLogName[] = L"States.log";
  static constexpr std::uint32_t kLogLimit = 250;

  // Opens the log in the folder Logfiles of the host's DataDirectory and
  // reads every description of the folder system\States of its
  // MainDirectory, in name order. A file that does not load throws the Xml
  // service's error; a name or full path into a loaded plug-in that does not
  // resolve throws StatesStartError. A machine whose description is faulty
  // is refused and reported.
  StatesEngine(zelk::Plugins& host, StatesReporter report, LogFile::Clock clock = std::chrono::system_clock::now);
  ~StatesEngine();
  StatesEngine(const StatesEngine&) = delete;
  StatesEngine& operator=(const StatesEngine&) = delete;

  std::vector<MachineSummary> summary() const;
  // The machine of that name on the bay; null when there is none.
  StatesImpl* machine(const std::string& bay, const std::string& name) const;
  LogFile& log() { return log_; }
  // Opens the log again, emptied (after hibernation).
  void reopenLog();

 private:
  void readFile(const std::wstring& path, StatesContext& context);

  zelk::Plugins& host_;
  LogFile log_;
  std::unique_ptr<GlobalStripEventsCollection> globalStrips_;
  std::unique_ptr<GlobalBayEventsCollection> globalBays_;
  std::vector<std::pair<std::unique_ptr<Bay>, std::unique_ptr<PhysicalBay>>> pairs_;
};

}  // namespace states
