#pragma once

// One selection of a bay: a group of mutually exclusive modes, its selectors
// (the keys of the group with their LEDs) and the conditions that gate a
// press. A press writes the selector's name into the destinations; the LEDs
// follow the trigger attribute, whoever sets it. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ModeSelectionServices.h"
#include "util/AttributeValue.h"
#include "zelk/Attribute.h"

namespace xml {
class Node;
}
namespace zelk {
class GenericItem;
}

namespace modeselection {

class Selector;
class SelectionLink;

// A test of one attribute against a value of the attribute's own type.
class Condition {
 public:
  Condition(const zelk::Attribute& attribute, std::unique_ptr<util::AttributeValue> value)
      : attribute_(attribute), value_(std::move(value)) {}
  virtual ~Condition() = default;
  virtual bool evaluate() const = 0;

  // From a Condition node: ConfigurationFault when the attribute does not
  // resolve, the value cannot be read for its type, or the node has neither
  // Equals nor DoesntEqual.
  static std::unique_ptr<Condition> read(const xml::Node& node, ModeSelectionServices& services);

 protected:
  bool matches() const { return value_->equals(attribute_); }

 private:
  const zelk::Attribute& attribute_;
  std::unique_ptr<util::AttributeValue> value_;
};

class EqualsCondition final : public Condition {
 public:
  using Condition::Condition;
  bool evaluate() const override { return matches(); }
};

class DoesntEqualCondition final : public Condition {
 public:
  using Condition::Condition;
  bool evaluate() const override { return !matches(); }
};

using Conditions = std::vector<std::unique_ptr<Condition>>;

// Every Condition of the list element (absent: none); a refused condition is
// reported, the rest are kept.
Conditions readConditions(const xml::Node& parent, const char* list, ModeSelectionServices& services,
                          const std::wstring& owner);
// Every condition holds, in order, stopping at the first that fails.
bool allHold(const Conditions& conditions);

// What a selector calls on its owner.
class SelectorEvents {
 public:
  virtual void selectorPressed(Selector& selector) = 0;
  virtual void selectorReleased(Selector& selector) = 0;

 protected:
  ~SelectorEvents() = default;
};

class Selector final : public zelk::AttributeEventSink {
 public:
  // ConfigurationFault when Button or Led is given and does not resolve
  // below the bay.
  Selector(const xml::Node& node, zelk::GenericItem& bay, ModeSelectionServices& services);
  ~Selector();
  Selector(const Selector&) = delete;
  Selector& operator=(const Selector&) = delete;

  const std::string& name() const { return name_; }
  void setOwner(SelectorEvents* owner) { owner_ = owner; }
  bool hasButton() const { return button_ != nullptr; }
  bool hasLed() const { return led_ != nullptr; }
  // 0 without an LED attribute.
  std::int32_t led() const { return led_ != nullptr ? led_->getValueAsLong() : 0; }
  void setLed(std::int32_t value) {
    if (led_ != nullptr) led_->setValue(value);
  }

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  SelectorEvents* owner_ = nullptr;
  std::string name_;
  zelk::Attribute* button_ = nullptr;
  zelk::Attribute* led_ = nullptr;
  Conditions conditions_;
};

class Selection final : public SelectorEvents, public zelk::AttributeEventSink {
 public:
  enum Kind : std::int32_t { kInterlock = 0, kInterlockCancel = 1 };

  // ConfigurationFault when the trigger, a destination, a signal, the
  // suspend or the lock-suspend attribute does not resolve. A refused
  // selector or condition is reported and left out.
  Selection(const xml::Node& node, zelk::GenericItem& bay, ModeSelectionServices& services);
  ~Selection();
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;

  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  zelk::Attribute& trigger() { return *trigger_; }
  // Every selector in file order, repeated names included.
  const std::vector<std::unique_ptr<Selector>>& selectors() const { return selectors_; }
  // The selector the LED rules drive for that name; null when none.
  Selector* selectorNamed(const std::string& name) const;
  void setLink(SelectionLink* link) { link_ = link; }

  void selectorPressed(Selector& selector) override;
  void selectorReleased(Selector& selector) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // Every 250 ms: while suspended, the remembered mode's LED toggles.
  void blink();

 private:
  void changeMode(const std::string& mode, Kind kind);
  void writeDestinations(const std::wstring& mode);
  void triggerChanged();
  void suspendChanged();
  bool lockSuspendActive() const { return lockSuspend_ != nullptr && lockSuspend_->getValueAsLong() == 1; }

  ModeSelectionServices& services_;
  std::vector<std::unique_ptr<Selector>> selectors_;  // owns every selector, repeated names too
  std::map<std::string, Selector*> index_;            // the last selector of each name
  std::string previous_;
  std::string remembered_;
  std::string name_;
  Kind kind_ = kInterlock;
  zelk::Attribute* trigger_ = nullptr;
  std::vector<zelk::Attribute*> destinations_;
  zelk::Attribute* suspend_ = nullptr;
  bool suspended_ = false;
  zelk::Attribute* lockSuspend_ = nullptr;
  bool lockSuspended_ = false;
  std::vector<zelk::Attribute*> signals_;
  Conditions conditions_;
  Conditions cancelConditions_;
  SelectionLink* link_ = nullptr;
};

}  // namespace modeselection
