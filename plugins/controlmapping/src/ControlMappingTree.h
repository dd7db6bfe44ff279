#pragma once

// The classes of the control-mapping tree. Every item starts with an empty
// attribute collection of change policy 1; the tree factory adds the
// attributes.

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "zelk/ModelTreeItem.h"
#include "controlmapping/ControlMapping.h"

class MappingImpl final : public LeafItemImpl<controlmapping::Mapping, controlmapping::MappingReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

using MappingsImpl = NamedCollectionImpl<controlmapping::Mappings, controlmapping::Mapping, MappingImpl, "Mappings">;

class MappingModeImpl final
    : public LeafItemImpl<controlmapping::MappingMode, controlmapping::MappingModeReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

using MappingModesImpl =
    NamedCollectionImpl<controlmapping::MappingModes, controlmapping::MappingMode, MappingModeImpl, "MappingModes">;

class ControlImpl final
    : public TreeItemImpl<controlmapping::Control, controlmapping::ControlReference, 1, MappingsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const controlmapping::Mappings& mappings() const override { return child<MappingsImpl>(); }
  controlmapping::Mappings& mappings() override { return child<MappingsImpl>(); }
};

// The controls of one kind; its name, given at construction, is one of a
// mapping group's ten fixed names and is held as a pointer to that constant.
class ControlsImpl final
    : public GenericCollectionImpl<CollectionImpl<controlmapping::Controls, controlmapping::Control, ControlImpl>> {
 public:
  explicit ControlsImpl(const std::string& name) : name_(&name) {}
  const std::string& getName() const override { return *name_; }
  controlmapping::Control& add(const std::string& name) override {
    return append(std::make_unique<ControlImpl>(name));
  }

 private:
  const std::string* name_;
};

// Index 0 "MappingModes", 1 to 10 the control collections in the order of
// controlNames().
class MappingGroupImpl final
    : public GenericItemImpl<ItemImpl<controlmapping::MappingGroup, controlmapping::MappingGroupReference, 1>, 11, 0> {
 public:
  explicit MappingGroupImpl(const std::string& name);

  // zelk::InvalidIndexException for an index beyond 10.
  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override { offer(*this, search); }
  void searchCollections(zelk::Search& search) override { offer(*this, search); }

#define ZELK_CONTROLS_GETTER(getter, index)                                        \
  const controlmapping::Controls& getter() const override { return controls_[index]; } \
  controlmapping::Controls& getter() override { return controls_[index]; }
  ZELK_CONTROLS_GETTER(buttons, 0)
  ZELK_CONTROLS_GETTER(leds, 1)
  ZELK_CONTROLS_GETTER(knobs, 2)
  ZELK_CONTROLS_GETTER(faders, 3)
  ZELK_CONTROLS_GETTER(meters, 4)
  ZELK_CONTROLS_GETTER(motors, 5)
  ZELK_CONTROLS_GETTER(touches, 6)
  ZELK_CONTROLS_GETTER(displays, 7)
  ZELK_CONTROLS_GETTER(ledRings, 8)
  ZELK_CONTROLS_GETTER(faderHalos, 9)
#undef ZELK_CONTROLS_GETTER
  const controlmapping::MappingModes& mappingModes() const override { return modes_; }
  controlmapping::MappingModes& mappingModes() override { return modes_; }

  // "Buttons", "Leds", "Knobs", "Faders", "Meters", "Motors", "Touches",
  // "Displays", "LedRings", "FaderHalos".
  static const std::array<std::string, 10>& controlNames();

 private:
  template <class Self, class S>
  static void offer(Self& self, S& search) {
    self.modes_.searchCollection(self.modes_.getName(), search);
    for (auto& controls : self.controls_) {
      controls.searchCollection(controls.getName(), search);
    }
  }

  MappingModesImpl modes_;
  std::array<ControlsImpl, 10> controls_;
};

using MappingGroupsImpl =
    NamedCollectionImpl<controlmapping::MappingGroups, controlmapping::MappingGroup, MappingGroupImpl, "MappingGroups">;

class StripImpl final
    : public TreeItemImpl<controlmapping::Strip, controlmapping::StripReference, 1, MappingGroupsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const controlmapping::MappingGroups& mappingGroups() const override { return child<MappingGroupsImpl>(); }
  controlmapping::MappingGroups& mappingGroups() override { return child<MappingGroupsImpl>(); }
};

using StripsImpl = NamedCollectionImpl<controlmapping::Strips, controlmapping::Strip, StripImpl, "Strips">;

class BayImpl final
    : public TreeItemImpl<controlmapping::Bay, controlmapping::BayReference, 1, MappingGroupsImpl, StripsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const controlmapping::Strips& strips() const override { return child<StripsImpl>(); }
  controlmapping::Strips& strips() override { return child<StripsImpl>(); }
  const controlmapping::MappingGroups& mappingGroups() const override { return child<MappingGroupsImpl>(); }
  controlmapping::MappingGroups& mappingGroups() override { return child<MappingGroupsImpl>(); }
};

using BaysImpl = NamedCollectionImpl<controlmapping::Bays, controlmapping::Bay, BayImpl, "Bays">;

class ControlMappingImpl final
    : public TreeItemImpl<controlmapping::ControlMapping, controlmapping::ControlMappingReference, 1, BaysImpl> {
 public:
  ControlMappingImpl() : TreeItemImpl("ControlMapping") {}
  const controlmapping::Bays& bays() const override { return child<BaysImpl>(); }
  controlmapping::Bays& bays() override { return child<BaysImpl>(); }
};
