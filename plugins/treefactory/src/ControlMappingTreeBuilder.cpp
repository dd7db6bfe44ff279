/*
 * Reads the control mapping descriptions into template collections, then fills the control mapping
 * tree from them in 22 walks. The constructor reads and checks and leaves the tree alone; build()
 * links the collections and queues the walks for runWalks(). Collections are shared between walks,
 * so each walk first retargets the links it needs and relies on earlier walks for the rest. The
 * static levels describe the same path through the real items, so a walk's links and its chain of
 * levels have to agree.
 */
#include "treefactory/ControlMappingTreeBuilder.h"

#include <vector>

#include "platform/text.h"
#include "treefactory/Instantiation.h"
#include "treefactory/MixerDescription.h"

namespace treefactory {

namespace {

using controlmapping::Controls;
using controlmapping::MappingGroup;

// A control kind of the mapping tree: its element names and the group's
// collection of it.
struct MappingKind {
  const wchar_t* entry;  // "Button": control element; "ButtonMapping(s)" derive from it
  const wchar_t* list;   // "Buttons": control collection and group list
  Controls& (*controls)(MappingGroup&);
};

// The builder's order of the kinds, which is also the order of the walks.
const std::array<MappingKind, ControlMappingTreeBuilder::kKinds> kMappingKinds{{
    {L"Button", L"Buttons", [](MappingGroup& g) -> Controls& { return g.buttons(); }},
    {L"Knob", L"Knobs", [](MappingGroup& g) -> Controls& { return g.knobs(); }},
    {L"Led", L"Leds", [](MappingGroup& g) -> Controls& { return g.leds(); }},
    {L"Fader", L"Faders", [](MappingGroup& g) -> Controls& { return g.faders(); }},
    {L"Meter", L"Meters", [](MappingGroup& g) -> Controls& { return g.meters(); }},
    {L"Motor", L"Motors", [](MappingGroup& g) -> Controls& { return g.motors(); }},
    {L"Touch", L"Touches", [](MappingGroup& g) -> Controls& { return g.touches(); }},
    {L"Display", L"Displays", [](MappingGroup& g) -> Controls& { return g.displays(); }},
    {L"LedRing", L"LedRings", [](MappingGroup& g) -> Controls& { return g.ledRings(); }},
    {L"FaderHalo", L"FaderHalos", [](MappingGroup& g) -> Controls& { return g.faderHalos(); }},
}};

// The item levels of the control-mapping tree.
struct MappingLevels {
  // Members are initialised in the order they stand and a level takes its child level as an
  // argument, so a child must be declared above the level that uses it.
  Level mapping = leafLevel(AttributeRule::Values);
  Level mappingMode = leafLevel(AttributeRule::Values);
  Level control = collectionLevel<controlmapping::Control>(
      AttributeRule::Defaults, mapping,
      [](controlmapping::Control& c) -> controlmapping::Mappings& { return c.mappings(); });
  // Filled in the constructor body, as each element needs its own kind's accessor: group[3]
  // reaches g.faders().
  std::array<Level, ControlMappingTreeBuilder::kKinds> group;  // a group and its controls of one kind
  Level groupModes = collectionLevel<MappingGroup>(
      AttributeRule::Values, mappingMode, [](MappingGroup& g) -> controlmapping::MappingModes& { return g.mappingModes(); });
  Level stripGroups;
  Level bayStrips;
  Level bayGroups;
  Level rootBays;

  MappingLevels() {
    for (std::size_t k = 0; k < kMappingKinds.size(); ++k) {
      group[k] = collectionLevel<MappingGroup>(AttributeRule::Values, control, kMappingKinds[k].controls);
    }
    // Needs the loop above to have run: group[0], the buttons, is the child that strips and bays
    // lead to by default. The other kinds are reached by naming group[k] in a walk's chain.
    stripGroups = collectionLevel<controlmapping::Strip>(
        AttributeRule::Defaults, group[0],
        [](controlmapping::Strip& s) -> controlmapping::MappingGroups& { return s.mappingGroups(); });
    bayStrips = collectionLevel<controlmapping::Bay>(
        AttributeRule::Defaults, stripGroups,
        [](controlmapping::Bay& b) -> controlmapping::Strips& { return b.strips(); });
    bayGroups = collectionLevel<controlmapping::Bay>(
        AttributeRule::Defaults, group[0],
        [](controlmapping::Bay& b) -> controlmapping::MappingGroups& { return b.mappingGroups(); });
    rootBays = collectionLevel<controlmapping::ControlMapping>(
        AttributeRule::Defaults, bayStrips,
        [](controlmapping::ControlMapping& m) -> controlmapping::Bays& { return m.bays(); });
  }
};

// Built on the first call and kept until the program ends, so the level pointers stored in the
// walks stay valid.
const MappingLevels& mappingLevels() {
  static const MappingLevels instance;
  return instance;
}

std::wstring lowerFile(const std::wstring& name) { return plat::asciiLower(name) + L".xml"; }

}  // namespace

// The tree is only stored by reference here and must outlive the builder. A DescriptionError
// thrown below leaves no builder to call build() on, so the tree is still untouched.
ControlMappingTreeBuilder::ControlMappingTreeBuilder(const std::wstring& programFolder,
                                                     controlmapping::ControlMapping& root)
    : root_(root) {
  for (std::size_t k = 0; k < kKinds; ++k) {
    const std::wstring entry = kMappingKinds[k].entry;
    // For k = 3 this gives FaderMappings/FaderMapping, then Faders/Fader with those as children,
    // then MappingGroups/MappingGroup with Faders/Fader as children.
    mappings_[k] = std::make_unique<Types>(entry + L"Mappings", entry + L"Mapping");
    controls_[k] = std::make_unique<Types>(kMappingKinds[k].list, entry, entry + L"Mappings", entry + L"Mapping");
    groups_[k] = std::make_unique<Types>(L"MappingGroups", L"MappingGroup", kMappingKinds[k].list, entry);
  }
  const std::wstring folder = descriptionPath(programFolder, L"\\system\\ControlMapping\\");
  XMLFileRead reader;
  reader.read(folder + L"mappingmodes.xml", mappingModes_);
  for (std::size_t k = 0; k < kKinds; ++k) reader.read(folder + lowerFile(mappings_[k]->elementName()), *mappings_[k]);
  for (std::size_t k = 0; k < kKinds; ++k) reader.read(folder + lowerFile(kMappingKinds[k].list), *controls_[k]);

  // The groups' file in one pass for the modes and every kind of control,
  // the bays' in one for their strips and their own groups.
  for (auto& types : groups_)
    groupsWithModes_.readAlongside(*types);
  reader.read(folder + L"mappinggroups.xml", groupsWithModes_);
  reader.read(folder + L"strips.xml", strips_);
  // baysWithStrips_ is not passed to read() itself; it gets its content only by being attached
  // before bays.xml is read.
  baysWithGroups_.readAlongside(baysWithStrips_);
  reader.read(folder + L"bays.xml", baysWithGroups_);
  reader.read(folder + L"controlmappings.xml", controlMappings_);

  // groups_ and baysWithGroups_ are not in this list; groupsWithModes_ and baysWithStrips_, fed
  // from the same two files, are.
  for (const Types* types : {&mappingModes_, &groupsWithModes_, &strips_, &baysWithStrips_, &controlMappings_}) {
    types->checkTypeWords();
  }
  for (std::size_t k = 0; k < kKinds; ++k) {
    mappings_[k]->checkTypeWords();
    controls_[k]->checkTypeWords();
  }
}

void ControlMappingTreeBuilder::build(const std::wstring& productName) {
  // The fixed links.
  for (std::size_t k = 0; k < kKinds; ++k) {
    // These links stay within one kind and no walk changes them; the walks only move the links
    // above the groups.
    controls_[k]->retarget(mappings_[k].get());
    groups_[k]->retarget(controls_[k].get());
  }
  const MappingLevels& level = mappingLevels();
  std::vector<Walk> walks;
  // 1: bays, strips, their mapping groups and the groups' buttons.
  walks.push_back({[this] {
                     strips_.retarget(groups_[0].get());
                     baysWithStrips_.retarget(&strips_);
                     controlMappings_.retarget(&baysWithStrips_);
                   },
                   &controlMappings_, &level.rootBays, {}});
  // 2 to 10: the other kinds of the strips' groups.
  for (std::size_t k = 1; k < kKinds; ++k) {
    // Kind k is walk k + 1, so faders (k = 3) are walk 4. Only the strips' link moves; the links
    // from the root to the strips are still those of walk 1. The retargeting sits in a lambda
    // because it must happen when the walk runs: done while queuing, the last kind would win for
    // all.
    walks.push_back({[this, k] { strips_.retarget(groups_[k].get()); }, &controlMappings_, nullptr,
                     {&level.rootBays, &level.bayStrips, &level.stripGroups, &level.group[k]}});
  }
  // 11: the bays' own mapping groups with their buttons.
  walks.push_back({[this] {
                     // Turns the root from baysWithStrips_ to baysWithGroups_, which walks 12 to
                     // 20 count on without setting it again.
                     baysWithGroups_.retarget(groups_[0].get());
                     controlMappings_.retarget(&baysWithGroups_);
                   },
                   &controlMappings_, nullptr, {&level.rootBays, &level.bayGroups}});
  // 12 to 20: the other kinds of the bays' groups.
  for (std::size_t k = 1; k < kKinds; ++k) {
    walks.push_back({[this, k] { baysWithGroups_.retarget(groups_[k].get()); }, &controlMappings_, nullptr,
                     {&level.rootBays, &level.bayGroups, &level.group[k]}});
  }
  // 21: the mapping modes of the strips' groups.
  walks.push_back({[this] {
                     // The root has to be turned back to baysWithStrips_, since walk 11 moved it
                     // away.
                     groupsWithModes_.retarget(&mappingModes_);
                     strips_.retarget(&groupsWithModes_);
                     baysWithStrips_.retarget(&strips_);
                     controlMappings_.retarget(&baysWithStrips_);
                   },
                   &controlMappings_, nullptr,
                   {&level.rootBays, &level.bayStrips, &level.stripGroups, &level.groupModes}});
  // 22: the mapping modes of the bays' own groups.
  walks.push_back({[this] {
                     // The link from groupsWithModes_ to mappingModes_ is the one walk 21 set, so
                     // this walk cannot come before it.
                     baysWithGroups_.retarget(&groupsWithModes_);
                     controlMappings_.retarget(&baysWithGroups_);
                   },
                   &controlMappings_, nullptr, {&level.rootBays, &level.bayGroups, &level.groupModes}});
  runWalks(walks, root_, productName);
}

}  // namespace treefactory
