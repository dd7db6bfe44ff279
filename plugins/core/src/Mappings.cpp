/*
 * Reads the two mapping files into tables keyed by name and answers look-ups from them against the
 * mixer tree and the core's own tree. Both initialise() methods load a document through the Xml
 * service and pass it to read(), which fills the parameter and channel tables with the shared
 * helpers at the top. Until then the table look-ups give an empty name or null. Mixer channels of
 * a type and collect buses are gathered on first demand and kept as plain pointers, so the trees
 * must be complete before the first request and must outlive the mapping.
 */
#include "Mappings.h"

#include <memory>
#include <optional>
#include <utility>

#include "platform/text.h"
#include "status/Status.h"
#include "xml/Document.h"
#include "xml/Node.h"
#include "xml/ZelkXml.h"
#include "zelk/Attribute.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/PluginService.h"
#include "zelk/Plugins.h"

namespace core {
namespace {

std::string textOf(const xml::Node& parent, const char* child) {
  return plat::narrowLow8(parent.findNode(child)->getText());
}

// The child's text when the child exists, else the default.
std::string optionalTextOf(const xml::Node& parent, const char* child, const char* fallback) {
  // The check comes first because a missing optional element is normal here, while findNode is
  // used for elements that have to exist. An element that is present but empty gives an empty
  // string, not the fallback.
  if (!parent.hasNode(child)) return fallback;
  return plat::narrowLow8(parent.findNode(child)->getText());
}

// A core parameter and what it maps to.
template <class Link>
using Entry = std::pair<std::string, Link>;

// The sections "ParameterMappings" below the root by their "CoreFunction"
// (the first section of a function counts), in each its entries
// "ParameterMapping" by their core parameter (the first entry counts);
// readEntry gives an entry, or nothing to skip an incomplete one.
template <class Table, class ReadEntry>
std::map<std::string, Table> readParameterSections(const xml::Node& root, ReadEntry readEntry) {
  using Link = typename Table::mapped_type;
  std::map<std::string, Table> tables;
  const auto sections = root.findNodes("ParameterMappings");
  for (std::int32_t i = 0; i < sections->getCount(); ++i) {
    const auto section = sections->getAt(i);
    // try_emplace creates the table before any entry is read. A function whose entries are all
    // skipped therefore still has an empty table, and parameterMapping() returns a pointer to that
    // rather than null.
    const auto [table, inserted] = tables.try_emplace(textOf(*section, "CoreFunction"));
    // A second section for the same function is dropped whole; its entries are not merged into the
    // first.
    if (!inserted) continue;
    const auto entries = section->findNodes("ParameterMapping");
    for (std::int32_t k = 0; k < entries->getCount(); ++k) {
      std::optional<Entry<Link>> entry = readEntry(*entries->getAt(k));
      if (entry) table->second.try_emplace(std::move(entry->first), std::move(entry->second));
    }
  }
  return tables;
}

// Both mapping files share this layout and differ only in the element that holds the target, so
// the caller passes its name. The first entry for a core channel wins, and an empty target is
// stored as it stands, since mixerChannelName() tells it apart from an unlisted channel.
ChannelMappingTable readChannelMappings(const xml::Node& root, const char* targetElement) {
  ChannelMappingTable table;
  const auto section = root.findNode("ChannelMappings");
  const auto entries = section->findNodes("ChannelMapping");
  for (std::int32_t i = 0; i < entries->getCount(); ++i) {
    const auto entry = entries->getAt(i);
    table.try_emplace(textOf(*entry, "CoreChannel"), textOf(*entry, targetElement));
  }
  return table;
}

std::unique_ptr<xml::Document> loadThroughXml(zelk::Plugins& host, const std::wstring& path) {
  xml::Xml* service = xml::findXml(host);
  // Without the service there is no way to read the file, so start-up stops here with an exception
  // instead of going on with empty tables.
  if (service == nullptr) throw NotFoundExceptionImpl("the plug-in Xml is not loaded");
  auto document = service->createDocument();
  document->load(path);
  return document;
}

[[noreturn]] void missingMixerItem(const char* kind, const std::string& name) {
  throw NotFoundExceptionImpl(std::string("the mixer has no ") + kind + " '" + name + "'");
}

// Looks up one item in whichever mixer collection the member pointer selects, so channels, effects
// and system modules share the same error handling. An unbound mixer and an unknown name end in
// the same exception, which lets callers use the returned reference without a check.
template <class T, class C>
T& mixerItem(mixer::Mixer* mixer, C& (mixer::Mixer::*collection)(), const char* kind, const std::string& name) {
  if (mixer == nullptr) missingMixerItem(kind, name);
  T* item = (mixer->*collection)().lookup(name);
  if (item == nullptr) missingMixerItem(kind, name);
  return *item;
}

}  // namespace

std::wstring coreToMixerMappingPath(const std::wstring& mainDirectory) {
  return mainDirectory + L"\\system\\Core\\Core2MixerMappings.xml";
}

std::wstring coreToCoreMappingPath(const std::wstring& mainDirectory) {
  return mainDirectory + L"\\system\\Core\\Core2CoreMapping.xml";
}

std::map<std::string, ParameterMapping> readParameterMappings(const xml::Node& root) {
  return readParameterSections<ParameterMapping>(root, [](const xml::Node& entry) -> std::optional<Entry<MixerLink>> {
    // The mixer attribute is the one optional part and falls back to "AudioValue". The core
    // parameter, function and parameter must be non-empty, or the entry is skipped without an
    // error and the core parameter counts as unlisted.
    MixerLink link{textOf(entry, "MixerFunction"), textOf(entry, "MixerParameter"),
                   optionalTextOf(entry, "MixerAttribute", "AudioValue")};
    std::string parameter = textOf(entry, "CoreParameter");
    if (parameter.empty() || link.function.empty() || link.parameter.empty()) return std::nullopt;
    return Entry<MixerLink>{std::move(parameter), std::move(link)};
  });
}

// ---- core to mixer --------------------------------------------------------

void CoreToMixerMapping::initialise(zelk::Plugins& host) {
  // May stay null when no mixer is loaded. The tables are still read then, but channel(), effect()
  // and systemModule() throw, and channelsOfType() finds nothing.
  mixer = mixer::findMixer(host);
  const auto document = loadThroughXml(host, coreToMixerMappingPath(host.getValue(L"MainDirectory")));
  read(*document);
  modelName = plat::narrowLow8(host.getSystemInformation().productName);
}

// Replaces both tables, so pointers handed out earlier by parameterMapping() are invalid after a
// second read. The flag is set last: if the first read throws, mixerChannelName() goes on
// answering with an empty name.
void CoreToMixerMapping::read(const xml::Document& document) {
  parameterMappings_ = readParameterMappings(*document.findNode(L"CoreToMixerMapping"));
  channelMappings_ = readChannelMappings(*document.findNode(L"CoreToMixerMapping"), "MixerChannel");
  read_ = true;
}

// Resolves in three steps: unread tables give an empty name, a listed channel gives its target,
// and an unlisted one gives its own name if the mixer has such a channel. For example, with "Ch 1"
// listed as "Input 1" the result is "Input 1"; unlisted, it is "Ch 1" or an exception. A listed
// empty target is returned without asking the mixer.
std::string CoreToMixerMapping::mixerChannelName(const std::string& coreChannel) const {
  if (!read_) return {};
  if (const auto found = channelMappings_.find(coreChannel); found != channelMappings_.end()) {
    // A listed channel the mixer lacks would fail the first lookup anyway;
    // failing here names the mapping entry as well.
    if (!found->second.empty() && mixer != nullptr && mixer->channels().lookup(found->second) == nullptr) {
      throw NotFoundExceptionImpl("core channel '" + coreChannel + "': the core-to-mixer mapping names mixer channel '" +
                                  found->second + "', which the mixer does not have");
    }
    return found->second;
  }
  // Falling back to the same name needs a mixer to confirm it, so an unlisted channel without a
  // bound mixer is an error, whereas a listed one is returned unchecked in that case.
  if (mixer == nullptr || mixer->channels().lookup(coreChannel) == nullptr) {
    throw NotFoundExceptionImpl("core channel '" + coreChannel +
                                "': the core-to-mixer mapping lists no mixer channel for it and the mixer has none "
                                "of its name");
  }
  return coreChannel;
}

const ParameterMapping* CoreToMixerMapping::parameterMapping(const std::string& coreFunction) const {
  const auto found = parameterMappings_.find(coreFunction);
  return found != parameterMappings_.end() ? &found->second : nullptr;
}

mixer::Channel& CoreToMixerMapping::channel(const std::string& name) const {
  return mixerItem<mixer::Channel>(mixer, &mixer::Mixer::channels, "channel", name);
}

mixer::Effect& CoreToMixerMapping::effect(const std::string& name) const {
  return mixerItem<mixer::Effect>(mixer, &mixer::Mixer::effects, "effect", name);
}

mixer::SystemModule& CoreToMixerMapping::systemModule(const std::string& name) const {
  return mixerItem<mixer::SystemModule>(mixer, &mixer::Mixer::systemModules, "system module", name);
}

// Collects the channels in the mixer's own order. A channel without a "Type", or with one that is
// not a string, is passed over; the type is tested before the value is read as a string.
std::vector<mixer::Channel*> CoreToMixerMapping::channelsOfType(const std::string& type) const {
  std::vector<mixer::Channel*> found;
  if (mixer == nullptr) return found;
  const std::wstring wanted = plat::widenBytes(type);
  auto& channels = mixer->channels();
  for (std::size_t i = 0; i < channels.getCount(); ++i) {
    mixer::Channel& channel = channels.getAt(i);
    const zelk::Attribute* attribute = channel.getAttributes().lookup("Type");
    if (attribute != nullptr && attribute->getType() == zelk::kTypeString && attribute->getValueAsString() == wanted)
      found.push_back(&channel);
  }
  return found;
}

const std::vector<mixer::Channel*>& CoreToMixerMapping::inputChannels() {
  // Emptiness doubles as the "not searched yet" mark. A search that finds nothing is repeated on
  // the next call, while one that finds something is final, so channels added afterwards do not
  // appear.
  if (inputChannels_.empty()) inputChannels_ = channelsOfType("Input");
  return inputChannels_;
}

const std::vector<mixer::Channel*>& CoreToMixerMapping::masterAndBusChannels() {
  if (masterAndBusChannels_.empty()) {
    // Masters come before buses in the result, whatever their order in the mixer; callers that go
    // by index see the masters first.
    masterAndBusChannels_ = channelsOfType("Master");
    const auto buses = channelsOfType("Bus");
    masterAndBusChannels_.insert(masterAndBusChannels_.end(), buses.begin(), buses.end());
  }
  return masterAndBusChannels_;
}

const std::vector<mixer::Channel*>& CoreToMixerMapping::busChannels() {
  if (busChannels_.empty()) busChannels_ = channelsOfType("Bus");
  return busChannels_;
}

Channel* CoreToMixerMapping::coreChannel(const mixer::Channel* mixerChannel) const {
  const auto found = registry_.find(mixerChannel);
  return found != registry_.end() ? found->second : nullptr;
}

// The key is the address of the mixer channel, not its name. Registering the same mixer channel
// again replaces the earlier core channel.
void CoreToMixerMapping::registerChannel(const mixer::Channel* mixerChannel, Channel* coreChannel) {
  registry_[mixerChannel] = coreChannel;
}

// ---- core to core ---------------------------------------------------------

std::int32_t enabledChannelsFor(const std::string& model, const std::wstring& dspConfiguration) {
  // 0 means "write nothing", not "no channels": initialise() leaves the status attribute alone in
  // that case. Model and configuration must match exactly, so "Ke5k" with "64ch96kHz" gives 64 and
  // any other spelling gives 0.
  if (model != "Ke5k" && model != "Ke7k") return 0;
  if (dspConfiguration == L"128ch48kHz") return 128;
  if (dspConfiguration == L"64ch96kHz") return 64;
  return 0;
}

void CoreToCoreMapping::initialise(zelk::Plugins& host, Core& coreRoot) {
  root = &coreRoot;
  const auto document = loadThroughXml(host, coreToCoreMappingPath(host.getValue(L"MainDirectory")));
  read(*document);
  status::Status* statusRoot = status::findStatus(host);
  // The status tree is optional. Without it the mapping is already usable, expandedStereoBusses
  // keeps its null and expandedStereoBussesMode() answers false.
  if (statusRoot == nullptr) return;
  status::Parameter& coreStatus = statusRoot->categories().find("System Information").parameters().find("Core");
  expandedStereoBusses = &coreStatus.getAttributes().find("Expanded Stereo Busses Mode");
  const auto info = host.getSystemInformation();
  const std::int32_t enabled = enabledChannelsFor(plat::narrowLow8(info.productName), info.dspConfiguration);
  // The attribute is looked up only when there is a value to write, so other models do not need to
  // have it.
  if (enabled != 0) coreStatus.getAttributes().find("Enabled channels").setValue(enabled);
}

void CoreToCoreMapping::read(const xml::Document& document) {
  const auto rootNode = document.findNode(L"CoreToCoreMapping");
  parameterMappings_ =
      readParameterSections<CollectMapping>(*rootNode, [](const xml::Node& entry) -> std::optional<Entry<CollectLink>> {
        // Here an entry needs only the core and the collect parameter; the attribute defaults to
        // "AudioValue" as in the mixer mapping.
        std::string parameter = textOf(entry, "CoreParameter");
        CollectLink link{textOf(entry, "CollectParameter"), optionalTextOf(entry, "CollectAttribute", "AudioValue")};
        if (parameter.empty() || link.parameter.empty()) return std::nullopt;
        return Entry<CollectLink>{std::move(parameter), std::move(link)};
      });
  channelMappings_ = readChannelMappings(*document.findNode(L"CoreToCoreMapping"), "CoreCollectNode");
  read_ = true;
}

const CollectMapping* CoreToCoreMapping::parameterMapping(const std::string& table) const {
  const auto found = parameterMappings_.find(table);
  return found != parameterMappings_.end() ? &found->second : nullptr;
}

// A channel listed with an empty target and one not listed both give an empty string, so callers
// cannot tell them apart here.
std::string CoreToCoreMapping::collectNodeName(const std::string& coreChannel) const {
  const auto found = channelMappings_.find(coreChannel);
  return found != channelMappings_.end() ? found->second : std::string();
}

Bus* CoreToCoreMapping::collectBus(const std::string& name) {
  // The walk over boards, processors and buses runs while the cache is empty. Once one collect bus
  // has been found the tree is not walked again, so the first call belongs after the whole tree is
  // built.
  if (collectBuses_.empty() && root != nullptr) {
    auto& boards = root->boards();
    for (std::size_t b = 0; b < boards.getCount(); ++b) {
      auto& processors = boards.getAt(b).processors();
      for (std::size_t p = 0; p < processors.getCount(); ++p) {
        auto& buses = processors.getAt(p).buses();
        for (std::size_t i = 0; i < buses.getCount(); ++i) {
          Bus& bus = buses.getAt(i);
          const zelk::Attribute* type = bus.getAttributes().lookup("Type");
          if (type != nullptr && type->getType() == zelk::kTypeString &&
              type->getValueAsString() == L"DistributedMatrixBusCollect")
            collectBuses_.push_back(&bus);
        }
      }
    }
  }
  // Names are compared on each call, and the first match in board, processor and bus order wins.
  for (Bus* bus : collectBuses_) {
    if (bus->getName() == name) return bus;
  }
  return nullptr;
}

bool CoreToCoreMapping::expandedStereoBussesMode() const {
  return expandedStereoBusses != nullptr && expandedStereoBusses->getValueAsLong() == 1;
}

}  // namespace core
