/*
 * Computes the linear gain of routes from mixer channels into buses and keeps it current while the
 * mixer changes. Attaching a node collects the mixer attributes it depends on and subscribes to
 * them, directly or through a watch shared with a partner node. A change goes to sourceChanged,
 * which updates cached state such as the gain stage, and then to recompute, which combines the
 * switch, routePasses and routeGainDb into the node's own value. A change of that own value
 * becomes the core value. Pairs of nodes exchange channels when the mixer links channels
 * differently.
 */
#include "buses/BusAssignNodes.h"

#include <cmath>
#include <utility>

#include "AttributeNames.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"

namespace core {

GainStages& gainStagesOf(CoreContext& context) {
  // Made on first use and then kept in the context. The callback holds a plain pointer to that
  // context, so whoever shares the stages must not let them call it after the context is gone.
  if (!context.gainStages) {
    CoreContext* core = &context;
    context.gainStages = std::make_shared<GainStages>([core] {
      const ValueTable& table = core->table("panDb");
      return PanTable{&table, table.getMaxIndex()};
    });
  }
  return *context.gainStages;
}

// ---- the watched attributes and the shared watch -----------------------------------

namespace {
// One fixed size serves for allocation and release, and since it covers the full capacity a block
// does not have to grow.
constexpr std::size_t kWatchBlockBytes = WatchedAttributes::kCapacity * sizeof(zelk::Attribute*);
}  // namespace

WatchedAttributes::WatchedAttributes(const WatchedAttributes& other) : inPlace_(other.inPlace_), size_(other.size_) {
  // The copy needs a block of its own: two lists holding the same one would both free it. The
  // attributes themselves are not copied or owned, just pointed to.
  if (other.block_ != nullptr) {
    block_ = static_cast<zelk::Attribute**>(zelk::detail::allocateItem(kWatchBlockBytes));
    std::copy(other.begin(), other.end(), block_);
  }
}

void WatchedAttributes::release() noexcept {
  if (block_ != nullptr) {
    zelk::detail::freeItem(block_, kWatchBlockBytes);
    // Cleared so that a second release does nothing.
    block_ = nullptr;
  }
}

void WatchedAttributes::push(zelk::Attribute& attribute) {
  if (size_ == kCapacity) throw InvalidIndexExceptionImpl();
  // The first kInPlace pointers live inside the object. The next push allocates the block and
  // copies them over, so the list remains one contiguous run whichever storage it uses.
  if (size_ == kInPlace && block_ == nullptr) {
    block_ = static_cast<zelk::Attribute**>(zelk::detail::allocateItem(kWatchBlockBytes));
    std::copy(inPlace_.begin(), inPlace_.end(), block_);
  }
  (block_ != nullptr ? block_ : inPlace_.data())[size_++] = &attribute;
}

// Subscribes once per listed attribute on behalf of its members. The destructor unsubscribes
// through the same list, so the attributes must outlive the watch.
SharedWatch::SharedWatch(const WatchedAttributes& attributes) : attributes_(attributes) {
  for (zelk::Attribute* attribute : attributes_)
    attribute->addEventSink(this);
}

SharedWatch::~SharedWatch() {
  for (zelk::Attribute* attribute : attributes_)
    attribute->removeEventSink(this);
}

// May delete the watch, so the caller must not touch it after this call.
void SharedWatch::leave(zelk::AttributeEventSink& member) {
  members_.remove(&member);
  deleteWhenUnused();
}

// The watch owns itself: subscribe creates it with new, and it goes once it has no members and no
// change is being told.
void SharedWatch::deleteWhenUnused() {
  if (changesBeingTold_ == 0 && members_.empty()) delete this;
}

void SharedWatch::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) {
  // A member may leave while it is told, the last one too: the watch stays
  // until the change has been told.
  struct Telling {
    // A counter, not a flag, because telling one change can set off another on the same watch: the
    // inner one takes it from 2 to 1 and keeps the watch, the outer one from 1 to 0. The
    // destructor also runs when a member throws. As it may delete the watch, nothing may use the
    // watch after the members have been told.
    SharedWatch& watch;
    explicit Telling(SharedWatch& w) : watch(w) { ++watch.changesBeingTold_; }
    ~Telling() {
      --watch.changesBeingTold_;
      watch.deleteWhenUnused();
    }
  } telling(*this);
  members_.forEach([&](zelk::AttributeEventSink* member) { member->attributeChanged(attribute, context); });
}

// ---- the node base --------------------------------------------------------------

BusAssignNode::BusAssignNode(const NodeName& name, CoreContext& context, const std::string& busName,
                             mixer::Channel& channel, const BusAssignNode* sameRoute)
    : AssignParameterImpl(name, context), busName_(busName), channel_(&channel) {
  // Both the channel object and the bus name must match before the other node's look-ups are
  // reused; with either one different, its switch would belong to another route.
  if (sameRoute != nullptr && sameRoute->channel_ == &channel && sameRoute->busName_ == busName) {
    assignParameters_ = sameRoute->assignParameters_;
    assignSwitch_ = sameRoute->assignSwitch_;
  } else {
    assignParameters_ = &context.channelSources.assign(channel.functions());
    assignSwitch_ = &valueOf(*assignParameters_, context.routeNames.held(busName, RouteName::OnOff));
  }
  // These three, and "CoreValue" when the node is bound.
  getAttributes().reserveMore(4);
  zelk::Attribute& resolution = addOwn(names::made().resolution, std::int32_t{32});
  zelk::Attribute& offset = addOwn(names::made().offset, std::int32_t{0});
  ownValue_ = &addOwn(names::made().audioValue, 0.0);
  madeOwnAttributes(*ownValue_, resolution, offset);
}

// Without this the mixer attributes, or the shared watch, would keep a pointer to a destroyed
// node.
BusAssignNode::~BusAssignNode() { detach(); }

zelk::Attribute& BusAssignNode::valueOf(mixer::Parameters& parameters, const HeldName& name) {
  return names::mixer().audioValue.findIn(name.findIn(parameters).getAttributes());
}

// Just records the attribute. Subscribing waits until the list is complete, because subscribe
// compares the whole list with the partner's.
zelk::Attribute& BusAssignNode::watch(zelk::Attribute& attribute) {
  watched_.push(attribute);
  return attribute;
}

BusAssignNode::FaderValues BusAssignNode::watchFader(mixer::Parameters& fader) {
  FaderValues values;
  values.mute = &watch(valueOf(fader, names::mixer().faderMute));
  values.level = &watch(valueOf(fader, names::mixer().faderLevel));
  return values;
}

BusAssignNode::SendValues BusAssignNode::watchSend(mixer::Parameters& assign) {
  zelk::Attributes& send = assignName(RouteName::SendLevel).findIn(assign).getAttributes();
  SendValues values;
  values.level = &watch(names::mixer().audioValue.findIn(send));
  values.valid = &watch(names::mixer().valid.findIn(send));
  return values;
}

void BusAssignNode::detach() {
  if (sharedWatch_ != nullptr) {
    SharedWatch* watch = sharedWatch_;
    // Cleared before leaving, since leaving may delete the watch.
    sharedWatch_ = nullptr;
    watch->leave(*this);
  } else {
    for (zelk::Attribute* attribute : watched_)
      attribute->removeEventSink(this);
  }
  // A node that joined its partner's watch still has its own list here. It did not subscribe to
  // those attributes itself, so the list is dropped without unsubscribing.
  watched_.clear();
}

void BusAssignNode::attach() {
  // Makes a repeated attach start from an empty list, so no attribute is subscribed twice.
  detach();
  watch(*assignSwitch_);
  // A route that may wait and cannot be on yet listens to its switch and whatever attachWhileOff
  // adds. The remaining sources are collected by a second attach, made by attributeChanged when
  // the route can be on.
  waiting_ = waitsWhileOff() && !canBeOn();
  if (waiting_) {
    attachWhileOff();
    for (zelk::Attribute* attribute : watched_)
      attribute->addEventSink(this);
    return;
  }
  mixer::Functions& functions = channel_->functions();
  // The order counts: in the input-to-mix route both attachPan and attachAssign set the position
  // attribute, and the later one stands until refresh chooses again.
  attachFunctions(functions);
  attachFader(context().channelSources.fader(functions));
  attachAssign(*assignParameters_);
  attachChannel(channel_->getAttributes());
  subscribe();
}

void BusAssignNode::subscribe() {
  const BusAssignNode* partner = watchPartner();
  // Joining needs an equal list; with a different one the node would miss changes of its own
  // sources or hear of attributes it does not use.
  if (partner != nullptr && partner->sharedWatch_ != nullptr && partner->sharedWatch_->attributes() == watched_) {
    sharedWatch_ = partner->sharedWatch_;
  } else if (offersWatch()) {
    // The watch keeps the list; the node reads it there from now on.
    sharedWatch_ = new SharedWatch(watched_);
    watched_.clear();
  } else {
    for (zelk::Attribute* attribute : watched_)
      attribute->addEventSink(this);
    return;
  }
  // Reached by the node that made the watch as well as by the partner that found it.
  sharedWatch_->join(*this);
}

std::int32_t BusAssignNode::bind(std::int32_t word, std::int32_t shift, std::int32_t width) {
  attach();
  // The base gets no mixer attribute as source: those reach the node through its watch list.
  return ParameterImpl::bind(word, shift, width, static_cast<zelk::Attribute*>(nullptr));
}

// Functions and table are ignored, because the node already knows its channel and takes its
// sources from there.
std::int32_t BusAssignNode::bind(std::int32_t word, std::int32_t shift, std::int32_t width, mixer::Functions*,
                                 const ParameterMapping*) {
  return BusAssignNode::bind(word, shift, width);
}

std::int32_t BusAssignNode::bind(std::int32_t word, std::int32_t shift, std::int32_t width, zelk::Attribute*) {
  return BusAssignNode::bind(word, shift, width);
}

void BusAssignNode::update() {
  // While waiting, the hooks for pan, fader and channel have not run for this attach, so the
  // pointers that refresh would read are not set for it.
  if (!waiting_) {
    refresh();
    sourceChanged(*assignSwitch_);
  }
  ParameterImpl::update();
  // Comes last so that the value is worked out from the state refreshed above.
  recompute();
}

// Afterwards update does not subscribe again; that takes a bind, bindToMapping or setChannel.
void BusAssignNode::unbind() { detach(); }

void BusAssignNode::bindToMapping(mixer::Functions*, const ParameterMapping*) {
  // Looked up again because setChannel may have changed the channel, and the earlier pointers
  // would lead to the old one.
  assignParameters_ = &context().channelSources.assign(channel_->functions());
  assignSwitch_ = &valueOf(*assignParameters_, assignName(RouteName::OnOff));
  attach();
}

// Attaches to the new channel but does not recompute; the caller follows up with update, as
// BusAssignNodePair::replace does.
void BusAssignNode::setChannel(mixer::Channel& channel) {
  channel_ = &channel;
  bindToMapping(nullptr, nullptr);
}

void BusAssignNode::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  // What fails here stops here: the mixer's set stands, and the nodes told
  // after this one (the other leg of a shared watch among them) still hear it.
  zelk::runGuarded(L"Core", L"a bus route did not follow a mixer change", [&] {
    // Tested first because recompute writes this attribute: treated as a source, it would start
    // another recompute.
    if (&attribute == ownValue_) {
      setCoreValue(static_cast<float>(attribute.getValueAsDouble()));
      return;
    }
    if (waiting_) {
      // Still off: the value stays 0. Once on, the route follows its sources
      // from this change on, taken as they stand.
      if (!canBeOn()) return;
      // Decides the waiting state afresh and sets the source pointers, which refresh then reads.
      attach();
      refresh();
      sourceChanged(*assignSwitch_);
      recompute();
      return;
    }
    sourceChanged(attribute);
    recompute();
  });
}

void BusAssignNode::recompute() {
  double value = 0.0;
  if (isAssigned() && routePasses()) {
    const double db = routeGainDb();
    // Converts decibels to a linear factor: 0 dB gives 1.0 and -20 dB gives 0.1. At -90 dB or
    // below the value stays exactly 0, as it does for a route that is off or blocked. The result
    // is rounded to single precision before it is stored.
    if (db > -90.0) value = static_cast<float>(std::pow(10.0, db / 20.0));
  }
  ownValue_->setValue(value);
}

// ---- master or bus channel into the solo bus --------------------------------------

BusAssignNodeMasterSolo::BusAssignNodeMasterSolo(const std::string& name, CoreContext& context,
                                                 const std::string& busName, mixer::Channel& channel,
                                                 std::int32_t side, std::int32_t position)
    : BusAssignNode(name, context, busName, channel),
      side_(side),
      position_(position),
      pan_(&stage(stereoGainStage(side, position, true))) {}

void BusAssignNodeMasterSolo::attachAssign(mixer::Parameters& assign) {
  soloPosition_ = &watch(valueOf(assign, assignName(RouteName::Position)));
}

void BusAssignNodeMasterSolo::attachChannel(zelk::Attributes& channel) {
  channelWidth_ = &watch(channel.find("Width"));
}

// Hands both attributes over as if they had just changed, so the cached stage and position are
// rebuilt by the same code that handles changes.
void BusAssignNodeMasterSolo::refresh() {
  sourceChanged(*channelWidth_);
  sourceChanged(*soloPosition_);
}

void BusAssignNodeMasterSolo::sourceChanged(zelk::Attribute& attribute) {
  if (&attribute == channelWidth_) {
    // Width 1 chooses a mono stage by position alone; other widths need the side as well. Neither
    // is panned.
    pan_ = &stage(attribute.getValueAsLong() == 1 ? monoGainStage(position_, 0, false)
                                                  : stereoGainStage(side_, position_, false));
  } else if (&attribute == soloPosition_) {
    positionZero_ = attribute.getValueAsLong() == 0;
  }
}

bool BusAssignNodeMasterSolo::routePasses() {
  if (!pan_->passesAudio()) return false;
  // Away from position 0 the fader has no say: neither mute nor level can block the route.
  if (!positionZero_) return true;
  return stage(StageKind::Mute).passesAudio(*fader_.mute) && stage(StageKind::FaderGain).passesAudio(*fader_.level);
}

double BusAssignNodeMasterSolo::routeGainDb() {
  // The 0 dB for other positions becomes a factor of 1.
  return positionZero_ ? stage(StageKind::Mute).gainDb(*fader_.mute) : 0.0;
}

// ---- the panned routes ---------------------------------------------------------------

BusAssignNodePan::BusAssignNodePan(const NodeName& name, CoreContext& context, const std::string& busName,
                                   mixer::Channel& channel, std::int32_t side, std::int32_t position,
                                   const BusAssignNode* sameRoute)
    : BusAssignNode(name, context, busName, channel, sameRoute),
      side_(side),
      position_(position),
      pan_(&stage(stereoGainStage(side, position, true))) {}

void BusAssignNodePan::attachFunctions(mixer::Functions& functions) {
  attachPan(context().channelSources.pan(functions));
}

void BusAssignNodePan::attachChannel(zelk::Attributes& attributes) {
  channelWidth_ = &watch(context().channelSources.width(channel()));
  attachChannelExtra(attributes);
}

void BusAssignNodePan::sourceChanged(zelk::Attribute& attribute) {
  // Whatever is not the width goes to panChanged, including switch and fader changes; a handler
  // that does not know an attribute returns, and the recompute that follows picks up the new
  // value.
  if (&attribute != channelWidth_) {
    panChanged(attribute);
    return;
  }
  // A fixed master leg keeps its side; a channel's own side follows the
  // link: the second channel of a linked pair ("Width" 0) is the right one.
  if (side_ != -2 && side_ != 2) side_ = attribute.getValueAsLong() != 0 ? -1 : 1;
  // Runs for fixed legs too, since the width has changed even where the side has not.
  sideChanged();
}

void BusAssignNodePan::refresh() {
  // The width goes first because it settles the side on which the stage depends.
  sourceChanged(*channelWidth_);
  evaluatePan();
}

// ---- the routes into a solo leg by their position -------------------------------------

void BusAssignNodeSoloPan::attachAssign(mixer::Parameters& assign) {
  soloPosition_ = &watch(valueOf(assign, assignName(RouteName::Position)));
}

void BusAssignNodeSoloPan::evaluatePan() {
  panChanged(*panOn_);
  panChanged(*soloPosition_);
}

// ---- the routes into a master leg -----------------------------------------------------

void BusAssignNodeMasterPan::watchMasterPan(mixer::Parameters& pan, bool balance) {
  panMode_ = &watch(valueOf(pan, names::mixer().panMode));
  panLR_ = &watch(valueOf(pan, names::mixer().panLR));
  // Nodes that pass false here must not read balance_, which this call leaves unset.
  if (balance) balance_ = &watch(valueOf(pan, names::mixer().balance));
  panOn_ = &watch(valueOf(pan, names::mixer().onOff));
  panWidth_ = &watch(valueOf(pan, names::mixer().width));
}

bool BusAssignNodeMasterPan::panModeChanged(const zelk::Attribute& attribute) {
  if (&attribute == panMode_) {
    const std::int32_t mode = attribute.getValueAsLong();
    // A mode other than 0 or 1 is ignored and the last usable one stays in force.
    if (mode == 0 || mode == 1) panModeValue_ = mode;
  }
  // True means the stage has to be chosen again, which is so for the mode and the pan switch; a
  // moved position changes the gain but not the stage.
  return &attribute == panMode_ || &attribute == panOn_;
}

double BusAssignNodeMasterPan::masterPanGainDb(const zelk::Attribute& position) const {
  // In mode 1 the pan width enters the gain along with the position.
  return panModeValue_ == 1 ? pan_->gainDb(position, *panWidth_) : pan_->gainDb(position);
}

void BusAssignNodeMasterPan::panChanged(zelk::Attribute& attribute) {
  if (panModeChanged(attribute)) {
    setStage(monoGainStage(position_, panModeValue_, panOn_->getValueAsLong() == 1));
  }
}

// ---- input channel into a master leg ---------------------------------------------------

bool BusAssignNodeInputMaster::routePasses() {
  // The mute can block the route but adds no decibels in routeGainDb.
  return stage(StageKind::Mute).passesAudio(*fader_.mute) && stage(StageKind::FaderGain).passesAudio(*fader_.level) &&
         pan_->passesAudio(*panLR_);
}

double BusAssignNodeInputMaster::routeGainDb() {
  // Decibels add where factors multiply: a fader at -6 dB and a pan gain of -3 dB give -9 dB,
  // which recompute turns into about 0.355.
  return stage(StageKind::FaderGain).gainDb(*fader_.level) + masterPanGainDb(*panLR_);
}

// ---- input channel into a mix bus --------------------------------------------------------

BusAssignNodeInputMix::BusAssignNodeInputMix(const std::string& name, CoreContext& context,
                                             const std::string& busName, mixer::Channel& channel, std::int32_t side,
                                             std::int32_t position, const MixBusFormat& bus)
    : BusAssignNodePan(name, context, busName, channel, side, position), bus_(bus) {}

void BusAssignNodeInputMix::attachPan(mixer::Parameters& pan) {
  panLR_ = &watch(valueOf(pan, names::mixer().panLR));
  panOn_ = &watch(valueOf(pan, names::mixer().onOff));
  // No pointer is kept, as panChanged does nothing for it; a change just leads to a recompute.
  watch(valueOf(pan, names::mixer().balance));
  position_attr_ = panLR_;
}

void BusAssignNodeInputMix::attachAssign(mixer::Parameters& assign) {
  send_ = watchSend(assign);
  pointPosition_ = &watch(valueOf(assign, assignName(RouteName::PointPosition)));
  busPan_ = &watch(valueOf(assign, assignName(RouteName::Pan)));
  // Replaces the choice made in attachPan, which attach calls earlier. The bus settings decide
  // between the two in panChanged.
  position_attr_ = busPan_;
}

void BusAssignNodeInputMix::attachChannelExtra(zelk::Attributes&) {
  // The bus's settings are watched like the channel's, so changing the format or the pan rule of
  // the bus moves its routes at once.
  for (zelk::Attribute* attribute : {bus_.format48, bus_.type, bus_.preEq, bus_.followChannelPan}) watch(*attribute);
}

void BusAssignNodeInputMix::evaluatePan() {
  // The stage and the position were chosen by the side's change that a
  // refresh makes first; the send's two switches are left.
  panChanged(*send_.valid);
  panChanged(*pointPosition_);
}

void BusAssignNodeInputMix::panChanged(zelk::Attribute& attribute) {
  if (&attribute == send_.valid) {
    sendValid_ = attribute.getValueAsLong() == 1;
    return;
  }
  if (&attribute == pointPosition_) {
    // With value 3 the channel's fader level both gates and scales the send; with other values the
    // level is left out of the calculation.
    postFader_ = attribute.getValueAsLong() == 3;
    return;
  }
  // Levels, mute and pan positions are read when the gain is computed, so they need no new stage.
  if (&attribute != bus_.format48 && &attribute != bus_.type && &attribute != bus_.followChannelPan &&
      &attribute != panOn_) {
    return;
  }
  bool panned = panOn_->getValueAsLong() == 1;
  // Either condition is enough to take the channel's own pan position, and then the channel's pan
  // switch counts too.
  if (bus_.followChannelPan->getValueAsLong() == 1 || bus_.type->getValueAsLong() != 0) {
    position_attr_ = panLR_;
  } else {
    // The bus pans the send by its own pan, whatever the channel's switch.
    position_attr_ = busPan_;
    panned = true;
  }
  const bool monoBus = bus_.format48->getValueAsLong() == 0;
  // A mono channel enters a mono bus without a gain stage, while a stereo channel is folded down
  // by its side. Into a bus that is not mono, both use the mono pan stage for the leg's position.
  if (isMono()) {
    setStage(monoBus ? StageKind::NoGain : monoGainStage(position_, 0, panned));
  } else {
    setStage(monoBus ? toMonoGainStage(side_) : monoGainStage(position_, 0, panned));
  }
}

bool BusAssignNodeInputMix::routePasses() {
  if (!pan_->passesAudio(*position_attr_)) return false;
  // The fader level is consulted just for post-fader sends, so a closed fader does not silence the
  // others.
  if (postFader_ && !stage(StageKind::FaderGain).passesAudio(*fader_.level)) return false;
  return stage(StageKind::Mute).passesAudio(*fader_.mute);
}

double BusAssignNodeInputMix::routeGainDb() {
  // For example, pan -3 dB, fader -5 dB, mute stage 0 dB and send -10 dB make -18 dB post-fader, a
  // factor of about 0.126. Without the fader it is -13 dB, about 0.224. A send level that is not
  // valid counts as 0 dB.
  double db = pan_->gainDb(*position_attr_);
  if (postFader_) db += stage(StageKind::FaderGain).gainDb(*fader_.level);
  db += stage(StageKind::Mute).gainDb(*fader_.mute);
  if (sendValid_) db += stage(StageKind::FaderGain).gainDb(*send_.level);
  return db;
}

// ---- input channel into a solo leg -----------------------------------------------------------

void BusAssignNodeInputSolo::attachPan(mixer::Parameters& pan) {
  panLR_ = &watch(valueOf(pan, names::mixer().panLR));
  watch(valueOf(pan, names::mixer().balance));
  panOn_ = &watch(valueOf(pan, names::mixer().onOff));
}

void BusAssignNodeInputSolo::panChanged(zelk::Attribute&) {
  // Read afresh whichever attribute changed, so the stage is right for any caller. It needs
  // soloPosition_, which attachAssign sets before the first refresh.
  positionZero_ = soloPosition_->getValueAsLong() == 0;
  if (positionZero_ || isMono()) {
    setStage(monoGainStage(position_, 0, panOn_->getValueAsLong() == 1));
  } else {
    // A stereo channel away from position 0 keeps its sides apart and ignores the pan switch.
    setStage(stereoStage(position_, false));
  }
}

bool BusAssignNodeInputSolo::routePasses() {
  if (!pan_->passesAudio(*panLR_)) return false;
  if (!positionZero_) return true;
  return stage(StageKind::Mute).passesAudio(*fader_.mute) && stage(StageKind::FaderGain).passesAudio(*fader_.level);
}

double BusAssignNodeInputSolo::routeGainDb() {
  // Here the pan stage still decides whether the leg passes, but adds no gain.
  if (!positionZero_) return 0.0;
  return stage(StageKind::Mute).gainDb(*fader_.mute) + stage(StageKind::FaderGain).gainDb(*fader_.level) +
         pan_->gainDb(*panLR_);
}

// ---- mix bus into a master leg ------------------------------------------------------------------

void BusAssignNodeMixMaster::attachPan(mixer::Parameters& pan) {
  watchMasterPan(pan, true);
  position_attr_ = panLR_;
}

void BusAssignNodeMixMaster::panChanged(zelk::Attribute& attribute) {
  if (!panModeChanged(attribute)) return;
  const bool panned = panOn_->getValueAsLong() == 1;
  // A mono bus is placed by its pan position, a stereo bus by its balance. Stage and position
  // attribute change together, since the stage reads its gain from that attribute.
  if (isMono()) {
    setStage(monoGainStage(position_, panModeValue_, panned));
    position_attr_ = panLR_;
  } else {
    setStage(stereoStage(position_, panned));
    position_attr_ = balance_;
  }
}

// Fader and mute are not consulted for this route.
bool BusAssignNodeMixMaster::routePasses() { return pan_->passesAudio(*position_attr_); }

double BusAssignNodeMixMaster::routeGainDb() { return masterPanGainDb(*position_attr_); }

// ---- pairs ---------------------------------------------------------------------------------------

BusAssignNodePair::~BusAssignNodePair() {
  for (Slot& slot : slots_) leave(slot);
}

void BusAssignNodePair::follow(Slot& slot) {
  // A channel without this attribute is accepted; its slot stays unfollowed and its links move
  // nothing.
  slot.nextAttached = slot.channel->getAttributes().lookup("Next Attached Channel");
  if (slot.nextAttached != nullptr) slot.nextAttached->addEventSink(this);
}

void BusAssignNodePair::leave(Slot& slot) {
  if (slot.nextAttached != nullptr) slot.nextAttached->removeEventSink(this);
  // The null also tells replace that the slot is not being followed.
  slot.nextAttached = nullptr;
}

void BusAssignNodePair::add(BusAssignNode& node, mixer::Channel& channel) {
  // The second call fills the second slot and starts the subscriptions for both, because a link
  // change can be handled only when the partner's channel is known. A third call would overwrite
  // that slot, so BusAssignNodePairs::add asks full() first.
  Slot& slot = slots_[0].node == nullptr ? slots_[0] : slots_[1];
  slot.node = &node;
  slot.channel = &channel;
  if (&slot == &slots_[1]) {
    follow(slots_[0]);
    follow(slots_[1]);
  }
}

void BusAssignNodePair::replace(mixer::Channel& old, mixer::Channel& replacement) {
  for (Slot& slot : slots_) {
    if (slot.channel != &old) continue;
    // Remembered before leave clears the pointer, so a half-filled pair does not start following
    // here.
    const bool followed = slot.nextAttached != nullptr;
    leave(slot);
    // The node lets go of the old channel before it is attached to the new one, and the final
    // update computes the gain from the new channel's state.
    slot.node->unbind();
    slot.channel = &replacement;
    if (followed) follow(slot);
    slot.node->setChannel(replacement);
    slot.node->update();
    return;
  }
}

void BusAssignNodePair::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  auto* attached = dynamic_cast<mixer::Channel*>(attribute.getValueAsItemReference().getItem());
  // An empty reference, as after a link is removed, or an item that is not a channel leaves the
  // routes where they are.
  if (attached == nullptr) return;
  mixer::Channel* partner = nullptr;
  if (&attribute == slots_[0].nextAttached) {
    // The partner is the channel in the other slot, the one that has to make room for the newly
    // attached channel.
    partner = slots_[1].channel;
  } else if (&attribute == slots_[1].nextAttached) {
    partner = slots_[0].channel;
  }
  if (partner == nullptr) return;
  try {
    owner_.reattach(*attached, *partner);
  } catch (const zelk::NotFoundException& error) {
    // A link with a channel this bus does not carry: the bus keeps its
    // routes, and the user learns why this link did not move them.
    slots_[0].node->context().logError(error.getMessage());
  }
}

// Starts with one empty pair, so add can look at the last pair without testing for an empty list.
BusAssignNodePairs::BusAssignNodePairs() { pairs_.push_back(std::make_unique<BusAssignNodePair>(*this)); }

void BusAssignNodePairs::add(BusAssignNode& node, mixer::Channel& channel) {
  // Pairs fill in call order: nodes added for channels 1, 2, 3 and 4 form the pairs (1, 2) and (3,
  // 4).
  if (pairs_.back()->full()) pairs_.push_back(std::make_unique<BusAssignNodePair>(*this));
  pairs_.back()->add(node, channel);
  pairOf_[&channel] = pairs_.back().get();
}

void BusAssignNodePairs::reattach(mixer::Channel& attached, mixer::Channel& partner) {
  const auto attachedPair = pairOf_.find(&attached);
  const auto partnerPair = pairOf_.find(&partner);
  // Both channels are looked up before anything moves, so this exception leaves the routes and the
  // map as they were.
  if (attachedPair == pairOf_.end() || partnerPair == pairOf_.end()) {
    const mixer::Channel& missing = attachedPair == pairOf_.end() ? attached : partner;
    throw NotFoundExceptionImpl("Channel '" + missing.getName() + "' has no route on this bus: its link moves no route");
  }
  BusAssignNodePair* partnersPair = partnerPair->second;
  BusAssignNodePair* attachedsPair = attachedPair->second;
  // The two already share a pair. This also ends the answering change: once 1 and 3 are paired,
  // channel 3 reporting 1 as attached finds one and the same pair.
  if (partnersPair == attachedsPair) return;
  // With pairs (1, 2) and (3, 4), linking 1 to 3 makes 3 the attached channel and 2 the partner.
  // The first pair becomes (1, 3) and the second (2, 4), so no channel loses its route.
  partnersPair->replace(partner, attached);
  attachedsPair->replace(attached, partner);
  // The map must follow the exchange, or the next link change would look for the channels in their
  // former pairs.
  pairOf_[&attached] = partnersPair;
  pairOf_[&partner] = attachedsPair;
}

}  // namespace core
