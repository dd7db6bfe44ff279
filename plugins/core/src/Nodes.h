#pragma once

// The nodes the bus wiring builds in code: parameters that drive a bit field
// no configured parameter covers. Assign nodes send a gain (0.0 for a route
// that is off, else 1.0, a level or the stereo width) as float bits; feed
// nodes send their own value; selectors send the core identifier of the
// source a mixer parameter selects (-1 for none); input-field parameters
// fill a whole word each from an attribute of a mixer channel. Every node is
// packed like any parameter and follows its sources through the one sink of
// its ParameterImpl. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "CoreCollection.h"
#include "HeldName.h"
#include "ParameterImpl.h"
#include "mixer/Mixer.h"

namespace core {

class CoreToCoreMapping;

// A node with a 32-bit float field and its own double "AudioValue" 0.0.
class EmptyAssignNode : public ParameterImpl {
 public:
  EmptyAssignNode(const std::string& name, CoreContext& context);
  // Changes reach "CoreValue" only at the next update.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {}
};

// Sends its own "AudioValue" as float bits whenever it changes.
class FeedNode : public ParameterImpl {
 public:
  FeedNode(const std::string& name, CoreContext& context);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
};

// A parameter of a bus input field; its source changes are ignored while a
// channel re-pairs.
class InputFieldParameter final : public ParameterImpl {
 public:
  using ParameterImpl::ParameterImpl;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
};

// The parameters of a bus input field.
class InputFieldParameters final
    : public CoreCollectionImpl<Parameters, Parameter, ParameterImpl, "InputFieldParameters"> {
 public:
  void updateCoreValues() override;
  // Appends "<prefix> <function>:<parameter>", a whole word at `word`
  // following that attribute of the mixer channel's function parameter.
  ParameterImpl& addParameter(const MixerLink& link, const std::string& prefix, std::int32_t word,
                              mixer::Channel& mixerChannel);
};

// A node a bus can move to another mixer channel.
class AssignParameterImpl : public ParameterImpl {
 public:
  using ParameterImpl::ParameterImpl;
  // The node finds its mixer sources again in that channel's functions.
  virtual void assignToChannel(mixer::Channel& channel) = 0;
  virtual void setSummationCell(std::int32_t row, std::int32_t column) = 0;
};

// Sends 0.0 while the mixer's on/off parameter is 0, else its gain when on.
class OnOffAssignNode : public AssignParameterImpl {
 public:
  // The on/off source is the "AudioValue" of that parameter of that function.
  OnOffAssignNode(const std::string& name, CoreContext& context, mixer::Functions& functions,
                  const std::string& onOffFunction, const std::string& onOffParameter);
  ~OnOffAssignNode() override;

  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width) override;
  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width, mixer::Functions* functions,
                    const ParameterMapping* table) override;
  void update() override;
  void unbind() override;
  void bindToMapping(mixer::Functions* functions, const ParameterMapping* table) override;
  void assignToChannel(mixer::Channel& channel) override;
  void setSummationCell(std::int32_t, std::int32_t) override {}
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 protected:
  virtual void attachExtraSources() {}
  virtual void beforeUpdate() {}
  virtual void observeChange(zelk::Attribute&) {}
  virtual double gainWhenOn() { return 1.0; }
  virtual void detachExtraSources() {}

 private:
  void followOnOff(zelk::Attribute& source);
  void leaveOnOff();
  void applyOnOff();

  zelk::Attribute* ownValue_ = nullptr;
  zelk::Attribute* onOff_ = nullptr;
  bool onOffFollowed_ = false;
  std::string onOffFunction_;
  std::string onOffParameter_;
};

// On: the linear gain of a mixer level in dB.
class OnOffLevelAssignNode final : public OnOffAssignNode {
 public:
  OnOffLevelAssignNode(const std::string& name, CoreContext& context, mixer::Functions& functions,
                       const std::string& onOffFunction, const std::string& onOffParameter,
                       const std::string& levelFunction, const std::string& levelParameter);
  ~OnOffLevelAssignNode() override;

 protected:
  void attachExtraSources() override;
  void detachExtraSources() override;
  double gainWhenOn() override;

 private:
  zelk::Attribute* level_ = nullptr;
  bool levelFollowed_ = false;
};

// On a stereo matrix: on side 1 a stereo "Width" (2) moves the node to the
// attached channel's on/off parameter and a mono one (1) back; a "Width" of
// 0 sends 0.0 even when on.
class OnOffStereoMatrixAssignNode final : public OnOffAssignNode {
 public:
  OnOffStereoMatrixAssignNode(const std::string& name, CoreContext& context, mixer::Channel& channel,
                              std::int32_t side, const std::string& onOffFunction, const std::string& onOffParameter);
  ~OnOffStereoMatrixAssignNode() override;

 protected:
  void observeChange(zelk::Attribute& attribute) override;
  double gainWhenOn() override;

 private:
  zelk::Attribute* nextAttached_ = nullptr;
  zelk::Attribute* width_ = nullptr;
  mixer::Channel& channel_;
  std::int32_t side_;
};

// An 18-bit field holding a core identifier; its own "AudioValue" starts at
// -1 (no source). Only the plain packing binds it.
class SelectorNodeBase : public ParameterImpl {
 public:
  SelectorNodeBase(const NodeName& name, CoreContext& context);
  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width) override;
  std::int32_t bind(std::int32_t, std::int32_t, std::int32_t, zelk::Attribute*) override { return 0; }
  std::int32_t bind(std::int32_t, std::int32_t, std::int32_t, mixer::Functions*, const ParameterMapping*) override {
    return 0;
  }
  void setSource(zelk::Attribute&) override {}
  void unbind() override {}
  void bindToMapping(mixer::Functions*, const ParameterMapping*) override {}
};

class EmptySourceSelectorNode final : public SelectorNodeBase {
 public:
  using SelectorNodeBase::SelectorNodeBase;
};

// A selector that follows one mixer attribute from its binding on.
class FollowingSelectorNode : public SelectorNodeBase {
 public:
  FollowingSelectorNode(const std::string& name, CoreContext& context, zelk::Attribute& source);
  ~FollowingSelectorNode() override;
  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width) override;

 private:
  zelk::Attribute& selected_;
  bool followed_ = false;
};

class ChannelSourceSelectorNode final : public FollowingSelectorNode {
 public:
  ChannelSourceSelectorNode(const std::string& name, CoreContext& context, mixer::Functions& functions,
                            const std::string& function, const std::string& parameter);
};

class SystemModuleSourceSelectorNode final : public FollowingSelectorNode {
 public:
  SystemModuleSourceSelectorNode(const std::string& name, CoreContext& context, mixer::SystemModule& module,
                                 const std::string& parameter);
};

class EffectSourceSelectorNode final : public FollowingSelectorNode {
 public:
  EffectSourceSelectorNode(const std::string& name, CoreContext& context, mixer::Effect& effect,
                           const std::string& parameter);
};

// A matrix contribution's source: in mode 2 the mixer's "Matrix
// Contributions" entry (on side 1 the partner source of a stereo pair when
// the expanded stereo buses are on), in any other mode the channel's assign.
class BusContributionSourceSelectorNode final : public SelectorNodeBase {
 public:
  BusContributionSourceSelectorNode(const NodeName& name, CoreContext& context, zelk::Attribute& mode,
                                    mixer::Functions& assignFunctions, mixer::Functions& contributionFunctions,
                                    const HeldName& assignParameter, const std::string& contributionParameter,
                                    std::int32_t side, const CoreToCoreMapping& mapping);
  ~BusContributionSourceSelectorNode() override;

  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width) override;
  void update() override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void choose();
  void apply(zelk::Attribute& attribute);
  void stopFollowing();

  const CoreToCoreMapping& mapping_;
  zelk::Attribute* ownValue_ = nullptr;
  zelk::Attribute* followed_ = nullptr;
  zelk::Attribute& mode_;
  zelk::Attribute& assign_;
  zelk::Attribute* contribution_ = nullptr;
  zelk::Attribute* connectedFormat_ = nullptr;
  std::int32_t side_;
  bool modeFollowed_ = false;
  bool formatFollowed_ = false;
};

// The other source of a stereo pair: 0 <-> 1, 6 <-> 7.
constexpr std::int32_t partnerSource(std::int32_t id) { return id % 2 == 0 ? id + 1 : id - 1; }

}  // namespace core
