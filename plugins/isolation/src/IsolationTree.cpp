#include "IsolationTree.h"

#include <utility>

#include "platform/text.h"
#include "zelk/ExceptionImpl.h"

namespace isolation {

namespace collectionNames {
const std::string trees = "Trees";
const std::string channels = "Channels";
const std::string effects = "Effects";
const std::string scopes = "Scopes";
const std::string scopeChannels = "ScopeChannels";
const std::string scopeEffects = "ScopeEffects";
const std::string groups = "Groups";
const std::string channelAttributes = "ChannelAttributes";
const std::string parameterGroups = "ParameterGroups";
const std::string parameters = "Parameters";
}  // namespace collectionNames

// What the item classes share: the switch attributes, widened names, the
// mixer's type text and the lookup of a child collection by index.
struct IsolationTreeParts {
  static void addSwitches(zelk::Attributes& attributes, std::initializer_list<const char*> names) {
    for (const char* name : names) attributes.add(name, std::int32_t{0});
  }
  static void addText(zelk::Attributes& attributes, const char* name, const std::string& value) {
    attributes.add(name, plat::widenBytes(value));
  }
  // The narrow "Type" of a mixer channel or effect: NotFoundException when it
  // has none, BadType when it is not a string.
  static std::string typeOf(const zelk::GenericItem& item) {
    return plat::narrowLow8(item.getAttributes().find("Type").getValueAsString());
  }
  template <class Collection>
  static Collection& only(Collection& collection, std::size_t index) {
    if (index != 0) zelk::detail::throwInvalidIndex();
    return collection;
  }
  template <class S, class... Collections>
  static void search(S& search, Collections&... collections) {
    (collections.searchCollection(collections.getName(), search), ...);
  }
};

ParameterImpl::ParameterImpl(const ParameterDefinition& definition, const std::string& functionName,
                             const std::string& functionAutomationItemName)
    : IsolationItem(definition.name) {
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "Scope", "IsolationState"});
  IsolationTreeParts::addText(own, "FunctionName", functionName);
  IsolationTreeParts::addText(own, "AutomationItemNameGroup", functionAutomationItemName);
  IsolationTreeParts::addText(own, "AutomationItemNameParameter", definition.automationItemName);
  IsolationTreeParts::addText(own, "ParameterAttributeName", definition.parameterAttributeName);
  IsolationTreeParts::addText(own, "ValidAttributeName", definition.validAttributeName);
  IsolationTreeParts::addSwitches(own, {"AutomationAutoMode"});
  IsolationTreeParts::addText(own, "LinkMixerAttributeName", definition.linkMixerAttributeName);
}

ParameterGroupImpl::ParameterGroupImpl(const ParameterGroupDefinition& definition, const std::string& functionName,
                                       const std::string& functionAutomationItemName)
    : IsolationItem(definition.name), parameters_(collectionNames::parameters) {
  addParameters(definition.parameters, functionName, functionAutomationItemName);
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "Scope", "IsolationState"});
  IsolationTreeParts::addText(own, "ControllingFunctionName", functionName);
  IsolationTreeParts::addText(own, "FunctionAttributeName", definition.functionAttributeName);
}

ParameterGroupImpl::ParameterGroupImpl(const std::string& name)
    : IsolationItem(name), parameters_(collectionNames::parameters) {
  IsolationTreeParts::addSwitches(attributes(), {"Scope", "AutoMode"});
}

void ParameterGroupImpl::merge(const ParameterGroupDefinition& definition, const std::string& functionName,
                               const std::string& functionAutomationItemName) {
  if (!definition.functionAttributeName.empty()) {
    attributes().find("FunctionAttributeName").setValue(plat::widenBytes(definition.functionAttributeName));
  }
  addParameters(definition.parameters, functionName, functionAutomationItemName);
}

void ParameterGroupImpl::addParameters(const ParameterDefinitions& definitions, const std::string& functionName,
                                       const std::string& functionAutomationItemName) {
  parameters_.reserveMore(definitions.size());
  for (const ParameterDefinition& definition : definitions) {
    parameters_.add(std::make_unique<ParameterImpl>(definition, functionName, functionAutomationItemName));
  }
}

const zelk::GenericCollection& ParameterGroupImpl::getCollection(std::size_t index) const {
  return IsolationTreeParts::only(parameters_, index);
}
zelk::GenericCollection& ParameterGroupImpl::getCollection(std::size_t index) {
  return IsolationTreeParts::only(parameters_, index);
}
void ParameterGroupImpl::searchCollections(zelk::ConstSearch& search) const {
  IsolationTreeParts::search(search, parameters_);
}
void ParameterGroupImpl::searchCollections(zelk::Search& search) { IsolationTreeParts::search(search, parameters_); }

const std::string& ParameterGroupsImpl::getName() const { return collectionNames::parameterGroups; }

void ParameterGroupsImpl::addFunction(const FunctionDefinition& function) {
  for (const ParameterGroupDefinition& definition : function.parameterGroups) {
    if (ParameterGroupImpl* existing = findElement(definition.name)) {
      existing->merge(definition, function.name, function.automationItemName);
    } else {
      append(std::make_unique<ParameterGroupImpl>(definition, function.name, function.automationItemName));
    }
  }
}

void ParameterGroupsImpl::addFunctionNames(const FunctionDefinition& function) {
  for (const ParameterGroupDefinition& definition : function.parameterGroups) {
    if (findElement(definition.name) == nullptr) append(std::make_unique<ParameterGroupImpl>(definition.name));
  }
}

GroupImpl::GroupImpl(const std::string& name) : IsolationItem(name) {}

GroupImpl::GroupImpl(const GroupDefinition& definition) : GroupImpl(definition.name) {
  for (const FunctionDefinition& function : definition.functions) parameterGroups_.addFunction(function);
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "Scope", "IsolationState"});
  IsolationTreeParts::addText(own, "ButtonName", definition.buttonName);
}

const zelk::GenericCollection& GroupImpl::getCollection(std::size_t index) const {
  return IsolationTreeParts::only(parameterGroups_, index);
}
zelk::GenericCollection& GroupImpl::getCollection(std::size_t index) {
  return IsolationTreeParts::only(parameterGroups_, index);
}
void GroupImpl::searchCollections(zelk::ConstSearch& search) const {
  IsolationTreeParts::search(search, parameterGroups_);
}
void GroupImpl::searchCollections(zelk::Search& search) { IsolationTreeParts::search(search, parameterGroups_); }

ScopeGroupImpl::ScopeGroupImpl(const GroupDefinition& definition) : GroupImpl(definition.name) {
  for (const FunctionDefinition& function : definition.functions) parameterGroups_.addFunctionNames(function);
  IsolationTreeParts::addSwitches(attributes(), {"AutoMode", "Scope"});
}

ChannelAttributeImpl::ChannelAttributeImpl(const std::string& name) : IsolationItem(name) {
  IsolationTreeParts::addSwitches(attributes(), {"AutoMode"});
}

ChannelImpl::ChannelImpl(const mixer::Channel& channel, const ChannelDefinition& definition)
    : IsolationItem(channel.getName()),
      groups_(collectionNames::groups),
      channelAttributes_(collectionNames::channelAttributes) {
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "Scope", "IsolationState", "IsolationMode"});
  IsolationTreeParts::addText(own, "Type", definition.type);
  IsolationTreeParts::addText(own, "Link", definition.link);
  IsolationTreeParts::addText(own, "AutomationGroupName", definition.automationGroupName);
  IsolationTreeParts::addText(own, "ButtonName", definition.buttonName);
  own.add("RelatedEffectAttributeNames", zelk::StringArray(definition.relatedEffectAttributes));
  groups_.reserve(definition.groups.size());
  for (const GroupDefinition& group : definition.groups) groups_.add(std::make_unique<GroupImpl>(group));
  for (const std::string& name : definition.channelAttributeNames) {
    channelAttributes_.add(std::make_unique<ChannelAttributeImpl>(name));
  }
}

const zelk::GenericCollection& ChannelImpl::getCollection(std::size_t index) const {
  return const_cast<ChannelImpl*>(this)->getCollection(index);
}
zelk::GenericCollection& ChannelImpl::getCollection(std::size_t index) {
  if (index == 0) return groups_;
  if (index == 1) return channelAttributes_;
  zelk::detail::throwInvalidIndex();
}
void ChannelImpl::searchCollections(zelk::ConstSearch& search) const {
  IsolationTreeParts::search(search, groups_, channelAttributes_);
}
void ChannelImpl::searchCollections(zelk::Search& search) {
  IsolationTreeParts::search(search, groups_, channelAttributes_);
}

EffectImpl::EffectImpl(const mixer::Effect& effect, const EffectDefinition& definition)
    : IsolationItem(effect.getName()) {
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "IsolationState"});
  IsolationTreeParts::addText(own, "Type", definition.type);
  IsolationTreeParts::addText(own, "AutomationGroupName", definition.automationGroupName);
  IsolationTreeParts::addText(own, "ButtonName", definition.buttonName);
}

ScopeImpl::ScopeImpl(const ScopeDefinition& definition)
    : IsolationItem(definition.name), groups_(collectionNames::groups) {
  IsolationTreeParts::addText(attributes(), "Type", definition.type);
  for (const GroupDefinition& group : definition.groups) groups_.add(std::make_unique<ScopeGroupImpl>(group));
}

const zelk::GenericCollection& ScopeImpl::getCollection(std::size_t index) const {
  return IsolationTreeParts::only(groups_, index);
}
zelk::GenericCollection& ScopeImpl::getCollection(std::size_t index) { return IsolationTreeParts::only(groups_, index); }
void ScopeImpl::searchCollections(zelk::ConstSearch& search) const { IsolationTreeParts::search(search, groups_); }
void ScopeImpl::searchCollections(zelk::Search& search) { IsolationTreeParts::search(search, groups_); }

ScopeChannelImpl::ScopeChannelImpl(const std::string& name) : IsolationItem(name) {
  IsolationTreeParts::addSwitches(attributes(), {"Scope"});
}

ScopeEffectImpl::ScopeEffectImpl(const std::string& name) : IsolationItem(name) {
  IsolationTreeParts::addSwitches(attributes(), {"Scope", "AutoMode"});
}

TreeImpl::TreeImpl(mixer::Mixer& mixer, const TreeDefinition& definition)
    : IsolationItem(definition.name),
      channels_(collectionNames::channels),
      effects_(collectionNames::effects),
      scopes_(collectionNames::scopes),
      scopeChannels_(collectionNames::scopeChannels),
      scopeEffects_(collectionNames::scopeEffects) {
  IsolationTreeParts::addSwitches(attributes(), {"Use Scope", "Use AutoMode from Scope", "SwitchPosition", "Crossfade"});

  mixer::Channels& mixerChannels = mixer.channels();
  for (std::size_t i = 0; i < mixerChannels.getCount(); ++i) {
    const mixer::Channel& channel = mixerChannels.getAt(i);
    const std::string type = IsolationTreeParts::typeOf(channel);
    if (definition.channels.contains(type)) {
      channels_.add(std::make_unique<ChannelImpl>(channel, definition.channels.get(type)));
    }
  }
  mixer::Effects& mixerEffects = mixer.effects();
  for (std::size_t i = 0; i < mixerEffects.getCount(); ++i) {
    const mixer::Effect& effect = mixerEffects.getAt(i);
    const std::string type = IsolationTreeParts::typeOf(effect);
    if (definition.effects.contains(type)) {
      effects_.add(std::make_unique<EffectImpl>(effect, definition.effects.get(type)));
    }
  }
  for (const ScopeDefinition& scope : definition.scopes) scopes_.add(std::make_unique<ScopeImpl>(scope));
  // Scope channels follow the four channel kinds a recall scope knows,
  // whatever the configuration describes.
  for (std::size_t i = 0; i < mixerChannels.getCount(); ++i) {
    const mixer::Channel& channel = mixerChannels.getAt(i);
    const std::string type = IsolationTreeParts::typeOf(channel);
    if (type == "Input" || type == "Bus" || type == "VCA" || type == "Master") {
      scopeChannels_.add(std::make_unique<ScopeChannelImpl>(channel.getName()));
    }
  }
  for (std::size_t i = 0; i < mixerEffects.getCount(); ++i) {
    scopeEffects_.add(std::make_unique<ScopeEffectImpl>(mixerEffects.getAt(i).getName()));
  }
}

const zelk::GenericCollection& TreeImpl::getCollection(std::size_t index) const {
  return const_cast<TreeImpl*>(this)->getCollection(index);
}
zelk::GenericCollection& TreeImpl::getCollection(std::size_t index) {
  switch (index) {
    case 0:
      return channels_;
    case 1:
      return effects_;
    case 2:
      return scopes_;
    case 3:
      return scopeChannels_;
    case 4:
      return scopeEffects_;
    default:
      zelk::detail::throwInvalidIndex();
  }
}
void TreeImpl::searchCollections(zelk::ConstSearch& search) const {
  IsolationTreeParts::search(search, channels_, effects_, scopes_, scopeChannels_, scopeEffects_);
}
void TreeImpl::searchCollections(zelk::Search& search) {
  IsolationTreeParts::search(search, channels_, effects_, scopes_, scopeChannels_, scopeEffects_);
}

IsolationImpl::IsolationImpl(std::unique_ptr<IsolationConfiguration> configuration, mixer::Mixer& mixer)
    : IsolationItem("Isolation"), configuration_(std::move(configuration)), trees_(collectionNames::trees) {
  for (const TreeDefinition& tree : configuration_->trees()) trees_.add(std::make_unique<TreeImpl>(mixer, tree));
  // Isolation is in force until the isolation client says otherwise.
  attributes().add("Global Isolation", std::int32_t{1});
  IsolationTreeParts::addSwitches(attributes(), {"INPUT FDR ASSN", "OUTPUT FDR ASSN", "TIE LINES"});
}

const zelk::GenericCollection& IsolationImpl::getCollection(std::size_t index) const {
  return IsolationTreeParts::only(trees_, index);
}
zelk::GenericCollection& IsolationImpl::getCollection(std::size_t index) {
  return IsolationTreeParts::only(trees_, index);
}
void IsolationImpl::searchCollections(zelk::ConstSearch& search) const { IsolationTreeParts::search(search, trees_); }
void IsolationImpl::searchCollections(zelk::Search& search) { IsolationTreeParts::search(search, trees_); }

}  // namespace isolation
