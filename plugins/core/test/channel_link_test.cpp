// Core channels and their mixer channels: linking in the address pass, the
// "Width" switch, and the re-pairing when the mixer attaches two channels.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MixerStandIn.h"
#include "core/ChannelLink.h"
#include "core/WordLayout.h"
#include "zelk/CollectionImpl.h"

namespace {

struct Registry final : core::ChannelRegistry {
  core::ChannelLink* find(const mixer::Channel& m) const override {
    const auto it = entries.find(&m);
    return it == entries.end() ? nullptr : it->second;
  }
  void record(const mixer::Channel& m, core::ChannelLink& link) override { entries[&m] = &link; }
  std::map<const mixer::Channel*, core::ChannelLink*> entries;
};

// A core channel that records what its link asks of it.
struct CoreChannel final : core::ChannelLink::Channel {
  CoreChannel(Registry& registry, std::vector<std::wstring>& log)
      : link(*this, registry, [&log](const std::wstring& text) { log.push_back(text); }) {
    right = &own.add("Right", std::int32_t{-1});
  }
  void linkFunctions(mixer::Channel& m) override {
    linkedTo.push_back(m.getName());
    pairingSeen = core::pairingInProgress();
    if (onLink) onLink();
  }
  void publishPatchSourceIds(mixer::Channel&) override { ++published; }
  void updateCoreValues() override {
    ++updates;
    link.applyWidth();
  }
  void showAssignedName(const std::wstring& name) override { shown = name; }

  AttributesImpl<1> own;
  zelk::Attribute* right = nullptr;
  std::vector<std::string> linkedTo;
  std::function<void()> onLink;
  bool pairingSeen = false;
  int published = 0, updates = 0;
  std::wstring shown = L"configured";
  core::ChannelLink link;
};

// Counts the changes of an attribute it listens to.
struct Counter final : zelk::AttributeEventSink {
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { ++count; }
  int count = 0;
};

struct Pairing : ::testing::Test {
  mixer::OwnedMixer mixerTree = mixer::createMixerTree();
  mixer::Mixer& mixer = *mixerTree;
  Registry registry;
  std::vector<std::wstring> log;
  std::vector<std::unique_ptr<CoreChannel>> core;
  std::vector<mixer::Channel*> channels;

  // Mixer channels by name, each with an empty "Next Attached Channel" and
  // "Width" 1; core channels carrying them in this order, paired.
  void build(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      mixer::Channel& m = mixer.channels().add(name);
      m.getAttributes().add("Next Attached Channel", zelk::ItemReference());
      m.getAttributes().add("Width", std::int32_t{1});
      channels.push_back(&m);
      core.push_back(std::make_unique<CoreChannel>(registry, log));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto partner = core::partnerIndex(i, names.size());
      core[i]->link.link(*channels[i], partner ? &core[*partner]->link : nullptr);
    }
  }
  mixer::Channel& m(const std::string& name) { return mixer.channels().find(name); }
  void attach(const std::string& from, const std::string& to) {
    m(from).getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference(&m(to)));
  }
  std::string carried(std::size_t i) { return core[i]->link.assignedMixerChannel()->getName(); }
};

TEST_F(Pairing, TheAddressPassTakesMixerChannelsAndPairsNeighbours) {
  build({"A", "A2", "B", "B2"});
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(core[i]->link.partner(), &core[i ^ 1]->link) << i;
    EXPECT_EQ(registry.find(*channels[i]), &core[i]->link) << i;
  }
  EXPECT_EQ(core[2]->shown, L"B");
  // A mixer channel without "Next Attached Channel" is not taken.
  mixer::Channel& plain = mixer.channels().add("Talkback");
  CoreChannel lone(registry, log);
  lone.link.link(plain, nullptr);
  EXPECT_EQ(lone.link.assignedMixerChannel(), nullptr);
  EXPECT_EQ(lone.shown, L"configured");
  EXPECT_EQ(registry.find(plain), nullptr);
}

TEST_F(Pairing, AttachingMovesTheChannelsOntoOnePair) {
  build({"A", "A2", "B", "B2"});
  attach("A", "B");
  EXPECT_EQ(carried(0), "A");
  EXPECT_EQ(carried(1), "B");
  EXPECT_EQ(carried(2), "A2");
  EXPECT_EQ(carried(3), "B2");
  EXPECT_EQ(core[1]->shown, L"B");
  EXPECT_EQ(core[2]->shown, L"A2");
  EXPECT_EQ(registry.find(m("B")), &core[1]->link);
  EXPECT_EQ(registry.find(m("A2")), &core[2]->link);
  EXPECT_EQ(core[1]->linkedTo, std::vector<std::string>{"B"});
  EXPECT_EQ(core[2]->linkedTo, std::vector<std::string>{"A2"});
  EXPECT_EQ(core[1]->published, 1);
  EXPECT_EQ(core[2]->updates, 1);
  EXPECT_TRUE(core[1]->pairingSeen);
  EXPECT_FALSE(core::pairingInProgress());
  EXPECT_TRUE(log.empty());
}

TEST_F(Pairing, ARightPairAnEmptyReferenceOrTheSameChannelChangeNothing) {
  build({"A", "A2", "B", "B2"});
  attach("A", "A2");  // already a pair
  m("A").getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference());
  core[0]->link.assignMixerChannel(m("A"));
  for (const auto& c : core) {
    EXPECT_TRUE(c->linkedTo.empty());
    EXPECT_EQ(c->updates, 0);
  }
  EXPECT_EQ(carried(1), "A2");
}

TEST_F(Pairing, AttachingToAChannelNoCoreChannelCarriesIsReported) {
  build({"A", "A2"});
  mixer.channels().add("Stray");
  attach("A", "Stray");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], L"Trying to pair with channel 'Stray' which doesn't exist");
  EXPECT_EQ(carried(1), "A2");
}

TEST_F(Pairing, WidthZeroSwitchesRightOn) {
  build({"A", "A2"});
  core[0]->link.setRightSwitch(core[0]->right);
  core[0]->link.applyWidth();  // as the core-value pass does
  EXPECT_EQ(core[0]->right->getValueAsLong(), 0);
  m("A").getAttributes().find("Width").setValue(std::int32_t{0});
  EXPECT_EQ(core[0]->right->getValueAsLong(), 1);
  m("A").getAttributes().find("Width").setValue(std::int32_t{2});
  EXPECT_EQ(core[0]->right->getValueAsLong(), 0);
  m("A2").getAttributes().find("Width").setValue(std::int32_t{0});  // the partner's own business
  EXPECT_EQ(core[1]->right->getValueAsLong(), -1);
}

TEST_F(Pairing, TheLastChannelOfAnOddCountHasNoPartnerToMove) {
  build({"A", "A2", "C"});
  EXPECT_EQ(core[2]->link.partner(), nullptr);
  attach("C", "A");
  EXPECT_EQ(carried(0), "A");
  EXPECT_EQ(carried(2), "C");
  EXPECT_TRUE(log.empty());
}

// While other sinks of the attribute are being told: the mixer answers the
// link by attaching the other side, and a node listening to the attribute is
// taken away and deleted by the move. The handling ends, every channel
// listens to its mixer channel's attributes once, and nobody reaches the
// deleted node.
TEST_F(Pairing, RepairingAmidOtherSinksEndsAndLeavesEveryBindingOnce) {
  build({"A", "A2", "B", "B2"});
  zelk::Attribute& linkA = m("A").getAttributes().find("Next Attached Channel");

  struct MixerAnswer final : zelk::AttributeEventSink {
    explicit MixerAnswer(Pairing& t) : test(t) {}
    void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override {
      if (++calls < 5) test.attach("B", "A");
    }
    Pairing& test;
    int calls = 0;
  } answer(*this);
  auto node = std::make_unique<Counter>();
  linkA.addEventSink(&answer);
  linkA.addEventSink(node.get());
  core[1]->onLink = [&] {
    if (node) {
      linkA.removeEventSink(node.get());
      node.reset();
    }
  };

  attach("A", "B");
  EXPECT_EQ(answer.calls, 1);
  EXPECT_EQ(node, nullptr);
  EXPECT_EQ(carried(0), "A");
  EXPECT_EQ(carried(1), "B");
  EXPECT_EQ(carried(2), "A2");
  EXPECT_EQ(carried(3), "B2");
  EXPECT_FALSE(core::pairingInProgress());

  // Each mixer channel's attributes now reach exactly the channel carrying it, once.
  log.clear();
  mixer.channels().add("Nobody");
  for (const char* name : {"A", "A2", "B", "B2"}) {
    m(name).getAttributes().find("Next Attached Channel").setValue(zelk::ItemReference(&m("Nobody")));
    EXPECT_EQ(log.size(), 1u) << name;
    log.clear();
  }
  for (std::size_t i = 0; i < 4; ++i) core[i]->link.setRightSwitch(core[i]->right);
  Counter rights[4];
  for (std::size_t i = 0; i < 4; ++i) core[i]->right->addEventSink(&rights[i]);
  m("B").getAttributes().find("Width").setValue(std::int32_t{0});
  EXPECT_EQ(rights[1].count, 1);
  EXPECT_EQ(rights[2].count + rights[0].count + rights[3].count, 0);
  m("A2").getAttributes().find("Width").setValue(std::int32_t{0});
  EXPECT_EQ(rights[2].count, 1);
  for (std::size_t i = 0; i < 4; ++i) core[i]->right->removeEventSink(&rights[i]);
  linkA.removeEventSink(&answer);
}

}  // namespace
