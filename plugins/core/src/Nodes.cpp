#include "Nodes.h"

#include <cmath>

#include "AttributeNames.h"
#include "Mappings.h"
#include "core/ChannelLink.h"

namespace core {

namespace {

zelk::Attribute& audioValueOf(mixer::Parameter& parameter) {
  return names::mixer().audioValue.findIn(parameter.getAttributes());
}

zelk::Attribute& functionValue(mixer::Functions& functions, const std::string& function, const std::string& parameter) {
  return audioValueOf(functions.find(function).parameters().find(parameter));
}

// Room for a node's own attributes: the three below, and "CoreValue" when
// it is bound.
constexpr std::size_t kNodeAttributes = 4;

// The three attributes every node makes for itself.
struct NodeAttributes {
  zelk::Attribute& audioValue;
  zelk::Attribute& resolution;
  zelk::Attribute& offset;
};

template <class AudioValue>
NodeAttributes addNodeAttributes(ParameterImpl& node, AudioValue audioValue, std::int32_t resolution) {
  node.getAttributes().reserveMore(kNodeAttributes);
  zelk::Attribute& own = node.addOwn(names::made().audioValue, audioValue);
  zelk::Attribute& width = node.addOwn(names::made().resolution, resolution);
  return {own, width, node.addOwn(names::made().offset, std::int32_t{0})};
}

}  // namespace

// ---- empty and feed nodes ---------------------------------------------------

EmptyAssignNode::EmptyAssignNode(const std::string& name, CoreContext& context) : ParameterImpl(name, context) {
  const NodeAttributes made = addNodeAttributes(*this, 0.0, 32);
  madeOwnAttributes(made.audioValue, made.resolution, made.offset);
}

FeedNode::FeedNode(const std::string& name, CoreContext& context) : ParameterImpl(name, context) {
  const NodeAttributes made = addNodeAttributes(*this, 0.0, 32);
  madeOwnAttributes(made.audioValue, made.resolution, made.offset);
}

void FeedNode::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == getAttributes().lookup(names::kAudioValue))
    setCoreValue(static_cast<float>(attribute.getValueAsDouble()));
}

// ---- input fields -------------------------------------------------------------

void InputFieldParameter::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (pairingInProgress()) return;
  calculate(attribute);
}

void InputFieldParameters::updateCoreValues() {
  for (std::size_t i = 0; i < count(); ++i) item(i).update();
}

ParameterImpl& InputFieldParameters::addParameter(const MixerLink& link, const std::string& prefix, std::int32_t word,
                                                  mixer::Channel& mixerChannel) {
  const std::string name = prefix + " " + link.function + ":" + link.parameter;
  ParameterImpl& parameter = appendOwned(std::make_unique<InputFieldParameter>(name, context()));
  parameter.addOwn(names::made().resolution, std::int32_t{32});
  parameter.addOwn(names::made().audioValue, std::int32_t{-1});
  const ParameterMapping table{{name, link}};
  parameter.bind(word, 0, 32, &mixerChannel.functions(), &table);
  return parameter;
}

// ---- on/off assign nodes ------------------------------------------------------

OnOffAssignNode::OnOffAssignNode(const std::string& name, CoreContext& context, mixer::Functions& functions,
                                 const std::string& onOffFunction, const std::string& onOffParameter)
    : AssignParameterImpl(name, context),
      onOff_(&functionValue(functions, onOffFunction, onOffParameter)),
      onOffFunction_(onOffFunction),
      onOffParameter_(onOffParameter) {
  const NodeAttributes made = addNodeAttributes(*this, 0.0, 32);
  madeOwnAttributes(made.audioValue, made.resolution, made.offset);
  ownValue_ = &made.audioValue;
}

OnOffAssignNode::~OnOffAssignNode() { leaveOnOff(); }

void OnOffAssignNode::followOnOff(zelk::Attribute& source) {
  leaveOnOff();
  onOff_ = &source;
  source.addEventSink(this);
  onOffFollowed_ = true;
}

void OnOffAssignNode::leaveOnOff() {
  if (onOffFollowed_) onOff_->removeEventSink(this);
  onOffFollowed_ = false;
}

std::int32_t OnOffAssignNode::bind(std::int32_t word, std::int32_t shift, std::int32_t width) {
  followOnOff(*onOff_);
  attachExtraSources();
  return ParameterImpl::bind(word, shift, width, static_cast<zelk::Attribute*>(nullptr));
}

std::int32_t OnOffAssignNode::bind(std::int32_t word, std::int32_t shift, std::int32_t width, mixer::Functions*,
                                   const ParameterMapping*) {
  return OnOffAssignNode::bind(word, shift, width);
}

void OnOffAssignNode::update() {
  beforeUpdate();
  applyOnOff();
  ParameterImpl::update();
}

void OnOffAssignNode::unbind() {
  detachExtraSources();
  leaveOnOff();
}

void OnOffAssignNode::bindToMapping(mixer::Functions* functions, const ParameterMapping*) {
  if (functions != nullptr) followOnOff(functionValue(*functions, onOffFunction_, onOffParameter_));
  attachExtraSources();
}

void OnOffAssignNode::assignToChannel(mixer::Channel& channel) { bindToMapping(&channel.functions(), nullptr); }

void OnOffAssignNode::applyOnOff() {
  const double gain = onOff_->getValueAsLong() != 0 ? gainWhenOn() : 0.0;
  ownValue_->setValue(gain);
}

void OnOffAssignNode::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == ownValue_) {
    setCoreValue(static_cast<float>(attribute.getValueAsDouble()));
    return;
  }
  observeChange(attribute);
  applyOnOff();
}

OnOffLevelAssignNode::OnOffLevelAssignNode(const std::string& name, CoreContext& context, mixer::Functions& functions,
                                           const std::string& onOffFunction, const std::string& onOffParameter,
                                           const std::string& levelFunction, const std::string& levelParameter)
    : OnOffAssignNode(name, context, functions, onOffFunction, onOffParameter),
      level_(&functionValue(functions, levelFunction, levelParameter)) {}

OnOffLevelAssignNode::~OnOffLevelAssignNode() { detachExtraSources(); }

void OnOffLevelAssignNode::attachExtraSources() {
  if (levelFollowed_) return;
  level_->addEventSink(this);
  levelFollowed_ = true;
}

void OnOffLevelAssignNode::detachExtraSources() {
  if (levelFollowed_) level_->removeEventSink(this);
  levelFollowed_ = false;
}

double OnOffLevelAssignNode::gainWhenOn() { return std::pow(10.0, level_->getValueAsDouble() / 20.0); }

OnOffStereoMatrixAssignNode::OnOffStereoMatrixAssignNode(const std::string& name, CoreContext& context,
                                                         mixer::Channel& channel, std::int32_t side,
                                                         const std::string& onOffFunction,
                                                         const std::string& onOffParameter)
    : OnOffAssignNode(name, context, channel.functions(), onOffFunction, onOffParameter),
      nextAttached_(&channel.getAttributes().find("Next Attached Channel")),
      width_(&channel.getAttributes().find("Width")),
      channel_(channel),
      side_(side) {
  width_->addEventSink(this);
}

OnOffStereoMatrixAssignNode::~OnOffStereoMatrixAssignNode() { width_->removeEventSink(this); }

void OnOffStereoMatrixAssignNode::observeChange(zelk::Attribute& attribute) {
  if (&attribute != width_) return;
  const std::int32_t width = width_->getValueAsLong();
  if (side_ == 1 && (width == 2 || width == 1)) {
    unbind();
    mixer::Channel* target = &channel_;
    if (width == 2) {
      // A reference to nothing, or to no mixer channel, leaves the node on its own channel.
      if (auto* attached = dynamic_cast<mixer::Channel*>(nextAttached_->getValueAsItemReference().getItem()))
        target = attached;
    }
    assignToChannel(*target);
  }
  update();
}

double OnOffStereoMatrixAssignNode::gainWhenOn() { return width_->getValueAsLong() != 0 ? 1.0 : 0.0; }

// ---- selectors ----------------------------------------------------------------

SelectorNodeBase::SelectorNodeBase(const NodeName& name, CoreContext& context) : ParameterImpl(name, context) {
  const NodeAttributes made = addNodeAttributes(*this, std::int32_t{-1}, 18);
  madeOwnAttributes(made.audioValue, made.resolution, made.offset);
}

std::int32_t SelectorNodeBase::bind(std::int32_t word, std::int32_t shift, std::int32_t width) {
  return ParameterImpl::bind(word, shift, width, static_cast<zelk::Attribute*>(nullptr));
}

FollowingSelectorNode::FollowingSelectorNode(const std::string& name, CoreContext& context, zelk::Attribute& source)
    : SelectorNodeBase(name, context), selected_(source) {}

FollowingSelectorNode::~FollowingSelectorNode() {
  if (followed_) selected_.removeEventSink(this);
}

std::int32_t FollowingSelectorNode::bind(std::int32_t word, std::int32_t shift, std::int32_t width) {
  if (!followed_) selected_.addEventSink(this);
  followed_ = true;
  return SelectorNodeBase::bind(word, shift, width);
}

ChannelSourceSelectorNode::ChannelSourceSelectorNode(const std::string& name, CoreContext& context,
                                                     mixer::Functions& functions, const std::string& function,
                                                     const std::string& parameter)
    : FollowingSelectorNode(name, context, functionValue(functions, function, parameter)) {}

SystemModuleSourceSelectorNode::SystemModuleSourceSelectorNode(const std::string& name, CoreContext& context,
                                                               mixer::SystemModule& module,
                                                               const std::string& parameter)
    : FollowingSelectorNode(name, context, audioValueOf(module.parameters().find(parameter))) {}

EffectSourceSelectorNode::EffectSourceSelectorNode(const std::string& name, CoreContext& context,
                                                   mixer::Effect& effect, const std::string& parameter)
    : FollowingSelectorNode(name, context, functionValue(effect.functions(), "Effect Sources", parameter)) {}

BusContributionSourceSelectorNode::BusContributionSourceSelectorNode(
    const NodeName& name, CoreContext& context, zelk::Attribute& mode, mixer::Functions& assignFunctions,
    mixer::Functions& contributionFunctions, const HeldName& assignParameter, const std::string& contributionParameter,
    std::int32_t side, const CoreToCoreMapping& mapping)
    : SelectorNodeBase(name, context),
      mapping_(mapping),
      mode_(mode),
      assign_(names::mixer().coreAudioValue.findIn(
          assignParameter.findIn(context.channelSources.assign(assignFunctions)).getAttributes())),
      side_(side) {
  ownValue_ = &getAttributes().find(names::kAudioValue);
  if (mixer::Function* contributions = context.channelSources.matrixContributions(contributionFunctions)) {
    if (mixer::Parameter* parameter = contributions->parameters().lookup(contributionParameter)) {
      contribution_ = &audioValueOf(*parameter);
      connectedFormat_ = &names::mixer().connectedFormat.findIn(parameter->getAttributes());
    }
  }
}

BusContributionSourceSelectorNode::~BusContributionSourceSelectorNode() {
  stopFollowing();
  if (formatFollowed_) connectedFormat_->removeEventSink(this);
  if (modeFollowed_) mode_.removeEventSink(this);
}

std::int32_t BusContributionSourceSelectorNode::bind(std::int32_t word, std::int32_t shift, std::int32_t width) {
  if (connectedFormat_ != nullptr && !formatFollowed_) {
    connectedFormat_->addEventSink(this);
    formatFollowed_ = true;
  }
  if (!modeFollowed_) {
    mode_.addEventSink(this);
    modeFollowed_ = true;
  }
  return SelectorNodeBase::bind(word, shift, width);
}

void BusContributionSourceSelectorNode::update() { choose(); }

void BusContributionSourceSelectorNode::stopFollowing() {
  if (followed_ != nullptr) followed_->removeEventSink(this);
  followed_ = nullptr;
}

void BusContributionSourceSelectorNode::choose() {
  // Whatever was followed before is left first, so repeated updates never
  // subscribe the node twice.
  stopFollowing();
  if (mode_.getValueAsLong() == 2) {
    if (contribution_ == nullptr) {
      ownValue_->setValue(std::int32_t{-1});
      return;
    }
    followed_ = contribution_;
  } else {
    followed_ = &assign_;
  }
  followed_->addEventSink(this);
  apply(*followed_);
}

void BusContributionSourceSelectorNode::apply(zelk::Attribute& attribute) {
  if (&attribute == &mode_) {
    choose();
    return;
  }
  const bool pairedSide = side_ == 1;
  const auto followsASource = [this] { return followed_ != nullptr && followed_->getValueAsLong() != -1; };
  const auto expandedPair = [this] {
    return connectedFormat_ != nullptr && connectedFormat_->getValueAsLong() == 1 &&
           mapping_.expandedStereoBussesMode();
  };
  std::int32_t value = attribute.getValueAsLong();
  if (&attribute == connectedFormat_) {
    if (!pairedSide) return;
    value = expandedPair() && followsASource() ? partnerSource(followed_->getValueAsLong()) : -1;
  } else if (&attribute == contribution_ && pairedSide) {
    value = expandedPair() && followsASource() ? partnerSource(attribute.getValueAsLong()) : -1;
  }
  ownValue_->setValue(value);
}

void BusContributionSourceSelectorNode::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  if (&attribute == followed_ || &attribute == &mode_ || (connectedFormat_ != nullptr && &attribute == connectedFormat_)) {
    apply(attribute);
  } else {
    calculate(attribute);
  }
}

}  // namespace core
