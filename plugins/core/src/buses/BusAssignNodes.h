#pragma once

// Bus-assign nodes: the word that carries one source into one bus leg. A
// node follows the mixer settings of its route (the channel's assign switch
// for the bus, fader, mute, pan, send and the bus's format), asks its gain
// stages whether the route carries audio and with which gain in dB, and
// sends the linear gain as float bits; a route at or below -90 dB is 0.
// Nodes of neighbouring channels form pairs, so that when the mixer links
// two channels anew the linked channels end in one pair. Main thread only.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Nodes.h"
#include "buses/GainStages.h"
#include "mixer/Mixer.h"
#include "zelk/AttributeStore.h"
#include "zelk/ListenerList.h"

namespace core {

// The attributes a bus node follows, in the order it watched them. The two
// of a route that waits while it is off (its switch and the bus's type: every
// stereo-matrix mix route of a console after its layout) are kept in place;
// a longer list (the widest node, a stereo-matrix mix input switched on,
// watches fifteen) takes one block of kCapacity from the item store. A large
// console has tens of thousands of nodes, each of which would otherwise make
// a block for its list or carry room for fifteen. Main thread only.
class WatchedAttributes {
 public:
  static constexpr std::size_t kCapacity = 16;

  WatchedAttributes() = default;
  // Copies the list; a copy of a long one has its own block.
  WatchedAttributes(const WatchedAttributes& other);
  WatchedAttributes& operator=(const WatchedAttributes&) = delete;
  ~WatchedAttributes() { release(); }

  // Appends the attribute; a node that watches more than kCapacity throws
  // zelk::InvalidIndexException, and keeps the list as it was.
  void push(zelk::Attribute& attribute);
  // Empties the list and gives its block back.
  void clear() {
    release();
    size_ = 0;
  }
  zelk::Attribute* const* begin() const { return block_ != nullptr ? block_ : inPlace_.data(); }
  zelk::Attribute* const* end() const { return begin() + size_; }
  friend bool operator==(const WatchedAttributes& a, const WatchedAttributes& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  static constexpr std::size_t kInPlace = 2;
  void release() noexcept;

  std::array<zelk::Attribute*, kInPlace> inPlace_{};
  // kCapacity entries once the list outgrew its place, else null.
  zelk::Attribute** block_ = nullptr;
  std::uint32_t size_ = 0;
};

// One subscription to each attribute of a list on behalf of the nodes that
// joined it: a change is told to every member, in the order they joined, at
// the place in each attribute's listeners where the watch subscribed. The two
// legs of a stereo-matrix route follow the same attributes one after the
// other; a watch they share halves the listeners a large console registers,
// and tells the legs of a change in the order their own subscriptions did.
// The leave of the last member deletes the watch (at the end of the change
// being told, when there is one). Main thread only.
class SharedWatch final : public zelk::AttributeEventSink {
 public:
  // Subscribes to each attribute in the list's order, a repeated one as
  // often as it appears; the watch has no member yet.
  explicit SharedWatch(const WatchedAttributes& attributes);
  SharedWatch(const SharedWatch&) = delete;
  // In the item store beside the nodes: a large console makes thousands.
  static void* operator new(std::size_t size) { return zelk::detail::allocateItem(size); }
  static void operator delete(void* block, std::size_t size) noexcept { zelk::detail::freeItem(block, size); }
  SharedWatch& operator=(const SharedWatch&) = delete;

  const WatchedAttributes& attributes() const { return attributes_; }
  void join(zelk::AttributeEventSink& member) { members_.add(&member); }
  // A member that left is told nothing more, even of a change being told.
  void leave(zelk::AttributeEventSink& member);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  ~SharedWatch();
  void deleteWhenUnused();

  WatchedAttributes attributes_;
  zelk::detail::ListenerList<zelk::AttributeEventSink> members_;
  std::uint32_t changesBeingTold_ = 0;
};

// The stages of the node's core, made over its "panDb" on first use.
GainStages& gainStagesOf(CoreContext& context);

class BusAssignNode : public AssignParameterImpl {
 public:
  // Looks up "Assign" and its "<busName> On/Off" in the channel (the item
  // tree's not-found exception when either is missing) and adds "Resolution"
  // 32, "Offset" 0 and "AudioValue" 0.0. Nothing is followed before binding.
  // A node of the same bus and channel given as `sameRoute` lends its two
  // instead of the lookups.
  BusAssignNode(const NodeName& name, CoreContext& context, const std::string& busName, mixer::Channel& channel,
                const BusAssignNode* sameRoute = nullptr);
  ~BusAssignNode() override;

  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width) override;
  // The mapping is not used: a node finds its sources by its own names.
  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width, mixer::Functions* functions,
                    const ParameterMapping* table) override;
  std::int32_t bind(std::int32_t word, std::int32_t shift, std::int32_t width, zelk::Attribute* source) override;
  void update() override;
  // Stops following the mixer; the word binding stays.
  void unbind() override;
  void bindToMapping(mixer::Functions* functions, const ParameterMapping* table) override;
  void assignToChannel(mixer::Channel& channel) override { setChannel(channel); }
  void setSummationCell(std::int32_t, std::int32_t) override {}
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

  // Moves the node to another mixer channel and follows that channel.
  void setChannel(mixer::Channel& channel);
  // Whether the route is switched on for the bus; a route may answer by
  // another switch than "<busName> On/Off".
  virtual bool isAssigned() const { return assignSwitch_->getValueAsLong() != 0; }
  mixer::Channel& channel() const { return *channel_; }
  const std::string& busName() const { return busName_; }

 protected:
  const GainStage& stage(StageKind kind) { return gainStagesOf(context()).stage(kind); }
  // Follows the attribute from the end of the attach sequence on (the node
  // subscribes to all it watches at once); detach() leaves all of them.
  zelk::Attribute& watch(zelk::Attribute& attribute);
  // A node whose watch this one joins instead of subscribing itself, when
  // both watch the same attributes in the same order; null for none.
  virtual const BusAssignNode* watchPartner() const { return nullptr; }
  // Whether the node subscribes through a watch that a partner may join.
  virtual bool offersWatch() const { return false; }
  // The "AudioValue" of that parameter in the collection.
  static zelk::Attribute& valueOf(mixer::Parameters& parameters, const HeldName& name);
  // "<busName> <the name's suffix>".
  const HeldName& assignName(RouteName name) const { return context().routeNames.held(busName_, name); }

  // The "AudioValue"s of the fader's "Mute" and "Level", for the routes that
  // follow the channel's fader.
  struct FaderValues {
    zelk::Attribute* mute = nullptr;
    zelk::Attribute* level = nullptr;
  };
  // Watches the fader's "Mute" and "Level", in that order.
  FaderValues watchFader(mixer::Parameters& fader);
  // The "AudioValue" and "Valid" of the assign's "<busName> Send Level", for
  // the routes into a mix bus.
  struct SendValues {
    zelk::Attribute* level = nullptr;
    zelk::Attribute* valid = nullptr;
  };
  // Watches the send's "AudioValue" and "Valid", in that order.
  SendValues watchSend(mixer::Parameters& assign);

  // A route whose value is 0 whatever it follows while nothing switches it
  // on may, until something does, follow only its switch and what else can
  // switch it on: its sources are looked up and followed when it is first on
  // (a large console starts with tens of thousands of routes, nearly all
  // off). Such a route answers true, and canBeOn() whether it is on as the
  // mixer stands.
  virtual bool waitsWhileOff() const { return false; }
  virtual bool canBeOn() const { return BusAssignNode::isAssigned(); }
  // The waiting route's watches besides the switch, and whatever it resets
  // of what an earlier attach found.
  virtual void attachWhileOff() {}

  virtual void sourceChanged(zelk::Attribute& attribute) = 0;
  virtual bool routePasses() = 0;
  virtual double routeGainDb() = 0;
  virtual void attachFunctions(mixer::Functions&) {}
  virtual void attachFader(mixer::Parameters& fader) = 0;
  virtual void attachAssign(mixer::Parameters& assign) = 0;
  virtual void attachChannel(zelk::Attributes& channel) = 0;
  virtual void refresh() = 0;

 private:
  void attach();
  // Subscribes to what the attach sequence watched: through the partner's
  // watch, a watch of its own, or directly.
  void subscribe();
  void detach();
  void recompute();

  const std::string& busName_;
  mixer::Channel* channel_;
  mixer::Parameters* assignParameters_ = nullptr;
  zelk::Attribute* assignSwitch_ = nullptr;
  zelk::Attribute* ownValue_;
  // What the node follows, in the order it watched them; a node that
  // offered its watch finds them there instead.
  WatchedAttributes watched_;
  // The watch the node is a member of; null while it subscribes itself or
  // follows nothing.
  SharedWatch* sharedWatch_ = nullptr;
  // Following only what can switch it on (waitsWhileOff).
  bool waiting_ = false;
};

// A master or bus channel into the solo bus.
class BusAssignNodeMasterSolo final : public BusAssignNode {
 public:
  BusAssignNodeMasterSolo(const std::string& name, CoreContext& context, const std::string& busName,
                          mixer::Channel& channel, std::int32_t side, std::int32_t position);
  std::int32_t side() const { return side_; }
  const GainStage& panStage() const { return *pan_; }

 protected:
  void sourceChanged(zelk::Attribute& attribute) override;
  bool routePasses() override;
  double routeGainDb() override;
  void attachFader(mixer::Parameters& fader) override { fader_ = watchFader(fader); }
  void attachAssign(mixer::Parameters& assign) override;
  void attachChannel(zelk::Attributes& channel) override;
  void refresh() override;

 private:
  std::int32_t side_;
  std::int32_t position_;
  const GainStage* pan_;
  bool positionZero_ = true;
  zelk::Attribute* channelWidth_ = nullptr;
  zelk::Attribute* soloPosition_ = nullptr;
  FaderValues fader_;
};

// The routes whose stage follows the channel's pan and its stereo side.
class BusAssignNodePan : public BusAssignNode {
 public:
  BusAssignNodePan(const NodeName& name, CoreContext& context, const std::string& busName, mixer::Channel& channel,
                   std::int32_t side, std::int32_t position, const BusAssignNode* sameRoute = nullptr);
  std::int32_t side() const { return side_; }
  const GainStage& panStage() const { return *pan_; }

 protected:
  StageKind stereoStage(std::int32_t targetSide, bool balanced) const {
    return stereoGainStage(side_, targetSide, balanced);
  }
  virtual bool isMono() const { return channelWidth_->getValueAsLong() == 1; }
  void setStage(StageKind kind) { pan_ = &stage(kind); }

  void sourceChanged(zelk::Attribute& attribute) override;
  void attachFunctions(mixer::Functions& functions) override;
  void attachChannel(zelk::Attributes& channel) override;
  void refresh() override;

  // Watches what the route follows of the channel's pan, "PanLR" and
  // "On/Off" among it.
  virtual void attachPan(mixer::Parameters& pan) = 0;
  virtual void panChanged(zelk::Attribute& attribute) = 0;
  // What a refresh chooses after the side's change, which has told
  // sideChanged already: only what that change left unchosen.
  virtual void evaluatePan() = 0;
  virtual void attachChannelExtra(zelk::Attributes&) {}
  // A new side chooses the stage again as a new pan switch would.
  virtual void sideChanged() { panChanged(*panOn_); }

  std::int32_t side_;
  std::int32_t position_;
  const GainStage* pan_;
  zelk::Attribute* channelWidth_ = nullptr;
  zelk::Attribute* panLR_ = nullptr;
  zelk::Attribute* panOn_ = nullptr;
};

// The routes into a solo leg whose stage follows the assign's
// "<busName> Position" as well as the pan's "On/Off".
class BusAssignNodeSoloPan : public BusAssignNodePan {
 public:
  using BusAssignNodePan::BusAssignNodePan;

 protected:
  void attachAssign(mixer::Parameters& assign) override;
  void evaluatePan() override;

  zelk::Attribute* soloPosition_ = nullptr;
};

// The routes into a master leg. The stage follows the pan's "PanMode" (0 or
// 1; another value keeps the last) and "On/Off" (a mono gain stage unless a
// route chooses otherwise); the gain is the pan law at a position, with the
// pan's "Width" in mode 1.
class BusAssignNodeMasterPan : public BusAssignNodePan {
 public:
  using BusAssignNodePan::BusAssignNodePan;

 protected:
  // Watches the pan's "PanMode", "PanLR", "Balance" (when `balance`),
  // "On/Off" and "Width", in that order.
  void watchMasterPan(mixer::Parameters& pan, bool balance);
  // Takes a new pan mode; true when the attribute is one the stage follows.
  bool panModeChanged(const zelk::Attribute& attribute);
  double masterPanGainDb(const zelk::Attribute& position) const;

  void panChanged(zelk::Attribute& attribute) override;
  void evaluatePan() override { panChanged(*panMode_); }
  void sideChanged() override { panChanged(*panMode_); }

  std::int32_t panModeValue_ = 0;
  zelk::Attribute* panMode_ = nullptr;
  zelk::Attribute* balance_ = nullptr;
  zelk::Attribute* panWidth_ = nullptr;
};

// An input channel into a master leg.
class BusAssignNodeInputMaster final : public BusAssignNodeMasterPan {
 public:
  using BusAssignNodeMasterPan::BusAssignNodeMasterPan;

 protected:
  bool routePasses() override;
  double routeGainDb() override;
  void attachFader(mixer::Parameters& fader) override { fader_ = watchFader(fader); }
  void attachAssign(mixer::Parameters&) override {}
  void attachPan(mixer::Parameters& pan) override { watchMasterPan(pan, true); }

 private:
  FaderValues fader_;
};

// The four attributes of the mix bus's own mixer channel (function "Bus")
// that an input-to-mix route follows.
struct MixBusFormat {
  zelk::Attribute* format48 = nullptr;
  zelk::Attribute* type = nullptr;
  zelk::Attribute* preEq = nullptr;
  zelk::Attribute* followChannelPan = nullptr;
};

// An input channel into a mix bus.
class BusAssignNodeInputMix final : public BusAssignNodePan {
 public:
  BusAssignNodeInputMix(const std::string& name, CoreContext& context, const std::string& busName,
                        mixer::Channel& channel, std::int32_t side, std::int32_t position, const MixBusFormat& bus);

 protected:
  bool routePasses() override;
  double routeGainDb() override;
  void attachFader(mixer::Parameters& fader) override { fader_ = watchFader(fader); }
  void attachAssign(mixer::Parameters& assign) override;
  void attachPan(mixer::Parameters& pan) override;
  void attachChannelExtra(zelk::Attributes&) override;
  void panChanged(zelk::Attribute& attribute) override;
  void evaluatePan() override;

 private:
  MixBusFormat bus_;
  bool postFader_ = true;
  bool sendValid_ = true;
  zelk::Attribute* position_attr_ = nullptr;
  FaderValues fader_;
  SendValues send_;
  zelk::Attribute* pointPosition_ = nullptr;
  zelk::Attribute* busPan_ = nullptr;
};

// An input channel into a solo leg.
class BusAssignNodeInputSolo final : public BusAssignNodeSoloPan {
 public:
  using BusAssignNodeSoloPan::BusAssignNodeSoloPan;

 protected:
  bool routePasses() override;
  double routeGainDb() override;
  void attachFader(mixer::Parameters& fader) override { fader_ = watchFader(fader); }
  void attachPan(mixer::Parameters& pan) override;
  void panChanged(zelk::Attribute& attribute) override;

 private:
  bool positionZero_ = true;
  FaderValues fader_;
};

// A mix bus (its mixer channel) into a master leg.
class BusAssignNodeMixMaster final : public BusAssignNodeMasterPan {
 public:
  using BusAssignNodeMasterPan::BusAssignNodeMasterPan;

 protected:
  bool routePasses() override;
  double routeGainDb() override;
  void attachFader(mixer::Parameters&) override {}
  void attachAssign(mixer::Parameters&) override {}
  void attachPan(mixer::Parameters& pan) override;
  void panChanged(zelk::Attribute& attribute) override;

 private:
  zelk::Attribute* position_attr_ = nullptr;
};

class BusAssignNodePairs;

// Two neighbouring nodes of one bus; once both slots are filled the pair
// follows both channels' "Next Attached Channel".
class BusAssignNodePair final : public zelk::AttributeEventSink {
 public:
  explicit BusAssignNodePair(BusAssignNodePairs& owner) : owner_(owner) {}
  ~BusAssignNodePair();
  BusAssignNodePair(const BusAssignNodePair&) = delete;
  BusAssignNodePair& operator=(const BusAssignNodePair&) = delete;

  bool full() const { return slots_[1].node != nullptr; }
  void add(BusAssignNode& node, mixer::Channel& channel);
  // The slot holding `old` takes `replacement`: its node leaves the old
  // channel, follows the new one and updates.
  void replace(mixer::Channel& old, mixer::Channel& replacement);
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  struct Slot {
    BusAssignNode* node = nullptr;
    mixer::Channel* channel = nullptr;
    zelk::Attribute* nextAttached = nullptr;
  };
  void follow(Slot& slot);
  void leave(Slot& slot);

  BusAssignNodePairs& owner_;
  Slot slots_[2];
};

class BusAssignNodePairs {
 public:
  BusAssignNodePairs();
  // Fills the current pair, or a new one when it is full.
  void add(BusAssignNode& node, mixer::Channel& channel);
  // `attached` was linked to `partner`: the two end in one pair and the
  // displaced channel takes `attached`'s old place. A channel without a node
  // here (outside the bus's wired range) leaves the pairs unchanged.
  void reattach(mixer::Channel& attached, mixer::Channel& partner);
  std::size_t pairCount() const { return pairs_.size(); }

 private:
  std::vector<std::unique_ptr<BusAssignNodePair>> pairs_;
  std::map<const mixer::Channel*, BusAssignNodePair*> pairOf_;
};

}  // namespace core
