// The mixer tree's own rules: collection order and counts, add with a name
// already there, own and shared functions, searches, typed references and
// the change policy of its attributes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MixerTree.h"
#include "ZelkMixerImpl.h"
#include "zelk/Exception.h"
#include "zelk/SearchImpl.h"

namespace {

std::vector<std::string> namesOf(const zelk::GenericItem& item) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < item.getCollectionCount(); ++i) {
    names.push_back(item.getCollection(i).getName());
  }
  return names;
}

TEST(MixerTree, CollectionsByIndexAndTheirLimits) {
  MixerImpl root;
  mixer::Channel& channel = root.channels().add("1");
  mixer::Function& function = channel.functions().add("Fader");
  mixer::Parameter& parameter = function.parameters().add("Level");
  mixer::SystemModule& module = root.systemModules().add("Talkback");
  mixer::Effect& effect = root.effects().add("1");

  EXPECT_EQ(root.getName(), "Mixer");
  EXPECT_THAT(namesOf(root), testing::ElementsAre("Channels", "SystemModules", "Effects"));
  EXPECT_EQ(&root.getCollection(0), &static_cast<zelk::GenericCollection&>(root.channels()));
  EXPECT_EQ(&root.getCollection(2), &static_cast<zelk::GenericCollection&>(root.effects()));
  EXPECT_THAT(namesOf(channel), testing::ElementsAre("Functions"));
  EXPECT_THAT(namesOf(effect), testing::ElementsAre("Functions"));
  EXPECT_THAT(namesOf(function), testing::ElementsAre("Parameters"));
  EXPECT_THAT(namesOf(module), testing::ElementsAre("Parameters"));
  EXPECT_EQ(parameter.getCollectionCount(), 0u);

  EXPECT_THROW(root.getCollection(3), zelk::InvalidIndexException);
  EXPECT_THROW(channel.getCollection(1), zelk::InvalidIndexException);
  EXPECT_THROW(parameter.getCollection(0), zelk::InvalidIndexException);
  EXPECT_THROW(root.getCollection(static_cast<std::size_t>(-1)), zelk::InvalidIndexException);
  EXPECT_EQ(root.getDynamicCollectionCount(), 0u);
  EXPECT_THROW(root.getDynamicCollection(0), zelk::InvalidIndexException);
  EXPECT_THROW(root.channels().getAt(1), zelk::InvalidIndexException);
  EXPECT_THROW(root.getCollection(0).getAt(1), zelk::InvalidIndexException);
  // Items start without attributes of their own.
  EXPECT_EQ(parameter.getAttributes().getCount(), 0u);
  EXPECT_EQ(root.getAttributes().getCount(), 0u);
}

TEST(MixerTree, AddWithANameAlreadyThereKeepsBothAndFindsTheFirst) {
  MixerImpl root;
  mixer::Channel& first = root.channels().add("Channel");
  mixer::Channel& second = root.channels().add("Channel");
  ASSERT_EQ(root.channels().getCount(), 2u);
  EXPECT_NE(&first, &second);
  EXPECT_EQ(&root.channels().getAt(1), &second);
  EXPECT_EQ(&root.channels().find("Channel"), &first);
  EXPECT_EQ(root.channels().lookup("Channel"), &first);
  EXPECT_EQ(&root.getCollection(0).find("Channel"), static_cast<zelk::GenericItem*>(&first));

  mixer::Parameters& parameters = root.systemModules().add("Cascade").parameters();
  mixer::Parameter& level = parameters.add("Level");
  parameters.add("Level");
  EXPECT_EQ(&parameters.find("Level"), &level);
  EXPECT_EQ(parameters.lookup("Gain"), nullptr);
  EXPECT_FALSE(parameters.contains("Gain"));
  try {
    parameters.find("Gain");
    FAIL() << "find of a missing name returned";
  } catch (const zelk::NotFoundException& error) {
    EXPECT_EQ(error.getMessage(), L"find() 'Gain' not found");
  }
}

class FunctionsCollection : public testing::Test {
 protected:
  void SetUp() override {
    a_ = &functions().add("A");
    b_ = &functions().add("B");
    shared_ = &owner_.functions().add("C");
    functions().addShared(shared_);
  }
  mixer::Functions& functions() { return channel_.functions(); }

  ChannelImpl owner_{"owner"};
  ChannelImpl channel_{"1"};
  mixer::Function* a_ = nullptr;
  mixer::Function* b_ = nullptr;
  mixer::Function* shared_ = nullptr;
};

TEST_F(FunctionsCollection, OwnFunctionsFirstThenShared) {
  EXPECT_EQ(functions().getCount(), 3u);
  EXPECT_EQ(functions().size(), 3u);
  EXPECT_EQ(&functions().getAt(0), a_);
  EXPECT_EQ(&functions().getAt(2), shared_);
  EXPECT_EQ(&channel_.getCollection(0).getAt(2), static_cast<zelk::GenericItem*>(shared_));
  EXPECT_EQ(channel_.getCollection(0).getCount(), 3u);
  EXPECT_THROW(functions().getAt(3), zelk::InvalidIndexException);
  EXPECT_EQ(&functions().find("C"), shared_);
  EXPECT_TRUE(functions().contains("C"));
  functions().reserveMore(4);
  EXPECT_EQ(functions().getCount(), 3u);
}

TEST_F(FunctionsCollection, ASharedFunctionHidesAnOwnOneOfTheSameName) {
  mixer::Function& sharedA = owner_.functions().add("A");
  functions().addShared(&sharedA);
  EXPECT_EQ(&functions().find("A"), &sharedA);
  EXPECT_EQ(functions().lookup("A"), &sharedA);
  EXPECT_EQ(functions().getCount(), 4u);
  EXPECT_EQ(&functions().getAt(0), a_);
}

TEST_F(FunctionsCollection, StarVisitsOwnFunctionsOnlyAndANameReachesShared) {
  a_->getAttributes().add("On", std::int32_t{1});
  b_->getAttributes().add("On", std::int32_t{1});
  shared_->getAttributes().add("On", std::int32_t{1});

  ItemSearchImpl<mixer::Function> all("*\\Attributes\\On");
  functions().search(all);
  EXPECT_THAT(all.getItems(), testing::ElementsAre(a_, b_));

  SearchImpl named("1\\Functions\\C\\Attributes\\On");
  channel_.search(named);
  ASSERT_EQ(named.getResults().size(), 1u);
  EXPECT_EQ(named.getResults()[0], &shared_->getAttributes().find("On"));
}

TEST_F(FunctionsCollection, DestroyingTheSharingChannelLeavesTheFunctionWithItsOwner) {
  {
    ChannelImpl borrower("2");
    borrower.functions().addShared(shared_);
  }
  EXPECT_EQ(&owner_.functions().getAt(0), shared_);
  EXPECT_EQ(shared_->getName(), "C");
}

// Three channels with a "Type" and a fader level each.
class MixerFixture : public testing::Test {
 protected:
  void SetUp() override {
    for (const auto& [name, type] : {std::pair{"1", L"Input"}, {"1 Bus", L"Bus"}, {"2", L"Input"}}) {
      mixer::Channel& channel = plugin_.mixer().channels().add(name);
      channel.getAttributes().add("Type", std::wstring(type));
      channel.functions().add("Fader").parameters().add("Level").getAttributes().add("AudioValue", 0.0);
    }
    plugin_.mixer().systemModules().add("Talkback").parameters().add("On").getAttributes().add("AudioValue", 0.0);
  }
  mixer::Channel& channel(std::size_t index) { return plugin_.mixer().channels().getAt(index); }

  ZelkMixerImpl plugin_;
};

TEST_F(MixerFixture, ItemSearchOnTheChannelsFindsThoseOfAType) {
  ItemSearchImpl<mixer::Channel> inputs("*\\Attributes\\Type=Input");
  plugin_.mixer().channels().search(inputs);
  EXPECT_THAT(inputs.getItems(), testing::ElementsAre(&channel(0), &channel(2)));

  ConstItemSearchImpl<zelk::GenericItem> generic("Mixer\\Channels\\*\\Attributes\\Type=Bus");
  generic.advance();
  static_cast<const zelk::GenericItem&>(plugin_.mixer()).search(generic);
  EXPECT_THAT(generic.getItems(), testing::ElementsAre(static_cast<const zelk::GenericItem*>(&channel(1))));
}

TEST_F(MixerFixture, PluginSearchResolvesPathsBelowMixer) {
  SearchImpl types("Mixer\\Channels\\*\\Attributes\\Type=Input");
  plugin_.search(types);
  EXPECT_THAT(types.getResults(), testing::ElementsAre(&channel(0).getAttributes().find("Type"),
                                                       &channel(2).getAttributes().find("Type")));

  ConstSearchImpl level("Mixer\\Channels\\1 Bus\\Functions\\Fader\\Parameters\\Level\\Attributes\\AudioValue");
  static_cast<const ZelkMixerImpl&>(plugin_).search(level);
  ASSERT_EQ(level.getResults().size(), 1u);
  EXPECT_EQ(level.getResults()[0],
            &channel(1).functions().find("Fader").parameters().find("Level").getAttributes().find("AudioValue"));

  SearchImpl module("Mixer\\SystemModules\\*\\Parameters\\On\\Attributes\\AudioValue");
  plugin_.search(module);
  EXPECT_EQ(module.getResults().size(), 1u);
}

TEST_F(MixerFixture, PluginSearchWithAnotherFirstElementThrows) {
  SearchImpl search("mixer\\Channels\\*\\Attributes\\Type=Input");
  try {
    plugin_.search(search);
    FAIL() << "a search below another name went through";
  } catch (const zelk::InvalidSearchString& error) {
    EXPECT_EQ(error.element, "mixer");
  }
}

TEST_F(MixerFixture, TypedReferencesPointAtTheirItems) {
  mixer::Parameter& level = channel(0).functions().find("Fader").parameters().find("Level");
  const mixer::ParameterReference reference = level.getReference();
  EXPECT_EQ(reference.getItem(), static_cast<zelk::GenericItem*>(&level));
  const mixer::ChannelReference channelReference = channel(0).getReference();
  EXPECT_EQ(dynamic_cast<mixer::Channel*>(channelReference.getItem()), &channel(0));
  EXPECT_EQ(channelReference, static_cast<const zelk::GenericItem&>(channel(0)).getReference());
  const mixer::MixerReference rootReference = plugin_.mixer().getReference();
  EXPECT_EQ(rootReference.getItem(), plugin_.getRoot());
  EXPECT_FALSE(mixer::EffectReference().getItem());
}

class CountingSink : public zelk::AttributeEventSink {
 public:
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++calls; }
  int calls = 0;
};

TEST_F(MixerFixture, ASetToTheStoredValueTellsNobody) {
  zelk::Attribute& audio =
      channel(0).functions().find("Fader").parameters().find("Level").getAttributes().find("AudioValue");
  CountingSink first;
  CountingSink second;
  audio.addEventSink(&first);
  audio.addEventSink(&second);
  audio.setValue(0.0);
  EXPECT_EQ(first.calls, 0);
  audio.setValue(-10.0);
  audio.setValue(-10.0);
  EXPECT_EQ(first.calls, 1);
  EXPECT_EQ(second.calls, 1);
  audio.removeEventSink(&second);
  audio.removeEventSink(&first);
}

}  // namespace
