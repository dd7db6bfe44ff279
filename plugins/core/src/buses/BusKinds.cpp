/*
 * Decides from a bus's name which class represents it, and implements the mono and collect buses.
 * A mono bus picks a behaviour from its "Type" and passes itself to it; the behaviour calls back
 * into the add methods, which append one node per list position, real or dummy. The bus must find
 * its own mixer channel before that, because some add methods choose between real nodes and
 * dummies by it. Collect buses have no behaviour: they watch attachment attributes of mixer
 * channels and write their patch-source ids into those channels' outputs.
 */
#include "buses/BusKinds.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "Mappings.h"
#include "buses/StereoMatrixBuses.h"
#include "platform/text.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace core {

// Turns the not-found exception into an empty string, so callers can treat an unmapped bus as an
// ordinary case.
std::string mappedMixerName(const CoreToMixerMapping& mapping, const std::string& coreName) {
  try {
    return mapping.mixerChannelName(coreName);
  } catch (const zelk::NotFoundException&) {
    return {};
  }
}

// Order matters, as the longer patterns contain the shorter ones: a "NoCollect Stereo Matrix" name
// also contains "Stereo Matrix", and both it and "Distributed Matrix Bus Collect" contain "
// Matrix". Testing a short pattern first would catch the others' names. A name with none of them
// is a mono bus.
BusKind busKindOf(const std::string& name) {
  if (nameContains(name, "NoCollect Stereo Matrix")) return BusKind::StereoMatrixNoCollect;
  if (nameContains(name, "Stereo Matrix")) return BusKind::StereoMatrix;
  if (nameContains(name, "Distributed Matrix Bus Collect")) return BusKind::Collect;
  if (nameContains(name, " Matrix")) return BusKind::StereoMatrixMatrixKe1;
  return BusKind::Mono;
}

// Places a bus on a left-to-right scale: -2 and 2 for the left and right main legs, 0 for the
// centre, -1 and 1 for odd and even numbered buses. "7 Bus" gives -1 and "8 Bus" gives 1. Names
// must match in full, and any name not matched here gets -1.
std::int32_t busPosition(const std::string& name) {
  if (name == "Mix L" || name == "Solo L") return -2;
  if (name == "Mix R" || name == "Solo R") return 2;
  if (name == "Mix C") return 0;
  for (int k = 1; k <= 40; ++k) {
    if (name == std::to_string(k) + " Bus") return k % 2 == 1 ? -1 : 1;
  }
  return -1;
}

std::unique_ptr<BusImpl> createBus(const std::string& name, CoreContext& context) {
  switch (busKindOf(name)) {
    case BusKind::Collect: return std::make_unique<CollectBusImpl>(name, context);
    case BusKind::StereoMatrixNoCollect: return std::make_unique<StereoMatrixNoCollectBusImpl>(name, context);
    case BusKind::StereoMatrix: return std::make_unique<StereoMatrixBusImpl>(name, context);
    case BusKind::StereoMatrixMatrixKe1: return std::make_unique<StereoMatrixMatrixKe1BusImpl>(name, context);
    // Leaves the switch so that the mono bus below is also the fallback, and every path returns a
    // bus.
    case BusKind::Mono: break;
  }
  return std::make_unique<MonoBusImpl>(name, context);
}

// ---- mono buses ---------------------------------------------------------------

MonoBusImpl::MonoBusImpl(const std::string& name, CoreContext& context)
    : BusImpl(name, context), position_(busPosition(name)) {}

// The pairs go before the base deletes the nodes they point to.
MonoBusImpl::~MonoBusImpl() { nodePairs_.clear(); }

void MonoBusImpl::chooseBehaviour() {
  const std::wstring& type = getAttributes().find("Type").getValueAsString();
  if (type == L"Mix") {
    // The position separates the main legs from the numbered buses: "Mix C" (0) gets the master
    // behaviour, "7 Bus" (-1) the mix one. An unknown type leaves behaviour_ null for
    // requireBehaviour() to refuse.
    behaviour_ = (position_ == -2 || position_ == 0 || position_ == 2) ? &masterBusBehaviour() : &mixBusBehaviour();
  } else if (type == L"Matrix") {
    behaviour_ = &matrixBusBehaviour();
  } else if (type == L"Solo") {
    behaviour_ = &soloBusBehaviour();
  }
}

// Chooses on first use and keeps the result, so "Type" must be set before the first layout call
// and a later change of it has no effect.
const BusBehaviour& MonoBusImpl::requireBehaviour() {
  if (behaviour_ == nullptr) chooseBehaviour();
  if (behaviour_ == nullptr) {
    // No shipped bus has another "Type"; a description that gives one is
    // refused rather than laid out without its nodes.
    throw NotFoundExceptionImpl("Bus '" + getName() + "' has no kind for its Type '" +
                                plat::narrowLow8(getAttributes().find("Type").getValueAsString()) + "'");
  }
  return *behaviour_;
}

// Returns the first word after the field. It reserves space and creates no entries; the collection
// fills them in.
std::int32_t MonoBusImpl::allocateInputField(std::int32_t word) {
  return word + requireBehaviour().inputFieldSize(getAttributes());
}

std::int32_t MonoBusImpl::allocateParameterWords(std::int32_t word) {
  CoreToMixerMapping& mapping = context_.mixerMapping;
  if (mapping.mixer != nullptr) {
    // Has to precede wire(): with mixerFunctions_ still null, addMixInputs and
    // addMasterSystemInputs would append dummies even for a bus that has a mixer channel.
    if (mixer::Channel* own = mapping.mixer->channels().lookup(getName())) mixerFunctions_ = &own->functions();
  }
  requireBehaviour().wire(*this, mapping);
  // A bus without a mixer channel of its name still gets offsets, but there are no functions to
  // link its parameters to.
  if (mixerFunctions_ == nullptr) return parameterItems().assignOffsets(word);
  const std::string type = plat::narrowLow8(getAttributes().find("Type").getValueAsString());
  return parameterItems().allocateAndLinkParameterWords(word, mixerFunctions_, mapping.parameterMapping(type));
}

// nodePairs_ owns the pairs and the caller borrows the pointer. Since the vector holds
// unique_ptrs, the pointer stays valid when later lists make it grow.
BusAssignNodePairs* MonoBusImpl::newPairs() {
  nodePairs_.push_back(std::make_unique<BusAssignNodePairs>());
  return nodePairs_.back().get();
}

template <class MakeNode, class MakeDummy>
void MonoBusImpl::addRange(const ChannelList& channels, std::int32_t from, std::int32_t to, BusAssignNodePairs* pairs,
                           MakeNode makeNode, MakeDummy makeDummy) {
  // With 40 channels, from 33 and to 48, count is 16 and last is 40: channels 33 to 40 become
  // nodes 0 to 7 and dummies fill 8 to 15. The node total thus depends on the range alone, which
  // keeps later lists in position. From must be at least 1, since k - 1 indexes the list.
  const std::int32_t count = to - from + 1;
  std::int32_t i = 0;
  const std::int32_t last = std::min(static_cast<std::int32_t>(channels.size()), to);
  for (std::int32_t k = from; k <= last; ++k, ++i) {
    mixer::Channel& channel = *channels[static_cast<std::size_t>(k - 1)];
    // The side follows the position within the range, not the channel number: the first channel of
    // any range is left (-1), the next right (1).
    auto node = makeNode(channel, i % 2 == 0 ? -1 : 1);
    // Resolved at compile time, so node types that don't derive from BusAssignNode can use this
    // template although pairs->add would not accept them.
    if constexpr (std::is_base_of_v<BusAssignNode, typename decltype(node)::element_type>) {
      // Must happen before the move below, which empties node.
      if (pairs != nullptr) pairs->add(*node, channel);
    }
    append(std::move(node));
  }
  for (; i < count; ++i) append(makeDummy(i));
}

void MonoBusImpl::addFeedNodes(std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) append(std::make_unique<FeedNode>("Bus Feed " + std::to_string(i), context_));
}

void MonoBusImpl::addMasterInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) {
  addRange(
      channels, from, to, newPairs(),
      [&](mixer::Channel& channel, std::int32_t side) {
        return std::make_unique<BusAssignNodeInputMaster>("Channel " + channel.getName(), context_, getName(), channel,
                                                          side, position_);
      },
      [&](std::int32_t i) {
        return std::make_unique<EmptyAssignNode>("Dummy Master Assign " + std::to_string(i), context_);
      });
}

void MonoBusImpl::addMixInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) {
  BusAssignNodePairs* pairs = newPairs();
  const auto dummy = [&](std::int32_t i) {
    return std::make_unique<EmptyAssignNode>("Dummy Input Assign " + std::to_string(i), context_);
  };
  // Without a mapped name or mixer functions there is no "Bus" function to read the format from,
  // so the whole range becomes dummies and the lists after it keep their positions.
  if (mappedMixerName(context_.mixerMapping, getName()).empty() || mixerFunctions_ == nullptr) {
    for (std::int32_t i = 0; i < to - from + 1; ++i) append(dummy(i));
    return;
  }
  mixer::Parameters& bus = mixerFunctions_->find("Bus").parameters();
  const auto value = [&](const char* name) { return &bus.find(name).getAttributes().find("AudioValue"); };
  // Holds the addresses of the bus's "AudioValue" attributes, not copies of the values. The one
  // format serves every input node of this list.
  const MixBusFormat format{value("Format48"), value("Type"), value("Pre EQ"), value("Follow Channel Pan")};
  addRange(
      channels, from, to, pairs,
      [&](mixer::Channel& channel, std::int32_t side) {
        return std::make_unique<BusAssignNodeInputMix>("Channel " + channel.getName(), context_, getName(), channel,
                                                       side, position_, format);
      },
      dummy);
}

void MonoBusImpl::addSoloInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) {
  addRange(
      channels, from, to, newPairs(),
      [&](mixer::Channel& channel, std::int32_t side) {
        return std::make_unique<BusAssignNodeInputSolo>("Channel " + channel.getName(), context_, getName(), channel,
                                                        side, position_);
      },
      [&](std::int32_t i) {
        return std::make_unique<EmptyAssignNode>("Dummy Solo Assign " + std::to_string(i), context_);
      });
}

// The source parameter goes unused here: each switch follows "Dynamics Solo" of its channel's
// "Dynamics" function.
void MonoBusImpl::addSideChainInputs(const ChannelList& channels, std::int32_t from, std::int32_t to,
                                     const std::string&) {
  // Side-chain switches follow one channel each and never move.
  addRange(
      channels, from, to, nullptr,
      [&](mixer::Channel& channel, std::int32_t) {
        return std::make_unique<OnOffAssignNode>("Channel Gate/Deesser" + channel.getName(), context_,
                                                 channel.functions(), "Dynamics", "Dynamics Solo");
      },
      [&](std::int32_t i) {
        return std::make_unique<EmptyAssignNode>("Dummy Gate Deesser Assign " + std::to_string(i), context_);
      });
}

void MonoBusImpl::addMasterSolos(const ChannelList& masters, std::int32_t count) {
  // Checked before the first append, as the loop below indexes three masters without further
  // tests.
  if (masters.size() < 3) {
    throw NotFoundExceptionImpl("Bus '" + getName() + "' needs the three master channels for its master solos, the mixer has " +
                                std::to_string(masters.size()));
  }
  // Expects the list to start with left, centre, right, matching the scale of busPosition().
  const std::int32_t legs[] = {-2, 0, 2};
  for (std::size_t k = 0; k < 3; ++k) {
    append(std::make_unique<BusAssignNodeMasterSolo>(masters[k]->getName(), context_, getName(), *masters[k], legs[k],
                                                     position_));
  }
  // Count includes the three legs, so numbering goes on at 3. With count 8 and 6 channels, indices
  // 3, 4 and 5 get sides -1, 1 and -1, and dummies fill 6 and 7. Odd is left here because the
  // first channel after the legs has index 3.
  std::int32_t i = 3;
  for (; i < count && i < static_cast<std::int32_t>(masters.size()); ++i) {
    mixer::Channel& channel = *masters[static_cast<std::size_t>(i)];
    append(std::make_unique<BusAssignNodeMasterSolo>("Channel " + channel.getName(), context_, getName(), channel,
                                                     i % 2 == 1 ? -1 : 1, position_));
  }
  for (; i < count; ++i) {
    append(std::make_unique<EmptyAssignNode>("Dummy Master Solo Assign " + std::to_string(i), context_));
  }
}

// Passes no pairs, so feeds are not paired the way input nodes are. The padding consists of feed
// nodes too, not empty assign nodes.
void MonoBusImpl::addBusFeeds(const ChannelList& buses, std::int32_t from, std::int32_t to) {
  addRange(
      buses, from, to, nullptr,
      [&](mixer::Channel& channel, std::int32_t side) {
        return std::make_unique<BusAssignNodeMixMaster>(channel.getName() + " Feed", context_, getName(), channel, side,
                                                        position_);
      },
      [&](std::int32_t i) { return std::make_unique<FeedNode>("Dummy Bus Feed" + std::to_string(i), context_); });
}

// The switch belongs to this bus's own mixer channel, so the module in input is not used. Without
// such a channel, dummies keep the count.
void MonoBusImpl::addMasterSystemInputs(std::int32_t count, const SystemInput& input) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string name = input.prefix + " " + std::to_string(i);
    if (mixerFunctions_ != nullptr) {
      append(std::make_unique<OnOffAssignNode>(name, context_, *mixerFunctions_, input.function, input.switchParameter));
    } else {
      append(std::make_unique<EmptyAssignNode>(name + " " + input.function + " " + input.switchParameter + " Dummy",
                                               context_));
    }
  }
}

// ---- collect buses ----------------------------------------------------------------

CollectBusImpl::CollectBusImpl(const std::string& name, CoreContext& context) : BusImpl(name, context) {
  // These collect buses carry no number and watch no channel. "Master C" is set apart because it
  // gets no mixer channel for its right output.
  if (nameContains(name, "Master LR") || nameContains(name, "Master C") || nameContains(name, "Solo")) {
    numbered_ = false;
    centreCollect_ = nameContains(name, "Master C");
    return;
  }
  // Reads the leading digits: a name starting with "17 " gives 1, then 1 * 10 + 7 = 17. The
  // unsigned char cast is needed because isdigit is undefined for negative values.
  for (const char c : name) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) break;
    collectNumber_ = collectNumber_ * 10 + static_cast<std::uint32_t>(c - '0');
  }
}

// The watched attributes belong to the mixer and hold a pointer to this bus, so a sink left behind
// would be called after the bus is gone. The mixer's channels must therefore outlive it.
CollectBusImpl::~CollectBusImpl() {
  for (Target* target : {&left_, &right_, &upper_}) {
    if (target->watched != nullptr) target->watched->removeEventSink(this);
  }
}

std::string CollectBusImpl::mixerChannelOf(const std::string& name) const {
  return mappedMixerName(context_.mixerMapping, name);
}

// Two consecutive ids are assigned even when the right side has no mixer channel, so an id of 10
// gives left 10 and right 11 for every collect bus.
std::int32_t CollectBusImpl::assignPatchSourceIds(std::int32_t id) {
  PatchSourcesImpl& sources = patchSourceItems();
  sources.assignCoreId(id, "Bus Out L", mixerChannelOf(getName()));
  const std::string right = (numbered_ || centreCollect_) ? std::string() : mixerChannelOf(getName() + " R");
  return sources.assignCoreId(id + 1, "Bus Out R", right);
}

void CollectBusImpl::watch(Target& target, const std::string& channel) {
  const mixer::Mixer* mixer = context_.mixerMapping.mixer;
  mixer::Channel* found = mixer != nullptr ? const_cast<mixer::Mixer*>(mixer)->channels().lookup(channel) : nullptr;
  // A missing mixer or channel leaves the target's watched pointer null, which the destructor and
  // watchedChannels() take as not in use.
  if (found == nullptr) return;
  target.channel = channel;
  target.watched = &found->getAttributes().find("Last Attached Channel");
  target.out = &found->functions().find("Bus").parameters().find("Out").getAttributes().find("AudioValue");
  // Registered last, so that the output pointer is set before attributeChanged() can need it.
  target.watched->addEventSink(this);
}

std::int32_t CollectBusImpl::allocateParameterWords(std::int32_t word) {
  if (numbered_) {
    const auto n = static_cast<std::int32_t>(collectNumber_);
    const auto m = static_cast<std::int32_t>(context_.mixerMapping.busChannels().size()) / 2;
    // Both collect buses of a pair watch the even channel: 1 as its right target, 2 as its left,
    // each on "2 Bus". The upper target lies half the bus list higher: with 48 buses m is 24, so
    // collect 1 watches "25 Bus" and collect 2 "26 Bus".
    if (n % 2 == 0) {
      watch(left_, std::to_string(n) + " Bus");
    } else {
      watch(right_, std::to_string(n + 1) + " Bus");
    }
    watch(upper_, std::to_string(m + n) + " Bus");
  }
  return parameterItems().assignOffsets(word);
}

std::vector<std::string> CollectBusImpl::watchedChannels() const {
  std::vector<std::string> names;
  for (const Target* target : {&left_, &right_, &upper_}) {
    if (target->watched != nullptr) names.push_back(target->channel);
  }
  return names;
}

// Looks the id up on each change instead of caching it, so assignPatchSourceIds() has to run
// before the first attachment event.
std::int32_t CollectBusImpl::coreId(const char* patchSource) {
  return patchSources().find(patchSource).getAttributes().find("Core Id").getValueAsLong();
}

void CollectBusImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  const bool attached = attribute.getValueAsItemReference().getItem() != nullptr;
  // Targets are told apart by the attribute's address; an unused target has a null pointer and
  // never matches.
  if (&attribute == left_.watched) {
    // Together with the right branch this shares one channel between two collect buses. When "2
    // Bus" is attached, collect 1 writes its right id; when it is detached, collect 2 writes its
    // left id. Each stays silent in the other case, so they don't overwrite each other.
    if (!attached) left_.out->setValue(coreId("Bus Out L"));
  } else if (&attribute == right_.watched) {
    if (attached) right_.out->setValue(coreId("Bus Out R"));
  } else if (&attribute == upper_.watched) {
    // No other branch covers the detached state of this channel, so it is written here as -1, no
    // source.
    upper_.out->setValue(attached ? coreId("Bus Out R") : std::int32_t{-1});
  }
}

}  // namespace core
