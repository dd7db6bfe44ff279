#include "buses/StereoMatrixNodes.h"

#include <cmath>

#include "AttributeNames.h"
#include "Mappings.h"

namespace core {

// ---- channel into a mix leg ------------------------------------------------------

StereoMatrixAssignNodeInputMix::StereoMatrixAssignNodeInputMix(const NodeName& name, CoreContext& context,
                                                               const std::string& busName, mixer::Channel& channel,
                                                               mixer::Channel& targetChannel, std::int32_t leg,
                                                               std::int32_t target, const StereoMixBusFormat& bus,
                                                               const std::string& sourceName, std::int32_t sourceSide,
                                                               const CoreToCoreMapping& mapping,
                                                               const StereoMatrixAssignNodeInputMix* otherLeg)
    : BusAssignNodePan(name, context, busName, channel, leg, target, otherLeg),
      mapping_(mapping),
      otherLeg_(otherLeg),
      targetChannel_(targetChannel),
      bus_(bus),
      sourceName_(sourceName),
      sourceSide_(sourceSide),
      muteStage_(&stage(StageKind::Mute)) {}

const StereoMatrixAssignNodeInputMix* StereoMatrixAssignNodeInputMix::legWithSameSources() const {
  return otherLeg_ != nullptr && otherLeg_->sourcesOf_ == &channel() ? otherLeg_ : nullptr;
}

void StereoMatrixAssignNodeInputMix::attachPan(mixer::Parameters&) {
  // The first step of the attach sequence: until its last step the
  // pointers are partly the old channel's.
  sourcesOf_ = nullptr;
  if (const StereoMatrixAssignNodeInputMix* other = legWithSameSources()) {
    panLR_ = &watch(*other->panLR_);
    panOn_ = &watch(*other->panOn_);
    return;
  }
  // The pan given is the channel's; its two values are found once per channel
  // while a layout runs.
  mixer::Functions& functions = channel().functions();
  panLR_ = &watch(context().channelSources.panLR(functions));
  panOn_ = &watch(context().channelSources.panOn(functions));
}

void StereoMatrixAssignNodeInputMix::attachFader(mixer::Parameters&) {
  if (const StereoMatrixAssignNodeInputMix* other = legWithSameSources()) {
    faderMute_ = other->faderMute_ != nullptr ? &watch(*other->faderMute_) : nullptr;
    return;
  }
  zelk::Attribute* mute = context().channelSources.faderMute(channel().functions());
  faderMute_ = mute != nullptr ? &watch(*mute) : nullptr;
}

void StereoMatrixAssignNodeInputMix::attachAssign(mixer::Parameters& assign) {
  if (const StereoMatrixAssignNodeInputMix* other = legWithSameSources()) {
    send_.level = &watch(*other->send_.level);
    send_.valid = &watch(*other->send_.valid);
    busPan_ = &watch(*other->busPan_);
    contribution_ = Contribution{};
    if (!other->hasContribution()) return;
    contribution_.level = &watch(*other->contribution_.level);
    contribution_.mute = &watch(*other->contribution_.mute);
    contribution_.pan = &watch(*other->contribution_.pan);
    contribution_.connectedFormat = &watch(*other->contribution_.connectedFormat);
    return;
  }
  send_ = watchSend(assign);
  busPan_ = &watch(valueOf(assign, assignName(RouteName::Pan)));
  // The contribution lives in the bus's own channel; a source name the
  // bus does not carry leaves the route without one.
  contribution_ = Contribution{};
  mixer::Function* contributions = context().channelSources.matrixContributions(targetChannel_.functions());
  mixer::Parameter* source = (contributions != nullptr && !sourceName_.empty())
                                 ? contributions->parameters().lookup(sourceName_)
                                 : nullptr;
  if (source == nullptr) return;
  zelk::Attributes& attributes = source->getAttributes();
  contribution_.level = &watch(names::mixer().level.findIn(attributes));
  contribution_.mute = &watch(names::mixer().mute.findIn(attributes));
  contribution_.pan = &watch(names::mixer().pan.findIn(attributes));
  contribution_.connectedFormat = &watch(names::mixer().connectedFormat.findIn(attributes));
}

void StereoMatrixAssignNodeInputMix::attachChannelExtra(zelk::Attributes&) {
  for (zelk::Attribute* attribute : {bus_.format48, bus_.type, bus_.followChannelPan}) watch(*attribute);
  // The last step of the attach sequence.
  sourcesOf_ = &channel();
}

bool StereoMatrixAssignNodeInputMix::canBeOn() const {
  return BusAssignNode::isAssigned() || bus_.type->getValueAsLong() == 2;
}

void StereoMatrixAssignNodeInputMix::attachWhileOff() {
  // What an earlier attach found is not the other leg's to borrow, and the
  // contribution mode is off.
  sourcesOf_ = nullptr;
  contributionInUse_ = false;
  watch(*bus_.type);
}

void StereoMatrixAssignNodeInputMix::refresh() {
  // The contribution mode's mute stage reads whether that mode is on; taken
  // from the bus's "Type" first, the side's change below settles everything
  // in one choice.
  contributionInUse_ = bus_.type->getValueAsLong() == 2;
  BusAssignNodePan::refresh();
}

void StereoMatrixAssignNodeInputMix::evaluatePan() {
  // Nothing is left: the side's change that a refresh makes first has
  // chosen the stage, the position, the mute and the send level from the
  // settings as they stand, whichever of them changed.
}

bool StereoMatrixAssignNodeInputMix::isMono() const {
  if (contributionInUse_ && hasContribution()) return contribution_.connectedFormat->getValueAsLong() == 0;
  return BusAssignNodePan::isMono();
}

StageKind StereoMatrixAssignNodeInputMix::contributionMuteStage() const {
  if (!hasContribution()) return StageKind::NoAudio;
  if (sourceSide_ == -1) return StageKind::Mute;
  const bool stereoFormat = bus_.format48->getValueAsLong() != 0;
  const bool legAgrees = (side_ > 0 && stereoFormat) || (side_ < 0 && !stereoFormat);
  return mapping_.expandedStereoBussesMode() && !isMono() && legAgrees ? StageKind::Mute : StageKind::NoAudio;
}

StageKind StereoMatrixAssignNodeInputMix::contributionStereoStage(std::int32_t target, bool panned) const {
  if (contributionInUse_ && hasContribution()) {
    return stereoGainStage(mapping_.expandedStereoBussesMode() ? sourceSide_ : target, target, panned);
  }
  return monoGainStage(target, 0, panned);
}

void StereoMatrixAssignNodeInputMix::panChanged(zelk::Attribute& attribute) {
  if (&attribute == send_.valid) {
    // The contribution brings its own level; the send's counts only
    // outside the contribution mode.
    sendLevelInUse_ = !contributionInUse_ && attribute.getValueAsLong() == 1;
    return;
  }
  if (&attribute != bus_.format48 && &attribute != bus_.type && &attribute != panOn_ &&
      &attribute != bus_.followChannelPan && &attribute != contribution_.connectedFormat) {
    return;
  }
  bool panned = panOn_->getValueAsLong() == 1;
  const std::int32_t type = bus_.type->getValueAsLong();
  if (type == 2) {
    // The mode first: its mute stage asks whether the leg is mono, which in
    // this mode is the contribution's format, not the channel's.
    contributionInUse_ = true;
    positionInUse_ = contribution_.pan;
    muteInUse_ = contribution_.mute;
    panned = true;
    muteStage_ = &stage(contributionMuteStage());
    sendLevelInUse_ = false;
  } else {
    contributionInUse_ = false;
    // Leaving the contribution mode brings the send level back as "Valid"
    // has it, not only at the next change of "Valid".
    sendLevelInUse_ = send_.valid->getValueAsLong() == 1;
    muteInUse_ = faderMute_;
    muteStage_ = &stage(faderMute_ != nullptr ? StageKind::Mute : StageKind::NoAudio);
    if (bus_.followChannelPan->getValueAsLong() == 1 || type == 1) {
      positionInUse_ = panLR_;
    } else {
      // The bus pans the send by its own pan, whatever the channel's switch.
      positionInUse_ = busPan_;
      panned = true;
    }
  }
  const bool monoBus = bus_.format48->getValueAsLong() == 0;
  if (isMono()) {
    if (monoBus) {
      setStage(position_ == 1 ? StageKind::NoAudio : StageKind::NoGain);
    } else {
      setStage(monoGainStage(position_, 0, panned));
    }
  } else if (monoBus) {
    setStage(position_ == 1 ? StageKind::NoAudio : toMonoGainStage(side_));
  } else {
    setStage(contributionStereoStage(position_, panned));
  }
}

bool StereoMatrixAssignNodeInputMix::routePasses() {
  const bool panPasses = positionInUse_ != nullptr ? pan_->passesAudio(*positionInUse_) : pan_->passesAudio();
  const bool mutePasses = muteInUse_ != nullptr ? muteStage_->passesAudio(*muteInUse_) : muteStage_->passesAudio();
  return panPasses && mutePasses;
}

double StereoMatrixAssignNodeInputMix::routeGainDb() {
  if (positionInUse_ == nullptr) return 0.0;
  double db = pan_->gainDb(*positionInUse_);
  if (muteInUse_ != nullptr) db += muteStage_->gainDb(*muteInUse_);
  const GainStage& level = stage(StageKind::FaderGain);
  if (sendLevelInUse_) {
    db += level.gainDb(*send_.level);
  } else if (contributionInUse_ && contribution_.level != nullptr) {
    db += level.gainDb(*contribution_.level);
  }
  return db;
}

// ---- channel into a solo leg -----------------------------------------------------

void StereoMatrixAssignNodeInputSolo::attachPan(mixer::Parameters& pan) {
  panLR_ = &watch(valueOf(pan, names::mixer().panLR));
  panOn_ = &watch(valueOf(pan, names::mixer().onOff));
}

void StereoMatrixAssignNodeInputSolo::panChanged(zelk::Attribute&) {
  if (soloPosition_->getValueAsLong() == 0) {
    setStage(monoGainStage(position_, 0, panOn_->getValueAsLong() == 1));
  } else if (isMono()) {
    setStage(StageKind::MonoPanner);
  } else {
    setStage(stereoStage(position_, false));
  }
}

// ---- mix bus into a solo leg --------------------------------------------------------

StereoMatrixAssignNodeMixSolo::StereoMatrixAssignNodeMixSolo(const std::string& name, CoreContext& context,
                                                             const std::string& busName, mixer::Channel& busChannel,
                                                             std::int32_t target)
    : BusAssignNode(name, context, busName, busChannel),
      target_(target),
      pan_(&stage(monoGainStage(target, 0, false))) {}

void StereoMatrixAssignNodeMixSolo::sourceChanged(zelk::Attribute& attribute) {
  if (&attribute != channelWidth_) return;
  const std::int32_t width = attribute.getValueAsLong();
  if (width == 1) {
    pan_ = &stage(monoGainStage(target_, 0, false));
  } else {
    pan_ = &stage(stereoGainStage(width == 2 ? -1 : 1, target_, false));
  }
}

// ---- matrix source of the smallest model ----------------------------------------------

StereoMatrixContributionNodeKe1MatrixSource::StereoMatrixContributionNodeKe1MatrixSource(const std::string& name,
                                                                                         CoreContext& context,
                                                                                         const std::string& sourceName,
                                                                                         mixer::Channel& targetChannel,
                                                                                         std::int32_t side)
    : FeedNode(name, context),
      side_(side),
      pan_(&gainStagesOf(context).stage(side == 1 ? StageKind::NoAudio : StageKind::NoGain)),
      ownValue_(&getAttributes().find(names::kAudioValue)),
      width_(&targetChannel.getAttributes().find("Width")) {
  zelk::Attributes& source =
      targetChannel.functions().find("Matrix").parameters().find(sourceName).getAttributes();
  level_ = &source.find("Level");
  mute_ = &source.find("Mute");
  panPosition_ = &source.find("Pan");
  connectedFormat_ = &source.find("Connected Format");
  for (zelk::Attribute* attribute : {width_, level_, mute_, panPosition_, connectedFormat_}) attribute->addEventSink(this);
}

StereoMatrixContributionNodeKe1MatrixSource::~StereoMatrixContributionNodeKe1MatrixSource() {
  for (zelk::Attribute* attribute : {width_, level_, mute_, panPosition_, connectedFormat_}) {
    attribute->removeEventSink(this);
  }
}

void StereoMatrixContributionNodeKe1MatrixSource::chooseStage() {
  StageKind kind;
  if (width_->getValueAsLong() == 1) {
    kind = side_ == 1 ? StageKind::NoAudio : StageKind::NoGain;
  } else if (connectedFormat_->getValueAsLong() == 0) {
    kind = side_ == -1 ? StageKind::MonoToLeftPanner : side_ == 1 ? StageKind::MonoToRightPanner : StageKind::MonoPanner;
  } else {
    kind = side_ == -1 ? StageKind::LeftToLeftBalance : side_ == 1 ? StageKind::RightToRightBalance : StageKind::NoGain;
  }
  pan_ = &gainStagesOf(context()).stage(kind);
}

void StereoMatrixContributionNodeKe1MatrixSource::recompute() {
  GainStages& stages = gainStagesOf(context());
  const GainStage& mute = stages.stage(StageKind::Mute);
  double value = 0.0;
  if (pan_->passesAudio(*panPosition_) && mute.passesAudio(*mute_)) {
    const double db =
        pan_->gainDb(*panPosition_) + mute.gainDb(*mute_) + stages.stage(StageKind::FaderGain).gainDb(*level_);
    if (db > -90.0) value = static_cast<float>(std::pow(10.0, db / 20.0));
  }
  ownValue_->setValue(value);
}

void StereoMatrixContributionNodeKe1MatrixSource::update() {
  // The stage is chosen from the settings as they stand, so a matrix whose
  // format never changes after the start still routes its right leg.
  chooseStage();
  recompute();
  FeedNode::update();
}

void StereoMatrixContributionNodeKe1MatrixSource::attributeChanged(zelk::Attribute& attribute,
                                                                   const zelk::Attribute& context) {
  if (&attribute == ownValue_) {
    FeedNode::attributeChanged(attribute, context);
    return;
  }
  if (&attribute == width_ || &attribute == connectedFormat_) chooseStage();
  recompute();
  if (source_ != nullptr) setCoreValue(static_cast<float>(ownValue_->getValueAsDouble()));
}

}  // namespace core
