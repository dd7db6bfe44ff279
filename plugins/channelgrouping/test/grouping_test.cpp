// The grouping services, the gang set-up, the bus pairs and the masters' links
// on the real Mixer, VirtualDesk, Status and Tables plug-ins with small trees
// the tests fill, the recording selection and copy/paste doubles.

#include <gtest/gtest.h>

#include "grouping_fixture.h"
#include "zelk/Plugin.h"

// Declared by hand with C linkage. The linker sees the bare name without parameter types, so a
// change to the definition's signature has to be repeated here.
extern "C" zelk::Plugin** GetPlugin(zelk::Plugin** plugin);

namespace channelgrouping {
namespace groupingtest {

// The plug-in comes straight from its entry point and is never given to the host, so it is not
// started and both services must still be null.
TEST_F(GroupingFixture, ThePlugInHasNoServicesBeforeStart) {
  zelk::Plugin* plugin = nullptr;
  GetPlugin(&plugin);
  auto* grouping = dynamic_cast<ZelkChannelGrouping*>(plugin);
  // Covers two failures at once: an entry point that left the pointer null and a plug-in of
  // another type, since the cast gives null for both.
  ASSERT_NE(grouping, nullptr);
  EXPECT_EQ(grouping->name(), L"ChannelGrouping");
  EXPECT_EQ(grouping->channelGrouping(), nullptr);
  EXPECT_EQ(grouping->effectGrouping(), nullptr);
  plugin->release();
}

TEST_F(GroupingFixture, ServicesLinkWithCopiesAndKeepTheirOwnUnlinkedSets) {
  audio(ch("1"), "Fader", "Level").setValue(std::int32_t{12});
  ch("1").getAttributes().find("VCA Assign").setValue(std::int32_t{3});
  // With false the first channel is the source: its level 12 and its VCA Assign 3 must both arrive
  // on channel 2.
  channels->linkPair(ch("1"), ch("2"), false);
  expectPair(ch("1"), ch("2"));
  EXPECT_EQ(audio(ch("2"), "Fader", "Level").getValueAsLong(), 12);
  EXPECT_EQ(ch("2").getAttributes().find("VCA Assign").getValueAsLong(), 3);
  // From the second: 4's settings go to 3, and 3 still leads.
  audio(ch("4"), "Fader", "Level").setValue(std::int32_t{-7});
  channels->linkPair(ch("3"), ch("4"), true);
  expectPair(ch("3"), ch("4"));
  EXPECT_EQ(audio(ch("3"), "Fader", "Level").getValueAsLong(), -7);
  // Each linkPair records one "functions" and one "special" copy in that order, whichever side is
  // the source, so two links leave four entries.
  EXPECT_EQ(copy.journal, (std::vector<std::string>{"functions", "special", "functions", "special"}));
  // unlink and unlinkAlso do the same.
  channels->unlink(ch("1"), ch("2"));
  channels->unlinkAlso(ch("3"), ch("4"));
  for (const char* name : {"1", "2", "3", "4"}) {
    EXPECT_EQ(width(ch(name)), 1) << name;
    EXPECT_EQ(next(ch(name)), nullptr) << name;
  }
  // A triple registered on the channel service does not reach the effects'.
  channels->registerUnlinkedAttribute("Graphic EQ +15/-15", "", "Link");
  effects->attach(fx("1 Bus Graphic Equalizer"), fx("2 Bus Graphic Equalizer"));
  channels->attach(ch("5"), ch("6"));
  zelk::Attribute& link = fx("1 Bus Graphic Equalizer").getAttributes().find("Width");
  // Empty function and parameter names address an attribute of the item itself. After attach the
  // leader's Width is 2, and the call carries that 2 over to the partner.
  effects->assignToLinked(fx("1 Bus Graphic Equalizer"), link, "", "", "Width");
  EXPECT_EQ(width(fx("2 Bus Graphic Equalizer")), 2) << "the effect service keeps copying";
  channels->registerUnlinkedAttribute("", "", "VCA Assign");
  ch("5").getAttributes().find("VCA Assign").setValue(std::int32_t{9});
  // Channel 5 now holds 9. The attribute is registered as unlinked on this service, so channel 6
  // must keep its 0 although the two are attached.
  channels->assignToLinked(ch("5"), ch("5").getAttributes().find("VCA Assign"), "", "", "VCA Assign");
  EXPECT_EQ(ch("6").getAttributes().find("VCA Assign").getValueAsLong(), 0);
  // linkChannels copies the first's settings to each and chains them in order.
  audio(ch("6"), "Fader", "Level").setValue(std::int32_t{4});
  // Channel 6 is still the second of a pair here; it is released first so that it can lead the
  // next chain.
  channels->unlink(ch("5"), ch("6"));
  // The order of the list matters: channel 6 is both the source of the settings and the leader, so
  // it gets Width 3 and its level 4 reaches channel 8 at the far end.
  channels->linkChannels({&ch("6"), &ch("7"), &ch("8")});
  EXPECT_EQ(width(ch("6")), 3);
  EXPECT_EQ(audio(ch("8"), "Fader", "Level").getValueAsLong(), 4);
  EXPECT_EQ(ch("7").getAttributes().find("Link Type").getValueAsLong(), 5);
}

// The key sends 1 when pressed, 0 when released after a tap, 2 once it is held and -1 when
// released after a hold. What each value does depends on whether the set-up was on at the press.
TEST_F(GroupingFixture, TheGangKeySwitchesTheSetUp) {
  zelk::Attribute& gang = key("Gang");
  ASSERT_TRUE(selection.isRegistered(L"Gang"));
  // A tap turns it on and leaves it on; the next tap turns it off on release.
  press(gang, {1, 0});
  EXPECT_EQ(gangStatus().getValueAsLong(), 1);
  EXPECT_EQ(selection.activeMode(), L"Gang");
  // With the set-up on, the press alone changes nothing, since it may still turn into a hold; the
  // release with 0 is what switches it off.
  press(gang, {1});
  EXPECT_EQ(gangStatus().getValueAsLong(), 1);
  press(gang, {0});
  EXPECT_EQ(gangStatus().getValueAsLong(), 0);
  EXPECT_EQ(selection.activeMode(), L"");
  // Held while off: on for the hold, off after it.
  press(gang, {1, 2});
  EXPECT_EQ(gangStatus().getValueAsLong(), 1);
  press(gang, {-1});
  EXPECT_EQ(gangStatus().getValueAsLong(), 0);
  // Held while on: every input is ganged and the set-up stays on.
  press(gang, {1, 0, 1, 2, -1});
  EXPECT_EQ(gangStatus().getValueAsLong(), 1);
  EXPECT_EQ(selection.selectedItems(L"Gang").size(), static_cast<std::size_t>(kInputs));
  EXPECT_TRUE(channels->isGanged(ch("4")));
  EXPECT_FALSE(channels->isGanged(ch("Mix L")));
  // Another mode switches the status off and keeps the gang.
  struct Other final : selection::SelectionMediator {
    const selection::SelectedChannels& selectedItems() const override { return items; }
    void clear(mixer::Channel*) override {}
    bool select(mixer::Channel&) override { return true; }
    bool deselect(mixer::Channel&) override { return true; }
    void modeSwitched(const std::wstring&) override {}
    bool allowRange(mixer::Channel&, mixer::Channel&) override { return true; }
    void allReleased() override {}
    void cancel() override {}
    bool acceptsKeyState(std::int32_t) const override { return true; }
    selection::SelectedChannels items;
  } other;
  selection.registerMediator(L"Other", other);
  selection.activate(L"Other");
  EXPECT_EQ(gangStatus().getValueAsLong(), 0);
  // Membership and being ganged are separate: all 40 members are kept, yet isGanged is false
  // because the set-up is no longer active.
  EXPECT_EQ(channels->gang().members().size(), static_cast<std::size_t>(kInputs));
  EXPECT_FALSE(channels->isGanged(ch("4")));
  // other is a local object while selection lives on into TearDown, so it has to be unregistered
  // before the test returns.
  selection.unregisterMediator(L"Other", other);
}

TEST_F(GroupingFixture, AGangOfOneGangsNothingAndAGangMovesWithItsPartners) {
  press(key("Gang"), {1, 0});
  // With the mode "Gang" active, a select key adds its channel to the gang. One member has no
  // partner, so isGanged stays false and the assignment below moves no neighbour.
  selection.pressSelect(ch("3"));
  EXPECT_FALSE(channels->isGanged(ch("3")));
  audio(ch("3"), "Fader", "Level").setValue(std::int32_t{5});
  channels->assignToLinked(ch("3"), audio(ch("3"), "Fader", "Level"), "Fader", "Level", "AudioValue");
  for (const char* other : {"1", "2", "4", "5"})
    EXPECT_EQ(audio(ch(other), "Fader", "Level").getValueAsLong(), 0);
  selection.pressSelect(ch("5"));
  // Channel 6 is never selected; it is merely attached to channel 5. The next assignment must
  // therefore travel from 3 to 5 through the gang and from 5 to 6 through the link.
  channels->attach(ch("5"), ch("6"));
  EXPECT_TRUE(channels->isGanged(ch("3")));
  // Channel 3 already holds 5 and is not written again, so it is this call that spreads the level.
  // Channel 4, outside both gang and link, stays at 0.
  channels->assignToLinked(ch("3"), audio(ch("3"), "Fader", "Level"), "Fader", "Level", "AudioValue");
  for (const char* moved : {"5", "6"})
    EXPECT_EQ(audio(ch(moved), "Fader", "Level").getValueAsLong(), 5) << moved;
  EXPECT_EQ(audio(ch("4"), "Fader", "Level").getValueAsLong(), 0);
}

TEST_F(GroupingFixture, MastersAreChainedAndTheirKeysToggleTheLinks) {
  // Construction alone chains the masters and their equalisers and sets which functions follow.
  // The fixture starts every Link at 1, so the zeros checked below for Mix C's compressor and Mix
  // R's fader come from here.
  masters = std::make_unique<MasterChannelGrouping>(host, *channels, *effects);
  EXPECT_EQ(next(ch("Mix L")), &ch("Mix R"));
  EXPECT_EQ(next(ch("Mix R")), &ch("Mix C"));
  EXPECT_EQ(width(ch("Mix L")), 3);
  EXPECT_EQ(width(fx("Mix L Graphic Equalizer")), 3);
  const auto link = [&](const char* master, const char* function) {
    return ch(master).functions().find(function).getAttributes().find("Link").getValueAsLong();
  };
  // Reads the Link of a parameter, one level below the function's Link that the lambda above
  // reads.
  const auto hpf = [&](const char* master) {
    return ch(master)
        .functions()
        .find("Bus Out")
        .parameters()
        .find("HPF On/Off")
        .getAttributes()
        .find("Link")
        .getValueAsLong();
  };
  EXPECT_EQ(link("Mix L", "Compressor/Limiter"), 1);
  EXPECT_EQ(link("Mix C", "Compressor/Limiter"), 0);
  EXPECT_EQ(link("Mix R", "Fader"), 0);
  // One key event and the equaliser Link expected afterwards on left, right and centre. The steps
  // build on each other, so their order matters.
  struct Step {
    const char* key;
    std::int32_t value;
    std::int32_t l, r, c;
  };
  // Start from all three unlinked.
  for (const char* master : {"Mix L", "Mix R", "Mix C"}) {
    ch(master).functions().find("Equalizer").getAttributes().find("Link").setValue(std::int32_t{0});
  }
  // From 0 0 0, the left key links left and right, as one master alone would have no partner; the
  // value 0 changes nothing, and a second press clears both. The centre key then links all three,
  // and pressed again takes out the centre alone.
  const std::vector<Step> steps{
      {"Link EQ MixL", 1, 1, 1, 0}, {"Link EQ MixL", 0, 1, 1, 0}, {"Link EQ MixL", 1, 0, 0, 0},
      {"Link EQ MixC", 1, 1, 1, 1}, {"Link EQ MixC", 1, 1, 1, 0},
  };
  for (const Step& step : steps) {
    // Releases the key first, so that each 1 is a new press; the last two steps both send 1 to the
    // same key.
    key(step.key).setValue(std::int32_t{0});
    key(step.key).setValue(step.value);
    const std::string what = std::string(step.key) + " = " + std::to_string(step.value);
    EXPECT_EQ(link("Mix L", "Equalizer"), step.l) << what;
    EXPECT_EQ(link("Mix R", "Equalizer"), step.r) << what;
    EXPECT_EQ(link("Mix C", "Equalizer"), step.c) << what;
  }
  EXPECT_EQ(hpf("Mix L"), 1);
  EXPECT_EQ(hpf("Mix C"), 0);
  // The equaliser's Link still has its starting value 1, so the first press of this key turns it
  // off.
  key("Link GEQ MixL").setValue(std::int32_t{1});
  EXPECT_EQ(fx("Mix L Graphic Equalizer")
                .functions()
                .find("Graphic EQ +15/-15")
                .getAttributes()
                .find("Link")
                .getValueAsLong(),
            0);
}

TEST_F(GroupingFixture, BusFormatPairsBusesByMode) {
  busFormat = std::make_unique<BusFormat>(host, *channels, *effects);
  // Normal mode: bus 6 (index 5) pairs with bus 5, copying from bus 6.
  audio(ch("6 Bus"), "Fader", "Level").setValue(std::int32_t{3});
  // The bus whose format changes is the source, not the leader: bus 5 still comes first in the
  // pair but takes over bus 6's level 3. Pairing also clears Solo on both, which the fixture
  // starts at 1.
  format(6, "Format48").setValue(std::int32_t{1});
  expectPair(ch("5 Bus"), ch("6 Bus"));
  expectPair(fx("5 Bus Graphic Equalizer"), fx("6 Bus Graphic Equalizer"));
  EXPECT_EQ(audio(ch("5 Bus"), "Fader", "Level").getValueAsLong(), 3);
  EXPECT_EQ(audio(ch("5 Bus"), "Solo", "On/Off").getValueAsLong(), 0);
  EXPECT_EQ(audio(ch("6 Bus"), "Solo", "On/Off").getValueAsLong(), 0);
  // Stereo off unpairs.
  format(5, "Format48").setValue(std::int32_t{1});
  expectPair(ch("5 Bus"), ch("6 Bus"));
  // Switching off either partner ends the pair for both: bus 6's format falls to 0 without being
  // written here.
  format(5, "Format48").setValue(std::int32_t{0});
  EXPECT_EQ(next(ch("5 Bus")), nullptr);
  EXPECT_EQ(format(6, "Format48").getValueAsLong(), 0);
  // Expanded mode, 16 buses (H = 8): bus 3 pairs with bus 11, from bus 3.
  status("System Information", "Core", "Expanded Stereo Busses Mode").setValue(std::int32_t{1});
  audio(ch("3 Bus"), "Fader", "Level").setValue(std::int32_t{8});
  format(3, "Format48").setValue(std::int32_t{1});
  expectPair(ch("3 Bus"), ch("11 Bus"));
  expectPair(fx("3 Bus Graphic Equalizer"), fx("11 Bus Graphic Equalizer"));
  EXPECT_EQ(audio(ch("11 Bus"), "Fader", "Level").getValueAsLong(), 8);
  // Switching the mode off changes no pairing by itself.
  status("System Information", "Core", "Expanded Stereo Busses Mode").setValue(std::int32_t{0});
  expectPair(ch("3 Bus"), ch("11 Bus"));
}

TEST_F(GroupingFixture, AShowLoadLowersAndSettlesTheFormats) {
  busFormat = std::make_unique<BusFormat>(host, *channels, *effects);
  format(1, "Format48").setValue(std::int32_t{1});
  expectPair(ch("1 Bus"), ch("2 Bus"));
  EXPECT_EQ(format(1, "Format").getValueAsLong(), 1);
  zelk::Attribute& loading = status("Show", "Current Show", "IsLoading");
  // The start of a load lowers each format by 2: a paired bus goes from 1 to -1, an unpaired one
  // from 0 to -2. The lowered values cannot be confused with 0 or 1, and the old state can still
  // be told from them.
  loading.setValue(std::int32_t{1});
  EXPECT_EQ(format(1, "Format").getValueAsLong(), -1);
  EXPECT_EQ(format(1, "Format48").getValueAsLong(), -1);
  EXPECT_EQ(format(3, "Format48").getValueAsLong(), -2);
  EXPECT_EQ(status("Show", "Current Show", "BusFormat").getValueAsLong(), 0);
  // The end of the load brings the formats back to 0 or 1. No show data was written in between, so
  // buses 1 and 2 return to 1, the others to 0, and the pair is intact.
  loading.setValue(std::int32_t{0});
  for (int bus = 1; bus <= kBuses; ++bus) {
    const std::int32_t expected = bus <= 2 ? 1 : 0;
    EXPECT_EQ(format(bus, "Format").getValueAsLong(), expected) << bus;
    EXPECT_EQ(format(bus, "Format48").getValueAsLong(), expected) << bus;
  }
  expectPair(ch("1 Bus"), ch("2 Bus"));
  EXPECT_EQ(status("Show", "Current Show", "BusFormat").getValueAsLong(), 1);
}

TEST_F(GroupingFixture, ARecallDuringALoadDoesNotRelinkTheBuses) {
  // Set before BusFormat is created, so this also checks that a mode already on at construction
  // counts: bus 1 pairs with 1 + 8 = 9.
  status("System Information", "Core", "Expanded Stereo Busses Mode").setValue(std::int32_t{1});
  busFormat = std::make_unique<BusFormat>(host, *channels, *effects);
  format(1, "Format48").setValue(std::int32_t{1});
  expectPair(ch("1 Bus"), ch("9 Bus"));
  zelk::Attribute& recalled = status("Snapshot", "Snapshot Being Recalled", "Value");
  zelk::Attribute& loading = status("Show", "Current Show", "IsLoading");
  // Drops the copies made by the pairing above, so that an entry found later can come from nothing
  // but the recall.
  copy.journal.clear();
  loading.setValue(std::int32_t{1});
  recalled.setValue(std::int32_t{1});
  recalled.setValue(std::int32_t{0});
  // Linking a pair records its copies in the journal, so an empty journal shows that the recall,
  // both its start and its end, linked nothing while the load was running.
  EXPECT_TRUE(copy.journal.empty());
  loading.setValue(std::int32_t{0});
  expectPair(ch("1 Bus"), ch("9 Bus"));
  EXPECT_EQ(format(1, "Format48").getValueAsLong(), 1);
  // Cleared again because the end of the load may have recorded copies of its own, which would let
  // the last check pass without the recall.
  copy.journal.clear();
  recalled.setValue(std::int32_t{1});
  recalled.setValue(std::int32_t{0});
  EXPECT_FALSE(copy.journal.empty()) << "a recall outside a load links the bus pairs again";
  expectPair(ch("1 Bus"), ch("9 Bus"));
}

}  // namespace groupingtest
}  // namespace channelgrouping
