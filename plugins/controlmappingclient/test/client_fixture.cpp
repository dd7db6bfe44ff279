/*
 * Fills live desk and control-mapping trees with small test worlds and builds a mapped desk over
 * them. SetUp starts the plug-ins and finds the four trees, the builders add bays, strips,
 * controls and mappings, and startClient() then constructs the desk from what is there;
 * assignments and value changes come after that. The pointers kept in the fixture's fields refer
 * to items the trees own, so they are good only until TearDown releases the host. Controls are
 * made through switches that the desks' control-list macros expand, and the attribute handed back
 * is the control's "Value".
 */
#include "client_fixture.h"

#include "messagelog/MessageLog.h"
#include "zelktest/status_table.h"

namespace clienttest {

// Tests also call TearDown and SetUp themselves to run several cases in one body, so the lists
// that grow by push_back are emptied first. The clock is not set back: a new case starts at the
// time the last one left until it sets its own.
void ClientFixture::SetUp() {
  faderStrips.clear();
  faderBays.clear();
  syserrors.clear();
  // Holds the one parameter that debounceSetting() looks up, starting at 50. It is written before
  // the plug-ins start.
  zelktest::writeStatusTable(program.path(), {{"Settings", "Debounce Time in Software", "Value", "Long", {"50"}}});
  host.mainDirectory = program.mainDirectory();
  host.startTestPlugins();
  physical = physicaldesk::findPhysicalDesk(host);
  virtualDesk = virtualdesk::findVirtualDesk(host);
  mappings = controlmapping::findControlMapping(host);
  status = status::findStatus(host);
  // A failed ASSERT returns from SetUp at once, leaving the later pointers unchecked.
  ASSERT_NE(physical, nullptr);
  ASSERT_NE(virtualDesk, nullptr);
  ASSERT_NE(mappings, nullptr);
  ASSERT_NE(status, nullptr);
}

void ClientFixture::TearDown() {
  // The desk was given references to the plug-ins' trees, so it goes before the host releases
  // them. Without a startClient() call desk is null and the reset does nothing.
  desk.reset();
  host.releaseAll();
}

void ClientFixture::startClient() {
  // On a second call the new desk is fully built before the assignment destroys the old one, so
  // both exist over the same trees for a moment. The poster captures this; desk is the last member
  // declared and is destroyed first, so syserrors outlives it.
  desk = std::make_unique<controlmappingclient::MappedDesk>(*mappings, *physical, *virtualDesk, status, clock,
                                                            [this](std::int32_t type, const std::wstring& text) {
                                                              // Messages of other types are dropped, so an empty
                                                              // syserrors does not mean that nothing was posted.
                                                              if (type == messagelog::kSysError)
                                                                syserrors.push_back(text);
                                                            });
}

void ClientFixture::add(zelk::Attributes& attributes, Attrs values) {
  for (const auto& [name, value] : values) {
    // The visit hands over the value in its own type, not as a variant, so the alternative chosen
    // by the caller decides which add() is used.
    std::visit([&](const auto& v) { attributes.add(name, v); }, value);
  }
}

physicaldesk::Bay& ClientFixture::physicalBay(const std::wstring& type) {
  // Names count from 1 while positions count from 0: the first bay is "Bay 1" at position 0.
  physicaldesk::Bay& bay = physical->bays().add("Bay " + std::to_string(physical->bays().getCount() + 1));
  bay.getAttributes().add("Bay Type", type);
  return bay;
}

physicaldesk::Strip& ClientFixture::physicalStrip(physicaldesk::Bay& bay, const zelk::StringArray& assignable) {
  physicaldesk::Strip& strip = bay.strips().add("Strip " + std::to_string(bay.strips().getCount() + 1));
  // Starts with nothing assigned. The attribute has to exist from the beginning because
  // faderWorld() finds it by name and assign() writes to it.
  strip.getAttributes().add("AssignedVirtualStrip", zelk::ItemReference());
  strip.getAttributes().add("AssignableStripTypes", assignable);
  return strip;
}

// The bay's or strip's control of the kind, made with its "Value".
template <class Owner>
zelk::Attribute& addPhysicalControl(ClientFixture& fixture, Owner& owner, Kind kind, const std::string& name,
                                    Attrs extra) {
  zelk::GenericItem* item = nullptr;
  switch (kind) {
// Makes one case per entry of the desk's control list; an entry whose Items is Buttons becomes
// "case controlmappingclient::kButtons". The kind passed in must be on that list, as item is set
// nowhere else.
#define CLIENTTEST_KIND(Item, Items, getter) \
  case controlmappingclient::k##Items:       \
    item = &owner.getter().add(name);        \
    break;
    ZELK_PHYSICALDESK_CONTROLS(CLIENTTEST_KIND)
#undef CLIENTTEST_KIND
    default:
      break;
  }
  // Added ahead of the extra attributes, so "Value" comes first. A display starts with a text that
  // is not empty, which lets a test tell a blanked display from one never written.
  zelk::Attribute& value = kind == controlmappingclient::kDisplays
                               ? item->getAttributes().add("Value", std::wstring(L"initial"))
                               : item->getAttributes().add("Value", std::int32_t{0});
  fixture.add(item->getAttributes(), extra);
  return value;
}

zelk::Attribute& ClientFixture::physicalControl(physicaldesk::Bay& bay, Kind kind, const std::string& name,
                                                Attrs extra) {
  return addPhysicalControl(*this, bay, kind, name, extra);
}

zelk::Attribute& ClientFixture::physicalControl(physicaldesk::Strip& strip, Kind kind, const std::string& name,
                                                Attrs extra) {
  return addPhysicalControl(*this, strip, kind, name, extra);
}

virtualdesk::Bay& ClientFixture::virtualBay(Attrs attributes) {
  virtualdesk::Bay& bay = virtualDesk->bays().add("Bay " + std::to_string(virtualDesk->bays().getCount() + 1));
  add(bay.getAttributes(), attributes);
  return bay;
}

virtualdesk::Strip& ClientFixture::defaultStrip(virtualdesk::Bay& bay, const std::wstring& type) {
  // Goes into the bay's own strips, whereas channelStrip() adds to the desk's. Both type
  // attributes get the same text.
  virtualdesk::Strip& strip = bay.strips().add("Strip " + std::to_string(bay.strips().getCount() + 1));
  strip.getAttributes().add("Type", type);
  strip.getAttributes().add("VirtualStripType", type);
  return strip;
}

virtualdesk::Strip& ClientFixture::channelStrip(const std::string& name, const std::wstring& type, Attrs extra) {
  virtualdesk::Strip& strip = virtualDesk->strips().add(name);
  strip.getAttributes().add("Type", type);
  strip.getAttributes().add("VirtualStripType", type);
  add(strip.getAttributes(), extra);
  return strip;
}

zelk::Attribute& ClientFixture::virtualControl(zelk::GenericItem& owner, Kind kind, const std::string& name,
                                               Attrs attributes) {
  zelk::GenericItem* item = nullptr;
  // The collections' add is on their typed interfaces; every owner here is
  // a strip, an effect or a bay of the virtual desk.
  if (auto* strip = dynamic_cast<virtualdesk::Strip*>(&owner)) {
    switch (kind) {
// The macro is defined anew in each branch because its expansion names that branch's typed
// pointer: strip here, then effect, then bay.
#define CLIENTTEST_KIND(Item, Items, getter) \
  case controlmappingclient::k##Items:       \
    item = &strip->getter().add(name);       \
    break;
      ZELK_VIRTUALDESK_CONTROLS(CLIENTTEST_KIND)
#undef CLIENTTEST_KIND
      default:
        break;
    }
  } else if (auto* effect = dynamic_cast<virtualdesk::Effect*>(&owner)) {
    switch (kind) {
#define CLIENTTEST_KIND(Item, Items, getter) \
  case controlmappingclient::k##Items:       \
    item = &effect->getter().add(name);      \
    break;
      ZELK_VIRTUALDESK_CONTROLS(CLIENTTEST_KIND)
#undef CLIENTTEST_KIND
      default:
        break;
    }
  } else if (auto* bay = dynamic_cast<virtualdesk::Bay*>(&owner)) {
    switch (kind) {
#define CLIENTTEST_KIND(Item, Items, getter) \
  case controlmappingclient::k##Items:       \
    item = &bay->getter().add(name);         \
    break;
      ZELK_VIRTUALDESK_CONTROLS(CLIENTTEST_KIND)
#undef CLIENTTEST_KIND
      default:
        break;
    }
  }
  // Looks for a "Value" from the caller so that the default is not added next to it. With
  // {"Value", LongArray(5)} hasValue turns true and the control holds five elements instead of a
  // single long 0. The std::string makes this a comparison of text, not of pointers.
  bool hasValue = false;
  for (const auto& entry : attributes)
    hasValue = hasValue || std::string(entry.first) == "Value";
  if (!hasValue) {
    if (kind == controlmappingclient::kDisplays)
      item->getAttributes().add("Value", std::wstring());
    else
      item->getAttributes().add("Value", std::int32_t{0});
  }
  add(item->getAttributes(), attributes);
  // Found by name, since its position depends on the order of the caller's attributes.
  return item->getAttributes().find("Value");
}

// The name is the key: it has to equal the "Bay Type" of the physical bays it is meant for, as
// "Fader" does in faderWorld().
controlmapping::Bay& ClientFixture::mappingBay(const std::string& type) { return mappings->bays().add(type); }

controlmapping::Strip& ClientFixture::mappingStrip(controlmapping::Bay& bay, const std::string& type) {
  return bay.strips().add(type);
}

controlmapping::MappingGroup& ClientFixture::group(controlmapping::MappingGroups& groups, const std::string& name,
                                                   Attrs attributes) {
  controlmapping::MappingGroup& made = groups.add(name);
  add(made.getAttributes(), attributes);
  return made;
}

controlmapping::MappingMode& ClientFixture::mode(controlmapping::MappingGroup& group, const std::string& name,
                                                 Attrs attributes) {
  controlmapping::MappingMode& made = group.mappingModes().add(name);
  add(made.getAttributes(), attributes);
  return made;
}

controlmapping::Mapping& ClientFixture::mapping(controlmapping::MappingGroup& group, Kind kind,
                                                const std::string& control, const std::string& key, Attrs attributes) {
  controlmapping::Controls& controls = controlmappingclient::groupControls(group, kind);
  // Reuses a control the group already lists, so that mappings under several keys gather in one
  // control. In faderWorld() "FADER" is added with key "Default" and found again for "Gain", which
  // leaves one control with two mappings.
  controlmapping::Control* found = controls.lookup(control);
  controlmapping::Control& made = found != nullptr ? *found : controls.add(control);
  controlmapping::Mapping& entry = made.mappings().add(key);
  add(entry.getAttributes(), attributes);
  return entry;
}

zelk::Attribute& ClientFixture::debounceSetting() {
  // The names must match the table written in SetUp. The result is the live attribute, so a test
  // can change the setting while the desk runs.
  return status->categories()
      .find("Settings")
      .parameters()
      .find("Debounce Time in Software")
      .getAttributes()
      .find("Value");
}

// Call it before startClient() and once per SetUp, as the channel and mapping names are fixed.
void ClientFixture::faderWorld(std::size_t bays, std::size_t strips) {
  // Each channel gets the targets of both modes. Those not kept in Channel, such as "Solo", are
  // found by name in the tests.
  auto channel = [&](const std::string& name, const std::wstring& type) {
    Channel made{};
    made.strip = &channelStrip(name, type);
    made.level = &virtualControl(*made.strip, controlmappingclient::kFaders, "Level");
    made.gain = &virtualControl(*made.strip, controlmappingclient::kFaders, "Gain");
    made.motor = &virtualControl(*made.strip, controlmappingclient::kMotors, "Level");
    virtualControl(*made.strip, controlmappingclient::kMotors, "Gain");
    made.mute = &virtualControl(*made.strip, controlmappingclient::kButtons, "Mute");
    made.lamp = &virtualControl(*made.strip, controlmappingclient::kLeds, "Mute");
    made.touch = &virtualControl(*made.strip, controlmappingclient::kTouches, "Touch");
    virtualControl(*made.strip, controlmappingclient::kButtons, "Solo");
    virtualControl(*made.strip, controlmappingclient::kLeds, "Solo");
    virtualControl(*made.strip, controlmappingclient::kTouches, "Gain Touch");
    return made;
  };
  input1 = channel("Input 1", L"Input");
  input2 = channel("Input 2", L"Input");
  bus1 = channel("Bus 1", L"Bus");
  controlmapping::Bay& bay = mappingBay("Fader");
  // "ModeControl" names the virtual bay's attribute that picks the mode, so each virtual bay below
  // is made with a "FaderMuteMode".
  inputGroup = &group(mappingStrip(bay, "Input").mappingGroups(), "Input Fader",
                      {{"InitialMappingMode", L"Default"}, {"ModeControl", L"FaderMuteMode"}});
  mode(*inputGroup, "Default");
  mode(*inputGroup, "Gain");
  for (const char* key : {"Default", "Gain"}) {
    const std::wstring to = std::string(key) == "Default" ? L"Level" : L"Gain";
    mapping(*inputGroup, controlmappingclient::kFaders, "FADER", key, {{"To", to}});
    mapping(*inputGroup, controlmappingclient::kMotors, "FADER", key, {{"To", to}});
    // Despite its name, key2 is the target of the mute key and lamp; the mapping's key is still
    // key.
    const std::wstring key2 = std::string(key) == "Default" ? L"Mute" : L"Solo";
    mapping(*inputGroup, controlmappingclient::kButtons, "MUTE", key, {{"To", key2}});
    mapping(*inputGroup, controlmappingclient::kLeds, "MUTE", key, {{"To", key2}});
    mapping(*inputGroup, controlmappingclient::kTouches, "FADER", key,
            {{"To", std::string(key) == "Default" ? L"Touch" : L"Gain Touch"}});
  }
  // No "ModeControl" here, and only the fader is mapped: a strip showing a bus has no mapping for
  // its motor, mute key, lamp or touch.
  busGroup = &group(mappingStrip(bay, "Bus").mappingGroups(), "Bus Fader", {{"InitialMappingMode", L"Default"}});
  mode(*busGroup, "Default");
  mapping(*busGroup, controlmappingclient::kFaders, "FADER", "Default", {{"To", L"Level"}});
  ownGroup = &group(mappingStrip(bay, "VirtualStrip").mappingGroups(), "Own", {{"InitialMappingMode", L"Default"}});
  mode(*ownGroup, "Default");
  mapping(*ownGroup, controlmappingclient::kFaders, "FADER", "Default", {{"To", L"Fader"}});
  for (std::size_t b = 0; b < bays; ++b) {
    // The physical and the virtual bay are added in the same pass, so both have the same position
    // in their desks; the default strips below pair with the physical strips in the same way.
    physicaldesk::Bay& physicalFaderBay = physicalBay(L"Fader");
    virtualdesk::Bay& virtualFaderBay = virtualBay({{"FaderMuteMode", L""}});
    faderBays.push_back(&virtualFaderBay);
    std::vector<FaderStrip> row;
    for (std::size_t i = 0; i < strips; ++i) {
      FaderStrip made{};
      // These types are the names of the three mapping strips made above.
      made.strip = &physicalStrip(physicalFaderBay, {L"Input", L"Bus", L"VirtualStrip"});
      made.fader = &physicalControl(*made.strip, controlmappingclient::kFaders, "FADER");
      made.motor = &physicalControl(*made.strip, controlmappingclient::kMotors, "FADER");
      made.mute = &physicalControl(*made.strip, controlmappingclient::kButtons, "MUTE");
      made.lamp = &physicalControl(*made.strip, controlmappingclient::kLeds, "MUTE");
      made.touch = &physicalControl(*made.strip, controlmappingclient::kTouches, "FADER");
      made.assigned = &made.strip->getAttributes().find("AssignedVirtualStrip");
      made.defaultStrip = &defaultStrip(virtualFaderBay, L"VirtualStrip");
      // Target of the "Own" group's mapping, so the name must stay equal to its "To".
      virtualControl(*made.defaultStrip, controlmappingclient::kFaders, "Fader");
      row.push_back(made);
    }
    // Indexed as faderStrips[bay][strip], both from 0.
    faderStrips.push_back(row);
  }
}

void ClientFixture::assign(const FaderStrip& strip, virtualdesk::Strip* to, std::int32_t context) {
  // A null strip becomes an empty reference, which takes the assignment away.
  const zelk::ItemReference reference = to != nullptr ? zelk::ItemReference(to) : zelk::ItemReference();
  // Zero is a context of its own and is passed on; only a negative number, such as the default -1,
  // selects the call without one.
  if (context < 0)
    strip.assigned->setValue(reference);
  else
    strip.assigned->setValue(reference, zelk::Attribute::Value(context));
}

}  // namespace clienttest
