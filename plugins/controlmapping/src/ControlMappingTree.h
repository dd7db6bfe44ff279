/*
 * Builds the concrete item classes by listing child collection types as template arguments of a
 * shared tree-item base. The position of a collection in that list is the index under which
 * callers reach it, so the order is part of the interface. The named accessors return the same
 * child objects as the access by index. Items nest from the root through bays, strips and groups
 * down to controls, whose mappings are leaves.
 */
#pragma once

// The classes of the control-mapping tree. Every item starts with an empty
// attribute collection of change policy 1; the tree factory adds the
// attributes.

#include <cstddef>
#include <memory>
#include <string>

#include "zelk/ModelTreeItem.h"
#include "controlmapping/ControlMapping.h"

// A leaf has no child collections, so any collection index on it throws. The trailing 1 is the
// change policy of its attributes.
class MappingImpl final : public LeafItemImpl<controlmapping::Mapping, controlmapping::MappingReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

// A control's mappings are kept in place: most of the tree's items are these
// leaves, made in runs of a known count.
using MappingsImpl = NamedCollectionImpl<controlmapping::Mappings, controlmapping::Mapping, MappingImpl, "Mappings",
                                         zelk::detail::PlacedElements>;

// Also a leaf, but its collection uses the default element storage, unlike that of the mappings.
class MappingModeImpl final
    : public LeafItemImpl<controlmapping::MappingMode, controlmapping::MappingModeReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

using MappingModesImpl =
    NamedCollectionImpl<controlmapping::MappingModes, controlmapping::MappingMode, MappingModeImpl, "MappingModes">;

// The single child type makes the mappings index 0, and child selects it by type, so the accessors
// need no index.
class ControlImpl final
    : public TreeItemImpl<controlmapping::Control, controlmapping::ControlReference, 1, MappingsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const controlmapping::Mappings& mappings() const override { return child<MappingsImpl>(); }
  controlmapping::Mappings& mappings() override { return child<MappingsImpl>(); }
};

// The controls of one kind in a group, named after the kind.
template <CollectionName Name>
using ControlsImpl = NamedCollectionImpl<controlmapping::Controls, controlmapping::Control, ControlImpl, Name>;

// Index 0 "MappingModes", 1 to 10 the control collections "Buttons", "Leds",
// "Knobs", "Faders", "Meters", "Motors", "Touches", "Displays", "LedRings",
// "FaderHalos".
class MappingGroupImpl final
    : public TreeItemImpl<controlmapping::MappingGroup, controlmapping::MappingGroupReference, 1, MappingModesImpl,
                          ControlsImpl<"Buttons">, ControlsImpl<"Leds">, ControlsImpl<"Knobs">, ControlsImpl<"Faders">,
                          ControlsImpl<"Meters">, ControlsImpl<"Motors">, ControlsImpl<"Touches">,
                          ControlsImpl<"Displays">, ControlsImpl<"LedRings">, ControlsImpl<"FaderHalos">> {
 public:
  using TreeItemImpl::TreeItemImpl;

// Defines the const and the non-const getter of one control collection together, so that the two
// can't drift apart. The number is the position in the base's argument list: faders with 4 must
// return what getCollection(4) returns. When a collection is inserted or moved in that list, the
// numbers below have to move with it, because a wrong one still compiles: all ten collections
// share the interface Controls.
#define ZELK_CONTROLS_GETTER(getter, index)                                          \
  const controlmapping::Controls& getter() const override { return child<index>(); } \
  controlmapping::Controls& getter() override { return child<index>(); }
  ZELK_CONTROLS_GETTER(buttons, 1)
  ZELK_CONTROLS_GETTER(leds, 2)
  ZELK_CONTROLS_GETTER(knobs, 3)
  ZELK_CONTROLS_GETTER(faders, 4)
  ZELK_CONTROLS_GETTER(meters, 5)
  ZELK_CONTROLS_GETTER(motors, 6)
  ZELK_CONTROLS_GETTER(touches, 7)
  ZELK_CONTROLS_GETTER(displays, 8)
  ZELK_CONTROLS_GETTER(ledRings, 9)
  ZELK_CONTROLS_GETTER(faderHalos, 10)
#undef ZELK_CONTROLS_GETTER
  const controlmapping::MappingModes& mappingModes() const override { return child<0>(); }
  controlmapping::MappingModes& mappingModes() override { return child<0>(); }
};

using MappingGroupsImpl =
    NamedCollectionImpl<controlmapping::MappingGroups, controlmapping::MappingGroup, MappingGroupImpl, "MappingGroups">;

// Holds the same kind of group collection as a bay does, so groups can hang below a strip or
// directly below the bay.
class StripImpl final
    : public TreeItemImpl<controlmapping::Strip, controlmapping::StripReference, 1, MappingGroupsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const controlmapping::MappingGroups& mappingGroups() const override { return child<MappingGroupsImpl>(); }
  controlmapping::MappingGroups& mappingGroups() override { return child<MappingGroupsImpl>(); }
};

using StripsImpl = NamedCollectionImpl<controlmapping::Strips, controlmapping::Strip, StripImpl, "Strips">;

// The base's argument list puts the groups at index 0 and the strips at index 1, although the
// accessors below come in the other order. As these select by type, swapping the list would leave
// them working but change what getCollection(0) gives.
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

// The root is default-constructible and fixes its own name, whereas the items below it inherit the
// base's constructors.
class ControlMappingImpl final
    : public TreeItemImpl<controlmapping::ControlMapping, controlmapping::ControlMappingReference, 1, BaysImpl> {
 public:
  ControlMappingImpl() : TreeItemImpl("ControlMapping") {}
  const controlmapping::Bays& bays() const override { return child<BaysImpl>(); }
  controlmapping::Bays& bays() override { return child<BaysImpl>(); }
};
