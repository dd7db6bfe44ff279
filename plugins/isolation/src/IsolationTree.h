#pragma once

// The classes of the isolation model (isolation/Isolation.h) and how they
// are built from the configuration's records and the mixer's channels and
// effects. Everything is built in the constructors, once; afterwards only
// attribute values change, through other plug-ins' sets.

#include <cstddef>
#include <memory>
#include <string>

#include "IsolationConfiguration.h"
#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ItemImpl.h"

namespace isolation {

// The fixed names of the model's collections.
namespace collectionNames {
extern const std::string trees, channels, effects, scopes, scopeChannels, scopeEffects, groups, channelAttributes,
    parameterGroups, parameters;
}  // namespace collectionNames

// A child collection of the model under its fixed name (a static text).
template <class C, class T, class TImpl>
class IsolationCollection final : public GenericCollectionImpl<CollectionImpl<C, T, TImpl>> {
 public:
  explicit IsolationCollection(const std::string& name) : name_(&name) {}
  const std::string& getName() const override { return *name_; }
  TImpl& add(std::unique_ptr<TImpl> element) { return this->append(std::move(element)); }

 private:
  const std::string* name_;
};

// An item of the model: every attribute has change policy 1.
template <class I, class Ref, std::size_t N>
class IsolationItem : public GenericItemImpl<ItemImpl<I, Ref, 1>, N, 0> {
  using Base = GenericItemImpl<ItemImpl<I, Ref, 1>, N, 0>;

 public:
  using Base::Base;
  using Base::search;
  using Base::searchCollections;
};

class ParameterImpl final : public IsolationItem<Parameter, ParameterReference, 0> {
 public:
  ParameterImpl(const ParameterDefinition& definition, const std::string& functionName,
                const std::string& functionAutomationItemName);
};
using ParametersImpl = IsolationCollection<Parameters, Parameter, ParameterImpl>;

class ParameterGroupImpl final : public IsolationItem<ParameterGroup, ParameterGroupReference, 1> {
 public:
  // A parameter group of a channel, started by its first function.
  ParameterGroupImpl(const ParameterGroupDefinition& definition, const std::string& functionName,
                     const std::string& functionAutomationItemName);
  // The reduced form of a scope: "Scope" and "AutoMode", no parameters.
  explicit ParameterGroupImpl(const std::string& name);

  // A later function's definition of the same name: its parameters follow
  // the ones here; its function attribute, when not empty, replaces ours.
  void merge(const ParameterGroupDefinition& definition, const std::string& functionName,
             const std::string& functionAutomationItemName);

  const Parameters& parameters() const override { return parameters_; }
  Parameters& parameters() override { return parameters_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using IsolationItem::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  void addParameters(const ParameterDefinitions& definitions, const std::string& functionName,
                     const std::string& functionAutomationItemName);

  ParametersImpl parameters_;
};

class ParameterGroupsImpl final
    : public GenericCollectionImpl<CollectionImpl<ParameterGroups, ParameterGroup, ParameterGroupImpl>> {
 public:
  const std::string& getName() const override;
  // Merges a function's parameter groups: a name already here takes the
  // definition in; a new one is appended.
  void addFunction(const FunctionDefinition& function);
  // Appends a reduced parameter group for each name not here yet.
  void addFunctionNames(const FunctionDefinition& function);
};

class GroupImpl : public IsolationItem<Group, GroupReference, 1> {
 public:
  explicit GroupImpl(const GroupDefinition& definition);

  const ParameterGroups& parameterGroups() const override { return parameterGroups_; }
  ParameterGroups& parameterGroups() override { return parameterGroups_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using IsolationItem::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;
 protected:
  // An item with an empty parameter groups collection and no attributes.
  explicit GroupImpl(const std::string& name);

  ParameterGroupsImpl parameterGroups_;
};

// A group of a scope: the names of its functions' parameter groups, each
// once, as reduced parameter groups; "AutoMode" and "Scope".
class ScopeGroupImpl final : public GroupImpl {
 public:
  explicit ScopeGroupImpl(const GroupDefinition& definition);
};

using GroupsImpl = IsolationCollection<Groups, Group, GroupImpl>;

class ChannelAttributeImpl final : public IsolationItem<ChannelAttribute, ChannelAttributeReference, 0> {
 public:
  explicit ChannelAttributeImpl(const std::string& name);
};
using ChannelAttributesImpl = IsolationCollection<ChannelAttributes, ChannelAttribute, ChannelAttributeImpl>;

class ChannelImpl final : public IsolationItem<Channel, ChannelReference, 2> {
 public:
  ChannelImpl(const mixer::Channel& channel, const ChannelDefinition& definition);

  const Groups& groups() const override { return groups_; }
  Groups& groups() override { return groups_; }
  const ChannelAttributes& channelAttributes() const override { return channelAttributes_; }
  ChannelAttributes& channelAttributes() override { return channelAttributes_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using IsolationItem::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  GroupsImpl groups_;
  ChannelAttributesImpl channelAttributes_;
};
using ChannelsImpl = IsolationCollection<Channels, Channel, ChannelImpl>;

class EffectImpl final : public IsolationItem<Effect, EffectReference, 0> {
 public:
  EffectImpl(const mixer::Effect& effect, const EffectDefinition& definition);
};
using EffectsImpl = IsolationCollection<Effects, Effect, EffectImpl>;

class ScopeImpl final : public IsolationItem<Scope, ScopeReference, 1> {
 public:
  explicit ScopeImpl(const ScopeDefinition& definition);

  const Groups& groups() const override { return groups_; }
  Groups& groups() override { return groups_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using IsolationItem::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  GroupsImpl groups_;
};
using ScopesImpl = IsolationCollection<Scopes, Scope, ScopeImpl>;

class ScopeChannelImpl final : public IsolationItem<ScopeChannel, ScopeChannelReference, 0> {
 public:
  explicit ScopeChannelImpl(const std::string& name);
};
using ScopeChannelsImpl = IsolationCollection<ScopeChannels, ScopeChannel, ScopeChannelImpl>;

class ScopeEffectImpl final : public IsolationItem<ScopeEffect, ScopeEffectReference, 0> {
 public:
  explicit ScopeEffectImpl(const std::string& name);
};
using ScopeEffectsImpl = IsolationCollection<ScopeEffects, ScopeEffect, ScopeEffectImpl>;

class TreeImpl final : public IsolationItem<Tree, TreeReference, 5> {
 public:
  // The channels, effects and scope items follow the mixer as it is now.
  TreeImpl(mixer::Mixer& mixer, const TreeDefinition& definition);

  const Channels& channels() const override { return channels_; }
  Channels& channels() override { return channels_; }
  const Effects& effects() const override { return effects_; }
  Effects& effects() override { return effects_; }
  const Scopes& scopes() const override { return scopes_; }
  Scopes& scopes() override { return scopes_; }
  const ScopeChannels& scopeChannels() const override { return scopeChannels_; }
  ScopeChannels& scopeChannels() override { return scopeChannels_; }
  const ScopeEffects& scopeEffects() const override { return scopeEffects_; }
  ScopeEffects& scopeEffects() override { return scopeEffects_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using IsolationItem::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  ChannelsImpl channels_;
  EffectsImpl effects_;
  ScopesImpl scopes_;
  ScopeChannelsImpl scopeChannels_;
  ScopeEffectsImpl scopeEffects_;
};
using TreesImpl = IsolationCollection<Trees, Tree, TreeImpl>;

class IsolationImpl final : public IsolationItem<Isolation, IsolationReference, 1> {
 public:
  // Keeps the configuration and builds one tree per tree definition.
  IsolationImpl(std::unique_ptr<IsolationConfiguration> configuration, mixer::Mixer& mixer);

  const Trees& trees() const override { return trees_; }
  Trees& trees() override { return trees_; }
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using IsolationItem::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  std::unique_ptr<IsolationConfiguration> configuration_;
  TreesImpl trees_;
};

}  // namespace isolation
