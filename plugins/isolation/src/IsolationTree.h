#pragma once

// The classes of the isolation model (isolation/Isolation.h) and how they
// are built from the configuration's records and the mixer's channels and
// effects. Everything is built in the constructors, once; afterwards only
// attribute values change, through other plug-ins' sets.

#include <cstddef>
#include <memory>
#include <string>
#include <tuple>

#include "IsolationConfiguration.h"
#include "isolation/Isolation.h"
#include "mixer/Mixer.h"
#include "zelk/CollectionImpl.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/ItemImpl.h"

namespace isolation {

// The fixed names of the model's collections.
namespace collectionNames {
extern const std::string trees, channels, effects, scopes, scopeChannels, scopeEffects, groups, channelAttributes,
    parameterGroups, parameters;
}  // namespace collectionNames

// A child collection of the model under its fixed name.
template <class C, class T, class TImpl, const std::string& Name>
class IsolationCollection : public GenericCollectionImpl<CollectionImpl<C, T, TImpl>> {
 public:
  const std::string& getName() const override { return Name; }
  TImpl& add(std::unique_ptr<TImpl> element) { return this->append(std::move(element)); }
};

// An item of the model (every attribute with change policy 1) with the child
// collections Children, in index order; each is searched under its name.
template <class I, class Ref, class... Children>
class IsolationItem : public GenericItemImpl<ItemImpl<I, Ref, 1>, sizeof...(Children), 0> {
  using Base = GenericItemImpl<ItemImpl<I, Ref, 1>, sizeof...(Children), 0>;

 public:
  using Base::Base;
  using Base::search;
  using Base::searchCollections;

  const zelk::GenericCollection& getCollection(std::size_t index) const override {
    return const_cast<IsolationItem*>(this)->getCollection(index);
  }
  zelk::GenericCollection& getCollection(std::size_t index) override {
    zelk::GenericCollection* found = nullptr;
    std::size_t at = 0;
    std::apply([&](auto&... children) { ((found = at++ == index ? &children : found), ...); }, children_);
    if (found == nullptr)
      zelk::detail::throwInvalidIndex();
    return *found;
  }
  void searchCollections(zelk::ConstSearch& search) const override {
    std::apply([&](const auto&... children) { (children.searchCollection(children.getName(), search), ...); },
               children_);
  }
  void searchCollections(zelk::Search& search) override {
    std::apply([&](auto&... children) { (children.searchCollection(children.getName(), search), ...); }, children_);
  }

 protected:
  std::tuple<Children...> children_;
};

class ParameterImpl final : public IsolationItem<Parameter, ParameterReference> {
 public:
  ParameterImpl(const ParameterDefinition& definition, const FunctionDefinition& function);
};
using ParametersImpl = IsolationCollection<Parameters, Parameter, ParameterImpl, collectionNames::parameters>;

class ParameterGroupImpl final : public IsolationItem<ParameterGroup, ParameterGroupReference, ParametersImpl> {
 public:
  // A parameter group of a channel, started by its first function.
  ParameterGroupImpl(const ParameterGroupDefinition& definition, const FunctionDefinition& function);
  // The reduced form of a scope: "Scope" and "AutoMode", no parameters.
  explicit ParameterGroupImpl(const std::string& name);

  // A later function's definition of the same name: its parameters follow
  // the ones here; its function attribute, when not empty, replaces ours.
  void merge(const ParameterGroupDefinition& definition, const FunctionDefinition& function);

  const Parameters& parameters() const override { return std::get<0>(children_); }
  Parameters& parameters() override { return std::get<0>(children_); }

 private:
  void addParameters(const ParameterDefinitions& definitions, const FunctionDefinition& function);
};

class ParameterGroupsImpl final : public IsolationCollection<ParameterGroups, ParameterGroup, ParameterGroupImpl,
                                                             collectionNames::parameterGroups> {
 public:
  // Merges a function's parameter groups: a name already here takes the
  // definition in; a new one is appended.
  void addFunction(const FunctionDefinition& function);
  // Appends a reduced parameter group for each name not here yet.
  void addFunctionNames(const FunctionDefinition& function);
};

class GroupImpl : public IsolationItem<Group, GroupReference, ParameterGroupsImpl> {
 public:
  explicit GroupImpl(const GroupDefinition& definition);

  const ParameterGroups& parameterGroups() const override { return std::get<0>(children_); }
  ParameterGroups& parameterGroups() override { return std::get<0>(children_); }

 protected:
  // An item with an empty parameter groups collection and no attributes.
  explicit GroupImpl(const std::string& name);
};

// A group of a scope: the names of its functions' parameter groups, each
// once, as reduced parameter groups; "AutoMode" and "Scope".
class ScopeGroupImpl final : public GroupImpl {
 public:
  explicit ScopeGroupImpl(const GroupDefinition& definition);
};

using GroupsImpl = IsolationCollection<Groups, Group, GroupImpl, collectionNames::groups>;

class ChannelAttributeImpl final : public IsolationItem<ChannelAttribute, ChannelAttributeReference> {
 public:
  explicit ChannelAttributeImpl(const std::string& name);
};
using ChannelAttributesImpl =
    IsolationCollection<ChannelAttributes, ChannelAttribute, ChannelAttributeImpl, collectionNames::channelAttributes>;

class ChannelImpl final : public IsolationItem<Channel, ChannelReference, GroupsImpl, ChannelAttributesImpl> {
 public:
  ChannelImpl(const mixer::Channel& channel, const ChannelDefinition& definition);

  const Groups& groups() const override { return std::get<0>(children_); }
  Groups& groups() override { return std::get<0>(children_); }
  const ChannelAttributes& channelAttributes() const override { return std::get<1>(children_); }
  ChannelAttributes& channelAttributes() override { return std::get<1>(children_); }
};
using ChannelsImpl = IsolationCollection<Channels, Channel, ChannelImpl, collectionNames::channels>;

class EffectImpl final : public IsolationItem<Effect, EffectReference> {
 public:
  EffectImpl(const mixer::Effect& effect, const EffectDefinition& definition);
};
using EffectsImpl = IsolationCollection<Effects, Effect, EffectImpl, collectionNames::effects>;

class ScopeImpl final : public IsolationItem<Scope, ScopeReference, GroupsImpl> {
 public:
  explicit ScopeImpl(const ScopeDefinition& definition);

  const Groups& groups() const override { return std::get<0>(children_); }
  Groups& groups() override { return std::get<0>(children_); }
};
using ScopesImpl = IsolationCollection<Scopes, Scope, ScopeImpl, collectionNames::scopes>;

class ScopeChannelImpl final : public IsolationItem<ScopeChannel, ScopeChannelReference> {
 public:
  explicit ScopeChannelImpl(const std::string& name);
};
using ScopeChannelsImpl =
    IsolationCollection<ScopeChannels, ScopeChannel, ScopeChannelImpl, collectionNames::scopeChannels>;

class ScopeEffectImpl final : public IsolationItem<ScopeEffect, ScopeEffectReference> {
 public:
  explicit ScopeEffectImpl(const std::string& name);
};
using ScopeEffectsImpl = IsolationCollection<ScopeEffects, ScopeEffect, ScopeEffectImpl, collectionNames::scopeEffects>;

class TreeImpl final : public IsolationItem<Tree, TreeReference, ChannelsImpl, EffectsImpl, ScopesImpl,
                                            ScopeChannelsImpl, ScopeEffectsImpl> {
 public:
  // The channels, effects and scope items follow the mixer as it is now.
  TreeImpl(mixer::Mixer& mixer, const TreeDefinition& definition);

  const Channels& channels() const override { return std::get<0>(children_); }
  Channels& channels() override { return std::get<0>(children_); }
  const Effects& effects() const override { return std::get<1>(children_); }
  Effects& effects() override { return std::get<1>(children_); }
  const Scopes& scopes() const override { return std::get<2>(children_); }
  Scopes& scopes() override { return std::get<2>(children_); }
  const ScopeChannels& scopeChannels() const override { return std::get<3>(children_); }
  ScopeChannels& scopeChannels() override { return std::get<3>(children_); }
  const ScopeEffects& scopeEffects() const override { return std::get<4>(children_); }
  ScopeEffects& scopeEffects() override { return std::get<4>(children_); }
};
using TreesImpl = IsolationCollection<Trees, Tree, TreeImpl, collectionNames::trees>;

class IsolationImpl final : public IsolationItem<Isolation, IsolationReference, TreesImpl> {
 public:
  // Keeps the configuration and builds one tree per tree definition.
  IsolationImpl(std::unique_ptr<IsolationConfiguration> configuration, mixer::Mixer& mixer);

  const Trees& trees() const override { return std::get<0>(children_); }
  Trees& trees() override { return std::get<0>(children_); }

 private:
  std::unique_ptr<IsolationConfiguration> configuration_;
};

}  // namespace isolation
