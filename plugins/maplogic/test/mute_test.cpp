// The mute logic on small trees: the mute link's truth table, mute groups
// with their assign mode on the selection double, mute all outputs on
// hand-ticked one-shot timers, and the mute-safe setup.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MuteAllOutputs.h"
#include "MuteGroups.h"
#include "MuteLink.h"
#include "maplogic_fixture.h"
#include "status/Status.h"

namespace maplogictest {

class MuteTest : public MapLogicFixture {
 protected:
  void TearDown() override {
    groups.reset();
    links.clear();
    MapLogicFixture::TearDown();
  }
  // An input channel with its mute parameter and "Mute Group Assign", and a
  // strip with the mute key, both mute lamps and the group lamps.
  mixer::Channel& input(const std::string& name, bool withLamps = true) {
    mixer::Channel& made = channel(name, L"Input");
    for (const char* attribute : {"Value", "AudioValue", "Safe"})
      parameter(made, "Fader", "Mute", attribute, std::int32_t{0});
    made.getAttributes().add("Mute Group Assign", std::int32_t{0});
    virtualdesk::Strip& strip = desk->strips().add(name);
    if (withLamps) {
      control(strip, 0, "Mute");
      control(strip, 1, "Mute");
      control(strip, 1, "External Mute");
      for (int group = 1; group <= 4; ++group)
        control(strip, 1, "Mute Group Assign " + std::to_string(group));
    }
    links.push_back(std::make_unique<maplogic::InputMuteLink>(&strip, made, services));
    return made;
  }
  static zelk::Attribute& mute(mixer::Channel& channel, const std::string& attribute) {
    return channel.functions().find("Fader").parameters().find("Mute").getAttributes().find(attribute);
  }
  zelk::Attribute& lamp(const std::string& strip, const std::string& name) {
    return desk->strips().find(strip).leds().find(name).getAttributes().find("Value");
  }
  zelk::Attribute& key(const std::string& strip) {
    return desk->strips().find(strip).buttons().find("Mute").getAttributes().find("Value");
  }
  zelk::Attribute& statusValue(const std::string& category, const std::string& parameter) {
    return *host.getAttribute("Status\\Categories\\" + category + "\\Parameters\\" + parameter + "\\Attributes\\Value");
  }
  // The control bay with the four master keys and lamps, the select-all
  // keys and "Mute All Outputs", and the mixer's four group switches.
  virtualdesk::Bay& controlBay() {
    virtualdesk::Bay& bay = desk->bays().add("Rovudivado 1");
    bay.getAttributes().add("Bay Type", std::wstring(L"Rovudivado"));
    bay.getAttributes().add("CurrentSetupScreen", std::wstring());
    bay.getAttributes().add("Selected VCA Mute Master", std::wstring(L"x"));
    mixer::SystemModule& groupsModule = mixer->systemModules().add("Mute Groups");
    for (int group = 1; group <= 4; ++group) {
      const std::string name = "Mute Group Master " + std::to_string(group);
      bay.buttons().add(name).getAttributes().add("Value", std::int32_t{0});
      bay.leds().add(name).getAttributes().add("Value", std::int32_t{0});
      groupsModule.parameters().add(name).getAttributes().add("AudioValue", std::int32_t{0});
    }
    for (const char* name :
         {"Mute Group Select All Input Channels", "Mute Group Deselect All Input Channels", "Mute All Outputs"})
      bay.buttons().add(name).getAttributes().add("Value", std::int32_t{0});
    return bay;
  }
  void makeGroups() {
    groups = std::make_unique<maplogic::MuteGroups>(*desk, *mixer, *status::findStatus(host), services);
    groups->collectGroupMutedChannels(mixer->channels());
  }
  zelk::Attribute& masterKey(int group) {
    return desk->bays()
        .find("Rovudivado 1")
        .buttons()
        .find("Mute Group Master " + std::to_string(group))
        .getAttributes()
        .find("Value");
  }
  zelk::Attribute& masterLamp(int group) {
    return desk->bays()
        .find("Rovudivado 1")
        .leds()
        .find("Mute Group Master " + std::to_string(group))
        .getAttributes()
        .find("Value");
  }
  zelk::Attribute& groupOn(int group) {
    return mixer->systemModules()
        .find("Mute Groups")
        .parameters()
        .find("Mute Group Master " + std::to_string(group))
        .getAttributes()
        .find("AudioValue");
  }
  std::vector<std::string> shown() { return selection.shown(); }

  std::vector<std::unique_ptr<maplogic::MuteLink>> links;
  std::unique_ptr<maplogic::MuteGroups> groups;
};

// The mode "VCA Assign Setup" as far as these tests need it: it takes the
// VCAs pressed.
class TakesVcas final : public selection::SelectionMediator {
 public:
  const selection::SelectedChannels& selectedItems() const override { return taken; }
  void clear(mixer::Channel*) override { taken.clear(); }
  bool select(mixer::Channel& channel) override {
    taken.insert(&channel);
    return true;
  }
  bool deselect(mixer::Channel&) override { return false; }
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return false; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }

  selection::SelectedChannels taken;
};

// One channel through the mute link's rules, step by step: (what is set,
// value) then (Value, AudioValue, "Mute" lamp, "External Mute" lamp).
TEST_F(MuteTest, TheMuteLinkFollowsItsTruthTable) {
  mixer::Channel& one = input("1");
  struct Step {
    const char* what;
    std::int32_t value;
    std::int32_t expectValue, expectAudio, expectMuteLamp, expectExternalLamp;
  };
  const Step steps[] = {
      {"key", 1, 1, 1, 0, 0},       // a press mutes
      {"key", 0, 1, 1, 0, 0},       // a release does nothing
      {"key", 1, 0, 0, 1, 0},       // a second press unmutes
      {"SIP Mute", 1, 0, 1, 0, 1},  // solo in place mutes from outside
      {"SIP Mute", 0, 0, 0, 1, 0},  // and lets go
      {"SIP Mute", 1, 0, 1, 0, 1},  //
      {"key", 1, 0, 0, 1, 0},       // a press under it lets the channel sound
      {"key", 1, 0, 1, 0, 1},       // the next gives it back to the external mute
      {"SIP Mute", 0, 0, 0, 1, 0},  //
      {"key", 1, 1, 1, 0, 0},       // the operator mutes
      {"SIP Mute", 1, 1, 1, 0, 0},  // an external mute over it
      {"Safe", 1, 0, 1, 0, 1},      // safe: the operator's mute goes, the external one stays
      {"SIP Mute", 0, 0, 1, 0, 1},  // and safe ignores external changes
      {"Safe", 0, 0, 0, 1, 0},      // no longer safe: the external mutes hold again
      {"External Mute", 1, 0, 1, 0, 1}, {"External Mute", 0, 0, 0, 1, 0},
  };
  int n = 0;
  for (const Step& step : steps) {
    ++n;
    if (std::string(step.what) == "key") {
      key("1").setValue(step.value);
    } else {
      mute(one, step.what).setValue(step.value);
    }
    EXPECT_EQ(mute(one, "Value").getValueAsLong(), step.expectValue) << "step " << n;
    EXPECT_EQ(mute(one, "AudioValue").getValueAsLong(), step.expectAudio) << "step " << n;
    EXPECT_EQ(lamp("1", "Mute").getValueAsLong(), step.expectMuteLamp) << "step " << n;
    EXPECT_EQ(lamp("1", "External Mute").getValueAsLong(), step.expectExternalLamp) << "step " << n;
  }
  // Each press passed both attributes on to the linked partners.
  ASSERT_GE(grouping.journal.size(), 2u);
  EXPECT_EQ(grouping.journal[0], "channel 1 absolute Fader/Mute/Value = 1");
  EXPECT_EQ(grouping.journal[1], "channel 1 absolute Fader/Mute/AudioValue = 1");
}

TEST_F(MuteTest, ARecalledUnmuteKeepsTheExternalMuteAndAStripWithoutLampsStillMutes) {
  mixer::Channel& one = input("1");
  mixer::Channel& bare = input("2", false);
  mute(one, "Mute Group Mute").setValue(std::int32_t{3});
  zelk::Attribute& recall = statusValue("Snapshot", "Snapshot Being Recalled");
  recall.setValue(std::int32_t{1});
  mute(one, "Value").setValue(std::int32_t{1});
  EXPECT_EQ(mute(one, "AudioValue").getValueAsLong(), 1);
  mute(one, "Value").setValue(std::int32_t{0});
  EXPECT_EQ(mute(one, "AudioValue").getValueAsLong(), 1);
  mute(one, "Value").setValue(std::int32_t{1});
  recall.setValue(std::int32_t{0});
  mute(one, "Value").setValue(std::int32_t{0});
  EXPECT_EQ(mute(one, "AudioValue").getValueAsLong(), 0);

  mute(bare, "VCA Mute").setValue(std::int32_t{4});
  EXPECT_EQ(mute(bare, "AudioValue").getValueAsLong(), 1);
  // The external mute attributes stay, and a second link reuses them.
  links.clear();
  links.push_back(std::make_unique<maplogic::InputMuteLink>(nullptr, bare, services));
  mute(bare, "VCA Mute").setValue(std::int32_t{0});
  EXPECT_EQ(mute(bare, "AudioValue").getValueAsLong(), 0);
}

TEST_F(MuteTest, AGroupMutesItsMembersAndAChannelJoiningWhileItIsOn) {
  controlBay();
  mixer::Channel& one = input("1");
  mixer::Channel& two = input("2");
  makeGroups();
  one.getAttributes().find("Mute Group Assign").setValue(std::int32_t{2});
  two.getAttributes().find("Mute Group Assign").setValue(std::int32_t{1});
  masterKey(2).setValue(std::int32_t{1});
  EXPECT_EQ(groupOn(2).getValueAsLong(), 1);
  EXPECT_EQ(masterLamp(2).getValueAsLong(), 1);
  EXPECT_EQ(mute(one, "Mute Group Mute").getValueAsLong(), 2);
  EXPECT_EQ(mute(one, "AudioValue").getValueAsLong(), 1);
  EXPECT_EQ(mute(two, "Mute Group Mute").getValueAsLong(), 0);
  // Channel 2 joins group 2 while it is on.
  two.getAttributes().find("Mute Group Assign").setValue(std::int32_t{3});
  EXPECT_EQ(mute(two, "Mute Group Mute").getValueAsLong(), 2);
  EXPECT_EQ(lamp("2", "Mute Group Assign 1").getValueAsLong(), 1);
  EXPECT_EQ(lamp("2", "Mute Group Assign 2").getValueAsLong(), 1);
  EXPECT_EQ(lamp("2", "Mute Group Assign 3").getValueAsLong(), 0);
  masterKey(2).setValue(std::int32_t{0});
  masterKey(2).setValue(std::int32_t{1});
  EXPECT_EQ(groupOn(2).getValueAsLong(), 0);
  EXPECT_EQ(mute(one, "Mute Group Mute").getValueAsLong(), 0);
  EXPECT_EQ(mute(one, "AudioValue").getValueAsLong(), 0);
  EXPECT_EQ(selection.journal, std::vector<std::string>{"register Mute Group Assign"});
  groups.reset();
  EXPECT_TRUE(selection.mediators.empty());
}

TEST_F(MuteTest, TheAssignScreenEditsGroupsThroughTheSelectKeys) {
  virtualdesk::Bay& bay = controlBay();
  mixer::Channel& one = input("1");
  mixer::Channel& two = input("2");
  mixer::Channel& three = input("3");
  mixer::Channel& vca = channel("1 VCA", L"VCA");
  desk->strips().add("1 VCA");
  makeGroups();
  TakesVcas vcaSetup;
  selection.registerMediator(L"VCA Assign Setup", vcaSetup);
  one.getAttributes().find("Mute Group Assign").setValue(std::int32_t{5});
  two.getAttributes().find("Mute Group Assign").setValue(std::int32_t{1});
  groupOn(4).setValue(std::int32_t{1});
  zelk::Attribute& screen = bay.getAttributes().find("CurrentSetupScreen");
  screen.setValue(std::wstring(L"VCA Mute Group"));
  EXPECT_EQ(masterLamp(4).getValueAsLong(), 0);

  // Master 1 pressed: group 1 is edited.
  masterKey(1).setValue(std::int32_t{1});
  EXPECT_EQ(groups->editMask(), 1u);
  EXPECT_EQ(selection.active, L"Mute Group Assign");
  EXPECT_EQ(statusValue("Setup", "Selected VCA Mute Master").getValueAsString(), L"Mute Group 1");
  EXPECT_EQ(statusValue("Setup", "VCA Setup Master Selected").getValueAsString(), L"MuteGroup");
  EXPECT_EQ(bay.getAttributes().find("Selected VCA Mute Master").getValueAsString(), L"");
  EXPECT_EQ(statusValue("Desk", "Current VCA Mute Display Mode").getValueAsString(), L"Mute");
  std::vector<std::string> members = shown();
  std::sort(members.begin(), members.end());
  EXPECT_EQ(members, (std::vector<std::string>{"1", "2"}));

  // Master 1 still held, master 3 pressed: groups 1 and 3, only channel 1 is
  // in both.
  masterKey(3).setValue(std::int32_t{1});
  masterKey(3).setValue(std::int32_t{0});
  EXPECT_EQ(groups->editMask(), 5u);
  EXPECT_EQ(shown(), std::vector<std::string>{"1"});
  EXPECT_EQ(masterLamp(1).getValueAsLong(), 1);
  EXPECT_EQ(masterLamp(3).getValueAsLong(), 1);
  // A select key adds channel 3 to both.
  selection.pressSelect(three);
  EXPECT_EQ(three.getAttributes().find("Mute Group Assign").getValueAsLong(), 5);
  // Master 3 again while 1 is held: group 1 alone.
  masterKey(3).setValue(std::int32_t{1});
  masterKey(3).setValue(std::int32_t{0});
  masterKey(1).setValue(std::int32_t{0});
  EXPECT_EQ(groups->editMask(), 1u);
  // Master 1 again when it is the only one edited: back to "VCA Assign Setup".
  masterKey(1).setValue(std::int32_t{1});
  masterKey(1).setValue(std::int32_t{0});
  EXPECT_EQ(groups->editMask(), 0u);
  EXPECT_EQ(selection.journal.back(), "activate VCA Assign Setup");

  // A VCA selected while editing: the edit ends and the VCA setup takes it.
  masterKey(2).setValue(std::int32_t{1});
  masterKey(2).setValue(std::int32_t{0});
  selection.journal.clear();
  EXPECT_FALSE(groups->select(vca));
  EXPECT_EQ(groups->editMask(), 0u);
  EXPECT_EQ(masterLamp(2).getValueAsLong(), 0);
  EXPECT_EQ(selection.journal, (std::vector<std::string>{"activate VCA Assign Setup", "press 1 VCA"}));
  EXPECT_EQ(vcaSetup.taken, selection::SelectedChannels{&vca});

  // Leaving the screen shows the groups' on states again.
  masterKey(2).setValue(std::int32_t{1});
  masterKey(2).setValue(std::int32_t{0});
  screen.setValue(std::wstring(L"Other"));
  EXPECT_EQ(groups->editMask(), 0u);
  EXPECT_EQ(masterLamp(4).getValueAsLong(), 1);
  EXPECT_EQ(masterLamp(2).getValueAsLong(), 0);
  EXPECT_EQ(statusValue("Setup", "VCA Setup Master Selected").getValueAsString(), L"false");
  EXPECT_EQ(statusValue("Setup", "Selected VCA Mute Master").getValueAsString(), L"");
  // Outside assign mode the key toggles the group again.
  masterKey(2).setValue(std::int32_t{1});
  EXPECT_EQ(groupOn(2).getValueAsLong(), 1);
  selection.unregisterMediator(L"VCA Assign Setup", vcaSetup);
}

TEST_F(MuteTest, ARecallEndingRebuildsGroupMutesUnlessAllOutputsAreMuted) {
  controlBay();
  mixer::Channel& one = input("1");
  makeGroups();
  groups->createMuteAllOutputs(events.events(), *desk, *status::findStatus(host));
  one.getAttributes().find("Mute Group Assign").setValue(std::int32_t{2});
  masterKey(2).setValue(std::int32_t{1});
  zelk::Attribute& recall = statusValue("Snapshot", "Snapshot Being Recalled");
  mute(one, "Mute Group Mute").setValue(std::int32_t{0});  // as a recall leaves it
  recall.setValue(std::int32_t{1});
  recall.setValue(std::int32_t{0});
  EXPECT_EQ(mute(one, "Mute Group Mute").getValueAsLong(), 2);

  statusValue("Desk", "Mute All Outputs").setValue(std::int32_t{1});
  mute(one, "Mute Group Mute").setValue(std::int32_t{0});
  recall.setValue(std::int32_t{1});
  recall.setValue(std::int32_t{0});
  EXPECT_EQ(mute(one, "Mute Group Mute").getValueAsLong(), 0);
}

// The key held at 2 for 1300 ms switches mute all outputs on; a release
// before that does not; a press (1) switches it off only while it is on.
TEST_F(MuteTest, MuteAllOutputsNeedsTheKeyHeld) {
  virtualdesk::Bay& bay = controlBay();
  zelk::Attribute& hold = bay.buttons().find("Mute All Outputs").getAttributes().find("Value");
  zelk::Attribute& on = statusValue("Desk", "Mute All Outputs");
  auto muteAll = std::make_unique<maplogic::MuteAllOutputs>(events.events(), *desk, *status::findStatus(host));
  hold.setValue(std::int32_t{2});
  events.advance(1299);
  EXPECT_EQ(on.getValueAsLong(), 0);
  events.advance(1);
  EXPECT_EQ(on.getValueAsLong(), 1);
  hold.setValue(std::int32_t{1});
  EXPECT_EQ(on.getValueAsLong(), 0);
  hold.setValue(std::int32_t{1});  // off already: nothing
  EXPECT_EQ(on.getValueAsLong(), 0);

  hold.setValue(std::int32_t{2});
  events.advance(1000);
  hold.setValue(std::int32_t{0});
  events.advance(1000);
  EXPECT_EQ(on.getValueAsLong(), 0);

  // Gone while pending: its timer goes with it, and no expiry reaches it.
  hold.setValue(std::int32_t{2});
  EXPECT_EQ(events.events().oneTimeTimerEvents().size(), 1u);
  muteAll.reset();
  EXPECT_EQ(events.events().oneTimeTimerEvents().size(), 0u);
  events.advance(2000);
  EXPECT_EQ(on.getValueAsLong(), 0);
}

TEST_F(MuteTest, MuteSafeSetupShowsAndMakesSafeChannels) {
  mixer::Channel& one = input("1");
  mixer::Channel& two = input("2");
  mixer::Channel& three = input("3");
  mixer::Channel& bare = channel("4", L"Input");
  mute(one, "Safe").setValue(std::int32_t{1});
  mute(three, "Safe").setValue(std::int32_t{1});
  maplogic::MuteSafeSetup setup(*mixer, *status::findStatus(host), &selection);
  zelk::Attribute& assign = statusValue("Setup", "Mute Safe Assign");
  assign.setValue(std::int32_t{1});
  EXPECT_EQ(selection.active, L"Mute Safe");
  EXPECT_EQ(shown().size(), 2u);
  selection.pressSelect(two);
  EXPECT_EQ(mute(two, "Safe").getValueAsLong(), 1);
  EXPECT_FALSE(setup.select(bare));
  // Another setup mode ends the safe mode; the channels stay safe.
  maplogic::MuteSafeSetup other(*mixer, *status::findStatus(host), nullptr);
  selection.registerMediator(L"Other", other);
  selection.activate(L"Other");
  EXPECT_EQ(assign.getValueAsLong(), 0);
  EXPECT_EQ(mute(one, "Safe").getValueAsLong(), 1);
  EXPECT_EQ(mute(two, "Safe").getValueAsLong(), 1);
  // Clearing the selection makes every selected channel unsafe.
  assign.setValue(std::int32_t{1});
  setup.clear(nullptr);
  for (mixer::Channel* channel : {&one, &two, &three})
    EXPECT_EQ(mute(*channel, "Safe").getValueAsLong(), 0) << channel->getName();
  selection.unregisterMediator(L"Other", other);
}

}  // namespace maplogictest
