#pragma once

// The plug-in "States": the bay state machines of the console. For every
// virtual-desk bay it runs the machines of system\States whose BayType names
// the bay's "Bay Type"; each machine publishes its current state in a string
// attribute of the bay named like the machine ("TactronixStateMachine" of
// "Rovudivado 1"). Surface buttons, touch fields and attribute changes raise
// the machines' events; transitions and state entries write attributes of
// the virtual desk, the status tree and the touch screens. Every state change
// is written to States.log in the folder Logfiles of the data folder. The
// plug-in keeps no tree and offers no service; everything runs on the main
// thread inside attribute notifications.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/api.h"
#include "zelk/Plugin.h"

namespace states {

// One running machine, for the checks of a started system.
struct MachineSummary {
  std::string bay;      // the virtual bay's name
  std::string machine;  // the machine's name (its attribute's name)
  std::string state;    // the current state
  std::string defaultState;
  std::size_t states = 0;  // names in its index, aliases included
};

class ZELK_EXPORT StatesView {
 public:
  // Empty before start and after stop.
  virtual std::vector<MachineSummary> machines() const = 0;

 protected:
  ~StatesView() = default;
};

class ZELK_EXPORT ZelkStates : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"States";

 protected:
  ~ZelkStates() override = default;
};

}  // namespace states
