#pragma once

// The effects of one isolation tree as IsolationItems: each effect turns its
// isolation "AutoMode" into the isolation model's "IsolationState" and the
// automation "AutoMode" of its item, and keeps the related effects of the
// channels that show it (their "EffectToDisplay", "GEQ" ...) in the order
// they came: the first of them is the one its isolate key asks to switch
// isolation on. Effects related to a channel follow that channel and are left
// out of the tree-wide scope commands. Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "isolation/Isolation.h"
#include "isolationclient/IsolationItem.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace isolationclient {

class RelatedEffect;

class Effect final : public IsolationItem, public zelk::AttributeEventSink {
 public:
  Effect(isolation::Effect& effect, isolation::ScopeEffect& scope, virtualdesk::Effect& deskEffect,
         automation::AutomationItem& automationItem);
  ~Effect() override;
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  void isolate(std::size_t kind) override;
  void release(std::size_t kind) override;
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override;
  void setEnabled(bool on) override;
  void setGlobalIsolation(bool on) override;
  void reset() override;
  void enableAll() override { enabled_ = true; }
  void applyScope(bool on) override;
  void applyIsolation() override;
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override { return autoMode_.getValueAsLong() != 0; }
  bool hasSelectiveIsolation() const override;

  // Its isolation "AutoMode" and its isolate key.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // The related set: each related effect once, in the order it came.
  void relate(RelatedEffect& related);
  void unrelate(RelatedEffect& related);
  const std::vector<RelatedEffect*>& related() const { return related_; }

  zelk::Attribute& autoMode() const { return autoMode_; }
  zelk::Attribute& state() const { return state_; }
  zelk::Attribute& automationSwitch() const { return automationSwitch_; }

 private:
  // "AutoMode" not 0, enabled and isolation globally on.
  bool isolatedNow() const { return enabled_ && global_ && isIsolated(); }
  void evaluate(bool notify);
  void keyPressed();

  zelk::Attribute& autoMode_;
  zelk::Attribute& state_;
  zelk::Attribute& scope_;
  zelk::Attribute& scopeAutoMode_;
  zelk::Attribute& automationSwitch_;
  zelk::Attribute* button_ = nullptr;
  bool enabled_ = true;
  bool global_ = true;
  std::vector<RelatedEffect*> related_;
};

class Effects final : public IsolationItem {
 public:
  // One effect per isolation effect of the tree, with the scope effect and
  // the virtual-desk effect of its name and its automation item (the group
  // its "AutomationGroupName" names, the item of its name) in the automation
  // tree given. zelk::NotFoundException when one is missing.
  Effects(isolation::Tree& tree, virtualdesk::VirtualDesk& desk, automation::AutomationTree& automationTree);

  // Every effect.
  void isolate(std::size_t kind) override;
  void release(std::size_t kind) override;
  void setEnabled(bool on) override;
  void setGlobalIsolation(bool on) override;
  void reset() override;
  void enableAll() override;
  // Only the effects no channel relates to.
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override;
  void applyScope(bool on) override;
  void applyIsolation() override;
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override;
  bool hasSelectiveIsolation() const override;

  // The effect of the name; null when the tree has none.
  Effect* lookup(const std::string& name) const;
  std::size_t size() const { return effects_.size(); }
  const std::map<std::string, std::unique_ptr<Effect>>& effects() const { return effects_; }

 private:
  template <class Command>
  void forUnrelated(Command command);

  std::map<std::string, std::unique_ptr<Effect>> effects_;
};

}  // namespace isolationclient
