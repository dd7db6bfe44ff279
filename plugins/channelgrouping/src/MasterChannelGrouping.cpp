/*
 * Links the three masters and their equalisers at construction, then reacts to six keys. A key
 * change arrives in attributeChanged, which finds the key's index; pressed derives the rule and
 * the group from that index, collects the "Link" attributes in the order L, R, C, and toggle
 * writes them. The object keeps no on/off state: each press reads the current state back from the
 * attributes.
 */
#include "MasterChannelGrouping.h"

#include <vector>

#include "Lookups.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Exception.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/Plugin.h"

namespace channelgrouping {

namespace masterlinks {

// The order carries meaning: pressed takes the index modulo 3 as the master (2 is C) and indexes
// below 3 as the "Link EQ" group.
constexpr std::array<const char*, 6> kKeys{"Link EQ MixL",  "Link EQ MixR",  "Link EQ MixC",
                                           "Link GEQ MixL", "Link GEQ MixR", "Link GEQ MixC"};

zelk::Attribute& linkOf(mixer::Channel& master, const char* function) {
  return master.functions().find(function).getAttributes().find("Link");
}

zelk::Attribute& linkOf(mixer::Channel& master, const char* function, const char* parameter) {
  return master.functions().find(function).parameters().find(parameter).getAttributes().find("Link");
}

// The L/R rule: linked L unlinks all three, else L and R follow each other;
// the C rule: linked C leaves alone, else all three follow each other.
void toggle(const std::array<std::vector<zelk::Attribute*>, 3>& links, bool cRule) {
  const auto set = [](const std::vector<zelk::Attribute*>& attributes, std::int32_t value) {
    for (zelk::Attribute* attribute : attributes)
      attribute->setValue(value);
  };
  // The test reads the last link of a master (for the high-pass filter its
  // on/off link).
  const auto on = [](const std::vector<zelk::Attribute*>& attributes) {
    // back() needs a list that is not empty; pressed puts at least one link in each.
    return attributes.back()->getValueAsLong() == 1;
  };
  // Example with the links of L, R, C at 1, 1, 0: the C rule gives 1, 1, 1 and, applied again, 1,
  // 1, 0; the L/R rule then gives 0, 0, 0, and applied once more 1, 1, 0.
  if (cRule) {
    if (on(links[2])) {
      set(links[2], 0);
    } else {
      for (const auto& master : links)
        set(master, 1);
    }
  } else if (on(links[0])) {
    for (const auto& master : links)
      set(master, 0);
  } else {
    set(links[0], 1);
    set(links[1], 1);
  }
}

}  // namespace masterlinks

MasterChannelGrouping::MasterChannelGrouping(zelk::Plugins& host, ChannelGrouping& channels, EffectGrouping& effects) {
  mixer::Mixer* mixer = mixer::findMixer(host);
  if (mixer == nullptr) zelk::detail::throwNotFound("Mixer");
  const char* names[] = {"Mix L", "Mix R", "Mix C"};
  for (std::size_t i = 0; i < 3; ++i)
    masters_[i] = &mixer->channels().find(names[i]);
  channels.linkChannels({masters_[0], masters_[1], masters_[2]});
  for (std::size_t i = 0; i < 3; ++i) {
    mixer::Functions& functions = masters_[i]->functions();
    for (std::size_t f = 0; f < functions.getCount(); ++f) {
      mixer::Function& function = functions.getAt(f);
      const std::string& name = function.getName();
      // Index 2 is C, so the compressor link of C is cleared while those of L and R stay as they
      // are.
      const bool follows = name == "Equalizer" || name == "Bus Out" || (i < 2 && name == "Compressor/Limiter");
      if (follows) continue;
      if (zelk::Attribute* link = function.getAttributes().lookup("Link")) link->setValue(std::int32_t{0});
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    equalisers_[i] = &mixer->effects().find(std::string(names[i]) + " Graphic Equalizer");
  }
  effects.linkChannels({equalisers_[0], equalisers_[1], equalisers_[2]});

  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  if (desk == nullptr) zelk::detail::throwNotFound("VirtualDesk");
  virtualdesk::Bay& bay = desk->bays().find("Rovudivado 1");
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    keys_[k] = &bay.buttons().find(masterlinks::kKeys[k]).getAttributes().find("Value");
  }
  // Registration comes after the lookups: when one of them throws, the destructor does not run,
  // and no key may be left holding a pointer to this object.
  for (zelk::Attribute* key : keys_)
    key->addEventSink(this);
}

MasterChannelGrouping::~MasterChannelGrouping() {
  for (zelk::Attribute* key : keys_)
    key->removeEventSink(this);
}

void MasterChannelGrouping::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  try {
    // Acts on the value 1 alone, so a key returning to 0 does not toggle a second time.
    if (attribute.getValueAsLong() != 1) return;
    for (std::size_t k = 0; k < keys_.size(); ++k) {
      if (keys_[k] == &attribute) pressed(k);
    }
  } catch (...) {
    traceHandledError(L"a master link key was not handled");
  }
}

void MasterChannelGrouping::pressed(std::size_t key) {
  // Key 4, "Link GEQ MixR", gives 4 % 3 = 1: the L/R rule on the graphic equalisers, decided by
  // the link of L although R was pressed.
  const bool cRule = key % 3 == 2;
  std::array<std::vector<zelk::Attribute*>, 3> links;
  if (key < 3) {
    for (std::size_t i = 0; i < 3; ++i) {
      links[i] = {&masterlinks::linkOf(*masters_[i], "Bus Out", "HPF Frequency"),
                  &masterlinks::linkOf(*masters_[i], "Bus Out", "HPF On/Off")};
    }
    // The high-pass links are toggled before the array is filled again with the equaliser links;
    // each of the two toggles decides by the links it is given.
    masterlinks::toggle(links, cRule);
    for (std::size_t i = 0; i < 3; ++i)
      links[i] = {&masterlinks::linkOf(*masters_[i], "Equalizer")};
  } else {
    for (std::size_t i = 0; i < 3; ++i) {
      links[i] = {&equalisers_[i]->functions().find("Graphic EQ +15/-15").getAttributes().find("Link")};
    }
  }
  masterlinks::toggle(links, cRule);
}

}  // namespace channelgrouping
