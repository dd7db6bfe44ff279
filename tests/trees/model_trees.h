/*
 * Walks the item trees of a running host from a plug-in's root through named collections down to
 * attributes, and compares what it finds with one row of a table. The free helpers do the walking:
 * a missing collection or item throws, while a missing attribute turns into a readable text that
 * fails the comparison. ModelTrees ties one started host to one row, and its four checks can each
 * be called alone. Three of them just read; checkCore may also initialise the core, which lasts
 * for the rest of that host's run.
 */
#pragma once

// The model trees a started host fills, checked against a table per model:
// the tree factory fills the mixer, the virtual desk's strips and effects and
// the control mapping, and the surface driver builds the physical and
// virtual bays of that model (no hardware here, so every bay is "not
// connected"); the core tree of the model's core configuration is built and
// laid out into DSP words. The checks of the program models_test
// (model_trees_test.cpp) and of the start of its own (dsp_configuration_test.cpp).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Core.h"
#include "platform/text.h"
#include "zelk/Attribute.h"
#include "zelk/Collection.h"
#include "zelk/Item.h"
#include "zelktest/model_checks.h"

namespace model_trees {

// The name is that of the created bay, numbered per kind; the type is the template it was made
// from, which the bay shows as "Bay Type".
struct Bay {
  const wchar_t* name;
  const wchar_t* type;
};

// The rows are filled by position, so a new field belongs at the end with a default, as
// dspConfiguration has, or every row must change.
struct Model {
  const wchar_t* name;
  std::size_t channels;
  std::size_t effects;
  // Functions of all channels and all effects together.
  std::size_t functions;
  std::vector<Bay> bays;           // in the order the surface driver creates them
  // Both are totals for the whole core: 54 processors are spread over the 5 boards of Ta2, not
  // found on each.
  std::size_t boards, processors;  // of the core tree
  // The sum of the "TaskCount" of the boards.
  std::int32_t tasks;
  const char* dspConfiguration = nullptr;  // Ke5k, Ke7k: the one in ZelkRW.ini, else 128ch48kHz
};

// The shared bay lists must stay above kModels, whose rows copy them while it is being
// initialised.
inline const std::vector<Bay> kTwoBays = {{L"Dazedazo 1", L"Dazedazo"}, {L"Rovudivado 1", L"Rovudivado"}};
// The order is significant, since bays are compared by index: here the Rovudivado stands third,
// before "Dazedazo 3", and in kFiveBays fourth.
inline const std::vector<Bay> kFourBays = {{L"Dazedazo 1", L"Dazedazo"},
                                           {L"Dazedazo 2", L"Dazedazo"},
                                           {L"Rovudivado 1", L"Rovudivado"},
                                           {L"Dazedazo 3", L"Dazedazo"}};
inline const std::vector<Bay> kFiveBays = {{L"Dazedazo 1", L"Dazedazo"},
                                           {L"Dazedazo 2", L"Dazedazo"},
                                           {L"Dazedazo 3", L"Dazedazo"},
                                           {L"Rovudivado 1", L"Rovudivado"},
                                           {L"Dazedazo 4", L"Dazedazo"}};

// The row for 64ch96kHz must stay last, because dsp_configuration_test.cpp takes the last element.
// Ke5k occurs twice, so a name does not identify a row: the mixer sizes are equal, but the core
// has 6 boards, 66 processors and 11 tasks in one and 9, 102 and 17 in the other.
inline const Model kModels[] = {
    {L"Ke1", 110, 39, 1683, {{L"Dazedazo 1", L"DazedazoKe1"}, {L"Rovudivado 1", L"RovudivadoKe1"}}, 1, 4, 1},
    {L"Ke1k", 198, 81, 3081, kTwoBays, 1, 8, 1},
    {L"Ta2", 198, 75, 3179, kFiveBays, 5, 54, 9},
    {L"Ru2r", 198, 75, 3179, kFiveBays, 5, 54, 9},
    {L"De2d",
     198,
     81,
     3081,
     {{L"Dazedazo 1", L"Dazedazo"}, {L"Rovudivado 1", L"Rovudivado"}, {L"Dazedazo 2", L"Dazedazo"}},
     1,
     8,
     1},
    {L"Ke3k", 198, 81, 3081, kFourBays, 1, 8, 1},
    {L"Zo4", 198, 75, 3179, kFourBays, 5, 54, 9},
    {L"Ze4v", 198, 75, 3179, kFourBays, 5, 54, 9},
    {L"Ke5k", 230, 95, 3815, kFourBays, 6, 66, 11},
    {L"Di6", 198, 75, 3179, kFiveBays, 5, 54, 9},
    {L"Ta6r", 198, 75, 3179, kFiveBays, 5, 54, 9},
    {L"Ke7k", 230, 95, 3815, kFiveBays, 6, 66, 11},
    {L"Ke5k", 230, 95, 3815, kFourBays, 9, 102, 17, "64ch96kHz"},
};

// Throws rather than returning null, so callers can chain lookups without checks, and the message
// names both the item and the collection it lacks. The reference belongs to the item's tree.
inline const zelk::GenericCollection& collection(const zelk::GenericItem& item, const std::string& name) {
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i)
    if (item.getCollection(i).getName() == name) return item.getCollection(i);
  throw std::runtime_error(item.getName() + " has no collection " + name);
}

// In tree order with duplicates kept, so comparisons of two results also check the order.
inline std::vector<std::string> names(const zelk::GenericCollection& items) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < items.getCount(); ++i)
    out.push_back(items.getAt(i).getName());
  return out;
}

// Looks exactly one level down. Every item must have the collection, even if empty, because a
// missing one throws instead of counting as zero.
inline std::size_t countBelow(const zelk::GenericCollection& items, const std::string& name) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < items.getCount(); ++i)
    total += collection(items.getAt(i), name).getCount();
  return total;
}

// The placeholder keeps an absent attribute apart from one that is present but empty, and shows up
// as such in the failure message.
inline std::wstring text(const zelk::GenericItem& item, const std::string& attribute) {
  const zelk::Attribute* found = item.getAttributes().lookup(attribute);
  return found ? found->getValueAsString() : L"<none>";
}

// GoogleTest finds this through the namespace of Model, so it must stay beside the type; without
// it a row would be printed as raw bytes.
inline void PrintTo(const Model& model, std::ostream* out) { *out << plat::toUtf8(model.name); }

// The checks of one started model against its row of the table.
class ModelTrees {
 public:
  // The started model is copied, but the row is kept by reference and must outlive this object, as
  // the rows of kModels do.
  ModelTrees(const zelktest::StartedModel& started, const Model& model) : started_(started), model_(model) {}

  void checkMixerAndVirtualStrips();
  void checkControlMapping();
  void checkSurfaceBays();
  // Initialises the core (the layout of the words) unless it is already.
  void checkCore();

 private:
  zelkhost::InProcessHost& host() { return started_.host(); }
  // Throws because a function that returns a reference can't use ASSERT. A plug-in that isn't
  // there and one without a tree give the same message.
  const zelk::GenericItem& root(const wchar_t* plugin) {
    zelk::Plugin* found = host().getPlugin(plugin);
    if (found == nullptr || found->getRoot() == nullptr) throw std::runtime_error("no tree " + plat::toUtf8(plugin));
    return *found->getRoot();
  }

  zelktest::StartedModel started_;
  const Model& model_;
};

inline void ModelTrees::checkMixerAndVirtualStrips() {
  const Model& model = model_;
  const zelk::GenericItem& mixer = root(L"Mixer");
  const zelk::GenericCollection& channels = collection(mixer, "Channels");
  const zelk::GenericCollection& effects = collection(mixer, "Effects");
  // Fatal, because the first item, the last three names and the index channels - 1 below all
  // depend on this count.
  ASSERT_EQ(channels.getCount(), model.channels);
  EXPECT_EQ(effects.getCount(), model.effects);
  EXPECT_EQ(names(collection(mixer, "SystemModules")),
            (std::vector<std::string>{"Generator", "Mute Groups", "Talkback", "Cascade"}));
  // One total covers both lists, so a function moved from a channel to an effect would go
  // unnoticed here.
  EXPECT_EQ(countBelow(channels, "Functions") + countBelow(effects, "Functions"), model.functions);

  const zelk::GenericItem& first = channels.getAt(0);
  EXPECT_EQ(first.getName(), "1");
  EXPECT_EQ(collection(first, "Functions").getAt(0).getName(), "Labels");
  EXPECT_EQ(text(first, "Type"), L"Input");
  // Kept as the reference for the virtual desk, which must have one strip per mixer channel, with
  // the same names in the same order.
  const std::vector<std::string> all = names(channels);
  EXPECT_EQ(std::vector<std::string>(all.end() - 3, all.end()),
            (std::vector<std::string>{"Solo L", "Solo R", "Monitor"}));

  const zelk::GenericItem& desk = root(L"VirtualDesk");
  EXPECT_EQ(names(collection(desk, "Strips")), all);
  EXPECT_EQ(names(collection(desk, "Effects")), names(effects));
  EXPECT_EQ(text(collection(desk, "Strips").getAt(model.channels - 1), "Type"), L"Monitor");
}

// The first item of that name wins; like collection(), it throws when there is none.
inline const zelk::GenericItem& named(const zelk::GenericCollection& items, const std::string& name) {
  for (std::size_t i = 0; i < items.getCount(); ++i)
    if (items.getAt(i).getName() == name) return items.getAt(i);
  throw std::runtime_error(items.getName() + " has no " + name);
}

// The mapping keys of a group: each mode's "ModesToSet", or its name without them.
inline std::vector<std::string> mappingKeys(const zelk::GenericItem& group) {
  // For example, a mode with "ModesToSet" of X and Y followed by a mode B without it gives X, Y,
  // B. Order and duplicates are kept, as checkGroups compares the whole list.
  std::vector<std::string> keys;
  const zelk::GenericCollection& modes = collection(group, "MappingModes");
  for (std::size_t i = 0; i < modes.getCount(); ++i) {
    const zelk::Attribute* set = modes.getAt(i).getAttributes().lookup("ModesToSet");
    if (set == nullptr) {
      keys.push_back(modes.getAt(i).getName());
      continue;
    }
    for (const std::wstring& key : set->getValueAsStringArray())
      keys.push_back(plat::toUtf8(key));
  }
  return keys;
}

// Every group starts in one of its modes, and every control of it has a
// mapping for every key its modes give. Returns the number of groups.
inline std::size_t checkGroups(const zelk::GenericCollection& groups, const std::string& where) {
  // Every group must have all ten collections, since collection() throws on a missing one; most of
  // the checks below simply pass over an empty one.
  static const char* const kKinds[] = {"Buttons", "Knobs",   "Leds",     "Faders",   "Meters",
                                       "Motors",  "Touches", "Displays", "LedRings", "FaderHalos"};
  for (std::size_t g = 0; g < groups.getCount(); ++g) {
    const zelk::GenericItem& group = groups.getAt(g);
    SCOPED_TRACE(where + " " + group.getName());
    const std::vector<std::string> modes = names(collection(group, "MappingModes"));
    // A group without the attribute yields the placeholder of text(), which is not among its modes
    // and so fails the next check.
    const std::string initial = plat::toUtf8(text(group, "InitialMappingMode"));
    EXPECT_NE(std::find(modes.begin(), modes.end(), initial), modes.end()) << initial;
    const std::vector<std::string> keys = mappingKeys(group);
    std::size_t controls = 0;
    for (const char* kind : kKinds) {
      const zelk::GenericCollection& list = collection(group, kind);
      controls += list.getCount();
      // The lists must be equal, not just contain each other: with the modes Isolate and Empty, a
      // control needs exactly these two mappings in this order.
      for (std::size_t c = 0; c < list.getCount(); ++c)
        EXPECT_EQ(names(collection(list.getAt(c), "Mappings")), keys) << kind << " " << list.getAt(c).getName();
    }
    // Without this, a group with no controls would pass, as the loop above would have compared
    // nothing.
    EXPECT_NE(controls, 0u);
  }
  return groups.getCount();
}

inline void ModelTrees::checkControlMapping() {
  const zelk::GenericItem& mapping = root(L"ControlMapping");
  const zelk::GenericCollection& bays = collection(mapping, "Bays");
  // Fatal because both bays are then used by index: 0 is the Dazedazo kind, 1 the Rovudivado kind.
  ASSERT_EQ(bays.getCount(), 2u);
  const bool ke1 = std::wstring(model_.name) == L"Ke1";
  EXPECT_EQ(bays.getAt(1).getName(), ke1 ? "RovudivadoKe1" : "Rovudivado");
  std::vector<std::string> controlBayGroups{"Tactronix",          "Virtual Strip Touch", "Solo Select Bus",
                                            "Follow Output Solo", "Fader Mute",          "Master Section"};
  if (ke1) controlBayGroups.push_back("Right Touch Cells");  // its own touch cells right of the strips
  EXPECT_EQ(names(collection(bays.getAt(1), "MappingGroups")), controlBayGroups);
  EXPECT_EQ(names(collection(bays.getAt(0), "Strips")),
            (std::vector<std::string>{"VirtualStrip", "Input", "Bus", "VCA", "Matrix"}));
  // Counts the strips of both bays. Five belong to the first, as checked above, which leaves 8 for
  // the second, or 7 on Ke1.
  EXPECT_EQ(countBelow(bays, "Strips"), ke1 ? 12u : 13u);

  // Index 1 follows from the strip list above. The name is asserted because the rest of the check
  // is about this strip.
  const zelk::GenericItem& input = collection(bays.getAt(0), "Strips").getAt(1);
  ASSERT_EQ(input.getName(), "Input");
  const zelk::GenericItem& isolate = named(collection(input, "MappingGroups"), "Isolate");
  EXPECT_EQ(names(collection(isolate, "MappingModes")), (std::vector<std::string>{"Isolate", "Empty"}));
  EXPECT_EQ(text(isolate, "ModeControl"), L"IsolateMappingMode");
  // DSP content aside, the same button is followed through the files in content_test.cpp; here the
  // tree factory has already joined them, so the targets sit directly under the button.
  const zelk::GenericItem& iso = collection(isolate, "Buttons").getAt(0);
  EXPECT_EQ(iso.getName(), "ISO");
  std::vector<std::wstring> targets;
  for (std::size_t i = 0; i < collection(iso, "Mappings").getCount(); ++i)
    targets.push_back(text(collection(iso, "Mappings").getAt(i), "To"));
  EXPECT_EQ(names(collection(iso, "Mappings")), (std::vector<std::string>{"Isolate", "Empty"}));
  EXPECT_EQ(targets, (std::vector<std::wstring>{L"Iso", L""}));

  // Groups hang at two levels, on the bay itself and on each of its strips, so both are walked.
  // The total is printed, not compared.
  std::size_t groups = 0;
  for (std::size_t b = 0; b < bays.getCount(); ++b) {
    const zelk::GenericItem& bay = bays.getAt(b);
    groups += checkGroups(collection(bay, "MappingGroups"), bay.getName());
    const zelk::GenericCollection& strips = collection(bay, "Strips");
    for (std::size_t s = 0; s < strips.getCount(); ++s)
      groups +=
          checkGroups(collection(strips.getAt(s), "MappingGroups"), bay.getName() + " " + strips.getAt(s).getName());
  }
  std::cout << plat::toUtf8(model_.name) << " control mapping: " << groups << " mapping groups" << std::endl;
}

inline void ModelTrees::checkSurfaceBays() {
  // The surface driver has made them: without hardware, every bay the model
  // expects, "not connected".
  ASSERT_EQ(host().stateOf(L"RizeDuzuvu"), zelkhost::PluginState::loaded);
  const bool ke1 = std::wstring(model_.name) == L"Ke1";
  // Both desks must show the same bays in the same order.
  for (const wchar_t* desk : {L"PhysicalDesk", L"VirtualDesk"}) {
    SCOPED_TRACE(plat::toUtf8(desk));
    const zelk::GenericCollection& bays = collection(root(desk), "Bays");
    // Fatal, since the loop uses the same index for the row's bays.
    ASSERT_EQ(bays.getCount(), model_.bays.size());
    for (std::size_t i = 0; i < bays.getCount(); ++i) {
      EXPECT_EQ(bays.getAt(i).getName(), plat::toUtf8(model_.bays[i].name));
      EXPECT_EQ(text(bays.getAt(i), "Bay Type"), model_.bays[i].type);
      // The desk is wrapped in a string because comparing two wide character pointers would
      // compare addresses. The connection state is checked on the physical desk only.
      if (std::wstring(desk) == L"PhysicalDesk") {
        EXPECT_EQ(text(bays.getAt(i), "Status"), L"not connected");
      }
    }
    // Searched by name because its index depends on the model: 1 in kTwoBays, 2 in kFourBays, 3 in
    // kFiveBays.
    const zelk::GenericItem* control = nullptr;
    for (std::size_t i = 0; i < bays.getCount(); ++i)
      if (bays.getAt(i).getName() == "Rovudivado 1") control = &bays.getAt(i);
    ASSERT_NE(control, nullptr);
    const std::vector<std::string> strips = names(collection(*control, "Strips"));
    EXPECT_EQ(strips.size(), ke1 ? 20u : 12u);
    EXPECT_EQ(strips.back(), "Monitor");
    EXPECT_NE(collection(*control, "Buttons").getCount(), 0u);
  }
  // The first bay is of the Dazedazo kind in every row; on Ke1 its template has no settings.
  const zelk::GenericCollection& physical = collection(root(L"PhysicalDesk"), "Bays");
  EXPECT_EQ(collection(physical.getAt(0), "Settings").getCount(), ke1 ? 0u : 19u);
  const zelk::GenericItem& strip = collection(physical.getAt(0), "Strips").getAt(0);
  EXPECT_EQ(text(strip, "Type"), L"DazedazoChannelStrip");
  const zelk::GenericItem& virtualBay = collection(root(L"VirtualDesk"), "Bays").getAt(0);
  EXPECT_EQ(text(virtualBay, "Name"), L"Dazedazo 1");
  EXPECT_EQ(virtualBay.getAttributes().lookup("SelectedStripIndex")->getValueAsLong(), -1);
}

// The core tree of the model's core configuration (Ke5k and Ke7k start in
// 128ch48kHz unless their ZelkRW.ini says 64ch96kHz): its boards, processors and DSP tasks, then the layout of the
// words, which follows every core parameter to its mixer parameter and value
// table. The counts are printed for the record.
inline void ModelTrees::checkCore() {
  const Model& model = model_;
  // The cast of a null pointer is null as well, so a missing plug-in and one of another class both
  // stop at the assertion.
  auto* plugin = dynamic_cast<core::ZelkCore*>(host().getPlugin(L"Core"));
  ASSERT_NE(plugin, nullptr);
  core::Core& core = plugin->core();
  const zelk::GenericCollection& boards = collection(core, "Boards");
  std::int32_t tasks = 0;
  for (std::size_t i = 0; i < boards.getCount(); ++i)
    tasks += boards.getAt(i).getAttributes().find("TaskCount").getValueAsLong();
  const std::size_t processors = countBelow(boards, "Processors");
  // Printed before the comparisons so the counts are there even when they fail. The line is left
  // open for the number of words.
  std::cout << plat::toUtf8(model.name) << " core: " << boards.getCount() << " boards, " << processors
            << " processors, " << tasks << " tasks";
  EXPECT_EQ(boards.getCount(), model.boards);
  EXPECT_EQ(processors, model.processors);
  EXPECT_EQ(tasks, model.tasks);
  try {
    // The core is initialised at most once. A printed -1 means it had been done before this check,
    // not a count of words.
    const std::int32_t words = core.isInitialised() ? -1 : core.initialise(host().plugins());
    std::cout << ", " << words << " words" << std::endl;
  } catch (const std::exception& error) {
    // Ends the open output line before the failure is reported. Catching here also lets the last
    // check run.
    std::cout << std::endl;
    ADD_FAILURE() << "initialise: " << error.what();
  }
  EXPECT_TRUE(core.isInitialised());
}

}  // namespace model_trees
