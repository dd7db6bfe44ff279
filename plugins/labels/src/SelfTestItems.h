/*
 * Builds the class hierarchy a channel or strip needs to exist without its plug-in: a channel
 * holds functions, a function holds parameters, and a strip holds one collection for each kind of
 * control. The interface templates supply the storage, and the classes here add the getters that
 * hand out children by interface type.
 */
#pragma once

// Stand-alone mixer channels and virtual strips for the self test: made in
// the test's own memory through the trees' interfaces, never part of a tree.

#include <memory>
#include <stdexcept>
#include <string>

#include "mixer/Mixer.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ModelTreeItem.h"

namespace labels::selftest {

class Parameter final : public LeafItemImpl<mixer::Parameter, mixer::ParameterReference, 1> {
 public:
  using LeafItemImpl::LeafItemImpl;
};
using Parameters = NamedCollectionImpl<mixer::Parameters, mixer::Parameter, Parameter, "Parameters">;

class Function final : public TreeItemImpl<mixer::Function, mixer::FunctionReference, 1, Parameters> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Parameters& parameters() const override { return child<0>(); }
  mixer::Parameters& parameters() override { return child<0>(); }
};

// Parameters gets its name and its add from NamedCollectionImpl; this collection sits on
// GenericCollectionImpl and writes both itself.
class Functions final : public GenericCollectionImpl<CollectionImpl<mixer::Functions, mixer::Function, Function>> {
 public:
  const std::string& getName() const override {
    // A static, because the caller receives a reference that must outlive the call.
    static const std::string name("Functions");
    return name;
  }
  // The collection takes ownership of the new function; the caller gets a reference to it.
  mixer::Function& add(const std::string& name) override { return append(std::make_unique<Function>(name)); }
  void addShared(mixer::Function*) override { throw std::logic_error("a stand-alone channel shares no function"); }
};

class Channel final : public TreeItemImpl<mixer::Channel, mixer::ChannelReference, 1, Functions> {
 public:
  using TreeItemImpl::TreeItemImpl;
  const mixer::Functions& functions() const override { return child<0>(); }
  mixer::Functions& functions() override { return child<0>(); }
};

// The getter argument goes unused here, since one control list feeds both macros.
#define ZELK_LABELS_SELFTEST_CONTROL(Item, Items, getter)                                      \
  class Item final : public LeafItemImpl<virtualdesk::Item, virtualdesk::Item##Reference, 0> { \
   public:                                                                                     \
    using LeafItemImpl::LeafItemImpl;                                                          \
  };                                                                                           \
  using Items = NamedCollectionImpl<virtualdesk::Items, virtualdesk::Item, Item, #Items>;
// Must expand before Strip, whose base list names these collections.
ZELK_VIRTUALDESK_CONTROLS(ZELK_LABELS_SELFTEST_CONTROL)
#undef ZELK_LABELS_SELFTEST_CONTROL

#define ZELK_LABELS_SELFTEST_GETTERS(Item, Items, getter)                                     \
  const virtualdesk::Items& getter() const override { return this->template child<Items>(); } \
  virtualdesk::Items& getter() override { return this->template child<Items>(); }

class Strip final : public TreeItemImpl<virtualdesk::Strip, virtualdesk::StripReference, 0, Buttons, Leds, LedRings,
                                        Knobs, Faders, Motors, Touches, FaderHalos, Meters, Displays> {
 public:
  using TreeItemImpl::TreeItemImpl;
  // Children are looked up by type, so a control added to the list also needs its collection in
  // the base list above.
  ZELK_VIRTUALDESK_CONTROLS(ZELK_LABELS_SELFTEST_GETTERS)
};

#undef ZELK_LABELS_SELFTEST_GETTERS

}  // namespace labels::selftest
