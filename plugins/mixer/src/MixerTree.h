/*
 * Implements the interfaces of mixer/Mixer.h on the shared templates of zelk/ModelTreeItem.h. Item
 * classes with children list the child collections as template arguments and return them with
 * child<N>(), N being the position in that list. Nesting runs from MixerImpl through channels and
 * effects to functions and then parameters, while system modules hold parameters directly.
 * FunctionsImpl differs from the plain named collections, since it joins functions it owns with
 * pointers to functions owned elsewhere.
 */
#pragma once

// The classes of the mixer tree. Every item starts with an empty attribute
// collection of change policy 1; the tree factory adds the attributes.

#include <cstddef>
#include <string>
#include <vector>

#include "zelk/ModelTreeItem.h"
#include "mixer/Mixer.h"

class ParameterImpl final : public LeafItemImpl<mixer::Parameter, mixer::ParameterReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

using ParametersImpl = NamedCollectionImpl<mixer::Parameters, mixer::Parameter, ParameterImpl, "Parameters">;

class FunctionImpl final : public TreeItemImpl<mixer::Function, mixer::FunctionReference, 1, ParametersImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Parameters& parameters() const override { return child<0>(); }
  mixer::Parameters& parameters() override { return child<0>(); }
};

// Own functions are held (and deleted) by the base; shared ones are only
// pointed at and come after them in index order.
class FunctionsImpl final
    : public GenericCollectionImpl<CollectionImpl<mixer::Functions, mixer::Function, mixer::Function>> {
  using Base = GenericCollectionImpl<CollectionImpl<mixer::Functions, mixer::Function, mixer::Function>>;

 public:
  const std::string& getName() const override;
  mixer::Function& add(const std::string& name) override;
  // Takes no ownership: function must be non-null, because named() calls getName on it, and must
  // stay alive as long as lookups can reach it here.
  void addShared(mixer::Function* function) override { shared_.push_back(function); }
  // Room for the whole collection plus count own functions.
  void reserveMore(std::size_t count) override { Base::reserve(elementCount() + count); }

  const mixer::Function* elementAt(std::size_t index) const override { return pick(*this, index); }
  mixer::Function* elementAt(std::size_t index) override { return pick(*this, index); }
  std::size_t elementCount() const override { return Base::elementCount() + shared_.size(); }
  const mixer::Function* findElement(const std::string& name) const override { return named(*this, name); }
  mixer::Function* findElement(const std::string& name) override { return named(*this, name); }

 private:
  // Self is const or non-const FunctionsImpl, so one body serves both overrides of elementAt and
  // returns the pointer type that matches.
  template <class Self>
  static auto pick(Self& self, std::size_t index) -> decltype(self.Base::elementAt(index)) {
    // The Base:: qualifier is essential: it counts own functions only and bypasses the overrides
    // in this class, which would count shared ones too and, for elementAt, call pick again without
    // end.
    const std::size_t own = self.Base::elementCount();
    if (index < own) {
      return self.Base::elementAt(index);
    }
    // With 3 own and 2 shared functions, index 3 gives shared_[0], index 4 gives shared_[1], and
    // index 5 throws because 5 - 3 reaches the size 2. The test above keeps the unsigned
    // subtraction from wrapping.
    if (index - own >= self.shared_.size()) {
      zelk::detail::throwInvalidIndex();
    }
    return self.shared_[index - own];
  }
  template <class Self>
  static auto named(Self& self, const std::string& name) -> decltype(self.Base::findElement(name)) {
    for (mixer::Function* function : self.shared_) {
      if (function->getName() == name) {
        return function;
      }
    }
    return self.Base::findElement(name);
  }

  std::vector<mixer::Function*> shared_;
};

class SystemModuleImpl final
    : public TreeItemImpl<mixer::SystemModule, mixer::SystemModuleReference, 1, ParametersImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Parameters& parameters() const override { return child<0>(); }
  mixer::Parameters& parameters() override { return child<0>(); }
};

using SystemModulesImpl =
    NamedCollectionImpl<mixer::SystemModules, mixer::SystemModule, SystemModuleImpl, "SystemModules">;

class ChannelImpl final : public TreeItemImpl<mixer::Channel, mixer::ChannelReference, 1, FunctionsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Functions& functions() const override { return child<0>(); }
  mixer::Functions& functions() override { return child<0>(); }
};

using ChannelsImpl = NamedCollectionImpl<mixer::Channels, mixer::Channel, ChannelImpl, "Channels">;

class EffectImpl final : public TreeItemImpl<mixer::Effect, mixer::EffectReference, 1, FunctionsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Functions& functions() const override { return child<0>(); }
  mixer::Functions& functions() override { return child<0>(); }
};

using EffectsImpl = NamedCollectionImpl<mixer::Effects, mixer::Effect, EffectImpl, "Effects">;

class MixerImpl final
    : public TreeItemImpl<mixer::Mixer, mixer::MixerReference, 1, ChannelsImpl, SystemModulesImpl, EffectsImpl> {
 public:
  MixerImpl() : TreeItemImpl("Mixer") {}
  // The positions follow the argument list of TreeItemImpl above and are also the child indices
  // promised in mixer/Mixer.h, so reordering the list means changing both.
  const mixer::Effects& effects() const override { return child<2>(); }
  mixer::Effects& effects() override { return child<2>(); }
  const mixer::SystemModules& systemModules() const override { return child<1>(); }
  mixer::SystemModules& systemModules() override { return child<1>(); }
  const mixer::Channels& channels() const override { return child<0>(); }
  mixer::Channels& channels() override { return child<0>(); }
};
