#pragma once

// The isolation below one channel of an isolation tree: the channel's groups,
// their parameter groups and parameters as a tree of IsolationItems that
// mirrors the isolation channel, with the related effects beside the groups.
//
//   Groups              the channel's report interface is its owner
//     Group             one per isolation group, in the model's order
//       ParameterGroups
//         ParameterGroup
//           Parameters
//             Parameter the leaf: isolation "AutoMode" -> automation "AutoMode"
//     RelatedEffect     one per name of "RelatedEffectAttributeNames"
//
// Commands go down; every leaf turns its isolation into the isolation model's
// "IsolationState" and into the automation "AutoMode" a recall obeys (1: left
// out of the recall); the collections aggregate their children's reports into
// not, partly or fully isolated for their owner. A child counted as isolated
// although invalid (a parameter whose mixer parameter is not valid, a related
// effect naming no effect) keeps its collection from staying partly isolated.
//
// Everything is built at construction by name; a missing item or attribute
// throws the framework's zelk::NotFoundException. Empty optional names
// ("ButtonName", "FunctionAttributeName", "ParameterAttributeName",
// "ValidAttributeName", "LinkMixerAttributeName",
// "AutomationItemNameParameter") leave that attribute unbound. Destructors
// unsubscribe from what they subscribed to. Main thread only.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "isolation/Isolation.h"
#include "isolationclient/ChildCommands.h"
#include "isolationclient/IsolationEvents.h"
#include "isolationclient/IsolationItem.h"
#include "isolationclient/ItemSet.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace isolationclient {

class Effect;
class Effects;

// What the items of one channel find their attributes in. The scope is the
// channel's recall scope in the VCA and scoped forms, null in the plain one.
struct ChannelParts {
  isolation::Channel& channel;
  mixer::Channel& mixerChannel;
  // The channel's automation item (its tree, the group its
  // "AutomationGroupName" names, the item named like the mixer channel).
  automation::AutomationItem& automationItem;
  virtualdesk::Strip& strip;
  isolation::Scope* scope;
  Effects& effects;
};

// The module name of the client's traces and handler guards.
inline constexpr wchar_t kModule[] = L"IsolationClient";

// The item's attribute of the name: zelk::NotFoundException when it has none.
inline zelk::Attribute& attributeOf(zelk::GenericItem& item, const std::string& name) {
  return item.getAttributes().find(name);
}

inline void setLong(zelk::Attribute& attribute, std::int32_t value) { attribute.setValue(value); }
inline bool isSet(const zelk::Attribute& attribute) { return attribute.getValueAsLong() != 0; }

// The narrow value of the item's string attribute of the name.
std::string textOf(const zelk::GenericItem& item, const std::string& name);

// The status attribute of the category, parameter and name:
// zelk::NotFoundException when one is missing.
zelk::Attribute& statusAttribute(status::Status& status, const std::string& category, const std::string& parameter,
                                 const std::string& name);

// ---------------------------------------------------------------- Parameter

class Parameter final : public IsolationItem, public zelk::AttributeEventSink {
 public:
  Parameter(isolation::Parameter& parameter, const ChannelParts& parts, ValidIsolationEvent& owner);
  ~Parameter() override;
  Parameter(const Parameter&) = delete;
  Parameter& operator=(const Parameter&) = delete;

  void isolate(std::size_t kind) override;
  void release(std::size_t kind) override;
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override;
  void setEnabled(bool on) override;
  void setGlobalIsolation(bool on) override;
  void reset() override;
  void enableAll() override;
  void applyScope(bool on) override;
  void applyIsolation() override;
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override;
  bool hasSelectiveIsolation() const override;

  // Its isolation "AutoMode", "Isolate"-like key and valid attribute.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  zelk::Attribute& autoMode() const { return autoMode_; }
  zelk::Attribute& automationSwitch() const { return automationSwitch_; }
  bool valid() const { return valid_; }

 private:
  void evaluate(bool notify);
  // The automation item's "AutoMode", "AutomationAutoMode" and the linked
  // mixer attribute.
  void writeSwitches(std::int32_t value);

  ValidIsolationEvent& owner_;
  zelk::Attribute& autoMode_;
  zelk::Attribute& state_;
  zelk::Attribute& automationAutoMode_;
  zelk::Attribute& automationSwitch_;
  zelk::Attribute* key_ = nullptr;
  zelk::Attribute* validity_ = nullptr;
  zelk::Attribute* link_ = nullptr;
  bool enabled_ = true;
  bool global_ = true;
  bool valid_ = true;
};

// ---------------------------------------------------------------- Parameters

class Parameters final : public ChildCommands<Parameter>, public ValidIsolationEvent {
 public:
  Parameters(isolation::Parameters& parameters, const ChannelParts& parts, IsolationEvent& owner);

  // Any child not counted as invalid.
  bool isIsolated() const override;

  void requestIsolation() override { owner_.requestIsolation(); }
  void toggleIsolation() override {}
  void notIsolated(IsolationItem&, bool) override {}
  void partlyIsolated(IsolationItem&, bool) override {}
  void fullyIsolated(IsolationItem&, bool) override {}
  void convertToSelective() override { owner_.convertToSelective(); }
  void fullyIsolatedValid(IsolationItem& source, bool valid, bool notify) override;
  void notIsolatedValid(IsolationItem& source, bool valid, bool notify) override;
  void validityRestored(IsolationItem& source) override { invalid_.erase(&source); }
  void becameInvalid(IsolationItem& source) override { full_.erase(&source); }

 private:
  IsolationEvent& owner_;
  ItemSet<IsolationItem> full_;
  ItemSet<IsolationItem> invalid_;
};

// ---------------------------------------------------------------- ParameterGroup

class ParameterGroup final : public IsolationItem, public IsolationEvent, public zelk::AttributeEventSink {
 public:
  // `scope`: the scope parameter group of the same name, null without one.
  ParameterGroup(isolation::ParameterGroup& group, isolation::ParameterGroup* scope, const ChannelParts& parts,
                 bool vca, IsolationEvent& owner);
  ~ParameterGroup() override;
  ParameterGroup(const ParameterGroup&) = delete;
  ParameterGroup& operator=(const ParameterGroup&) = delete;

  void isolate(std::size_t kind) override;
  void release(std::size_t kind) override;
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override;
  void setEnabled(bool on) override { parameters_.setEnabled(on); }
  void setGlobalIsolation(bool on) override { parameters_.setGlobalIsolation(on); }
  void reset() override;
  void enableAll() override { parameters_.enableAll(); }
  void applyScope(bool on) override;
  void applyIsolation() override { parameters_.applyIsolation(); }
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override;
  bool hasSelectiveIsolation() const override { return parameters_.hasSelectiveIsolation(); }

  void requestIsolation() override { owner_.requestIsolation(); }
  void toggleIsolation() override;
  void notIsolated(IsolationItem& source, bool notify) override;
  void partlyIsolated(IsolationItem&, bool) override {}
  void fullyIsolated(IsolationItem& source, bool notify) override;
  void convertToSelective() override { owner_.convertToSelective(); }

  // The function attribute that is the group's key.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const Parameters& parameters() const { return parameters_; }
  zelk::Attribute& autoMode() const { return autoMode_; }
  zelk::Attribute& state() const { return state_; }

 private:
  IsolationEvent& owner_;
  zelk::Attribute& autoMode_;
  zelk::Attribute& state_;
  zelk::Attribute* key_ = nullptr;
  // A VCA's "Isolate Label", "Isolate Fader" or "Isolate Assign": the VCA
  // pulses it, and its fall releases the group.
  bool vcaPulse_ = false;
  zelk::Attribute* scope_ = nullptr;
  zelk::Attribute* scopeAutoMode_ = nullptr;
  Parameters parameters_;
};

// ---------------------------------------------------------------- ParameterGroups

class ParameterGroups final : public ChildCommands<ParameterGroup>, public IsolationEvent {
 public:
  // `scope`: the scope group of the same name, null without one.
  ParameterGroups(isolation::ParameterGroups& groups, isolation::Group* scope, const ChannelParts& parts, bool vca,
                  IsolationEvent& owner);

  void requestIsolation() override { owner_.requestIsolation(); }
  void toggleIsolation() override {}
  void notIsolated(IsolationItem& source, bool notify) override;
  void partlyIsolated(IsolationItem&, bool) override {}
  void fullyIsolated(IsolationItem& source, bool notify) override;
  void convertToSelective() override { owner_.convertToSelective(); }

 private:
  IsolationEvent& owner_;
  ItemSet<IsolationItem> full_;
};

// ---------------------------------------------------------------- Group

class Group final : public IsolationItem, public IsolationEvent, public zelk::AttributeEventSink {
 public:
  Group(isolation::Group& group, const ChannelParts& parts, bool vca, IsolationEvent& owner);
  ~Group() override;
  Group(const Group&) = delete;
  Group& operator=(const Group&) = delete;

  void isolate(std::size_t kind) override;
  void release(std::size_t kind) override;
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override;
  void setEnabled(bool on) override;
  void setGlobalIsolation(bool on) override;
  void reset() override;
  void enableAll() override;
  void applyScope(bool on) override;
  void applyIsolation() override { parameterGroups_.applyIsolation(); }
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override;
  bool hasSelectiveIsolation() const override { return parameterGroups_.hasSelectiveIsolation(); }

  void requestIsolation() override { owner_.requestIsolation(); }
  void toggleIsolation() override;
  void notIsolated(IsolationItem& source, bool notify) override;
  void partlyIsolated(IsolationItem& source, bool notify) override;
  void fullyIsolated(IsolationItem& source, bool notify) override;
  void convertToSelective() override { owner_.convertToSelective(); }

  // The group's key on the virtual strip.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  const ParameterGroups& parameterGroups() const { return parameterGroups_; }
  zelk::Attribute& autoMode() const { return autoMode_; }
  zelk::Attribute& state() const { return state_; }

 private:
  IsolationEvent& owner_;
  zelk::Attribute& autoMode_;
  zelk::Attribute& state_;
  zelk::Attribute* button_ = nullptr;
  zelk::Attribute* scope_ = nullptr;
  zelk::Attribute* scopeAutoMode_ = nullptr;
  bool enabled_ = true;
  bool global_ = true;
  ParameterGroups parameterGroups_;
};

// ---------------------------------------------------------------- RelatedEffect

// An effect a channel shows (its "EffectToDisplay", "GEQ" ...): while the
// channel's attribute names an effect of the tree, the channel's isolation
// commands reach that effect, and the effect's isolation counts for the
// channel's groups.
class RelatedEffect final : public IsolationItem, public zelk::AttributeEventSink {
 public:
  // Watches the mixer channel's attribute of that name; bind() points it at
  // the effect it names.
  RelatedEffect(const std::string& attributeName, const ChannelParts& parts, ValidIsolationEvent& owner);
  ~RelatedEffect() override;
  RelatedEffect(const RelatedEffect&) = delete;
  RelatedEffect& operator=(const RelatedEffect&) = delete;

  // Leaves the effect it points at, then points at the one the attribute
  // names (when it names one of the tree's effects).
  void bind();

  void isolate(std::size_t kind) override;
  void release(std::size_t kind) override;
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override;
  void setEnabled(bool on) override;
  void setGlobalIsolation(bool on) override;
  void reset() override;
  void enableAll() override;
  void applyScope(bool on) override;
  void applyIsolation() override;
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override;
  bool hasSelectiveIsolation() const override;

  // The watched mixer attribute.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Takes the source's carried kinds and flags (a linked channel's copy)
  // and, when both point at an effect, that effect's isolation "AutoMode".
  void copyFrom(const RelatedEffect& source);

  Effect* effect() const { return effect_; }
  ValidIsolationEvent& owner() const { return owner_; }
  std::bitset<32> carriedKinds() const { return carried_; }

 private:
  Effects& effects_;
  zelk::Attribute& watched_;
  ValidIsolationEvent& owner_;
  const std::string& channelName_;
  Effect* effect_ = nullptr;
  std::bitset<32> carried_;
  bool enabled_ = true;
  bool global_ = true;
  bool traced_ = false;
};

// ---------------------------------------------------------------- Groups

class Groups final : public IsolationItem, public ValidIsolationEvent {
 public:
  Groups(const ChannelParts& parts, IsolationEvent& owner);
  ~Groups();
  Groups(const Groups&) = delete;
  Groups& operator=(const Groups&) = delete;

  void isolate(std::size_t kind) override;
  void release(std::size_t kind) override;
  void moveIsolation(std::size_t fromKind, std::size_t toKind) override;
  void setEnabled(bool on) override;
  void setGlobalIsolation(bool on) override;
  void reset() override;
  void enableAll() override;
  void applyScope(bool on) override;
  void applyIsolation() override;
  void applyScopeAutoMode(bool on) override;
  bool isIsolated() const override { return !full_.empty() || !partly_.empty(); }
  bool hasSelectiveIsolation() const override;

  void requestIsolation() override { owner_.requestIsolation(); }
  void toggleIsolation() override {}
  void notIsolated(IsolationItem& source, bool notify) override;
  void partlyIsolated(IsolationItem& source, bool notify) override;
  void fullyIsolated(IsolationItem& source, bool notify) override { fullyIsolatedValid(source, true, notify); }
  void convertToSelective() override { owner_.convertToSelective(); }
  void fullyIsolatedValid(IsolationItem& source, bool valid, bool notify) override;
  void notIsolatedValid(IsolationItem& source, bool valid, bool notify) override;
  void validityRestored(IsolationItem& source) override { invalid_.erase(&source); }
  void becameInvalid(IsolationItem& source) override;

  const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
  const std::vector<std::unique_ptr<RelatedEffect>>& relatedEffects() const { return related_; }

 private:
  std::size_t count() const { return groups_.size() + related_.size(); }
  template <class Command>
  void forEachChild(Command command);

  IsolationEvent& owner_;
  std::vector<std::unique_ptr<Group>> groups_;
  std::vector<std::unique_ptr<RelatedEffect>> related_;
  ItemSet<IsolationItem> full_;
  ItemSet<IsolationItem> partly_;
  ItemSet<IsolationItem> invalid_;
};

}  // namespace isolationclient
