#pragma once

// The level nodes of the stereo-matrix buses: each carries one input (a
// channel, a mix bus or a matrix source) into one leg of a stereo-matrix
// bus as a linear gain. The four assign nodes reuse the bus-assign machinery
// (assign switch, attach sequence, recompute); the matrix-source node of the
// smallest model has no assign switch and computes its gain as a feed node.
// A leg (target) is -1 left, +1 right or 0 centre; a fixed input leg is -2 or
// +2. Main thread only.

#include <cstdint>
#include <string>

#include "buses/BusAssignNodes.h"

namespace core {

class CoreToCoreMapping;

// A channel into a leg of a stereo master bus: the channel's pan alone
// decides the gain (no fader, no mute).
class StereoMatrixAssignNodeInputMaster final : public BusAssignNodeMasterPan {
 public:
  StereoMatrixAssignNodeInputMaster(const std::string& name, CoreContext& context, const std::string& busName,
                                    mixer::Channel& channel, std::int32_t side, std::int32_t target)
      : BusAssignNodeMasterPan(name, context, busName, channel, side, target) {}

 protected:
  bool routePasses() override { return pan_->passesAudio(*panLR_); }
  double routeGainDb() override { return masterPanGainDb(*panLR_); }
  void attachFader(mixer::Parameters&) override {}
  void attachAssign(mixer::Parameters&) override {}
  void attachPan(mixer::Parameters& pan) override { watchMasterPan(pan, false); }
};

// The three attributes of a stereo-matrix mix bus's own mixer channel
// (function "Bus") that its input routes follow.
struct StereoMixBusFormat {
  zelk::Attribute* format48 = nullptr;
  zelk::Attribute* type = nullptr;
  zelk::Attribute* followChannelPan = nullptr;
};

// A channel into a leg of a stereo-matrix mix bus. With the bus's "Type" 2
// the route follows the bus's matrix contribution named by the source name
// (level, mute, pan, connected format) instead of the channel's send.
//
// The two legs of one route follow the same mixer attributes. A leg made
// with the other leg of its route takes them from that leg whenever both
// follow the same channel, instead of looking them up by name again, and
// then hears of their changes through the first leg's watch, right after the
// first leg, instead of subscribing to each: on the largest consoles those
// lookups and subscriptions were most of the core's layout.
class StereoMatrixAssignNodeInputMix final : public BusAssignNodePan {
 public:
  StereoMatrixAssignNodeInputMix(const NodeName& name, CoreContext& context, const std::string& busName,
                                 mixer::Channel& channel, mixer::Channel& targetChannel, std::int32_t leg,
                                 std::int32_t target, const StereoMixBusFormat& bus, const std::string& sourceName,
                                 std::int32_t sourceSide, const CoreToCoreMapping& mapping,
                                 const StereoMatrixAssignNodeInputMix* otherLeg = nullptr);

  bool isAssigned() const override { return contributionInUse_ || BusAssignNode::isAssigned(); }
  const GainStage& muteStage() const { return *muteStage_; }
  bool hasContribution() const { return contribution_.level != nullptr; }
  const std::string& sourceName() const { return sourceName_; }
  std::int32_t sourceSide() const { return sourceSide_; }

 protected:
  bool isMono() const override;
  bool routePasses() override;
  double routeGainDb() override;
  void attachFader(mixer::Parameters& fader) override;
  void attachAssign(mixer::Parameters& assign) override;
  void attachPan(mixer::Parameters& pan) override;
  void attachChannelExtra(zelk::Attributes&) override;
  void panChanged(zelk::Attribute& attribute) override;
  void refresh() override;
  void evaluatePan() override;
  // The second leg joins the first one's watch while both follow the same
  // channel: the first leg offers one.
  const BusAssignNode* watchPartner() const override { return legWithSameSources(); }
  bool offersWatch() const override { return otherLeg_ == nullptr; }
  // Off while neither its switch nor the bus's contribution mode ("Type"
  // 2) puts the route on.
  bool waitsWhileOff() const override { return true; }
  bool canBeOn() const override;
  void attachWhileOff() override;

 private:
  StageKind contributionStereoStage(std::int32_t target, bool panned) const;
  StageKind contributionMuteStage() const;
  // The other leg when it found its sources in this node's channel (its
  // attach sequence complete there), else null.
  const StereoMatrixAssignNodeInputMix* legWithSameSources() const;

  struct Contribution {
    zelk::Attribute* level = nullptr;
    zelk::Attribute* mute = nullptr;
    zelk::Attribute* pan = nullptr;
    zelk::Attribute* connectedFormat = nullptr;
  };

  const CoreToCoreMapping& mapping_;
  const StereoMatrixAssignNodeInputMix* otherLeg_;
  // The channel whose attributes the pointers below were found in, once
  // the whole attach sequence found them (null while it runs).
  const mixer::Channel* sourcesOf_ = nullptr;
  mixer::Channel& targetChannel_;
  StereoMixBusFormat bus_;
  std::string sourceName_;
  std::int32_t sourceSide_;
  Contribution contribution_;
  const GainStage* muteStage_;
  bool sendLevelInUse_ = true;
  bool contributionInUse_ = false;
  zelk::Attribute* positionInUse_ = nullptr;
  zelk::Attribute* muteInUse_ = nullptr;
  zelk::Attribute* faderMute_ = nullptr;
  SendValues send_;
  zelk::Attribute* busPan_ = nullptr;
};

// A channel into a leg of the stereo solo bus: the pan law of the channel,
// no fader and no mute.
class StereoMatrixAssignNodeInputSolo final : public BusAssignNodeSoloPan {
 public:
  StereoMatrixAssignNodeInputSolo(const std::string& name, CoreContext& context, const std::string& busName,
                                  mixer::Channel& channel, std::int32_t side, std::int32_t target)
      : BusAssignNodeSoloPan(name, context, busName, channel, side, target) {}

 protected:
  bool routePasses() override { return pan_->passesAudio(*panLR_); }
  double routeGainDb() override { return pan_->gainDb(*panLR_); }
  void attachFader(mixer::Parameters&) override {}
  void attachPan(mixer::Parameters& pan) override;
  void panChanged(zelk::Attribute& attribute) override;
};

// A mix bus into a leg of the stereo solo bus: a switch at 0 dB whose leg
// follows the bus channel's format ("Width" 1 mono, 2 the left bus of a
// pair, else the right one).
class StereoMatrixAssignNodeMixSolo final : public BusAssignNode {
 public:
  StereoMatrixAssignNodeMixSolo(const std::string& name, CoreContext& context, const std::string& busName,
                                mixer::Channel& busChannel, std::int32_t target);
  const GainStage& panStage() const { return *pan_; }

 protected:
  void sourceChanged(zelk::Attribute& attribute) override;
  bool routePasses() override { return pan_->passesAudio(); }
  double routeGainDb() override { return 0.0; }
  void attachFader(mixer::Parameters&) override {}
  void attachAssign(mixer::Parameters&) override {}
  void attachChannel(zelk::Attributes& channel) override { channelWidth_ = &watch(channel.find("Width")); }
  void refresh() override { sourceChanged(*channelWidth_); }

 private:
  std::int32_t target_;
  const GainStage* pan_;
  zelk::Attribute* channelWidth_ = nullptr;
};

// One leg of a matrix source of the smallest model: the source's level,
// mute and pan from the matrix channel's function "Matrix", the leg by the
// matrix's "Width" and the source's "Connected Format". It follows its
// sources from construction on.
class StereoMatrixContributionNodeKe1MatrixSource final : public FeedNode {
 public:
  // zelk::NotFoundException when the channel lacks "Width", the function
  // "Matrix", the parameter `sourceName` or one of its four attributes.
  StereoMatrixContributionNodeKe1MatrixSource(const std::string& name, CoreContext& context,
                                              const std::string& sourceName, mixer::Channel& targetChannel,
                                              std::int32_t side);
  ~StereoMatrixContributionNodeKe1MatrixSource() override;

  void update() override;
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  const GainStage& panStage() const { return *pan_; }

 private:
  void chooseStage();
  void recompute();

  std::int32_t side_;
  const GainStage* pan_;
  zelk::Attribute* ownValue_;
  zelk::Attribute* width_;
  zelk::Attribute* level_;
  zelk::Attribute* mute_;
  zelk::Attribute* panPosition_;
  zelk::Attribute* connectedFormat_;
};

}  // namespace core
