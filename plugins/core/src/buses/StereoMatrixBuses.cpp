/*
 * Builds the inputs of the stereo-matrix buses: a bus picks a behaviour by its "Type", finds its
 * target mixer channels, and lets the behaviour call the add methods to append nodes. Control
 * starts in allocateParameterWords, which resolves the targets, wires, and then assigns word
 * offsets, in that order. The add methods share the target names, channel and functions stored by
 * setTargets, so they depend on it having run. Appending goes strictly in threes, one selector and
 * two legs, with placeholder nodes wherever a channel, a right target or a list entry is absent.
 */
#include "buses/StereoMatrixBuses.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "Mappings.h"
#include "buses/StereoMatrixNodes.h"

namespace core {
namespace {

// Compares whole strings, so a "Type" with an extra suffix does not match a shorter entry; each
// width variant has to be listed by itself.
bool oneOf(const std::wstring& type, std::initializer_list<const wchar_t*> names) {
  return std::any_of(names.begin(), names.end(), [&](const wchar_t* name) { return type == name; });
}

}  // namespace

// The tests run in order and the first match wins, so a name with both "Solo" and "Master LR" gets
// the solo pair. An empty second name means the bus has no right target, which setTargets turns
// into null right functions.
std::pair<std::string, std::string> stereoMatrixTargets(const std::string& busName) {
  if (nameContains(busName, "Solo")) return {"Solo L", "Solo R"};
  if (nameContains(busName, "Master LR")) return {"Mix L", "Mix R"};
  if (nameContains(busName, "Master C")) return {"Mix C", ""};
  std::uint32_t n = 0;
  // Reads only the leading digits and stops at the first other character: "12 Mix 3" gives n = 12
  // and the target "12 Bus". The cast to unsigned char is needed because isdigit is undefined for
  // negative char values.
  for (const char c : busName) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) break;
    n = n * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return {std::to_string(n) + " Bus", ""};
}

// Matches the full model name, so "Ke1k" gives 8 and "Ke1" gives 16 although one begins with the
// other. A new model needs a row here, or its mix inputs get no contribution source.
std::uint32_t stereoMatrixSourceCount(const std::string& model) {
  struct Row {
    std::initializer_list<const char*> models;
    std::uint32_t count;
  };
  static const std::array<Row, 6> rows{{{{"Di6", "Ta6r", "Ke7k"}, 32},
                                         {{"Zo4", "Ze4v", "Ke5k", "Ke3k"}, 24},
                                         {{"Ta2", "Ru2r"}, 32},
                                         {{"De2d"}, 16},
                                         {{"Ke1k"}, 8},
                                         {{"Ke1"}, 16}}};
  for (const Row& row : rows) {
    for (const char* name : row.models) {
      if (model == name) return row.count;
    }
  }
  return 0;
}

// Maps one run of inputs onto the sources twice, first as left sides and then as right sides. With
// first = 1 and count = 24, k = 6 gives "Source 6" at -1, k = 30 gives "Source 6" at 1, and k = 49
// gives an empty name at -1.
MixInputSource mixInputSource(std::int32_t k, std::uint32_t first, std::uint32_t count) {
  // The count test makes every k miss when the model is unknown; otherwise first = 0 and count = 0
  // would let k = 0 through as "Source 0".
  const auto inRange = [&](std::int64_t n) { return count != 0 && n >= first && n <= count; };
  if (inRange(k)) return {"Source " + std::to_string(k), -1};
  // Widened to 64 bits before subtracting, so a k below count becomes a negative number that fails
  // the range test instead of wrapping to a large unsigned one.
  const std::int64_t m = std::int64_t{k} - count;
  if (inRange(m)) return {"Source " + std::to_string(m), 1};
  return {"", -1};
}

// ---- the stereo-matrix bus ------------------------------------------------------------

StereoMatrixBusImpl::StereoMatrixBusImpl(const std::string& name, CoreContext& context)
    : MonoBusImpl(name, context), sourceCount_(stereoMatrixSourceCount(context.mixerMapping.modelName)) {
  // Sources are numbered from 1. An unknown model leaves both bounds at 0, which mixInputSource
  // treats as an empty range.
  firstSource_ = sourceCount_ != 0 ? 1 : 0;
}

// The three lists are disjoint, so their order does not matter. With a "Type" outside them
// setBehaviour is not called, and allocateParameterWords later asks for a behaviour that was not
// set here.
void StereoMatrixBusImpl::chooseBehaviour() {
  const std::wstring& type = getAttributes().find("Type").getValueAsString();
  if (oneOf(type, {L"StereoMatrixMixLo", L"StereoMatrixMixHi", L"StereoMatrixMix", L"StereoMatrixMix128",
                   L"StereoMatrixMix64"})) {
    setBehaviour(&stereoMatrixMixBusBehaviour());
  } else if (oneOf(type, {L"StereoMatrixSoloLo", L"StereoMatrixSoloHi", L"StereoMatrixSolo",
                          L"StereoMatrixSolo128_32", L"StereoMatrixSolo64_32"})) {
    setBehaviour(&stereoMatrixSoloBusBehaviour());
  } else if (oneOf(type, {L"StereoMatrixMasterLo", L"StereoMatrixMasterHi", L"StereoMatrixMaster",
                          L"StereoMatrixMaster128_32", L"StereoMatrixMaster64_32"})) {
    setBehaviour(&stereoMatrixMasterBusBehaviour());
  }
}

// The left channel's functions also become the bus's own mixer functions, so the two are set or
// null together; addMixInputs and addSystemInputs rely on that when they check one and use the
// other. The right side keeps only its functions, and an empty right name is never looked up.
void StereoMatrixBusImpl::setTargets(const std::string& left, const std::string& right) {
  leftTargetName_ = left;
  rightTargetName_ = right;
  mixer::Mixer* mixer = context_.mixerMapping.mixer;
  leftTargetChannel_ = mixer != nullptr ? mixer->channels().lookup(left) : nullptr;
  setMixerFunctions(leftTargetChannel_ != nullptr ? &leftTargetChannel_->functions() : nullptr);
  mixer::Channel* rightChannel = (mixer != nullptr && !right.empty()) ? mixer->channels().lookup(right) : nullptr;
  rightTargetFunctions_ = rightChannel != nullptr ? &rightChannel->functions() : nullptr;
}

// Virtual, so a derived bus can choose other targets while allocateParameterWords keeps its
// sequence.
void StereoMatrixBusImpl::resolveTargets() {
  const auto [left, right] = stereoMatrixTargets(getName());
  setTargets(left, right);
}

std::int32_t StereoMatrixBusImpl::allocateParameterWords(std::int32_t word) {
  // Must come before the wiring: the add methods read the target names and channels while they
  // build nodes, and would otherwise see empty names and null pointers.
  resolveTargets();
  // The behaviour appends the nodes here, so it has to finish before offsets are assigned to the
  // parameters below.
  requireBehaviour().wire(*this, context_.mixerMapping);
  // Plainly, never through the mixer mapping of the bus's "Type": packed
  // that way every selector would stay unbound, without a core value, and
  // the first update would throw. The level nodes find their mixer sources
  // by their own names either way.
  return parameterItems().assignOffsets(word);
}

std::int32_t StereoMatrixBusImpl::assignPatchSourceIds(std::int32_t id) {
  return patchSourceItems().assignCollectCoreIds(id, context_.coreMapping.collectNodeName(getName()));
}

// Uses two consecutive ids, id for the left output and id + 1 for the right, and returns what the
// second assignment returns. The mixer names come from the bus name plus " L" and " R", not from
// the resolved targets.
std::int32_t StereoMatrixNoCollectBusImpl::assignPatchSourceIds(std::int32_t id) {
  PatchSourcesImpl& sources = patchSourceItems();
  const CoreToMixerMapping& mapping = context_.mixerMapping;
  sources.assignCoreId(id, "Bus Out L", mappedMixerName(mapping, getName() + " L"));
  return sources.assignCoreId(id + 1, "Bus Out R", mappedMixerName(mapping, getName() + " R"));
}

// ---- triples ----------------------------------------------------------------------------

void StereoMatrixBusImpl::addDummyTriples(std::int32_t first, std::int32_t count) {
  for (std::int32_t j = first; j < first + count; ++j) {
    const std::string number = std::to_string(j);
    append(std::make_unique<EmptySourceSelectorNode>(number + " Dummy Selector", context_));
    append(std::make_unique<EmptyAssignNode>(number + " Dummy L Level", context_));
    append(std::make_unique<EmptyAssignNode>(number + " Dummy R Level", context_));
  }
}

// Positions from and to are 1-based and inclusive, so from must be at least 1 because the list is
// read at k - 1. For from = 1, to = 8 and five channels, it makes real triples 1 to 5 and then
// three dummies numbered 5, 6 and 7. A list that ends before from yields only dummies. The
// callback must append exactly three nodes, or the padding no longer adds up to the configured
// range.
template <class AddTriple>
void StereoMatrixBusImpl::addTriples(const ChannelList& channels, std::int32_t from, std::int32_t to,
                                     AddTriple addTriple) {
  const std::int32_t count = to - from + 1;
  // Cuts the range at the end of the list, which keeps the index below in bounds; what is cut off
  // is made up by the dummies after the loop.
  const std::int32_t last = std::min(static_cast<std::int32_t>(channels.size()), to);
  std::int32_t real = 0;
  for (std::int32_t k = from; k <= last; ++k, ++real) {
    // The side alternates with the list position: odd positions are left.
    addTriple(*channels[static_cast<std::size_t>(k - 1)], k, k % 2 == 1 ? -1 : 1);
  }
  addDummyTriples(real, count - real);
}

void StereoMatrixBusImpl::addMasterInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) {
  // "Mix C" has a single leg and an empty right target name. Its left node therefore gets position
  // 0 instead of -1, and an empty node takes the right leg's place to keep three nodes per triple.
  const bool centre = leftTargetName_ == "Mix C";
  addTriples(channels, from, to, [&](mixer::Channel& channel, std::int32_t n, std::int32_t side) {
    const std::string number = std::to_string(n);
    append(std::make_unique<ChannelSourceSelectorNode>(number + " Input Selector", context_, channel.functions(),
                                                       "Channel Sources", "Post Fader"));
    append(std::make_unique<StereoMatrixAssignNodeInputMaster>(number + " L Level", context_, leftTargetName_,
                                                               channel, side, centre ? 0 : -1));
    if (centre) {
      append(std::make_unique<EmptyAssignNode>(number + " R Level (Dummy)", context_));
    } else {
      append(std::make_unique<StereoMatrixAssignNodeInputMaster>(number + " R Level", context_, rightTargetName_,
                                                                 channel, side, 1));
    }
  });
}

void StereoMatrixBusImpl::addMixInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) {
  // Without the bus's mixer channel there is no format and no contribution
  // to follow: the range keeps its words as dummies.
  if (mappedMixerName(context_.mixerMapping, leftTargetName_).empty() || leftTargetChannel_ == nullptr) {
    addDummyTriples(0, to - from + 1);
    return;
  }
  // The dereference holds because the check above ensured a left channel, and setTargets stores
  // that channel's functions along with it.
  mixer::Parameters& bus = mixerFunctions()->find("Bus").parameters();
  // Returns the address of the live attribute, not its value: the mix legs watch these attributes
  // and choose their gain stages again when one changes.
  const auto value = [&](const char* name) { return &bus.find(name).getAttributes().find("AudioValue"); };
  const StereoMixBusFormat format{value("Format48"), value("Type"), value("Follow Channel Pan")};
  const CoreToCoreMapping& coreMapping = context_.coreMapping;
  // Every channel's selector reads the same assign parameter of this bus.
  const HeldName& pointPosition = context_.routeNames.held(leftTargetName_, RouteName::PointPosition);
  // The side by list position is ignored here; the side comes from mixInputSource, which splits
  // the inputs into two halves instead of alternating them.
  addTriples(channels, from, to, [&](mixer::Channel& channel, std::int32_t k, std::int32_t) {
    const MixInputSource source = mixInputSource(k, firstSource_, sourceCount_);
    // Every such bus names these nodes alike: the names are held once.
    const MixInputNames::Names& names = context_.mixInputNames.of(channel.getName());
    append(std::make_unique<BusContributionSourceSelectorNode>(names.selector, context_, *format.type,
                                                               channel.functions(), *mixerFunctions(), pointPosition,
                                                               source.name, source.side, coreMapping));
    // The left leg is built first with no partner, then passed to the right leg, which can take
    // over the attributes it has already found for the same channel instead of searching again.
    // The order -1, 1 is therefore needed, not only for the word layout.
    const StereoMatrixAssignNodeInputMix* left = nullptr;
    for (const std::int32_t target : {-1, 1}) {
      auto leg = std::make_unique<StereoMatrixAssignNodeInputMix>(
          target < 0 ? names.left : names.right, context_, leftTargetName_, channel, *leftTargetChannel_, 2 * target,
          target, format, source.name, source.side, coreMapping, left);
      // Taken before the move: append receives ownership of the node, but the node itself stays at
      // the same address, so the pointer remains usable for the right leg.
      left = leg.get();
      append(std::move(leg));
    }
  });
}

// Both legs follow the same channel with the same side and differ in target name and position.
// There is no centre case, since solo buses resolve to a left and a right target.
void StereoMatrixBusImpl::addSoloInputs(const ChannelList& channels, std::int32_t from, std::int32_t to) {
  addTriples(channels, from, to, [&](mixer::Channel& channel, std::int32_t n, std::int32_t side) {
    const std::string number = std::to_string(n);
    append(std::make_unique<ChannelSourceSelectorNode>(number + " Input Selector", context_, channel.functions(),
                                                       "Solo", "Patch Source"));
    append(std::make_unique<StereoMatrixAssignNodeInputSolo>(number + " L Level", context_, leftTargetName_, channel,
                                                             side, -1));
    append(std::make_unique<StereoMatrixAssignNodeInputSolo>(number + " R Level", context_, rightTargetName_, channel,
                                                             side, 1));
  });
}

// Names are built from the channel and the source parameter instead of the list number, so wiring
// the same channel for two different parameters gives distinct nodes. Both legs follow the one
// "Dynamics Solo" switch of the channel and turn on and off together.
void StereoMatrixBusImpl::addSideChainInputs(const ChannelList& channels, std::int32_t from, std::int32_t to,
                                             const std::string& sourceParameter) {
  addTriples(channels, from, to, [&](mixer::Channel& channel, std::int32_t, std::int32_t) {
    const std::string base = channel.getName() + " " + sourceParameter + " SideChain";
    append(std::make_unique<ChannelSourceSelectorNode>(base + " Input Selector", context_, channel.functions(),
                                                       "Channel Sources", sourceParameter));
    for (const char* leg : {" L Level", " R Level"}) {
      append(std::make_unique<OnOffAssignNode>(base + leg, context_, channel.functions(), "Dynamics", "Dynamics Solo"));
    }
  });
}

// Follows the pattern of addMasterInputs, including the centre case, but reads "Bus Out" and gives
// each leg a fixed side instead of one taken from the list position.
void StereoMatrixBusImpl::addBusFeeds(const ChannelList& buses, std::int32_t from, std::int32_t to) {
  const bool centre = leftTargetName_ == "Mix C";
  addTriples(buses, from, to, [&](mixer::Channel& channel, std::int32_t n, std::int32_t) {
    const std::string number = std::to_string(n);
    append(std::make_unique<ChannelSourceSelectorNode>(number + " Bus Input Selector", context_, channel.functions(),
                                                       "Bus Out", "Bus Out"));
    append(std::make_unique<BusAssignNodeMixMaster>(number + " Bus L Level", context_, leftTargetName_, channel, -1,
                                                    centre ? 0 : -1));
    if (centre) {
      append(std::make_unique<EmptyAssignNode>(number + " Bus R Level (Dummy)", context_));
    } else {
      append(std::make_unique<BusAssignNodeMixMaster>(number + " Bus R Level", context_, rightTargetName_, channel, 1,
                                                      1));
    }
  });
}

// No side is passed because the leg node works it out from the bus channel's width: 1 is treated
// as mono, 2 as a left side and other values as a right side.
void StereoMatrixBusImpl::addBusSolos(const ChannelList& buses, std::int32_t from, std::int32_t to) {
  addTriples(buses, from, to, [&](mixer::Channel& channel, std::int32_t n, std::int32_t) {
    const std::string number = std::to_string(n);
    append(std::make_unique<ChannelSourceSelectorNode>(number + " Bus Input Selector", context_, channel.functions(),
                                                       "Solo", "Patch Source"));
    append(std::make_unique<StereoMatrixAssignNodeMixSolo>(number + " Bus L Level", context_, leftTargetName_, channel,
                                                           -1));
    append(std::make_unique<StereoMatrixAssignNodeMixSolo>(number + " Bus R Level", context_, rightTargetName_,
                                                           channel, 1));
  });
}

// ---- counted triples --------------------------------------------------------------------

void StereoMatrixBusImpl::addDynamicEqSideChains(std::int32_t count) {
  for (std::int32_t i = 1; i <= count; ++i) {
    mixer::Effect& effect = context_.mixerMapping.effect(std::to_string(i) + " DynamicEQ");
    for (std::int32_t band = 1; band <= 4; ++band) {
      const std::string b = std::to_string(band);
      const std::string base = std::to_string(i) + " DynamicEQ SideChain " + b;
      const std::string onOff = "DEQ" + b + " SC Solo";
      append(std::make_unique<EffectSourceSelectorNode>(base + " Input Selector", context_, effect, "Solo Band " + b));
      append(std::make_unique<OnOffAssignNode>(base + " L Level", context_, effect.functions(), "DynamicEQ", onOff));
      // Both legs read the effect's switch, so the right target's functions serve only as a sign
      // that the bus has a right leg; without one a plain feed node holds the place.
      if (rightTargetFunctions_ != nullptr) {
        append(std::make_unique<OnOffAssignNode>(base + " R Level", context_, effect.functions(), "DynamicEQ", onOff));
      } else {
        append(std::make_unique<FeedNode>(base + " R Level", context_));
      }
    }
  }
}

void StereoMatrixBusImpl::addMasterSolos(const ChannelList&, std::int32_t count) {
  for (std::int32_t i = 1; i <= count; ++i) {
    const std::string base = std::to_string(i) + " DUMMY MasterSolo";
    append(std::make_unique<EmptySourceSelectorNode>(base + " Input Selector", context_));
    append(std::make_unique<FeedNode>(base + " L Level", context_));
    append(std::make_unique<FeedNode>(base + " R Level", context_));
  }
}

// Shared by the three public variants, which differ only in what the legs follow. Numbering starts
// at 0, unlike the triples made from lists, and each path through the loop appends exactly three
// nodes.
void StereoMatrixBusImpl::addSystemInputs(std::int32_t count, const SystemInput& input, SystemLegs legs) {
  for (std::int32_t t = 0; t < count; ++t) {
    const std::string base = input.prefix + " " + std::to_string(t);
    mixer::Functions* left = mixerFunctions();
    // Without the left target's functions there is no switch to follow, so the triple is made of
    // placeholders. This path does not touch input.module; the path below dereferences it, so a
    // bus with a mixer channel needs a module that is not null.
    if (left == nullptr) {
      const std::string suffix = " " + input.function + " " + input.switchParameter + " Dummy";
      append(std::make_unique<EmptySourceSelectorNode>(base + " Input Selector Dummy", context_));
      append(std::make_unique<FeedNode>(base + " L Level" + suffix, context_));
      append(std::make_unique<FeedNode>(base + " R Level" + suffix, context_));
      continue;
    }
    append(std::make_unique<SystemModuleSourceSelectorNode>(base + " Input Selector", context_, *input.module,
                                                            input.moduleParameter));
    // Mix legs both belong to the left target channel and are told apart by side alone. That
    // channel is not null here, because its functions were found above.
    if (legs == SystemLegs::Mix) {
      for (const std::int32_t side : {-1, 1}) {
        append(std::make_unique<OnOffStereoMatrixAssignNode>(base + (side < 0 ? " L Level" : " R Level"), context_,
                                                             *leftTargetChannel_, side, input.function,
                                                             input.switchParameter));
      }
      continue;
    }
    append(std::make_unique<OnOffAssignNode>(base + " L Level", context_, *left, input.function, input.switchParameter));
    // A matrix's legs both follow its one channel; a master's right leg its
    // right channel, when the bus has one.
    mixer::Functions* right = legs == SystemLegs::Matrix ? left : rightTargetFunctions_;
    if (right != nullptr) {
      append(std::make_unique<OnOffAssignNode>(base + " R Level", context_, *right, input.function,
                                               input.switchParameter));
    } else {
      append(std::make_unique<FeedNode>(base + " R Level", context_));
    }
  }
}

void StereoMatrixBusImpl::addMasterSystemInputs(std::int32_t count, const SystemInput& input) {
  addSystemInputs(count, input, SystemLegs::Master);
}

void StereoMatrixBusImpl::addMatrixSystemInputs(std::int32_t count, const SystemInput& input) {
  addSystemInputs(count, input, SystemLegs::Matrix);
}

void StereoMatrixBusImpl::addMixSystemInputs(std::int32_t count, const SystemInput& input) {
  addSystemInputs(count, input, SystemLegs::Mix);
}

// ---- the matrix of the smallest model ------------------------------------------------------

void StereoMatrixMatrixKe1BusImpl::chooseBehaviour() {
  if (getAttributes().find("Type").getValueAsString() == L"StereoMatrixMatrixKe1") {
    setBehaviour(&stereoMatrixMatrixBusKe1Behaviour());
  }
}

// The empty right name leaves the right functions null; addMatrixSources takes both legs from the
// one matrix channel instead.
void StereoMatrixMatrixKe1BusImpl::resolveTargets() { setTargets(getName(), ""); }

void StereoMatrixMatrixKe1BusImpl::addMatrixSources(std::int32_t count) {
  if (leftTargetChannel() == nullptr) {
    addDummyTriples(0, count);
    return;
  }
  mixer::Channel& matrix = *leftTargetChannel();
  // Sources count from 1, and the leg nodes look up "Source 1" to "Source <count>" in the
  // channel's "Matrix" function as they are constructed, so count has to fit the sources that
  // function carries.
  for (std::int32_t d = 1; d <= count; ++d) {
    const std::string number = std::to_string(d);
    const std::string source = "Source " + number;
    append(std::make_unique<ChannelSourceSelectorNode>(number + " Input Selector", context_, matrix.functions(),
                                                       "Matrix", source));
    // The two legs differ only in side. When the matrix channel's "Width" is 1, the left one (-1)
    // passes the source without pan gain and the right one (1) is silent.
    append(std::make_unique<StereoMatrixContributionNodeKe1MatrixSource>(number + " L Level", context_, source, matrix,
                                                                         -1));
    append(std::make_unique<StereoMatrixContributionNodeKe1MatrixSource>(number + " R Level", context_, source, matrix,
                                                                         1));
  }
}

}  // namespace core
