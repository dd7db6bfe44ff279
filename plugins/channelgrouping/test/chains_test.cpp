// The link-chain engine and the channels' link attributes on a small mixer
// tree of their own; every chain is checked for symmetry and widths after
// every operation.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ChannelsImpl.h"
#include "GroupingImpl.h"
#include "LinkChain.h"
#include "mixer/MixerService.h"
#include "platform/text.h"
#include "tables/Tables.h"
#include "zelk/Exception.h"

namespace channelgrouping {
namespace chainstest {

// A value table of the values first, first + 1, ... (count entries).
class CountingTable final : public tables::Table {
 public:
  // With byIndex a move counts table steps, otherwise value units; first is the value at index 0,
  // so a count of 21 from -10 covers -10 to 10.
  CountingTable(std::int32_t count, bool byIndex, std::int32_t first = 0)
      : count_(count), byIndex_(byIndex), first_(first) {}
  std::string getName() const override { return "Counting"; }
  std::int32_t getValueAsLong(std::uint32_t index) const override { return first_ + static_cast<std::int32_t>(index); }
  const double& getValueAsDouble(std::uint32_t index) const override {
    // The interface returns a reference, so the value has to live in a member; the next call
    // overwrites what an earlier reference shows.
    value_ = first_ + static_cast<double>(index);
    return value_;
  }
  const std::string& getStringValueAt(std::uint32_t index) const override {
    text_ = std::to_string(first_ + static_cast<std::int32_t>(index));
    return text_;
  }
  // Not clamped, unlike getIndex, and std::stoi throws for text that does not start with a number.
  std::int32_t getIndexOfStringValue(const std::string& text) const override { return std::stoi(text) - first_; }
  // The cast cuts the fraction off towards zero: in a table starting at -10, 8.5 becomes 8 and
  // gives index 18.
  std::int32_t getIndex(const double& value) const override { return clamp(static_cast<std::int32_t>(value) - first_); }
  std::int32_t getIndex(std::int32_t value) const override { return clamp(value - first_); }
  // Lower and upper index are both the plain index, as the table's values lie one apart.
  std::int32_t getLowerIndex(const double& value) const override { return getIndex(value); }
  std::int32_t getLowerIndex(std::int32_t value) const override { return getIndex(value); }
  std::int32_t getUpperIndex(const double& value) const override { return getIndex(value); }
  std::int32_t getUpperIndex(std::int32_t value) const override { return getIndex(value); }
  std::int32_t getMinIndex() const override { return 0; }
  std::int32_t getMaxIndex() const override { return count_ - 1; }
  std::int32_t getImageIndex(std::uint32_t) const override { return 0; }
  std::int32_t getLedRingBitmap(std::uint32_t) const override { return 0; }
  std::string getStringValue(const double&) const override { return {}; }
  std::string getStringValue(std::int32_t) const override { return {}; }
  double getMappedValueDouble(const double& value) const override { return value; }
  double getMappedValueDouble(std::int32_t value) const override { return value; }
  std::string getOperationValueString(const double&, const double&) const override { return {}; }
  bool isIncrementIndex() const override { return byIndex_; }
  bool isIncrementUpdate() const override { return false; }

 private:
  // Holds an index within 0 to count_ - 1, which needs a count of at least 1.
  std::int32_t clamp(std::int32_t index) const { return std::min(std::max(index, 0), count_ - 1); }
  std::int32_t count_;
  bool byIndex_;
  std::int32_t first_;
  mutable double value_ = 0;
  mutable std::string text_;
};

// The gang the engine is instantiated with: a plain set the tests fill by hand. A channel counts
// as ganged only when it is a member, the gang is on and there is at least one other member.
struct TestGang {
  bool isGanged(mixer::Channel& channel) const { return on && members_.size() > 1 && members_.count(&channel) != 0; }
  const std::set<mixer::Channel*>& members() const { return members_; }
  bool on = true;
  std::set<mixer::Channel*> members_;
};

using Engine = GroupingImpl<LinkedChannels, TestGang>;

class ChainsTest : public ::testing::Test {
 protected:
  static constexpr int kChannels = 8;

  ChainsTest() : mixer_(mixer::createMixerTree()) {
    for (int i = 1; i <= kChannels; ++i) {
      mixer::Channel& channel = mixer_->channels().add(std::to_string(i));
      zelk::Attributes& attributes = channel.getAttributes();
      attributes.add("Next Attached Channel", mixer::ChannelReference());
      attributes.add("Last Attached Channel", mixer::ChannelReference());
      // A single channel is a chain of one, so its width starts at 1; expectSymmetric relies on
      // this for channels that were never linked.
      attributes.add("Width", std::int32_t{1});
      attributes.add("Link Type", std::int32_t{0});
      attributes.add("First Linked Channel Name", std::wstring());
      attributes.add("Unlink", std::int32_t{0});
      // The label differs from the channel's name ("Input 3" against "3"), so the link attribute
      // test can tell which of the two was taken.
      channel.functions().add("Labels").parameters().add("Fixed").getAttributes().add("Text",
                                                                                      L"Input " + std::to_wstring(i));
      // The level is a long and the gain below a double, so copies and moves are tried with both
      // types; both begin at 5 with no overrange.
      mixer::Parameter& level = channel.functions().add("Fader").parameters().add("Level");
      level.getAttributes().add("AudioValue", std::int32_t{5});
      level.getAttributes().add("Overrange", 0.0);
      mixer::Parameter& gain = channel.functions().add("Input").parameters().add("Gain");
      gain.getAttributes().add("AudioValue", 5.0);
      gain.getAttributes().add("Overrange", 0.0);
    }
  }

  mixer::Channel& ch(int number) { return mixer_->channels().find(std::to_string(number)); }
  static zelk::Attribute& attr(mixer::Channel& channel, const char* name) { return channel.getAttributes().find(name); }
  static zelk::Attribute& level(mixer::Channel& channel) {
    return channel.functions().find("Fader").parameters().find("Level").getAttributes().find("AudioValue");
  }
  static zelk::Attribute& levelOverrange(mixer::Channel& channel) {
    return channel.functions().find("Fader").parameters().find("Level").getAttributes().find("Overrange");
  }
  static zelk::Attribute& gain(mixer::Channel& channel) {
    return channel.functions().find("Input").parameters().find("Gain").getAttributes().find("AudioValue");
  }
  mixer::Channel* next(mixer::Channel& channel) { return engine_.chains().next(channel); }
  mixer::Channel* previous(mixer::Channel& channel) { return engine_.chains().previous(channel); }
  std::int32_t width(int number) { return attr(ch(number), "Width").getValueAsLong(); }
  std::int32_t linkType(int number) { return attr(ch(number), "Link Type").getValueAsLong(); }

  // Every reference has its counterpart and every chain's widths are right.
  void expectSymmetric(const std::string& after) {
    for (int i = 1; i <= kChannels; ++i) {
      mixer::Channel& channel = ch(i);
      // Checks both directions, as a walk along the next references alone would not notice a wrong
      // previous reference.
      if (mixer::Channel* n = next(channel)) {
        EXPECT_EQ(previous(*n), &channel) << after << ": " << i << "'s next does not point back";
      }
      if (mixer::Channel* p = previous(channel)) {
        EXPECT_EQ(next(*p), &channel) << after << ": " << i << "'s previous does not point forward";
      }
      // The chain is walked anew from each channel, so for 1, 4, 2, 3 channel 1 must have width 4
      // and the other three 0.
      const std::vector<mixer::Channel*> chain = engine_.chains().chain(channel);
      const std::int32_t expected = chain.front() == &channel ? static_cast<std::int32_t>(chain.size()) : 0;
      EXPECT_EQ(width(i), expected) << after << ": width of " << i;
    }
  }

  // Gives the chain as channel numbers, first item first, so that a failed comparison prints
  // readable lists.
  std::vector<int> chainOf(int number) {
    std::vector<int> names;
    for (mixer::Channel* item : engine_.chains().chain(ch(number)))
      names.push_back(std::stoi(item->getName()));
    return names;
  }

  // Declared first and therefore destroyed last: the gang holds plain pointers to channels of this
  // tree.
  mixer::OwnedMixer mixer_;
  Engine engine_{kChannels};
  TestGang gang_;
};

TEST_F(ChainsTest, AttachAndUnlinkKeepEveryChainSymmetric) {
  // One operation on a and b, with the chain that a must be in afterwards.
  struct Step {
    const char* what;
    bool attach;
    int a, b;
    std::vector<int> chainOfA;
  };
  // The steps build on each other, so their order matters. A step with a equal to b expects the
  // chain to stay as the step before left it, which makes it a check of a channel that step did
  // not name as a.
  const std::vector<Step> steps{
      {"attach 1 2", true, 1, 2, {1, 2}},
      {"attach 1 2 again", true, 1, 2, {1, 2}},
      {"attach 2 3", true, 2, 3, {1, 2, 3}},
      // 1 already has a next (2): 4 goes between, and 2 names 4 back.
      {"attach 1 4", true, 1, 4, {1, 4, 2, 3}},
      // 4 is not 1's ... 2's next: 2 leaves, its neighbours close the gap.
      {"unlink 2 1", false, 2, 1, {2}},
      {"chain after 2 left", false, 1, 1, {1, 4, 3}},
      // Taken from the middle of another chain: 6 -> 7 -> 8, 7 after 5.
      {"attach 6 7", true, 6, 7, {6, 7}},
      {"attach 7 8", true, 7, 8, {6, 7, 8}},
      {"attach 5 7", true, 5, 7, {5, 7, 8}},
      {"6 left alone", false, 6, 6, {6}},
      // Attaching an item of its own chain after it does not make a cycle.
      {"attach 8 5", true, 8, 5, {7, 8, 5}},
      {"split 4 3", false, 4, 3, {1, 4}},
  };
  for (const Step& step : steps) {
    if (step.attach) {
      engine_.attach(ch(step.a), ch(step.b));
    } else {
      engine_.unlink(ch(step.a), ch(step.b));
    }
    // Looks at all eight channels, so damage to a chain the step should not touch shows up too.
    expectSymmetric(step.what);
    EXPECT_EQ(chainOf(step.a), step.chainOfA) << step.what;
  }
}

TEST_F(ChainsTest, APairGetsWidthTwoAndUnlinkingRestoresSingles) {
  engine_.attach(ch(1), ch(2));
  expectSymmetric("attach");
  // The whole width sits on the first channel and the second has 0; after the unlink both must be
  // back at 1, not just the first.
  EXPECT_EQ(width(1), 2);
  EXPECT_EQ(width(2), 0);
  EXPECT_EQ(next(ch(1)), &ch(2));
  EXPECT_EQ(previous(ch(2)), &ch(1));
  EXPECT_TRUE(engine_.isLinked(ch(2)));
  engine_.unlink(ch(1), ch(2));
  expectSymmetric("unlink");
  EXPECT_EQ(width(1), 1);
  EXPECT_EQ(width(2), 1);
  EXPECT_EQ(next(ch(1)), nullptr);
  EXPECT_EQ(previous(ch(2)), nullptr);
  EXPECT_FALSE(engine_.isLinked(ch(1)));
}

TEST_F(ChainsTest, ACyclicChainFromAShowEndsEveryWalk) {
  // 1 -> 2 -> 3 -> 1, as a damaged show could hold it.
  const int ring[] = {1, 2, 3};
  // The references are written directly, past the engine. For i = 2 the modulo closes the ring:
  // 3's next is 1, and 1's previous is 3.
  for (int i = 0; i < 3; ++i) {
    attr(ch(ring[i]), "Next Attached Channel").setValue(ch(ring[(i + 1) % 3]).getReference());
    attr(ch(ring[(i + 1) % 3]), "Last Attached Channel").setValue(ch(ring[i]).getReference());
  }
  // Backwards from 2 the walk meets 1, 3 and then 2 again, which it has already seen, so it falls
  // back to the item it started from.
  EXPECT_EQ(engine_.chains().first(ch(2)), &ch(2));
  // Forwards from 2 come 3 and 1; the next would be 2 again, so the walk ends with three items.
  EXPECT_LE(engine_.chains().chain(ch(2)).size(), 3u);
  // Started at 1, the same ring counts 1 as its first item, which gets width 3 while 2 and 3 get
  // 0.
  engine_.chains().updateWidth(ch(1));
  EXPECT_EQ(width(1), 3);
  EXPECT_FALSE(engine_.isLinked(ch(2)) && engine_.isLinked(ch(1)) && width(2) > 1);
  const zelk::Attribute& source = level(ch(1));
  level(ch(1)).setValue(std::int32_t{7});
  engine_.assignToLinked(ch(1), gang_, source, "Fader", "Level", "AudioValue");
  EXPECT_EQ(level(ch(2)).getValueAsLong(), 7);
  EXPECT_EQ(level(ch(3)).getValueAsLong(), 7);
  double delta = 1;
  CountingTable table(10, true);
  // The partners stand at 7 from the copy above, so one table step up gives 8.
  engine_.changeLinkedBy(ch(1), gang_, delta, table, "Fader", "Level", "AudioValue");
  EXPECT_EQ(level(ch(2)).getValueAsLong(), 8);
  // Nothing is compared after these two calls; inside a damaged chain they only have to return.
  engine_.attach(ch(3), ch(4));
  engine_.unlink(ch(2), ch(4));
}

TEST_F(ChainsTest, CopiesReachPartnersAndGangedChannelsEachOnce) {
  // Three pairs, with 1 and 3 ganged below: a copy from 1 should reach its partner 2, the ganged 3
  // and 3's partner 4, but neither 5 nor 6.
  engine_.attach(ch(1), ch(2));
  engine_.attach(ch(3), ch(4));
  engine_.attach(ch(5), ch(6));
  gang_.members_ = {&ch(1), &ch(3)};
  struct Case {
    const char* what;
    std::int32_t unlink;
    bool registered;
    std::vector<int> reached;
  };
  const std::vector<Case> cases{
      {"partners and gang", 0, false, {2, 3, 4}},
      {"own partners cut by Unlink", 1, false, {3, 4}},
  };
  for (const Case& c : cases) {
    // Starts at 2 to spare the source; with the others at 0, a 9 afterwards marks a channel the
    // copy reached.
    for (int i = 2; i <= kChannels; ++i)
      level(ch(i)).setValue(std::int32_t{0});
    // "Unlink" on 1 cuts off 2 only; 3 is reached through the gang and still hands the value to
    // its own partner 4.
    attr(ch(1), "Unlink").setValue(c.unlink);
    level(ch(1)).setValue(std::int32_t{9});
    engine_.assignToLinked(ch(1), gang_, level(ch(1)), "Fader", "Level", "AudioValue");
    std::vector<int> reached;
    for (int i = 2; i <= kChannels; ++i) {
      if (level(ch(i)).getValueAsLong() == 9) reached.push_back(i);
    }
    EXPECT_EQ(reached, c.reached) << c.what;
  }
  attr(ch(1), "Unlink").setValue(std::int32_t{0});
  // A registered triple still reaches the ganged channel, not a partner.
  engine_.registerUnlinkedAttribute("Fader", "Level", "AudioValue");
  // The registration lasts for the rest of the test, which is why the later checks copy the gain
  // instead of the level.
  for (int i = 2; i <= kChannels; ++i)
    level(ch(i)).setValue(std::int32_t{0});
  engine_.assignToLinked(ch(1), gang_, level(ch(1)), "Fader", "Level", "AudioValue");
  EXPECT_EQ(level(ch(2)).getValueAsLong(), 0);
  EXPECT_EQ(level(ch(3)).getValueAsLong(), 9);
  EXPECT_EQ(level(ch(4)).getValueAsLong(), 0);
  // A function that does not follow its link stops the partners only.
  ch(1).functions().find("Input").getAttributes().add("Link", std::int32_t{0});
  // Differs from the starting 5.0, so channel 2 still at 5.0 shows that the copy passed it by,
  // while 3 takes the 2.0.
  gain(ch(1)).setValue(2.0);
  engine_.assignToLinked(ch(1), gang_, gain(ch(1)), "Input", "Gain", "AudioValue");
  EXPECT_EQ(gain(ch(2)).getValueAsDouble(), 5.0);
  EXPECT_EQ(gain(ch(3)).getValueAsDouble(), 2.0);
  // A gang of one gangs nothing.
  gang_.members_ = {&ch(5)};
  gain(ch(5)).setValue(1.0);
  engine_.assignToLinked(ch(5), gang_, gain(ch(5)), "Input", "Gain", "AudioValue");
  // Partner 6 follows 5 by its link alone, and 1 keeps the 2.0 set above, since it is no longer in
  // the gang.
  EXPECT_EQ(gain(ch(6)).getValueAsDouble(), 1.0);
  EXPECT_EQ(gain(ch(1)).getValueAsDouble(), 2.0);
  expectSymmetric("copies");
}

TEST_F(ChainsTest, RelativeMovesKeepTheOverrangeOfGangedChannels) {
  CountingTable table(10, true);  // indexes 0..9, values 0..9
  gang_.members_ = {&ch(1), &ch(3)};
  level(ch(3)).setValue(std::int32_t{7});  // two below the top
  double delta = 3;
  level(ch(1)).setValue(std::int32_t{1});
  // 7 + 3 would be 10; the level stops at 9 and the step left over goes into "Overrange".
  engine_.changeLinkedBy(ch(1), gang_, delta, table, "Fader", "Level", "AudioValue");
  EXPECT_EQ(level(ch(3)).getValueAsLong(), 9);
  EXPECT_EQ(levelOverrange(ch(3)).getValueAsDouble(), 1.0);
  EXPECT_EQ(level(ch(1)).getValueAsLong(), 1) << "the moved channel is its caller's";
  // The stored step counts: 9 + 1 - 2 = 8 and the overrange is used up. Without it the channel
  // would land on 7 and lose its distance to the moved one.
  delta = -2;
  engine_.changeLinkedBy(ch(1), gang_, delta, table, "Fader", "Level", "AudioValue");
  EXPECT_EQ(level(ch(3)).getValueAsLong(), 8);
  EXPECT_EQ(levelOverrange(ch(3)).getValueAsDouble(), 0.0);
}

TEST_F(ChainsTest, APartnersOverrangeIsClearedAtEveryMove) {
  CountingTable table(10, true);
  engine_.attach(ch(1), ch(2));
  level(ch(2)).setValue(std::int32_t{7});
  double delta = 3;
  engine_.changeLinkedBy(ch(1), gang_, delta, table, "Fader", "Level", "AudioValue");
  EXPECT_EQ(level(ch(2)).getValueAsLong(), 9);
  EXPECT_EQ(levelOverrange(ch(2)).getValueAsDouble(), 1.0);
  // Same moves as for the ganged channel, but the partner's stored step is dropped first: 9 - 2 =
  // 7, not 8.
  delta = -2;
  engine_.changeLinkedBy(ch(1), gang_, delta, table, "Fader", "Level", "AudioValue");
  EXPECT_EQ(level(ch(2)).getValueAsLong(), 7);
  expectSymmetric("moves");
}

TEST_F(ChainsTest, RelativeMovesByValueAndWithoutOverrange) {
  engine_.attach(ch(1), ch(2));
  CountingTable values(21, false, -10);  // values -10 .. 10, moves in value units
  // 8.5 + 4 = 12.5 passes the top value 10, so the gain stops there and 2.5 remains as overrange.
  // The fractions survive, which a move by table index could not give.
  gain(ch(2)).setValue(8.5);
  double delta = 4;
  engine_.changeLinkedBy(ch(1), gang_, delta, values, "Input", "Gain", "AudioValue");
  EXPECT_DOUBLE_EQ(gain(ch(2)).getValueAsDouble(), 10.0);
  EXPECT_DOUBLE_EQ(
      ch(2).functions().find("Input").parameters().find("Gain").getAttributes().find("Overrange").getValueAsDouble(),
      2.5);
  // A partner's parameter without "Overrange" is refused.
  ch(2).functions().add("Pan").parameters().add("PanLR").getAttributes().add("AudioValue", std::int32_t{0});
  ch(1).functions().add("Pan").parameters().add("PanLR").getAttributes().add("AudioValue", std::int32_t{0});
  // The parameter is there on both channels, so the exception comes from the lookup of "Overrange"
  // and not from a missing "Pan" or "PanLR".
  EXPECT_THROW(engine_.changeLinkedBy(ch(1), gang_, delta, values, "Pan", "PanLR", "AudioValue"),
               zelk::NotFoundException);
  // An attribute of the channel itself steps through the table, no overrange.
  delta = 3;
  attr(ch(2), "Width").setValue(std::int32_t{0});
  ch(1).getAttributes().add("Trim", std::int32_t{8});
  ch(2).getAttributes().add("Trim", std::int32_t{8});
  // "Trim" belongs to the channel, not to a parameter: 8 is index 18, three steps up would be 21,
  // and the last index 20 gives 10. No "Overrange" is needed here.
  engine_.changeLinkedBy(ch(1), gang_, delta, values, "", "", "Trim");
  EXPECT_EQ(attr(ch(2), "Trim").getValueAsLong(), 10);
}

TEST_F(ChainsTest, LinkAttributesFollowTheChains) {
  // Created before the first attach and not called afterwards: the link attributes have to follow
  // the engine's changes while it exists.
  ChannelsImpl links(mixer_.get(), engine_.chains());
  struct Case {
    const char* what;
    std::vector<int> chain;
    std::vector<std::int32_t> types;
  };
  // In the pairs the type goes by place in the mixer, not in the chain: 1 and 2 for the lower and
  // upper of two neighbours, 3 and 4 when channels lie between. So 6 linked to 2 gives 6 the type
  // 4 and 2 the type 3. A middle channel has 5 between two neighbours and 6 when one side is
  // apart.
  const std::vector<Case> cases{
      {"neighbours", {1, 2}, {1, 2}},         {"apart", {2, 6}, {3, 4}},
      {"backwards", {6, 2}, {4, 3}},          {"three adjacent", {1, 2, 3}, {1, 5, 2}},
      {"middle apart", {1, 3, 4}, {3, 6, 2}},
  };
  for (const Case& c : cases) {
    // The cases share one mixer, so the chains of the case before are cut first. The last channel
    // is paired with 1, as there is no channel 9 to find.
    for (int i = 1; i <= kChannels; ++i)
      engine_.unlink(ch(i), ch(i == kChannels ? 1 : i + 1));
    for (int i = 1; i <= kChannels; ++i)
      engine_.unlink(ch(i), ch(i));
    // Begins at 1 because each link needs the item before it: a chain of three takes two attaches.
    for (std::size_t i = 1; i < c.chain.size(); ++i)
      engine_.attach(ch(c.chain[i - 1]), ch(c.chain[i]));
    expectSymmetric(c.what);
    for (std::size_t i = 0; i < c.chain.size(); ++i) {
      EXPECT_EQ(linkType(c.chain[i]), c.types[i]) << c.what << ": channel " << c.chain[i];
    }
  }
  // The chain is still 1, 3, 4 from the last case. For 1 the name is that of its next channel, for
  // 4 that of its previous one; both are 3.
  EXPECT_EQ(attr(ch(1), "First Linked Channel Name").getValueAsString(), L"Input 3");
  EXPECT_EQ(attr(ch(4), "First Linked Channel Name").getValueAsString(), L"Input 3");
  // Channel 4 is left single, so its type returns to 0 and the partner's name must be cleared, not
  // kept from the link that ended.
  engine_.unlink(ch(3), ch(4));
  EXPECT_EQ(linkType(4), 0);
  EXPECT_EQ(attr(ch(4), "First Linked Channel Name").getValueAsString(), L"");
  expectSymmetric("after unlink");
}

}  // namespace chainstest
}  // namespace channelgrouping
