/*
 * Implements the interfaces of the virtual-desk tree by composing the generic item and collection
 * templates. The list of ten control kinds is expanded once to make the leaf items with their
 * collections, and again inside strips, effects and bays to make the getters. A getter picks its
 * collection by type, while access by index follows the order of the template arguments, so
 * reordering those changes the indexes but no getter. Definition order matters too: the strip
 * collection must exist before the bay and the root that hold it.
 */
#pragma once

// The classes of the virtual-desk tree. Every item starts with an empty
// attribute collection of change policy 0; the tree factory adds the
// attributes.

#include "zelk/ModelTreeItem.h"
#include "virtualdesk/VirtualDesk.h"

// For the entry Button, Buttons this makes ButtonImpl and the collection ButtonsImpl, named
// "Buttons" by the # operator. The getter argument is unused here but must be accepted, since the
// list passes three arguments for each kind.
#define ZELK_CONTROL_IMPL(Item, Items, getter)                                                   \
  class Item##Impl final : public LeafItemImpl<virtualdesk::Item, virtualdesk::Item##Reference, 0> { \
   public:                                                                                       \
    using LeafItemImpl::LeafItemImpl;                                                            \
  };                                                                                             \
  using Items##Impl = NamedCollectionImpl<virtualdesk::Items, virtualdesk::Item, Item##Impl, #Items>;
ZELK_VIRTUALDESK_CONTROLS(ZELK_CONTROL_IMPL)
#undef ZELK_CONTROL_IMPL

#define ZELK_CONTROL_GETTERS(Item, Items, getter)                                       \
  const virtualdesk::Items& getter() const override { return this->template child<Items##Impl>(); } \
  virtualdesk::Items& getter() override { return this->template child<Items##Impl>(); }

// An item of interface I holding the ten control collections, then Extra...
template <class I, class Ref, class... Extra>
using ControlsItemImpl = TreeItemImpl<I, Ref, 0, ButtonsImpl, LedsImpl, LedRingsImpl, KnobsImpl, FadersImpl, MotorsImpl,
                                      TouchesImpl, FaderHalosImpl, MetersImpl, DisplaysImpl, Extra...>;

class StripImpl final : public ControlsItemImpl<virtualdesk::Strip, virtualdesk::StripReference> {
 public:
  using TreeItemImpl::TreeItemImpl;
  ZELK_VIRTUALDESK_CONTROLS(ZELK_CONTROL_GETTERS)
};

using StripsImpl = NamedCollectionImpl<virtualdesk::Strips, virtualdesk::Strip, StripImpl, "Strips">;

class EffectImpl final : public ControlsItemImpl<virtualdesk::Effect, virtualdesk::EffectReference> {
 public:
  using TreeItemImpl::TreeItemImpl;
  ZELK_VIRTUALDESK_CONTROLS(ZELK_CONTROL_GETTERS)
};

using EffectsImpl = NamedCollectionImpl<virtualdesk::Effects, virtualdesk::Effect, EffectImpl, "Effects">;

// StripsImpl goes in as Extra and so lands behind the ten control collections, at index 10.
class BayImpl final : public ControlsItemImpl<virtualdesk::Bay, virtualdesk::BayReference, StripsImpl> {
 public:
  using TreeItemImpl::TreeItemImpl;
  ZELK_VIRTUALDESK_CONTROLS(ZELK_CONTROL_GETTERS)
  const virtualdesk::Strips& strips() const override { return child<StripsImpl>(); }
  virtualdesk::Strips& strips() override { return child<StripsImpl>(); }
};

#undef ZELK_CONTROL_GETTERS

using BaysImpl = NamedCollectionImpl<virtualdesk::Bays, virtualdesk::Bay, BayImpl, "Bays">;

// The argument order gives the indexes 0 "Strips", 1 "Bays" and 2 "Effects". The root's strips are
// a collection of their own, separate from the strips inside a bay.
class VirtualDeskImpl final : public TreeItemImpl<virtualdesk::VirtualDesk, virtualdesk::VirtualDeskReference, 0,
                                                  StripsImpl, BaysImpl, EffectsImpl> {
 public:
  // The root fixes its own name, and search paths must begin with exactly this text.
  VirtualDeskImpl() : TreeItemImpl("VirtualDesk") {}
  const virtualdesk::Strips& strips() const override { return child<StripsImpl>(); }
  virtualdesk::Strips& strips() override { return child<StripsImpl>(); }
  const virtualdesk::Bays& bays() const override { return child<BaysImpl>(); }
  virtualdesk::Bays& bays() override { return child<BaysImpl>(); }
  const virtualdesk::Effects& effects() const override { return child<EffectsImpl>(); }
  virtualdesk::Effects& effects() override { return child<EffectsImpl>(); }
};
