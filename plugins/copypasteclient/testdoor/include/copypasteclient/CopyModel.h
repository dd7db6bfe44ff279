#pragma once

// The per-channel and per-effect copy model: each channel (effect) the
// configuration describes gets a MixerElement with its CopyFunctions, their
// CopyGroups and CopyParameters, which turn the surface's copy buttons,
// touch fields and attributes into "Copy" marks and into the reports of
// Channels and Effects to the client. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "copypasteclient/CopyConfiguration.h"
#include "copypasteclient/CopyPaste.h"
#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace zelk {
class Plugins;
}
namespace channelgrouping {
class ChannelGrouping;
}

namespace copypasteclient {

class CopyFunction;
class CopyGroup;

// What an element reports to its model.
template <class T>
class CopyStateEvents {
 public:
  // flag 1: a function or group of the item is selected, 0: none is.
  virtual void selectionChanged(T& item, std::int32_t flag, const std::string& label) = 0;
  // flag 2: the whole item was marked by its button or touch field, 0: unmarked.
  virtual void itemToggled(T& item, std::int32_t flag, const std::string& libraryType) = 0;
  // A group whose parameters are all invalid was pressed.
  virtual void notApplicable(T& item, const std::string& libraryType) = 0;
  virtual void insertedEffectChanged(zelk::Attribute& attribute, T& item) = 0;

 protected:
  ~CopyStateEvents() = default;
};

class CopyFunctionEvent {
 public:
  virtual void functionChanged(CopyFunction& function) = 0;
  virtual void functionNotApplicable(CopyFunction& function) = 0;

 protected:
  ~CopyFunctionEvent() = default;
};

class CopyGroupEvent {
 public:
  virtual void groupToggled(CopyGroup& group) = 0;
  virtual void groupChanged(CopyGroup& group) = 0;

 protected:
  ~CopyGroupEvent() = default;
};

// A parameter of a group: its "Copy", its "Valid" (when it has one) and the
// switch it is selected by on its own (when configured).
class CopyParameter final : public zelk::AttributeEventSink {
 public:
  CopyParameter(mixer::Parameter& parameter, const ParameterDefinition& definition, CopyGroup& group,
                CopyGroupEvent& function);
  ~CopyParameter();
  CopyParameter(const CopyParameter&) = delete;
  CopyParameter& operator=(const CopyParameter&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  bool isValid() const { return valid_ == nullptr || valid_->getValueAsLong() == 1; }
  std::int32_t mark() const { return copy_.getValueAsLong(); }
  bool watches() const { return watched_ != nullptr; }
  void setMark(std::int32_t value) { copy_.setValue(value); }

 private:
  zelk::Attribute& copy_;
  zelk::Attribute* valid_;
  zelk::Attribute* watched_;
  CopyGroup& group_;
  CopyGroupEvent& function_;
};

// A group of a function's parameters, marked together: a plain group, or
// one pressed by a function attribute, a strip button or a touch field.
class CopyGroup : public zelk::AttributeEventSink {
 public:
  // 0 none, 1 some, 2 all valid parameters marked; 3 none valid.
  enum State : std::int32_t { none = 0, partial = 1, all = 2, notApplicable = 3 };

  CopyGroup(mixer::Function& function, const GroupDefinition& definition, CopyGroupEvent& owner);
  virtual ~CopyGroup();
  CopyGroup(const CopyGroup&) = delete;
  CopyGroup& operator=(const CopyGroup&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  virtual bool isPressed(const zelk::Attribute& attribute) const;

  State state() const;
  // Without parameters, or with one valid.
  bool isRelevant() const;
  // The group's marks (the function's whole when it has no parameters).
  void set(std::int32_t value);
  // Sets the group, then each follower, each follower reporting groupChanged.
  void setWithFollowers(std::int32_t value);
  void appendFollower(CopyGroup& follower);

  const std::string& libraryType() const { return libraryType_; }
  CopyGroupEvent& owner() const { return owner_; }
  // The attributes the group and its parameters listen to.
  std::size_t subscriptions() const;

 protected:
  // Subscribes the group to the attribute it is pressed by.
  void watch(zelk::Attribute& attribute);

 private:
  std::vector<std::unique_ptr<CopyParameter>> parameters_;
  std::vector<std::unique_ptr<CopyParameter>> hidden_;
  zelk::Attribute& functionCopy_;
  mixer::Function& function_;
  std::string libraryType_;
  CopyGroupEvent& owner_;
  CopyGroup* next_ = nullptr;
  zelk::Attribute* watched_ = nullptr;
};

// Pressed when the function's attribute becomes 1.
class CopyAttributeGroup final : public CopyGroup {
 public:
  CopyAttributeGroup(mixer::Function& function, const GroupDefinition& definition, CopyGroupEvent& owner);
};

// Pressed when the strip button is let go (its "Value" 0).
class CopyButtonGroup final : public CopyGroup {
 public:
  CopyButtonGroup(mixer::Function& function, const GroupDefinition& definition, CopyGroupEvent& owner,
                  zelk::Attribute& button);
  bool isPressed(const zelk::Attribute& attribute) const override;
};

// Pressed when the touch field's "Value" becomes 1.
class CopyTouchGroup final : public CopyGroup {
 public:
  CopyTouchGroup(mixer::Function& function, const GroupDefinition& definition, CopyGroupEvent& owner,
                 zelk::Attribute& touch);
};

// What the functions of one element share while they are made: the first
// group bound to each button or touch field, and the groups by library type.
struct ElementGroups {
  std::map<std::string, CopyGroup*, std::less<>> bound;
  std::multimap<std::string, CopyGroup*, std::less<>> byLibraryType;
};

class CopyFunction final : public CopyGroupEvent {
 public:
  CopyFunction(const FunctionDefinition& definition, mixer::Function& function, virtualdesk::Buttons& buttons,
               virtualdesk::Touches& touches, CopyFunctionEvent& element, ElementGroups& shared);
  ~CopyFunction();

  void groupToggled(CopyGroup& group) override;
  void groupChanged(CopyGroup& group) override;

  // 0 without groups or relevant groups; the first relevant group's state,
  // 1 when another relevant one differs.
  std::int32_t state() const;
  // For the function's state: 2, the function's library type; 1, the one
  // library type of its selected groups; else empty.
  std::string label(std::int32_t state) const;
  const std::string& libraryType() const { return libraryType_; }
  std::size_t subscriptions() const;

 private:
  void update();

  std::vector<std::unique_ptr<CopyGroup>> groups_;
  CopyFunctionEvent& element_;
  mixer::Function& function_;
  std::string libraryType_;
  zelk::Attribute& copy_;
};

// One channel (T = mixer::Channel, U = virtualdesk::Strip) or effect
// (mixer::Effect, virtualdesk::Effect) of the copy model.
template <class T, class U>
class MixerElement final : public CopyFunctionEvent, public zelk::AttributeEventSink {
 public:
  // The button (touch field) is bound when named; functions may be none.
  MixerElement(T& item, U& strip, const std::string& button, const std::string& touch,
               const std::vector<FunctionDefinition>& functions, const std::string& libraryType,
               CopyStateEvents<T>& model, const CopyConfiguration& configuration);
  ~MixerElement();
  MixerElement(const MixerElement&) = delete;
  MixerElement& operator=(const MixerElement&) = delete;

  void functionChanged(CopyFunction& function) override;
  void functionNotApplicable(CopyFunction& function) override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Follows the strip's attribute (its changes go to insertedEffectChanged).
  void watchAttribute(U& strip, const std::string& name);
  // The item's "Copy" and every group entered under the type become value.
  void selectLibraryTypeGroups(const std::string& libraryType, std::int32_t value);

  const std::string& libraryType() const { return libraryType_; }
  std::size_t groupCount() const { return groupCount_; }
  // The attributes the element, its groups and parameters listen to.
  std::size_t subscriptions() const;

 private:
  void toggle();

  T& item_;
  zelk::Attribute& copy_;
  zelk::Attribute* button_ = nullptr;
  zelk::Attribute* touch_ = nullptr;
  std::vector<std::unique_ptr<CopyFunction>> functions_;
  std::vector<zelk::Attribute*> watched_;
  ElementGroups groups_;
  CopyStateEvents<T>& model_;
  std::string libraryType_;
  const CopyConfiguration& configuration_;
  std::size_t groupCount_ = 0;
};

using ChannelElement = MixerElement<mixer::Channel, virtualdesk::Strip>;
using EffectElement = MixerElement<mixer::Effect, virtualdesk::Effect>;

// The channel model: an element per configured channel, the library type,
// contributions and related effect of each channel type, and which effects
// belong to which channel.
class Channels final : public CopyStateEvents<mixer::Channel> {
 public:
  Channels(zelk::Plugins& host, ChannelsEvents& events, CopyConfiguration& configuration);
  ~Channels();

  void selectionChanged(mixer::Channel& channel, std::int32_t flag, const std::string& label) override;
  void itemToggled(mixer::Channel& channel, std::int32_t flag, const std::string& libraryType) override;
  void notApplicable(mixer::Channel& channel, const std::string& libraryType) override;
  void insertedEffectChanged(zelk::Attribute& attribute, mixer::Channel& channel) override;

  // Empty for a channel type the configuration does not describe.
  std::string libraryTypeOf(const mixer::Channel& channel) const;
  const ContributionDefinition* contributionsOf(const mixer::Channel& channel) const;
  // The resolved related-effect name; empty without one.
  std::string relatedEffectOf(const mixer::Channel& channel) const;
  // By the effect's name: its related channel, else the channel it is inserted on; null.
  mixer::Channel* channelOfEffect(const mixer::Effect& effect) const;
  ChannelElement* elementOf(const mixer::Channel& channel) const;
  std::size_t elementCount() const { return elements_.size(); }
  std::size_t groupCount() const;
  std::size_t subscriptions() const;

 private:
  struct TypeInfo {
    std::string libraryType;
    std::optional<ContributionDefinition> contribution;
    std::string relatedEffectPattern;
  };
  const TypeInfo* typeOf(const mixer::Channel& channel) const;

  ChannelsEvents& events_;
  std::unordered_map<const mixer::Channel*, std::unique_ptr<ChannelElement>> elements_;
  std::map<std::string, TypeInfo, std::less<>> types_;
  std::map<std::string, mixer::Channel*, std::less<>> relatedEffects_;
  std::multimap<std::string, mixer::Channel*, std::less<>> insertedEffects_;
};

// The effect model: an element per configured effect.
class Effects final : public CopyStateEvents<mixer::Effect> {
 public:
  Effects(zelk::Plugins& host, EffectsEvents& events, CopyConfiguration& configuration);
  ~Effects();

  void selectionChanged(mixer::Effect& effect, std::int32_t flag, const std::string& label) override;
  void itemToggled(mixer::Effect& effect, std::int32_t flag, const std::string& libraryType) override;
  void notApplicable(mixer::Effect& effect, const std::string& libraryType) override;
  void insertedEffectChanged(zelk::Attribute& attribute, mixer::Effect& effect) override;

  // Its element's library type; empty without an element.
  std::string libraryTypeOf(const mixer::Effect& effect) const;
  EffectElement* elementOf(const mixer::Effect& effect) const;
  std::size_t elementCount() const { return elements_.size(); }
  std::size_t groupCount() const;
  std::size_t subscriptions() const;

 private:
  EffectsEvents& events_;
  std::unordered_map<const mixer::Effect*, std::unique_ptr<EffectElement>> elements_;
};

// The narrow text of the item's string attribute; empty without one.
std::string textOf(const zelk::Attributes& attributes, const char* name);

}  // namespace copypasteclient
