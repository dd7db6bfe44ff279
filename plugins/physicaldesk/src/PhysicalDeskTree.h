/*
 * Defines the tree from the inside out: leaf items first, then the strip and the bay that hold
 * collections of them, then the root with its bays. One macro list supplies the control kinds; it
 * is expanded once to make their classes and again in the strip and the bay to make their
 * accessors. Accessors find a child collection by its type, so the template arguments decide both
 * what an item holds and the index order in which it shows it.
 */
#pragma once

// The classes of the physical-desk tree. Every item starts with an empty
// attribute collection of change policy 0; the tree factory adds the
// attributes.

#include "zelk/ModelTreeItem.h"
#include "physicaldesk/PhysicalDesk.h"

// The collection's name is the plural token turned into a string, so the text a search path must
// use follows from the list entry. The getter argument is unused here but belongs to the entry's
// shape.
#define ZELK_CONTROL_IMPL(Item, Items, getter)                                                       \
  class Item##Impl final : public LeafItemImpl<physicaldesk::Item, physicaldesk::Item##Reference, 0> { \
   public:                                                                                           \
    using LeafItemImpl::LeafItemImpl;                                                                \
  };                                                                                                 \
  using Items##Impl = NamedCollectionImpl<physicaldesk::Items, physicaldesk::Item, Item##Impl, #Items>;
ZELK_PHYSICALDESK_CONTROLS(ZELK_CONTROL_IMPL)
#undef ZELK_CONTROL_IMPL

#define ZELK_CONTROL_GETTERS(Item, Items, getter)                                                      \
  const physicaldesk::Items& getter() const override { return this->template child<Items##Impl>(); } \
  physicaldesk::Items& getter() override { return this->template child<Items##Impl>(); }

class SettingImpl final : public LeafItemImpl<physicaldesk::Setting, physicaldesk::SettingReference, 0> {
 public:
  using LeafItemImpl::LeafItemImpl;
};

using SettingsImpl = NamedCollectionImpl<physicaldesk::Settings, physicaldesk::Setting, SettingImpl, "Settings">;

// Argument order is index order: Buttons is collection 0, Displays 9. A kind added to the control
// list must be added here and in the bay too, because the generated getters ask for it.
class StripImpl final
    : public TreeItemImpl<physicaldesk::Strip, physicaldesk::StripReference, 0, ButtonsImpl, LedsImpl, LedRingsImpl,
                          KnobsImpl, FadersImpl, MotorsImpl, TouchesImpl, FaderHalosImpl, MetersImpl, DisplaysImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  ZELK_PHYSICALDESK_CONTROLS(ZELK_CONTROL_GETTERS)
};

using StripsImpl = NamedCollectionImpl<physicaldesk::Strips, physicaldesk::Strip, StripImpl, "Strips">;

// Strips in front shifts the controls by one against a strip: Buttons is 1, Displays 10, Settings
// 11.
class BayImpl final
    : public TreeItemImpl<physicaldesk::Bay, physicaldesk::BayReference, 0, StripsImpl, ButtonsImpl, LedsImpl,
                          LedRingsImpl, KnobsImpl, FadersImpl, MotorsImpl, TouchesImpl, FaderHalosImpl, MetersImpl,
                          DisplaysImpl, SettingsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const physicaldesk::Strips& strips() const override { return child<StripsImpl>(); }
  physicaldesk::Strips& strips() override { return child<StripsImpl>(); }
  ZELK_PHYSICALDESK_CONTROLS(ZELK_CONTROL_GETTERS)
  const physicaldesk::Settings& settings() const override { return child<SettingsImpl>(); }
  physicaldesk::Settings& settings() override { return child<SettingsImpl>(); }
};

#undef ZELK_CONTROL_GETTERS

using BaysImpl = NamedCollectionImpl<physicaldesk::Bays, physicaldesk::Bay, BayImpl, "Bays">;

class PhysicalDeskImpl final
    : public TreeItemImpl<physicaldesk::PhysicalDesk, physicaldesk::PhysicalDeskReference, 0, BaysImpl> {
 public:
  // The root passes its own name, since no collection adds it; search paths must begin with
  // exactly this text.
  PhysicalDeskImpl() : TreeItemImpl("PhysicalDesk") {}
  const physicaldesk::Bays& bays() const override { return child<BaysImpl>(); }
  physicaldesk::Bays& bays() override { return child<BaysImpl>(); }
};
