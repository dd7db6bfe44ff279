#pragma once

// The link table of a strip, effect or bay mappings object and the factories
// that turn a map entry into a link in it. A factory that cannot build its
// link (no "Value" on the control, a function, parameter, attribute or table
// that does not exist) makes none and says nothing.

#include <map>
#include <memory>

#include "Links.h"
#include "MapEntry.h"
#include "Services.h"
#include "maplogic/MapLogic.h"
#include "zelk/Collection.h"

namespace mixer {
class Channel;
class Effect;
}  // namespace mixer

namespace maplogic {

// The ten control kinds in the virtual desk's collection order; a strip's,
// effect's or bay's collection of kind K is its child collection K.
enum class ControlKind : std::size_t {
  Button = 0,
  Led = 1,
  LedRing = 2,
  Knob = 3,
  Fader = 4,
  Motor = 5,
  Touch = 6,
  FaderHalo = 7,
  Display = 9,
};

class LinkTableImpl final : public LinkTable {
 public:
  explicit LinkTableImpl(const Services& services) : services_(services) {}

  std::size_t size() const override { return links_.size(); }
  bool holds(const zelk::Attribute& controlValue) const override { return links_.contains(&controlValue); }

  // Bay tables: a link on the attribute an attribute path named.
  void addPathLink(ControlKind kind, zelk::Attributes& control, zelk::Attribute& target, const MapEntry& entry);
  // Strip and effect tables: a link on the parameter the entry names in the
  // channel or effect.
  void addItemLink(ControlKind kind, zelk::Attributes& control, mixer::Channel& channel, const MapEntry& entry);
  void addItemLink(ControlKind kind, zelk::Attributes& control, mixer::Effect& effect, const MapEntry& entry);

  const Services& services() const { return services_; }

 private:
  template <class Item>
  void addNamedLink(ControlKind kind, zelk::Attributes& control, Item& item, const MapEntry& entry);
  template <class Make>
  void insert(zelk::Attributes& control, const MapEntry& entry, Make make);

  const Services& services_;
  std::map<const zelk::Attribute*, std::unique_ptr<AttributeLink>> links_;
};

// The target of an entry in a channel or effect. The channel form takes the
// function's own attribute when the entry names no parameter; the effect form
// always looks the parameter up, so an empty name finds nothing. Both throw
// zelk::NotFoundException for anything missing.
template <class Item>
zelk::Attribute& channelFormTarget(Item& item, const MapEntry& entry, const std::string& attribute);
template <class Item>
zelk::Attribute& effectFormTarget(Item& item, const MapEntry& entry, const std::string& attribute);

}  // namespace maplogic
