#pragma once

// The isolation model of the plug-in "Isolation": for each recall tree of
// system\isolation\isolation.xml ("Snapshot", "Show") the switches that say
// which channels, groups of parameters, parameters and effects a recall of
// that tree leaves alone, and the switches of the recall scope.
//
//   Isolation                  "Global Isolation", "INPUT FDR ASSN",
//                              "OUTPUT FDR ASSN", "TIE LINES"
//     Trees\<tree>             "Use Scope", "Use AutoMode from Scope",
//                              "SwitchPosition", "Crossfade"
//       Channels\<channel>     one per mixer channel of a described type
//         Groups\<group>\ParameterGroups\<pg>\Parameters\<parameter>
//         ChannelAttributes\<name>
//       Effects\<effect>       one per mixer effect of a described type
//       Scopes\<scope>\Groups\<group>\ParameterGroups\<pg>
//       ScopeChannels\<channel> one per mixer "Input", "Bus", "VCA", "Master"
//       ScopeEffects\<effect>  one per mixer effect
//
// The plug-in builds the tree once, at start, from the configuration and the
// mixer's channels and effects, and never changes it afterwards: it listens
// to nothing and sets nothing. Its switches are set and read by the isolation
// client and the recall logic. Every attribute has change policy 1 (a set to
// the value already held tells nobody). The tree belongs to the main thread;
// pointers into it stay valid until the plug-in stops.
//
// Reach it with isolation::findIsolation(host), or search the host with
// paths such as "Isolation\Trees\Snapshot\Channels\1\Attributes\IsolationState".
//
// Collections keep their items in insertion order; lookups by name compare
// exactly and take the first match: find throws zelk::NotFoundException
// "find() '<name>' not found", lookup gives null. getAt and getCollection
// throw zelk::InvalidIndexException for an index at or beyond the count.

#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace isolation {

#define ZELK_ISOLATION_REFERENCE(Name)                  \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    Name() = default;                                   \
    using zelk::ItemReference::ItemReference;           \
  };
ZELK_ISOLATION_REFERENCE(IsolationReference)
ZELK_ISOLATION_REFERENCE(TreeReference)
ZELK_ISOLATION_REFERENCE(ChannelReference)
ZELK_ISOLATION_REFERENCE(ChannelAttributeReference)
ZELK_ISOLATION_REFERENCE(EffectReference)
ZELK_ISOLATION_REFERENCE(GroupReference)
ZELK_ISOLATION_REFERENCE(ParameterGroupReference)
ZELK_ISOLATION_REFERENCE(ParameterReference)
ZELK_ISOLATION_REFERENCE(ScopeReference)
ZELK_ISOLATION_REFERENCE(ScopeChannelReference)
ZELK_ISOLATION_REFERENCE(ScopeEffectReference)
#undef ZELK_ISOLATION_REFERENCE

// A parameter of a parameter group: "AutoMode", "Scope", "IsolationState",
// "FunctionName", "AutomationItemNameGroup", "AutomationItemNameParameter",
// "ParameterAttributeName", "ValidAttributeName", "AutomationAutoMode",
// "LinkMixerAttributeName".
class ZELK_EXPORT Parameter : public zelk::ItemInterface<ParameterReference> {};

// "Parameters", in the order the configuration's functions gave them; two of
// one name may follow each other.
class ZELK_EXPORT Parameters : public zelk::CollectionInterface<Parameter> {};

// A parameter group: "AutoMode", "Scope", "IsolationState",
// "ControllingFunctionName", "FunctionAttributeName". Below a scope group it
// has only "Scope" and "AutoMode" and no parameters.
class ZELK_EXPORT ParameterGroup : public zelk::ItemInterface<ParameterGroupReference> {
 public:
  virtual const Parameters& parameters() const = 0;
  virtual Parameters& parameters() = 0;
};

// "ParameterGroups": one per distinct name, in order of first appearance.
class ZELK_EXPORT ParameterGroups : public zelk::CollectionInterface<ParameterGroup> {};

// A group: "AutoMode", "Scope", "IsolationState", "ButtonName"; below a scope
// only "AutoMode" and "Scope".
class ZELK_EXPORT Group : public zelk::ItemInterface<GroupReference> {
 public:
  virtual const ParameterGroups& parameterGroups() const = 0;
  virtual ParameterGroups& parameterGroups() = 0;
};

class ZELK_EXPORT Groups : public zelk::CollectionInterface<Group> {};

// A channel attribute named by the configuration ("VCA Assign"): "AutoMode".
class ZELK_EXPORT ChannelAttribute : public zelk::ItemInterface<ChannelAttributeReference> {};

class ZELK_EXPORT ChannelAttributes : public zelk::CollectionInterface<ChannelAttribute> {};

// An isolation channel, named like its mixer channel: "AutoMode", "Scope",
// "IsolationState", "IsolationMode", "Type", "Link", "AutomationGroupName",
// "ButtonName", "RelatedEffectAttributeNames" (string array). Child
// collections by index: 0 "Groups", 1 "ChannelAttributes".
class ZELK_EXPORT Channel : public zelk::ItemInterface<ChannelReference> {
 public:
  virtual const Groups& groups() const = 0;
  virtual Groups& groups() = 0;
  virtual const ChannelAttributes& channelAttributes() const = 0;
  virtual ChannelAttributes& channelAttributes() = 0;
};

// "Channels", in the mixer's channel order.
class ZELK_EXPORT Channels : public zelk::CollectionInterface<Channel> {};

// An isolation effect, named like its mixer effect: "AutoMode",
// "IsolationState", "Type", "AutomationGroupName", "ButtonName".
class ZELK_EXPORT Effect : public zelk::ItemInterface<EffectReference> {};

class ZELK_EXPORT Effects : public zelk::CollectionInterface<Effect> {};

// A recall scope: "Type"; its groups are scope groups.
class ZELK_EXPORT Scope : public zelk::ItemInterface<ScopeReference> {
 public:
  virtual const Groups& groups() const = 0;
  virtual Groups& groups() = 0;
};

class ZELK_EXPORT Scopes : public zelk::CollectionInterface<Scope> {};

// The scope switch of a mixer channel: "Scope".
class ZELK_EXPORT ScopeChannel : public zelk::ItemInterface<ScopeChannelReference> {};

class ZELK_EXPORT ScopeChannels : public zelk::CollectionInterface<ScopeChannel> {};

// The scope switches of a mixer effect: "Scope", "AutoMode".
class ZELK_EXPORT ScopeEffect : public zelk::ItemInterface<ScopeEffectReference> {};

class ZELK_EXPORT ScopeEffects : public zelk::CollectionInterface<ScopeEffect> {};

// A recall tree. Child collections by index: 0 "Channels", 1 "Effects",
// 2 "Scopes", 3 "ScopeChannels", 4 "ScopeEffects".
class ZELK_EXPORT Tree : public zelk::ItemInterface<TreeReference> {
 public:
  virtual const Channels& channels() const = 0;
  virtual Channels& channels() = 0;
  virtual const Effects& effects() const = 0;
  virtual Effects& effects() = 0;
  virtual const Scopes& scopes() const = 0;
  virtual Scopes& scopes() = 0;
  virtual const ScopeChannels& scopeChannels() const = 0;
  virtual ScopeChannels& scopeChannels() = 0;
  virtual const ScopeEffects& scopeEffects() const = 0;
  virtual ScopeEffects& scopeEffects() = 0;
};

// "Trees", in the order of the configuration; two of one name both exist.
class ZELK_EXPORT Trees : public zelk::CollectionInterface<Tree> {};

// The root "Isolation". Child collection 0: "Trees".
class ZELK_EXPORT Isolation : public zelk::ItemInterface<IsolationReference> {
 public:
  virtual const Trees& trees() const = 0;
  virtual Trees& trees() = 0;
};

// The plug-in "Isolation". Depends on "Xml" and "Mixer" (strong, every
// model). A configuration that cannot be read, a required element missing
// from it, or a mixer channel or effect without a string "Type" makes start
// throw; the plug-in then keeps no tree.
class ZELK_EXPORT ZelkIsolation : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"Isolation";

  // The root; null before start and after stop.
  virtual Isolation* isolation() = 0;

 protected:
  ~ZelkIsolation() override = default;
};

// The isolation model of the loaded plug-in "Isolation"; null when it is not
// loaded or has no tree (before start, after stop).
inline Isolation* findIsolation(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkIsolation>(host);
  return plugin != nullptr ? plugin->isolation() : nullptr;
}

}  // namespace isolation
