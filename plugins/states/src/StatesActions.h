#pragma once

// The conditions a transition tests (bay conditions on attributes of the
// virtual bay or full paths, strip conditions on attributes of a virtual
// strip) and the actions transitions and state entries run.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "util/AttributeValue.h"
#include "zelk/Attribute.h"
#include "zelk/Item.h"

namespace xml {
class Node;
}

namespace states {

class Event;
class StatesContext;

class Conditions {
 public:
  virtual ~Conditions() = default;
  virtual bool evaluate(Event& event, const std::string& name) const = 0;
  virtual bool has(const std::string& name) const = 0;
};

// An attribute's value compared with a stored one, for equality or not.
class Comparison {
 public:
  Comparison(std::unique_ptr<util::AttributeValue> value, bool equality, zelk::AttributeType type)
      : value_(std::move(value)), equality_(equality), type_(type) {}
  bool matches(const zelk::Attribute& attribute) const { return value_->equals(attribute) == equality_; }
  zelk::AttributeType type() const { return type_; }

 private:
  std::unique_ptr<util::AttributeValue> value_;
  bool equality_;
  zelk::AttributeType type_;
};

// A comparison of a long, double or string attribute; null for another type
// or a text that does not read as the type.
std::unique_ptr<Comparison> makeComparison(zelk::AttributeType type, const std::wstring& text, bool equality);

class BayConditions final : public Conditions {
 public:
  // A condition whose reading stops early keeps what it has (without a
  // comparison it is false).
  BayConditions(const xml::Node& section, zelk::GenericItem& bay, StatesContext& context);
  bool evaluate(Event& event, const std::string& name) const override;
  bool has(const std::string& name) const override { return conditions_.count(name) != 0; }

 private:
  struct Condition {
    zelk::Attribute* attribute = nullptr;
    std::unique_ptr<Comparison> comparison;
  };
  std::map<std::string, Condition> conditions_;
};

class StripConditions final : public Conditions {
 public:
  // A strip condition on a strip named by SourceName that the desk does not
  // have, on an attribute of another type than long, double or string of
  // such a strip, or whose SourceAttributeName is no string attribute of the
  // bay, is refused (traced): it evaluates false.
  StripConditions(const xml::Node& section, zelk::GenericItem& bay, StatesContext& context);
  bool evaluate(Event& event, const std::string& name) const override;
  bool has(const std::string& name) const override { return conditions_.count(name) != 0; }

 private:
  struct Condition {
    std::string attribute;
    std::wstring text;
    std::string sourceName;
    bool equality = true;
    bool refused = false;
    zelk::Attribute* source = nullptr;  // a string attribute of the bay naming the strip
    mutable std::unique_ptr<Comparison> comparison;
  };
  zelk::GenericCollection& strips_;
  std::map<std::string, Condition> conditions_;
};

// Bay conditions first, then strip conditions; a name neither has is true.
class ConditionsCollection final : public Conditions {
 public:
  ConditionsCollection(const Conditions* first, const Conditions* second) : members_{first, second} {}
  bool evaluate(Event& event, const std::string& name) const override;
  bool has(const std::string& name) const override;

 private:
  std::vector<const Conditions*> members_;
};

class Action {
 public:
  virtual ~Action() = default;
  virtual bool execute(Event& event) = 0;
};

class ActionList {
 public:
  // The children of Actions in document order. A "Set" of the attribute "%"
  // sets the return-state text; an action whose target lies in a plug-in
  // that is not loaded is left out.
  ActionList(const xml::Node& actions, zelk::GenericItem& bay, StatesContext& context);
  // Runs the actions in order; the first that fails ends the run with false.
  bool execute(Event& event);
  const std::string& returnState() const { return returnState_; }
  std::size_t size() const { return actions_.size(); }

 private:
  std::vector<std::unique_ptr<Action>> actions_;
  std::string returnState_;
};

}  // namespace states
