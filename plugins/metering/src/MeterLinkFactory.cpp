/*
 * Turns the two configuration documents into unbound prototype links, then hands out bound copies
 * of them. The constructor reads the kinds first, because readLink looks up each link's type among
 * them, and files each prototype under its channel type. The two instantiate calls pick a key from
 * a channel or effect, and the shared instantiate clones, binds and appends what that key holds.
 * After construction the prototypes are only read, so one factory serves any number of channels.
 */
#include "MeterLinkFactory.h"

#include <utility>

#include "MeterLinkKinds.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "xml/Document.h"
#include "xml/Exceptions.h"
#include "xml/Node.h"
#include "zelk/Exception.h"

namespace metering {

namespace meterreading {

void refuse(const std::string& link, const std::wstring& why) {
  plat::debugOutput(L"Metering: the meter link \"" + plat::fromUtf8(link) + L"\" is refused: " + why + L"\n");
}

// A missing element ends in the xml::NotFoundException that the constructor catches, so this suits
// required elements only; optional ones are tested with hasNode first.
std::string text(const xml::Node& node, const char* element) { return node.findNode(element)->getTextNarrow(); }

}  // namespace meterreading

std::map<std::string, MeterLinkType> readMeterLinkTypes(const xml::Document& document) {
  std::map<std::string, MeterLinkType> types;
  const auto nodes = document.findNodes(L"MeterLinkTypes/MeterLinkType");
  for (std::int32_t i = 0; i < nodes->getCount(); ++i) {
    const auto node = nodes->getAt(i);
    MeterLinkType type;
    type.name = meterreading::text(*node, "Name");
    if (node->hasNode("Table")) type.table = meterreading::text(*node, "Table");
    if (node->hasNode("DecayRate")) type.decayRate = node->findNode("DecayRate")->getValueAsDouble();
    if (node->hasNode("MeterType")) type.meterType = meterreading::text(*node, "MeterType");
    // The key is copied from type.name before the move empties the rest, since a pair builds its
    // first member first. emplace leaves an existing entry alone, which keeps the first kind of a
    // repeated name.
    types.emplace(type.name, std::move(type));
  }
  return types;
}

MeterLinkFactory::MeterLinkFactory(tables::Tables& tables, zelk::Attribute* holdTime, const MeterClock& clock,
                                   const xml::Document* meters, const xml::Document* linkTypes)
    : tables_(tables), holdTime_(holdTime), clock_(clock) {
  // One try spans both documents: an element missing among the kinds also skips the meters
  // document and leaves no prototypes, while one missing among the meters keeps those made so far.
  try {
    // Without a kinds document the map is empty, so each configured link is then refused for its
    // unknown type.
    const std::map<std::string, MeterLinkType> types =
        linkTypes != nullptr ? readMeterLinkTypes(*linkTypes) : std::map<std::string, MeterLinkType>{};
    if (meters != nullptr) read(*meters, types);
  } catch (const xml::NotFoundException& missing) {
    plat::debugOutput(L"Metering: the meter configuration ends early: " + missing.getMessage() + L"\n");
  }
}

void MeterLinkFactory::read(const xml::Document& meters, const std::map<std::string, MeterLinkType>& types) {
  const auto channelTypes = meters.findNode(L"ChannelTypes")->findNodes("ChannelType");
  for (std::int32_t i = 0; i < channelTypes->getCount(); ++i) {
    const auto channelType = channelTypes->getAt(i);
    const std::string name = meterreading::text(*channelType, "Name");
    const auto links = channelType->findNodes("MeterLinks/MeterLink");
    for (std::int32_t j = 0; j < links->getCount(); ++j)
      readLink(name, *links->getAt(j), types);
  }
}

void MeterLinkFactory::readLink(const std::string& channelType, const xml::Node& link,
                                const std::map<std::string, MeterLinkType>& types) {
  LinkConfiguration configuration;
  // These three are read before the type is looked up, so a missing one ends the whole reading,
  // whereas an unknown type costs only this link.
  configuration.name = meterreading::text(link, "Name");
  configuration.target = meterreading::text(link, "Target");
  const std::string typeName = meterreading::text(link, "Type");
  const auto type = types.find(typeName);
  if (type == types.end()) {
    meterreading::refuse(configuration.name, L"no link type \"" + plat::fromUtf8(typeName) + L"\"");
    return;
  }
  // A selection path takes precedence: "Function" and "Source" are then not read and may be
  // absent.
  if (link.hasNode("SourceSelection")) {
    configuration.selectionPath = meterreading::text(link, "SourceSelection");
    const auto sources = link.findNodes("Sources/Source");
    for (std::int32_t i = 0; i < sources->getCount(); ++i) {
      const auto source = sources->getAt(i);
      // Both lists grow together, so the same index in each names one selectable source.
      configuration.selectionParameters.push_back(meterreading::text(*source, "Parameter"));
      configuration.selectionFunctions.push_back(meterreading::text(*source, "Function"));
    }
  } else {
    configuration.function = meterreading::text(link, "Function");
    configuration.source = meterreading::text(link, "Source");
  }
  // The configuration is moved away here and must not be used afterwards. Entries of one key keep
  // their insertion order in a multimap, which gives the file order that prototypes() promises.
  std::unique_ptr<MeterLink> prototype = makePrototype(type->second, std::move(configuration));
  if (prototype != nullptr) prototypes_.emplace(channelType, std::move(prototype));
}

// Checks a kind before any link is built, because the constructors of the table-reading kinds use
// the table without a null test. The checks return at the first failure, so a link is traced as
// refused once.
std::optional<LinkSettings> linkSettingsFor(const MeterLinkType& type, tables::Tables& tables,
                                            zelk::Attribute* holdTime, const MeterClock& clock,
                                            const std::string& link) {
  const std::string& word = type.classWord();
  LinkSettings settings;
  settings.decayRate = type.decayRate;
  settings.holdTime = holdTime;
  settings.clock = &clock;
  // A table named by a kind that reads none is ignored, and settings.table stays null.
  if (meterKindReadsTable(word)) {
    if (type.table.empty()) {
      meterreading::refuse(link, L"its link type \"" + plat::fromUtf8(type.name) + L"\" names no table");
      return std::nullopt;
    }
    try {
      settings.table = tables.getTable(type.table);
    } catch (const zelk::NotFoundException&) {
      meterreading::refuse(link, L"no table \"" + plat::fromUtf8(type.table) + L"\"");
      return std::nullopt;
    }
  }
  // Only the presence of a rate is checked. A rate of 0 passes, and the decaying link turns it
  // into a step of 1 ms.
  if (meterKindDecays(word) && !type.decayRate) {
    meterreading::refuse(link, L"its link type \"" + plat::fromUtf8(type.name) + L"\" has no decay rate");
    return std::nullopt;
  }
  return settings;
}

std::unique_ptr<MeterLink> MeterLinkFactory::makePrototype(const MeterLinkType& type,
                                                           LinkConfiguration configuration) const {
  const std::optional<LinkSettings> settings = linkSettingsFor(type, tables_, holdTime_, clock_, configuration.name);
  if (!settings) return nullptr;
  // Read before the call, because the order in which arguments are evaluated is unspecified and
  // the move could empty the path first.
  const bool selection = !configuration.selectionPath.empty();
  return makeMeterLink(type.classWord(), selection, std::move(configuration), *settings);
}

// The pointers stay owned by the factory and are valid only as long as it lives.
std::vector<const MeterLink*> MeterLinkFactory::prototypes(const std::string& channelType) const {
  std::vector<const MeterLink*> found;
  const auto [begin, end] = prototypes_.equal_range(channelType);
  for (auto it = begin; it != end; ++it)
    found.push_back(it->second.get());
  return found;
}

// An exception from bind() passes through to the caller; links bound earlier in the loop stay in
// both lists.
void MeterLinkFactory::instantiate(const std::string& key, const BindPlace& place, const std::string& owner,
                                   MeterLinks& all, std::vector<MeterLink*>& ticking) const {
  const auto [begin, end] = prototypes_.equal_range(key);
  for (auto it = begin; it != end; ++it) {
    std::unique_ptr<MeterLink> link = it->second->clone();
    // A link that fails to bind is destroyed on leaving this iteration, which also undoes the
    // subscriptions it had made.
    if (!link->bind(place)) {
      // The names come from the prototype, since binding can change the copy's target: a stereo
      // link appends " Left" or " Right" to it.
      plat::debugOutput(L"Metering: the link \"" + plat::fromUtf8(it->second->name()) + L"\" of \"" +
                        plat::fromUtf8(owner) + L"\" is dropped: its strip lacks the meter \"" +
                        plat::fromUtf8(it->second->targetName()) + L"\" (or its peak)\n");
      continue;
    }
    // The plain pointer is taken before ownership moves to all. It survives growth of that vector,
    // as only the unique_ptr moves, but an entry of ticking must go no later than its owner in
    // all.
    if (link->needsTick()) ticking.push_back(link.get());
    all.push_back(std::move(link));
  }
}

void MeterLinkFactory::instantiateForChannel(zelk::Plugins& host, MeterLinks& all, mixer::Channel& channel,
                                             virtualdesk::Strip& strip, mixer::Channel& partnerChannel,
                                             virtualdesk::Strip& partnerStrip, std::vector<MeterLink*>& ticking) const {
  std::string key = plat::toUtf8(channel.getAttributes().find("Type").getValueAsString());
  // Prototypes configured under "Master" itself are therefore not reached from here.
  if (key == "Master") key = "Mix";
  const BindPlace place{&host, channel.functions(), strip.meters(), &channel, &strip, &partnerChannel, &partnerStrip};
  instantiate(key, place, channel.getName(), all, ticking);
}

void MeterLinkFactory::instantiateForEffect(MeterLinks& all, mixer::Effect& effect, virtualdesk::Effect& virtualEffect,
                                            std::vector<MeterLink*>& ticking) const {
  if (effect.getAttributes().find("Type").getValueAsString() != L"DynamicEQ") return;
  // Channel, strip and both partners stay null for an effect, so a kind configured under
  // "DynamicEQ" must bind without them; the stereo kinds use them.
  const BindPlace place{nullptr, effect.functions(), virtualEffect.meters()};
  instantiate("DynamicEQ", place, effect.getName(), all, ticking);
}

}  // namespace metering
