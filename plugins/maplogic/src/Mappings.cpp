/*
 * Turns the sections of the mappings file into links between desk controls and their targets. Each
 * constructor walks its mapping elements, reads the type, then runs every entry of the section's
 * lists over the items of that type. Strips and effects share addControlMaps, which pairs desk
 * item i with mixer item i; bays have their own loop because their targets are attribute paths.
 * The reading place is updated before each read, so it still names the culprit when an exception
 * leaves a constructor. A control that is not found only skips its link, while a faulty entry ends
 * the construction.
 */
#include "Mappings.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "mixer/Mixer.h"
#include "platform/text.h"
#include "virtualdesk/VirtualDesk.h"
#include "xml/Node.h"
#include "zelk/Exception.h"
#include "zelk/Plugins.h"

namespace maplogic {

namespace mappingbuild {

// One list of a section: its path below the mapping element, the control
// kind and the reader of its entries.
struct EntryList {
  const char* path;
  // Also used as an index: its numeric value picks the control collection of a strip, effect or
  // bay, so the order of ControlKind must match the order of those collections.
  ControlKind kind;
  // Decides which parts of the element are read, so a list whose links need a table or ranges must
  // name a reader that fetches them.
  MapEntry (*read)(const xml::Node&);
};

// The array order is the build order: within one mapping all fader links are made before the first
// motor link. Moving a row changes the order in which links come into being.
constexpr EntryList kStripLists[] = {
    {"FaderMaps/FaderMap", ControlKind::Fader, &MapEntryReader::withTable},
    {"KnobMaps/KnobMap", ControlKind::Knob, &MapEntryReader::knob},
    {"ButtonMaps/ButtonMap", ControlKind::Button, &MapEntryReader::plain},
    {"LedMaps/LedMap", ControlKind::Led, &MapEntryReader::plain},
    {"LedRingMaps/LedRingMap", ControlKind::LedRing, &MapEntryReader::withTable},
    {"MotorMaps/MotorMap", ControlKind::Motor, &MapEntryReader::withTable},
    {"TouchMaps/TouchMap", ControlKind::Touch, &MapEntryReader::plain},
    {"FaderHaloMaps/FaderHaloMap", ControlKind::FaderHalo, &MapEntryReader::faderHalo},
    {"DisplayMaps/DisplayMap", ControlKind::Display, &MapEntryReader::withTable},
};

// The same kinds as for strips but in another order, with knobs, buttons and touches ahead of
// faders.
constexpr EntryList kEffectLists[] = {
    {"KnobMaps/KnobMap", ControlKind::Knob, &MapEntryReader::knob},
    {"ButtonMaps/ButtonMap", ControlKind::Button, &MapEntryReader::plain},
    {"TouchMaps/TouchMap", ControlKind::Touch, &MapEntryReader::plain},
    {"FaderMaps/FaderMap", ControlKind::Fader, &MapEntryReader::withTable},
    {"LedMaps/LedMap", ControlKind::Led, &MapEntryReader::plain},
    {"LedRingMaps/LedRingMap", ControlKind::LedRing, &MapEntryReader::withTable},
    {"MotorMaps/MotorMap", ControlKind::Motor, &MapEntryReader::withTable},
    {"FaderHaloMaps/FaderHaloMap", ControlKind::FaderHalo, &MapEntryReader::faderHalo},
    {"DisplayMaps/DisplayMap", ControlKind::Display, &MapEntryReader::withTable},
};

// Bays take no fader, motor, fader halo or display entries; such lists in a bay mapping are never
// looked up.
constexpr EntryList kBayLists[] = {
    {"KnobMaps/KnobMap", ControlKind::Knob, &MapEntryReader::knob},
    {"ButtonMaps/ButtonMap", ControlKind::Button, &MapEntryReader::plain},
    {"LedMaps/LedMap", ControlKind::Led, &MapEntryReader::plain},
    {"LedRingMaps/LedRingMap", ControlKind::LedRing, &MapEntryReader::withTable},
    {"TouchMaps/TouchMap", ControlKind::Touch, &MapEntryReader::plain},
};

// The element is required: without it the exception passes through the constructor, as no handler
// surrounds the call.
std::string typeOf(const xml::Node& mapping) { return mapping.findNode(std::string("Type"))->getTextNarrow(); }

// Entries are counted from 1 for the reader of the message: entry 0 of the knob list gives
// "StripMapping 'X', KnobMaps/KnobMap entry 1" for type X.
std::string place(const char* section, const std::string& type, const char* list, std::int32_t entry) {
  return std::string(section) + " '" + type + "', " + list + " entry " + std::to_string(entry + 1);
}

// The word may stand anywhere in the link type, but its case counts: "MyDynamicLink" matches,
// "dynamic" does not.
bool isDynamic(const MapEntry& entry) { return entry.linkType.find("Dynamic") != std::string::npos; }

// A link type holding "Dynamic" goes to the dynamic links, any other to the
// static link of the control's kind.
template <class MixerItem>
void addLink(ControlKind kind, zelk::GenericItem& control, MixerItem& mixerItem, const MapEntry& entry,
             LinkTableImpl& links, DynamicLinkMapImpl& dynamics) {
  if (isDynamic(entry)) {
    // Only the kind, the control and the mixer item go along; the table, ranges and parameter of
    // the entry play no part in a dynamic link.
    dynamics.addDynamicLink(kind, control.getAttributes(), mixerItem);
  } else {
    links.addItemLink(kind, control.getAttributes(), mixerItem, entry);
  }
}

// Runs one entry over every desk item (strip or effect) whose mixer item has
// the mapping's type.
template <class DeskItems, class MixerItems>
void addControlMaps(const std::string& type, const EntryList& list, const xml::Node& mapping, DeskItems& deskItems,
                    MixerItems& mixerItems, LinkTableImpl& links, DynamicLinkMapImpl& dynamics, ReadingPlace& where,
                    const char* section) {
  std::unique_ptr<xml::Nodes> nodes = mapping.findNodes(std::string(list.path));
  // Whether each mixer item has the mapping's type, read at the first entry
  // that asks: every entry of the list runs over the same items.
  enum class TypeMatch : std::uint8_t { unread, same, other };
  // With 48 items and 10 entries this costs 48 reads and conversions of "Type" instead of 480. The
  // cache lives for one list only, so the next list reads the types again.
  std::vector<TypeMatch> matches;
  for (std::int32_t n = 0; n < nodes->getCount(); ++n) {
    where.set(place(section, type, list.path, n));
    // Read once per entry and outside the handlers below, so a malformed entry ends the
    // construction even when no item has this type.
    MapEntry entry = list.read(*nodes->getAt(n));
    const std::size_t count = deskItems.getCount();
    if (matches.size() < count) matches.resize(count, TypeMatch::unread);
    for (std::size_t i = 0; i < count; ++i) {
      // Items are paired by index alone. With 40 strips and 32 channels the access at i = 32
      // throws, and no handler here catches it. Surplus mixer items are simply not visited.
      auto& mixerItem = mixerItems.getAt(i);
      if (matches[i] == TypeMatch::unread) {
        matches[i] = plat::toUtf8(mixerItem.getAttributes().find("Type").getValueAsString()) == type ? TypeMatch::same
                                                                                                     : TypeMatch::other;
      }
      // The index is checked before any control is looked up, so items of another type cost one
      // comparison per entry.
      if (matches[i] != TypeMatch::same) continue;
      zelk::GenericCollection& controls =
          static_cast<zelk::GenericItem&>(deskItems.getAt(i)).getCollection(static_cast<std::size_t>(list.kind));
      // A wildcard entry links every control whose name contains the entry's name: "Gain" takes
      // both "Gain 1" and "Low Gain".
      if (entry.wildcard) {
        for (std::size_t c = 0; c < controls.getCount(); ++c) {
          zelk::GenericItem& control = controls.getAt(c);
          // The control's own name becomes the parameter, so one entry reaches a different
          // parameter for each control. The entry is changed in place, which is why it is not
          // const; the value is overwritten for each control before use.
          entry.parameter = control.getName();
          if (control.getName().find(entry.name) == std::string::npos) continue;
          // The handler sits inside the loop, so one unsuitable control does not keep the
          // remaining matches from being linked.
          try {
            addLink(list.kind, control, mixerItem, entry, links, dynamics);
          } catch (const zelk::NotFoundException&) {
            // A dynamic entry matched a control without "Destination" or
            // "Source": that control is skipped.
          }
        }
      } else {
        try {
          addLink(list.kind, controls.find(entry.name), mixerItem, entry, links, dynamics);
        } catch (const zelk::NotFoundException&) {
          // This desk item has no such control: the entry skips it.
        }
      }
    }
  }
}

}  // namespace mappingbuild

StripMappingsImpl::StripMappingsImpl(const xml::Nodes& mappings, virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer,
                                     const Services& services, ReadingPlace& where)
    : links_(services), dynamics_(services) {
  where.set("the channel links");
  // Has to come before the loop, which hands each VCA entry to this object.
  channelLinks_ = buildChannelLinks(desk, mixer, services);
  for (std::int32_t m = 0; m < mappings.getCount(); ++m) {
    std::unique_ptr<xml::Node> mapping = mappings.getAt(m);
    where.set("StripMapping " + std::to_string(m + 1) + ": Type");
    const std::string type = mappingbuild::typeOf(*mapping);
    // The VCA levels first: they subscribe to a fader's value before the
    // strip's links (the motor among them) do, so a fader's move reaches
    // the channel's audio value before its motor is told.
    std::unique_ptr<xml::Nodes> vca = mapping->findNodes(std::string("VCAMaps/VCAMap"));
    for (std::int32_t n = 0; n < vca->getCount(); ++n) {
      where.set(mappingbuild::place("StripMapping", type, "VCAMaps/VCAMap", n));
      // The strip type is stored beside the entry, because the entry itself is kept after its
      // mapping element is gone.
      vcaEntries_.emplace_back(type, MapEntryReader::vca(*vca->getAt(n)));
      channelLinks_->addVcaMapEntry(type, vcaEntries_.back().second);
    }
    // Two mappings of the same type are not merged: each runs its lists over the same strips, in
    // file order.
    for (const mappingbuild::EntryList& list : mappingbuild::kStripLists) {
      mappingbuild::addControlMaps(type, list, *mapping, desk.strips(), mixer.channels(), links_, dynamics_, where,
                                   "StripMapping");
    }
  }
}

// Works like the strip mappings, but has neither channel links nor VCA entries to prepare, so only
// the type is read before the lists.
EffectMappingsImpl::EffectMappingsImpl(const xml::Nodes& mappings, virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer,
                                       const Services& services, ReadingPlace& where)
    : links_(services), dynamics_(services) {
  for (std::int32_t m = 0; m < mappings.getCount(); ++m) {
    std::unique_ptr<xml::Node> mapping = mappings.getAt(m);
    where.set("EffectMapping " + std::to_string(m + 1) + ": Type");
    const std::string type = mappingbuild::typeOf(*mapping);
    for (const mappingbuild::EntryList& list : mappingbuild::kEffectLists) {
      mappingbuild::addControlMaps(type, list, *mapping, desk.effects(), mixer.effects(), links_, dynamics_, where,
                                   "EffectMapping");
    }
  }
}

// Needs no mixer: an entry names its target by attribute path, or leaves it open for run time. One
// entry serves every bay whose "Bay Type" equals the mapping's type, so two bays of that type get
// a link each.
BayMappingsImpl::BayMappingsImpl(const xml::Nodes& mappings, virtualdesk::VirtualDesk& desk, const Services& services,
                                 ReadingPlace& where)
    : links_(services), mutable_(services) {
  virtualdesk::Bays& bays = desk.bays();
  for (std::int32_t m = 0; m < mappings.getCount(); ++m) {
    std::unique_ptr<xml::Node> mapping = mappings.getAt(m);
    where.set("BayMapping " + std::to_string(m + 1) + ": Type");
    const std::string type = mappingbuild::typeOf(*mapping);
    for (const mappingbuild::EntryList& list : mappingbuild::kBayLists) {
      std::unique_ptr<xml::Nodes> nodes = mapping->findNodes(std::string(list.path));
      for (std::int32_t n = 0; n < nodes->getCount(); ++n) {
        where.set(mappingbuild::place("BayMapping", type, list.path, n));
        const MapEntry entry = list.read(*nodes->getAt(n));
        for (std::size_t b = 0; b < bays.getCount(); ++b) {
          virtualdesk::Bay& bay = bays.getAt(b);
          // Looked up rather than found, so a bay without "Bay Type" is passed over, whereas a
          // channel or effect without "Type" ends the construction.
          const zelk::Attribute* bayType = bay.getAttributes().lookup("Bay Type");
          if (bayType == nullptr || plat::toUtf8(bayType->getValueAsString()) != type) continue;
          try {
            zelk::GenericItem& control = static_cast<zelk::GenericItem&>(bay)
                                             .getCollection(static_cast<std::size_t>(list.kind))
                                             .find(entry.name);
            // An empty path means that the target comes later through the control's "Destination",
            // so the entry goes to the mutable links. Otherwise the path is resolved now, once; if
            // the host is null or knows no such attribute, the entry makes no link for this
            // control.
            if (entry.attributePath.empty()) {
              mutable_.add(list.kind, control.getAttributes(), entry);
            } else if (zelk::Attribute* target =
                           services.host != nullptr ? services.host->getAttribute(entry.attributePath) : nullptr) {
              links_.addPathLink(list.kind, control.getAttributes(), *target, entry);
            }
          } catch (const zelk::NotFoundException&) {
            // No such control in this bay, or it lacks what its link needs.
          }
        }
      }
    }
  }
}

}  // namespace maplogic
