#pragma once

// The function-key definitions: each one a short script that walks the touch
// screens of one virtual bay to a place (an effect page, a graphic EQ, the
// show page) by pressing the bay's buttons, every press guarded by the bay's
// screen state, the attribute "TactronixStateMachine" that the state machines
// keep. A press moves the machine before the next step is tested, so one run
// can go down several menu levels.
//
// Read from functionkeydefinitions.xml (root FunctionKeyDefinitions). A
// definition whose nodes are missing, whose bay, buttons or bay attributes do
// not exist, or whose expected attribute value cannot be read is left out and
// reported through the reporter, so a run never presses half a script. Main
// thread only: a run sets virtual-desk buttons.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/AttributeValue.h"
#include "zelk/Attribute.h"

namespace virtualdesk {
class VirtualDesk;
}

namespace xml {
class Node;
}

namespace functionkeysetup {

// The bay attribute whose value is the current screen state.
inline constexpr char kStateAttribute[] = "TactronixStateMachine";

// Takes the text of a configuration fault (one definition left out).
using FaultReporter = std::function<void(const std::wstring& text)>;

// One guard of a step: the screen state is (or, with equal false, is not) the
// named state.
struct KeyEventCondition {
  zelk::Attribute* state = nullptr;
  std::wstring stateName;
  bool equal = true;

  bool holds() const { return (state->getValueAsString() == stateName) == equal; }
};

// One step: a press of the button when at least one condition holds (a step
// without conditions never fires).
struct FunctionKeyEvent {
  zelk::Attribute* button = nullptr;
  std::string buttonName;
  std::vector<KeyEventCondition> conditions;

  // Presses (1, then 0) when a condition holds; whether it did.
  bool fire() const;
};

// A bay attribute that must hold the value at the place the script leads to.
struct AttributeCondition {
  zelk::Attribute* attribute = nullptr;
  std::unique_ptr<util::AttributeValue> expected;

  bool holds() const { return expected->equals(*attribute); }
};

class FunctionKeyDefinition {
 public:
  FunctionKeyDefinition(std::string name, std::string bayName, std::vector<FunctionKeyEvent> events,
                        KeyEventCondition place, std::vector<AttributeCondition> placeAttributes);

  const std::string& name() const { return name_; }
  const std::string& bayName() const { return bayName_; }
  const std::vector<FunctionKeyEvent>& events() const { return events_; }

  // Whether the bay is at the place already: its state is the end state and
  // every attribute condition holds (none counts as holding).
  bool reached() const;
  // Does nothing at the place; otherwise tries every step in order, whether or
  // not the ones before fired. True when every step fired.
  bool run() const;

 private:
  std::string name_;
  std::string bayName_;
  std::vector<FunctionKeyEvent> events_;
  KeyEventCondition place_;
  std::vector<AttributeCondition> placeAttributes_;
};

class FunctionKeyDefinitions {
 public:
  // Reads every FunctionKeyDefinition below root against the virtual desk;
  // each one left out is reported once, with the file's name and the reason.
  FunctionKeyDefinitions(const xml::Node& root, virtualdesk::VirtualDesk& desk, const std::wstring& fileName,
                         const FaultReporter& report);

  // The first definition, in file order, of exactly that name; null when none.
  const FunctionKeyDefinition* find(const std::string& name) const;
  std::size_t size() const { return definitions_.size(); }
  const FunctionKeyDefinition& at(std::size_t index) const { return *definitions_.at(index); }

 private:
  std::vector<std::unique_ptr<FunctionKeyDefinition>> definitions_;
};

}  // namespace functionkeysetup
