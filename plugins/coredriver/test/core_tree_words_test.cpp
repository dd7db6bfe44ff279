// The gathering of a core tree's collections, on a small tree of the core
// tree's shape.

#include <gtest/gtest.h>

#include "TestItems.h"
#include "coredriver/CoreTreeWords.h"

using namespace coredriver;

namespace {

// The walk is a template over the tree, so these plain structs only need the methods it calls.
// Elements are held by value, and a copied list copies its elements.
template <class T>
struct List {
  std::vector<T> items;
  std::size_t getCount() const { return items.size(); }
  T& getAt(std::size_t i) { return items.at(i); }
};

// Holds pointers, unlike List: copies of a list share the same parameter items, which the test
// owns elsewhere. They must outlive the gathered words and the table built from them.
struct ParameterList {
  std::vector<coretest::ParameterItemImpl*> items;
  std::size_t getCount() const { return items.size(); }
  coretest::ParameterItemImpl& getAt(std::size_t i) { return *items.at(i); }
};

struct WithParameters {
  ParameterList params;
  ParameterList& parameters() { return params; }
};
struct WithMeters : WithParameters {
  ParameterList meters;
  ParameterList& meterParameters() { return meters; }
};
struct Effect {
  List<WithMeters> fns;
  List<WithParameters> engines;
  List<WithMeters>& functions() { return fns; }
  List<WithParameters>& effectEngines() { return engines; }
};
// A bus has two collections, its own parameters and those of the input field, and they are packed
// separately.
struct Bus : WithParameters {
  ParameterList field;
  ParameterList& inputFieldParameters() { return field; }
};
struct Channel {
  List<WithMeters> fns;
  List<WithMeters>& functions() { return fns; }
};
struct Processor {
  List<WithMeters> io, fns;
  List<Effect> fx;
  List<WithParameters> modules;
  List<Bus> busList;
  List<Channel> chans;
  List<WithMeters>& ioInterfaces() { return io; }
  List<Effect>& effects() { return fx; }
  List<WithParameters>& systemModules() { return modules; }
  List<Channel>& channels() { return chans; }
  List<WithMeters>& functions() { return fns; }
  List<Bus>& buses() { return busList; }
};
struct Board {
  List<Processor> procs;
  List<Processor>& processors() { return procs; }
};
struct Core {
  List<Board> boardList;
  List<Board>& boards() { return boardList; }
};

}  // namespace

TEST(CoreTreeWordsWalk, EveryCollectionIsGatheredInWalkOrderWithItsMeters) {
  std::vector<std::unique_ptr<coretest::ParameterItemImpl>> owned;
  auto params = [&](int count) {
    ParameterList list;
    for (int i = 0; i < count; ++i) {
      // The vector holds pointers, so the items stay in place when it grows and the addresses in
      // the lists remain valid.
      owned.push_back(std::make_unique<coretest::ParameterItemImpl>("P" + std::to_string(owned.size()), 16));
      list.items.push_back(owned.back().get());
    }
    return list;
  };
  auto withMeters = [&](int count, int meters) {
    WithMeters item;
    // The parameters are made before the meters, so the very first item, owned[0], is the
    // parameter of the I/O interface.
    item.params = params(count);
    item.meters = params(meters);
    return item;
  };

  Processor processor;
  processor.io.items = {withMeters(1, 2)};
  Effect effect;
  effect.fns.items = {withMeters(2, 1)};
  effect.engines.items = {WithParameters{params(1)}};
  processor.fx.items = {effect};
  processor.modules.items = {WithParameters{params(3)}};
  Channel channel;
  // The second function has a meter but no parameters. It takes no word, yet it must be gathered,
  // or its meter would be missing from the count.
  channel.fns.items = {withMeters(1, 4), withMeters(0, 1)};
  processor.chans.items = {channel};
  processor.fns.items = {withMeters(2, 0)};
  Bus bus;
  bus.params = params(1);
  bus.field = params(2);
  processor.busList.items = {bus};
  Core core;
  // Both processors are copies that point to the same items. That is enough here, as the second
  // one serves only to show where its ranges begin.
  core.boardList.items = {Board{List<Processor>{{processor, processor}}}};

  const CoreWords words = collectCoreWords(core);
  ASSERT_EQ(words.boards.size(), 1U);
  ASSERT_EQ(words.boards[0].processors.size(), 2U);
  const ProcessorWords& p = words.boards[0].processors[0];
  ASSERT_EQ(p.ioInterfaces.size(), 1U);
  EXPECT_EQ(p.ioInterfaces[0].meters, 2);
  EXPECT_EQ(p.ioInterfaces[0].parameters[0], owned[0].get());
  EXPECT_EQ(p.effects[0].functions[0].parameters.size(), 2U);
  EXPECT_EQ(p.effects[0].engines[0].parameters.size(), 1U);
  EXPECT_EQ(p.systemModules[0].parameters.size(), 3U);
  EXPECT_EQ(p.channels[0].functions[1].meters, 1);
  EXPECT_TRUE(p.channels[0].functions[1].parameters.empty());
  EXPECT_EQ(p.functions[0].parameters.size(), 2U);
  ASSERT_EQ(p.buses[0].inputField.parameters.size(), 2U);
  // Compares addresses: the walk must hand on the tree's own item and not mix up the bus's two
  // collections.
  EXPECT_EQ(p.buses[0].inputField.parameters[0], bus.field.items[0]);
  EXPECT_EQ(p.buses[0].parameters.parameters.size(), 1U);

  // The gathered tree builds the table: 16-bit fields, two per word.
  CoreParameterTable table(words, CoreParameterTable::Ranges::record);
  // Per processor: io 1, effect function 1, engine 1, module 2, channel 1 (+0), function 1, bus input
  // field 1, bus 1 = 9 words.
  EXPECT_EQ(table.wordCount(), 18);
  // A collection begins on a word of its own: the module's three 16-bit fields take 2 words and
  // leave half of the second unused, and a single field still takes a whole one. The two
  // processors of 9 words thus give the 18 above.
  ASSERT_EQ(table.dspRanges().size(), 2U);
  // All values after the processor number are in bytes. A processor has 2 + 1 + 4 + 1 = 8 meters,
  // from the I/O interface, the effect function and the two channel functions. The second
  // processor therefore begins at byte 36 of the words and at byte 32 of the meters, right behind
  // the first.
  EXPECT_EQ(table.dspRanges()[1], (DspWordRange{1, 4 * 9, 4 * 9, 4 * 8, 4 * 8}));
}
