/*
 * Builds the isolation items from the configuration's records and the mixer's channels and
 * effects. Construction runs top down and does all the work: the root makes a tree per definition,
 * a tree matches mixer items to definitions by their type text, and groups, parameter groups and
 * parameters follow from the matched definition. Channel groups get full parameter groups, merged
 * by name across functions, while scope groups get only the names. The mixer is read during
 * construction, so its channels and effects must exist by then. An exception at any level abandons
 * the whole root.
 */
#include "IsolationTree.h"

#include <utility>

#include "platform/text.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/SharedName.h"

namespace isolation {

namespace collectionNames {
// These spellings match the collection names in the model's search paths, such as
// "Isolation\Trees\Snapshot\Channels\1"; a changed one would no longer fit the paths clients use.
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

// What the item classes share: the switch attributes, widened names and the
// mixer's type text.
struct IsolationTreeParts {
  // Each switch starts as a 32-bit 0, that is, off. The integer type is spelled out because it
  // decides the type of the attribute made.
  static void addSwitches(zelk::Attributes& attributes, std::initializer_list<const char*> names) {
    for (const char* name : names)
      attributes.add(name, std::int32_t{0});
  }
  static void addText(zelk::Attributes& attributes, const std::string& name, const std::string& value) {
    attributes.add(name, plat::widenBytes(value));
  }
  // The narrow "Type" of a mixer channel or effect: NotFoundException when it
  // has none, BadType when it is not a string.
  static std::string typeOf(const zelk::GenericItem& item) {
    return plat::narrowLow8(item.getAttributes().find("Type").getValueAsString());
  }
};

ParameterImpl::ParameterImpl(const ParameterDefinition& definition, const FunctionDefinition& function)
    : IsolationItem(definition.name) {
  // The most numerous item of the trees (every parameter of every channel,
  // twice): its attributes share names held here for all of them, and its
  // texts' values with the definitions' (each a copy of one that shares).
  using zelk::detail::SharedName;
  // Made once, when the first parameter is built, and then used by all later ones, so no parameter
  // makes its own copies of these ten names.
  static const SharedName kAutoMode("AutoMode"), kScope("Scope"), kIsolationState("IsolationState"),
      kFunctionName("FunctionName"), kGroupItemName("AutomationItemNameGroup"),
      kParameterItemName("AutomationItemNameParameter"), kParameterAttributeName("ParameterAttributeName"),
      kValidAttributeName("ValidAttributeName"), kAutomationAutoMode("AutomationAutoMode"),
      kLinkMixerAttributeName("LinkMixerAttributeName");
  AttributesImpl<1>& own = attributes();
  // Matches the ten adds below; keep the two in step, so that the room is set aside in one go.
  own.reserveMore(10);
  own.add(kAutoMode, std::int32_t{0});
  own.add(kScope, std::int32_t{0});
  own.add(kIsolationState, std::int32_t{0});
  // The function texts come from the function that listed this parameter, not from its group. In a
  // group merged from several functions, this is what tells whose parameter it is.
  own.add(kFunctionName, *function.wideName);
  own.add(kGroupItemName, *function.wideAutomationItemName);
  own.add(kParameterItemName, *definition.wideAutomationItemName);
  own.add(kParameterAttributeName, *definition.wideParameterAttributeName);
  own.add(kValidAttributeName, *definition.wideValidAttributeName);
  own.add(kAutomationAutoMode, std::int32_t{0});
  own.add(kLinkMixerAttributeName, *definition.wideLinkMixerAttributeName);
}

ParameterGroupImpl::ParameterGroupImpl(const ParameterGroupDefinition& definition, const FunctionDefinition& function)
    : IsolationItem(definition.name) {
  addParameters(definition.parameters, function);
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "Scope", "IsolationState"});
  own.add("ControllingFunctionName", *function.wideName);
  // Added even when the text is empty, because merge finds this attribute by name and would throw
  // if it were missing.
  IsolationTreeParts::addText(own, "FunctionAttributeName", definition.functionAttributeName);
}

// The scope form has no parameters and no "FunctionAttributeName", so merge must not be called on
// it; addFunctionNames keeps to that by skipping names already there.
ParameterGroupImpl::ParameterGroupImpl(const std::string& name) : IsolationItem(name) {
  IsolationTreeParts::addSwitches(attributes(), {"Scope", "AutoMode"});
}

// Adds a later function's part to a group that exists. A non-empty function attribute name
// replaces the earlier one, but "ControllingFunctionName" stays that of the first function: if
// "EQ" and then "Filter" both list a group "Band", it reads "EQ", and the parameters of "Filter"
// follow those of "EQ".
void ParameterGroupImpl::merge(const ParameterGroupDefinition& definition, const FunctionDefinition& function) {
  if (!definition.functionAttributeName.empty()) {
    attributes().find("FunctionAttributeName").setValue(plat::widenBytes(definition.functionAttributeName));
  }
  addParameters(definition.parameters, function);
}

void ParameterGroupImpl::addParameters(const ParameterDefinitions& definitions, const FunctionDefinition& function) {
  // Counts only the new parameters, as merge can call this on a group that already holds some.
  std::get<0>(children_).reserveMore(definitions.size());
  for (const ParameterDefinition& definition : definitions) {
    std::get<0>(children_).add(std::make_unique<ParameterImpl>(definition, function));
  }
}

void ParameterGroupsImpl::addFunction(const FunctionDefinition& function) {
  for (const ParameterGroupDefinition& definition : function.parameterGroups) {
    // Keeps one item per name, whether the repeat comes from another function or from the same
    // one. Functions must be added in file order, since the first to name a group decides its
    // place and its controlling function.
    if (ParameterGroupImpl* existing = findElement(definition.name)) {
      existing->merge(definition, function);
    } else {
      append(std::make_unique<ParameterGroupImpl>(definition, function));
    }
  }
}

void ParameterGroupsImpl::addFunctionNames(const FunctionDefinition& function) {
  for (const ParameterGroupDefinition& definition : function.parameterGroups) {
    if (findElement(definition.name) == nullptr)
      append(std::make_unique<ParameterGroupImpl>(definition.name));
  }
}

// Sets no attributes: the full group and the scope group both build on this constructor, and each
// adds its own set. Switches added here would also reach scope groups, which have no
// "IsolationState".
GroupImpl::GroupImpl(const std::string& name) : IsolationItem(name) {}

GroupImpl::GroupImpl(const GroupDefinition& definition) : GroupImpl(definition.name) {
  for (const FunctionDefinition& function : definition.functions)
    std::get<0>(children_).addFunction(function);
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "Scope", "IsolationState"});
  IsolationTreeParts::addText(own, "ButtonName", definition.buttonName);
}

// Goes through the name-only constructor of GroupImpl, not the one taking a definition, which
// would fill the group with full parameter groups and all their parameters.
ScopeGroupImpl::ScopeGroupImpl(const GroupDefinition& definition) : GroupImpl(definition.name) {
  for (const FunctionDefinition& function : definition.functions)
    std::get<0>(children_).addFunctionNames(function);
  IsolationTreeParts::addSwitches(attributes(), {"AutoMode", "Scope"});
}

ChannelAttributeImpl::ChannelAttributeImpl(const std::string& name) : IsolationItem(name) {
  IsolationTreeParts::addSwitches(attributes(), {"AutoMode"});
}

// The name comes from the mixer channel and everything else from the definition, so channels of
// one type differ at the start only in name. The caller has already matched the type.
ChannelImpl::ChannelImpl(const mixer::Channel& channel, const ChannelDefinition& definition)
    : IsolationItem(channel.getName()) {
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "Scope", "IsolationState", "IsolationMode"});
  IsolationTreeParts::addText(own, "Type", definition.type);
  IsolationTreeParts::addText(own, "Link", definition.link);
  IsolationTreeParts::addText(own, "AutomationGroupName", definition.automationGroupName);
  IsolationTreeParts::addText(own, "ButtonName", definition.buttonName);
  own.add("RelatedEffectAttributeNames", zelk::StringArray(definition.relatedEffectAttributes));
  std::get<0>(children_).reserve(definition.groups.size());
  for (const GroupDefinition& group : definition.groups)
    std::get<0>(children_).add(std::make_unique<GroupImpl>(group));
  for (const std::string& name : definition.channelAttributeNames) {
    std::get<1>(children_).add(std::make_unique<ChannelAttributeImpl>(name));
  }
}

EffectImpl::EffectImpl(const mixer::Effect& effect, const EffectDefinition& definition)
    : IsolationItem(effect.getName()) {
  zelk::Attributes& own = attributes();
  IsolationTreeParts::addSwitches(own, {"AutoMode", "IsolationState"});
  IsolationTreeParts::addText(own, "Type", definition.type);
  IsolationTreeParts::addText(own, "AutomationGroupName", definition.automationGroupName);
  IsolationTreeParts::addText(own, "ButtonName", definition.buttonName);
}

ScopeImpl::ScopeImpl(const ScopeDefinition& definition) : IsolationItem(definition.name) {
  IsolationTreeParts::addText(attributes(), "Type", definition.type);
  for (const GroupDefinition& group : definition.groups)
    std::get<0>(children_).add(std::make_unique<ScopeGroupImpl>(group));
}

ScopeChannelImpl::ScopeChannelImpl(const std::string& name) : IsolationItem(name) {
  IsolationTreeParts::addSwitches(attributes(), {"Scope"});
}

ScopeEffectImpl::ScopeEffectImpl(const std::string& name) : IsolationItem(name) {
  IsolationTreeParts::addSwitches(attributes(), {"Scope", "AutoMode"});
}

TreeImpl::TreeImpl(mixer::Mixer& mixer, const TreeDefinition& definition) : IsolationItem(definition.name) {
  // The bindings follow the order of children_, which is also the index order clients use: 0
  // channels, 1 effects, 2 scopes, 3 scope channels, 4 scope effects. Reordering one means
  // reordering the other.
  auto& [channels, effects, scopes, scopeChannels, scopeEffects] = children_;
  IsolationTreeParts::addSwitches(attributes(),
                                  {"Use Scope", "Use AutoMode from Scope", "SwitchPosition", "Crossfade"});

  mixer::Channels& mixerChannels = mixer.channels();
  for (std::size_t i = 0; i < mixerChannels.getCount(); ++i) {
    const mixer::Channel& channel = mixerChannels.getAt(i);
    // Read before the check for a definition, so a channel without a string "Type" stops the build
    // even if nothing would have been made for it.
    const std::string type = IsolationTreeParts::typeOf(channel);
    // A type the tree does not describe is passed over; without this check, get would throw for
    // it. With only "Input" described, mixer channels of type "Input", "Bus", "Input" give two
    // isolation channels, the first and the third.
    if (definition.channels.contains(type)) {
      channels.add(std::make_unique<ChannelImpl>(channel, definition.channels.get(type)));
    }
  }
  mixer::Effects& mixerEffects = mixer.effects();
  for (std::size_t i = 0; i < mixerEffects.getCount(); ++i) {
    const mixer::Effect& effect = mixerEffects.getAt(i);
    const std::string type = IsolationTreeParts::typeOf(effect);
    if (definition.effects.contains(type)) {
      effects.add(std::make_unique<EffectImpl>(effect, definition.effects.get(type)));
    }
  }
  for (const ScopeDefinition& scope : definition.scopes)
    scopes.add(std::make_unique<ScopeImpl>(scope));
  // Scope channels follow the four channel kinds a recall scope knows,
  // whatever the configuration describes.
  for (std::size_t i = 0; i < mixerChannels.getCount(); ++i) {
    // A second pass, independent of the definitions: a "Bus" channel the tree does not describe is
    // missing from the channels but still gets its scope switch here.
    const mixer::Channel& channel = mixerChannels.getAt(i);
    const std::string type = IsolationTreeParts::typeOf(channel);
    if (type == "Input" || type == "Bus" || type == "VCA" || type == "Master") {
      scopeChannels.add(std::make_unique<ScopeChannelImpl>(channel.getName()));
    }
  }
  for (std::size_t i = 0; i < mixerEffects.getCount(); ++i) {
    // Takes each mixer effect whatever its type, unlike the effects above; their types were
    // already checked in that loop.
    scopeEffects.add(std::make_unique<ScopeEffectImpl>(mixerEffects.getAt(i).getName()));
  }
}

IsolationImpl::IsolationImpl(std::unique_ptr<IsolationConfiguration> configuration, mixer::Mixer& mixer)
    : IsolationItem("Isolation"), configuration_(std::move(configuration)) {
  // Reads the member, not the parameter, which is null after the move in the initializer list.
  // Each tree goes through the whole mixer again, so trees share no items and their switches are
  // independent.
  for (const TreeDefinition& tree : configuration_->trees()) {
    std::get<0>(children_).add(std::make_unique<TreeImpl>(mixer, tree));
  }
  // Isolation is in force until the isolation client says otherwise.
  attributes().add("Global Isolation", std::int32_t{1});
  IsolationTreeParts::addSwitches(attributes(), {"INPUT FDR ASSN", "OUTPUT FDR ASSN", "TIE LINES"});
}

}  // namespace isolation
