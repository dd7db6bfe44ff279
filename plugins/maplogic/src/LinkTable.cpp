/*
 * Builds the link objects that tie a control's "Value" to a target attribute and keeps them in a
 * map keyed by that "Value". The two ways in, one for a target already found and one for a target
 * to be looked up in a channel or effect, each hand insert a callback that picks the link class
 * from the control kind and the entry's link type. Insert runs the callback only for a control
 * that is still free, stores what it returns and catches what it throws. Target and table lookups
 * sit inside the callbacks, so an entry that cannot be resolved costs only its own link.
 */
#include "LinkTable.h"

#include <type_traits>

#include "events/Events.h"
#include "mixer/Mixer.h"
#include "platform/debug_output.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"

namespace maplogic {

// The depth follows which names are filled: no function gives the item's own attribute, a function
// alone gives the function's, and function plus parameter gives the parameter's. A parameter
// without a function is ignored. The attribute name is passed apart from the entry, so one entry
// can also locate a neighbour such as "Valid".
template <class Item>
zelk::Attribute& channelFormTarget(Item& item, const MapEntry& entry, const std::string& attribute) {
  if (entry.function.empty()) return item.getAttributes().find(attribute);
  mixer::Function& function = item.functions().find(entry.function);
  if (entry.parameter.empty()) return function.getAttributes().find(attribute);
  return function.parameters().find(entry.parameter).getAttributes().find(attribute);
}

// Has no stop at function level: once the entry has a function, the search goes on through its
// parameters, even where channelFormTarget would have taken the function's own attribute.
template <class Item>
zelk::Attribute& effectFormTarget(Item& item, const MapEntry& entry, const std::string& attribute) {
  if (entry.function.empty()) return item.getAttributes().find(attribute);
  return item.functions().find(entry.function).parameters().find(entry.parameter).getAttributes().find(attribute);
}

// The template bodies are in this source file, so other translation units can link only against
// the instantiations listed here; a further item type needs its own lines.
template zelk::Attribute& channelFormTarget(mixer::Channel&, const MapEntry&, const std::string&);
template zelk::Attribute& channelFormTarget(mixer::Effect&, const MapEntry&, const std::string&);
template zelk::Attribute& effectFormTarget(mixer::Channel&, const MapEntry&, const std::string&);
template zelk::Attribute& effectFormTarget(mixer::Effect&, const MapEntry&, const std::string&);

namespace linkfactory {

// A missing tables service is reported by throwing, because the reference returned leaves callers
// no null to test.
const tables::Table& table(const Services& services, const std::string& name) {
  if (services.tables == nullptr) throw NotFoundExceptionImpl("Table '" + name + "' not found: no tables service");
  return *services.tables->getTable(name);
}

}  // namespace linkfactory

template <class Make>
void LinkTableImpl::insert(zelk::Attributes& control, const MapEntry& entry, Make make) {
  zelk::Attribute* value = control.lookup("Value");
  // The first link of a control stays; a later entry for it makes none.
  if (value == nullptr || links_.contains(value)) return;
  try {
    std::unique_ptr<AttributeLink> link = make(*value);
    // Stored only once fully built, so a throw from make leaves no entry behind. A null result
    // also leaves the control free, and a later entry may still link it.
    if (link) links_.emplace(value, std::move(link));
  } catch (const zelk::NotFoundException&) {
    // What the entry names is not in the trees: no link, as for a control
    // the tables do not map.
  } catch (...) {
    // One link that cannot be made leaves the control without it, and every
    // other link of the table stands.
    plat::debugOutput(L"MapLogic: the link of \"" + plat::fromUtf8(entry.name) + L"\" (" +
                      plat::fromUtf8(entry.linkType) + L") was not made: " + describeCurrentError() + L"\n");
  }
}

// The target arrives resolved, so the entry's function, parameter and attribute are not read, and
// touches get an empty LinkItem. Faders, motors and displays fall to the default and get no link.
void LinkTableImpl::addPathLink(ControlKind kind, zelk::Attributes& control, zelk::Attribute& target,
                                const MapEntry& entry) {
  const std::string& type = entry.linkType;
  const Services& services = services_;
  insert(control, entry, [&](zelk::Attribute& value) -> std::unique_ptr<AttributeLink> {
    switch (kind) {
      case ControlKind::Button:
        return std::make_unique<ButtonLink<AttributeLink>>(value, target);
      case ControlKind::Touch:
        if (type == "ToggleTouch") return std::make_unique<ToggleTouchLink>(value, target, LinkItem{});
        return std::make_unique<TouchLink>(value, target, LinkItem{});
      case ControlKind::Knob:
        return std::make_unique<KnobLink<AttributeLink>>(linkfactory::table(services, entry.table), entry.ranges, value,
                                                         target);
      // Output links take the target first and the control's value second, the reverse of the
      // input links above. An unlisted link type makes no link.
      case ControlKind::Led:
        if (type == "Led") return std::make_unique<LedLink>(target, value);
        if (type == "InvertedLed") return std::make_unique<InvertedLedLink>(target, value);
        if (type == "FlashingLed") {
          // Flashing needs a timer event to drive it, so without the events service the control
          // stays unlinked.
          if (services.events == nullptr) return nullptr;
          return std::make_unique<FlashingLedLink>(services.events->timerEvents().find("DeskLedFlashing"), target,
                                                   value);
        }
        return nullptr;
      case ControlKind::LedRing:
        return std::make_unique<LedRingLink>(linkfactory::table(services, entry.table), target, value);
      default:
        return nullptr;
    }
  });
}

template <class Item>
void LinkTableImpl::addNamedLink(ControlKind kind, zelk::Attributes& control, Item& item, const MapEntry& entry) {
  constexpr bool effect = std::is_same_v<Item, mixer::Effect>;
  mixer::Channel* channel = nullptr;
  mixer::Effect* effectItem = nullptr;
  // Chosen at compile time, since assigning the item's address to the other pointer type would not
  // compile. Exactly one of the two pointers ends up set.
  if constexpr (effect) {
    effectItem = &item;
  } else {
    channel = &item;
  }
  const std::string& type = entry.linkType;
  const Services& services = services_;
  // These lambdas put off each lookup until a case below calls it, inside insert's try block, and
  // only for the kinds that need it.
  auto own = [&]() -> zelk::Attribute& {
    return effect ? effectFormTarget(item, entry, entry.attribute) : channelFormTarget(item, entry, entry.attribute);
  };
  // Uses the effect form for channels too. For a channel entry with a function but no parameter,
  // own() stops at the function's attribute while shown() goes on to look up a parameter.
  auto shown = [&]() -> zelk::Attribute& { return effectFormTarget(item, entry, entry.attribute); };
  auto linkItem = [&] { return LinkItem::of(entry, channel, effectItem, services); };
  auto table = [&]() -> const tables::Table& { return linkfactory::table(services, entry.table); };

  // Handled ahead of insert, so nothing is stored and the first-entry rule does not apply: a
  // second halo entry for the same control overwrites the first one's value. An error from
  // setValue reaches the caller.
  if (kind == ControlKind::FaderHalo) {
    // No link: the glow takes the entry's value once.
    if (zelk::Attribute* value = control.lookup("Value")) value->setValue(entry.value);
    return;
  }
  insert(control, entry, [&](zelk::Attribute& value) -> std::unique_ptr<AttributeLink> {
    switch (kind) {
      case ControlKind::Button:
        if (type == "Button") return std::make_unique<ButtonLink<NamedAttributeLink>>(value, own(), linkItem());
        // "Valid" is looked up with the same function and parameter as the target, so it is the
        // target's sibling. Both must be found, or no link is made.
        if (type == "ValidButton") {
          zelk::Attribute& target = shown();
          return std::make_unique<ButtonLink<DependentNamedAttributeLink>>(
              value, target, effectFormTarget(item, entry, "Valid"), linkItem());
        }
        if (type == "ButtonDirect") return std::make_unique<DirectButtonLink>(value, own(), linkItem());
        return nullptr;
      case ControlKind::Touch:
        if (type == "ToggleTouch") return std::make_unique<ToggleTouchLink>(value, own(), linkItem());
        return std::make_unique<TouchLink>(value, own(), linkItem());
      case ControlKind::Knob:
        if (type == "Knob")
          return std::make_unique<KnobLink<NamedAttributeLink>>(table(), entry.ranges, value, own(), linkItem());
        if (type == "ValidKnob") {
          zelk::Attribute& target = shown();
          return std::make_unique<KnobLink<DependentNamedAttributeLink>>(
              table(), entry.ranges, value, target, effectFormTarget(item, entry, "Valid"), linkItem());
        }
        return nullptr;
      case ControlKind::Led:
        if (type == "Led") return std::make_unique<LedLink>(shown(), value);
        if (type == "InvertedLed") return std::make_unique<InvertedLedLink>(shown(), value);
        return nullptr;
      case ControlKind::LedRing:
        return std::make_unique<LedRingLink>(table(), shown(), value);
      case ControlKind::Fader:
        return std::make_unique<FaderLink>(table(), value, own(), linkItem());
      case ControlKind::Motor:
        return std::make_unique<MotorLink>(table(), shown(), value);
      // An effect's display needs the entry's table and is not made without a tables service; a
      // channel's display does without one.
      case ControlKind::Display:
        if constexpr (effect) {
          return std::make_unique<DisplayDoubleLink>(table(), shown(), value);
        } else {
          return std::make_unique<DisplayLink>(shown(), value);
        }
      default:
        return nullptr;
    }
  });
}

// The overload called fixes Item, and with it the form own() uses and the display class.
void LinkTableImpl::addItemLink(ControlKind kind, zelk::Attributes& control, mixer::Channel& channel,
                                const MapEntry& entry) {
  addNamedLink(kind, control, channel, entry);
}

void LinkTableImpl::addItemLink(ControlKind kind, zelk::Attributes& control, mixer::Effect& effect,
                                const MapEntry& entry) {
  addNamedLink(kind, control, effect, entry);
}

}  // namespace maplogic
