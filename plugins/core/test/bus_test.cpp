// The bus item base: its collections and searches, its passes, and where the
// Buses collection places the processor's input field.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoreTreeFixture.h"
#include "buses/BusKinds.h"
#include "zelk/SearchImpl.h"

namespace {

// Every test here works on the one collection that the fixture's processor owns, so buses added in
// a test keep their order of adding. Word numbers and source ids are expected to follow that
// order.
struct Buses : coretest::CoreTreeFixture, ::testing::Test {
  core::BusesImpl& buses = processor().busItems();

  // Gives the bus one parameter, one patch source and one attribute of its own, so each bus adds
  // exactly one word and one source id to the totals the tests expect.
  core::BusImpl& addBus(const std::string& name) {
    // The bus base alone: the bus kinds that add makes by name have tests of their own.
    auto& bus = buses.appendOwned(std::make_unique<core::PlainBusImpl>(name, root.context()));
    core::Parameter& p = bus.parameters().add("Gain");
    p.getAttributes().add("Resolution", std::int32_t{10});
    p.getAttributes().add("AudioValue", std::int32_t{5});
    bus.patchSources().add("Out").getAttributes().add("Core Id", std::int32_t{0});
    bus.getAttributes().add("Mark", std::int32_t{1});
    return bus;
  }
  // The cast picks the const overload of search, which a ConstSearchImpl goes with. Names come
  // back in the order of the results, and no hit gives an empty list.
  std::vector<std::string> found(core::BusImpl& bus, const std::string& path) {
    ConstSearchImpl search(path);
    static_cast<const zelk::GenericItem&>(bus).search(search);
    std::vector<std::string> names;
    for (const auto* attribute : search.getResults()) names.push_back(attribute->getName());
    return names;
  }
};

TEST_F(Buses, TheBaseHasThreeCollectionsAndSearchesOnlyTwo) {
  core::BusImpl& bus = addBus("Mix 1");
  ASSERT_EQ(bus.getCollectionCount(), 3u);
  EXPECT_EQ(bus.getCollection(0).getName(), "Parameters");
  EXPECT_EQ(bus.getCollection(1).getName(), "PatchSources");
  EXPECT_EQ(bus.getCollection(2).getName(), "InputFieldParameters");
  EXPECT_THROW(bus.getCollection(3), zelk::InvalidIndexException);
  EXPECT_EQ(bus.getDynamicCollectionCount(), 0u);
  EXPECT_THROW(bus.getDynamicCollection(0), zelk::InvalidIndexException);

  core::InputFieldParameters& field = bus.inputFieldItems();
  field.setContext(root.context());
  mixer::Channel& channel = mixer.channels().add("In 1");
  coretest::addAudioValue(channel.functions(), "Bus Input", "Gain", std::int32_t{2});
  // The field needs an entry before the searches below: with an empty collection, an empty result
  // would not show that the search leaves it out.
  field.addParameter({"Bus Input", "Gain", "AudioValue"}, "Mix 1", 0, channel);

  EXPECT_TRUE(found(bus, "Mix 1\\InputFieldParameters\\*\\Attributes\\*").empty());
  EXPECT_EQ(found(bus, "Mix 1\\Parameters\\*\\Attributes\\AudioValue"), std::vector<std::string>{"AudioValue"});
  EXPECT_EQ(found(bus, "Mix 1\\PatchSources\\*\\Attributes\\Core Id"), std::vector<std::string>{"Core Id"});
  // "*" enters both collections, still not the input field's parameters.
  const auto all = found(bus, "Mix 1\\*\\*\\Attributes\\AudioValue");
  // The one hit is Gain's, since Out carries no more than a Core Id.
  EXPECT_EQ(std::count(all.begin(), all.end(), "AudioValue"), 1);
  EXPECT_EQ(found(bus, "Mix 1\\Attributes\\Mark"), std::vector<std::string>{"Mark"});
}

TEST_F(Buses, TheFirstInputFieldBusPlacesTheFieldAndEveryBusTakesItsWords) {
  core::BusImpl& plain = addBus("Mix 1");
  core::BusImpl& first = addBus("Mix 2");
  core::BusImpl& second = addBus("Mix 3");
  first.getAttributes().add("Bus Input Field", std::int32_t{1});
  first.getAttributes().add("Type", std::wstring(L"Mix"));
  second.getAttributes().add("Bus Input Field", std::int32_t{1});
  second.getAttributes().add("Type", std::wstring(L"Solo"));
  const std::vector<std::int32_t> counts{4, 2, 3, 1, 1};
  for (std::size_t k = 0; k < counts.size(); ++k) {
    second.getAttributes().add(core::BusesImpl::nodeCountNames[k], counts[k]);
    // The first bus gets 9 for four of the five counts and lacks the fifth, so the expected 4, 2,
    // 3, 1, 1 can come from the second bus alone.
    if (k < 4) first.getAttributes().add(core::BusesImpl::nodeCountNames[k], std::int32_t{9});
  }
  // Without the input field attribute a bus reserves nothing and hands the start back unchanged.
  EXPECT_EQ(plain.allocateInputField(7), 7);
  // Mix 1 takes word 10, the field is placed at 11 in front of Mix 2, and as this base reserves no
  // words for it, Mix 2 takes 11 and Mix 3 takes 12, which leaves 13 as the next free word.
  EXPECT_EQ(buses.allocateParameterWords(10), 13);
  EXPECT_EQ(buses.inputFieldStart(), 11);
  EXPECT_EQ(buses.inputFieldType(), "Mix");
  // Start, type and field stay with the first flagged bus, while the node counts end up as those
  // of the later one.
  EXPECT_EQ(buses.inputField(), &first.inputFieldItems());
  EXPECT_EQ(std::vector<std::int32_t>(buses.nodeCounts().begin(), buses.nodeCounts().end()), counts);
}

TEST_F(Buses, SourcesNumberLikeAnUnpairedChannelAndValuesUpdate) {
  core::BusesImpl empty;
  empty.setContext(root.context());
  EXPECT_EQ(empty.assignPatchSourceIds(40), 40);

  core::BusImpl& bus = addBus("Mix 1");
  mixer::Channel& channel = mixer.channels().add("Mix 1");
  // Starts at -1, so the 40 expected below must have been written by the numbering pass.
  coretest::addAudioValue(channel.functions(), "Channel Sources", "Bus Out", std::int32_t{-1});
  readMapping("", "<ParameterMappings><CoreFunction>ChannelPatchSources</CoreFunction><ParameterMapping>"
                  "<CoreParameter>Out</CoreParameter><MixerFunction>Channel Sources</MixerFunction>"
                  "<MixerParameter>Bus Out</MixerParameter></ParameterMapping></ParameterMappings>");
  // One source takes id 40 and the pass returns the next free id. The same 40 has to appear on the
  // core source and on the mixer parameter mapped to it.
  EXPECT_EQ(buses.assignPatchSourceIds(40), 41);
  EXPECT_EQ(bus.patchSources().find("Out").getAttributes().find("Core Id").getValueAsLong(), 40);
  EXPECT_EQ(channel.functions().find("Channel Sources").parameters().find("Bus Out").getAttributes()
                .find("AudioValue").getValueAsLong(), 40);
  buses.allocateParameterWords(0);
  buses.updateCoreValues();
  EXPECT_EQ(bus.parameters().find("Gain").getAttributes().find("CoreValue").getValueAsLong(), 5);

  // A bus the mapping does not list and the mixer does not have stops the pass.
  addBus("Nowhere");
  // Mix 1 comes first and was numbered without trouble above, so the exception stems from the
  // second bus.
  EXPECT_THROW(buses.assignPatchSourceIds(0), zelk::NotFoundException);
}

}  // namespace
