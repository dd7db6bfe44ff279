// ZAZO on the real Xml, Status, Mixer and VirtualDesk plug-ins with trees the
// tests fill: inputs "1".."40" (fixed names "Ch 1".., user labels "Vox 1"..),
// the stereo input "41", four ZAZO groups, two bays, and the recording
// selection double with a mode "Gang" of the test's own. The plug-in's start
// is ZAZOImpl::start on that host, with the product the test names.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZAZOImpl.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/CollectionImpl.h"
#include "zelktest/program_folder.h"
#include "zelktest/recording_selection.h"
#include "zelktest/status_table.h"
#include "zelktest/test_host.h"

namespace zazo {
namespace {

// Drives ZAZO only through the attributes it watches and reads back what it wrote to the channel,
// the group's slot and the status lists. The fixture builds the trees, start() attaches ZAZO to
// them, and assign() plays the operator's two steps. The checks read right after each set, so
// ZAZO's whole answer, nested writes included, has to be done when setValue returns. The last test
// leaves the host out and hands ZAZOImpl a bare attribute set.
constexpr int kInputs = 40;
// Built for every product, so a Ke3k that refuses group 3 does so although the mixer tree holds an
// effect and status rows for it.
constexpr int kGroups = 4;

// Records every change of an attribute with its long context (-1 without).
struct Recorder final : zelk::AttributeEventSink {
  // The constructor subscribes and the destructor unsubscribes, so a Recorder must be destroyed
  // before the attribute it watches. It counts only the writes made while it lives.
  explicit Recorder(zelk::Attribute& watched) : attribute(watched) { attribute.addEventSink(this); }
  ~Recorder() { attribute.removeEventSink(this); }
  void attributeChanged(zelk::Attribute& changed, const zelk::Attribute& context) override {
    // Reads the attribute at the moment of the call, not the value of the set that caused it. When
    // an earlier sink writes back inside its own call, the inner write is recorded first and the
    // outer one then shows the already changed value.
    values.push_back(changed.getValueAsLong());
    contexts.push_back(context.getType() == zelk::kTypeLong ? context.getValueAsLong() : -1);
  }
  zelk::Attribute& attribute;
  std::vector<std::int32_t> values;
  std::vector<std::int32_t> contexts;
};

// The mode "Gang" with a fixed set of members.
struct GangMode final : selection::SelectionMediator {
  const selection::SelectedChannels& selectedItems() const override { return items; }
  // Empties the set whatever channel is passed.
  void clear(mixer::Channel*) override { items.clear(); }
  // Like deselect(), returns whether the set changed: true for a new member, false for a channel
  // already in it.
  bool select(mixer::Channel& channel) override { return items.insert(&channel).second; }
  bool deselect(mixer::Channel& channel) override { return items.erase(&channel) != 0; }
  void modeSwitched(const std::wstring&) override {}
  bool allowRange(mixer::Channel&, mixer::Channel&) override { return false; }
  void allReleased() override {}
  void cancel() override {}
  bool acceptsKeyState(std::int32_t) const override { return true; }
  // Borrowed pointers into the mixer's channels. The fixture fills this directly through ganged()
  // instead of calling select().
  selection::SelectedChannels items;
};

// Each row is category, parameter, attribute, type and start value. ZAZO throws at start on a
// missing item, so everything it reads or writes in the status tree needs a row here. The product
// name stays a placeholder until start() sets it.
std::vector<zelktest::StatusRow> statusRows() {
  std::vector<zelktest::StatusRow> rows{{"System Information", "Product Information", "Name", "String", {""}},
                                        {"Show", "Current Show", "IsLoading", "Long", {"0"}},
                                        {"Show", "Copy Show", "Value", "String", {""}},
                                        {"Snapshot", "Snapshot Scope", "Input MISC ZAZO", "Long", {"0"}}};
  for (int g = 1; g <= kGroups; ++g) {
    const std::string group = std::to_string(g) + " ZAZO Group";
    rows.push_back({"ZAZO", group, "AttendeesKeys", "StringArray", {}});
    rows.push_back({"ZAZO", group, "Attendees", "StringArray", {}});
    rows.push_back({"ZAZO", group, "OnOff", "LongArray", {}});
    // Sixteen slots per group, all free at first. The tests count down from here, so three members
    // read "Free : 13".
    rows.push_back({"ZAZO", group, "InfoText", "String", {"Free : 16"}});
  }
  return rows;
}

class ZazoTest : public testing::Test {
 protected:
  // The status table and the optional selection double are put in place before the plug-ins start,
  // and the trees are looked up and filled afterwards. ZAZO itself is not started here, so a test
  // can still change the trees first. A failed ASSERT in SetUp keeps the test body from running on
  // null pointers.
  void SetUp() override {
    zelktest::writeStatusTable(program.path(), statusRows());
    host.mainDirectory = program.mainDirectory();
    if (withSelection) host.add(selection);
    host.startTestPlugins();
    mixer = mixer::findMixer(host);
    desk = virtualdesk::findVirtualDesk(host);
    status = status::findStatus(host);
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(desk, nullptr);
    ASSERT_NE(status, nullptr);
    for (int i = 1; i <= kInputs + 1; ++i)
      input(i, i <= kInputs ? 1 : 2);
    // The bus and the reverb carry a Type and nothing else. A start that took them for an input or
    // a ZAZO group would look for functions they lack and throw, so every test also checks that
    // other types are passed over.
    mixer->channels().add("1 Bus").getAttributes().add("Type", std::wstring(L"Bus"));
    mixer->effects().add("1 Reverb").getAttributes().add("Type", std::wstring(L"Reverb"));
    for (int g = 1; g <= kGroups; ++g)
      group(g);
    // Both bays begin away from the pan page with no strip selected, so setting the mode to "Pan"
    // or the index to 3 later is a real change.
    for (const char* name : {"Rovudivado 1", "Faders 1"}) {
      virtualdesk::Bay& bay = desk->bays().add(name);
      bay.getAttributes().add("TactronixMode", std::wstring(L"Home"));
      bay.getAttributes().add("SelectedStripIndex", std::int32_t{-1});
    }
    if (withSelection) selection.registerMediator(L"Gang", gang);
  }
  ~ZazoTest() override {
    // ZAZO goes first because it watches attributes that belong to the host's trees. The mediator
    // is taken out next, while gang still exists, and the host releases its plug-ins last. The
    // check for "Gang" covers the run without the selection double and a SetUp that ended early.
    zazo.reset();
    if (selection.isRegistered(L"Gang")) selection.unregisterMediator(L"Gang", gang);
    host.releaseAll();
  }

  // One input with the attributes ZAZO looks up at start. Width is 1 for mono and 2 for stereo.
  // The literal's type fixes the attribute's type: switches, groups and sources are longs, levels
  // are doubles, so a 0 in place of 0.0 would make the wrong kind.
  void input(int number, std::int32_t width) {
    mixer::Channel& channel = mixer->channels().add(std::to_string(number));
    channel.getAttributes().add("Type", std::wstring(L"Input"));
    channel.getAttributes().add("Width", width);
    mixer::Parameters& labels = channel.functions().add("Labels").parameters();
    // The fixed and user labels differ on purpose: slot owners and AttendeesKeys must show "Ch 7"
    // where Attendees shows "Vox 7", so mixing them up fails a check.
    labels.add("Fixed").getAttributes().add("Text", L"Ch " + std::to_wstring(number));
    labels.add("User").getAttributes().add("Text", L"Vox " + std::to_wstring(number));
    mixer::Parameters& zazoFunction = channel.functions().add("ZAZO").parameters();
    for (const char* name :
         {"On/Off", "Valid", "Assign", "ShowAssignBut", "Selected ZAZO Group", "Assigned ZAZO Group"})
      zazoFunction.add(name).getAttributes().add("AudioValue", std::int32_t{0});
    for (const char* name : {"Calibration", "Weight", "GainMeter"})
      zazoFunction.add(name).getAttributes().add("AudioValue", 0.0);
    mixer::Parameters& insert = channel.functions().add("Insert").parameters();
    for (const char* name : {"Insert1 On/Off", "Insert2 On/Off", "Insert3 On/Off", "Insert3 On/Off Audio"})
      insert.add(name).getAttributes().add("AudioValue", std::int32_t{0});
    // For a source attribute -1 stands for no source, as the insert test expects on a slot's input
    // once its channel has left.
    for (const char* name : {"Insert Return", "Insert3 Return Audio"})
      insert.add(name).getAttributes().add("AudioValue", std::int32_t{-1});
    for (const char* name : {"Trim", "Trim3 Audio"})
      insert.add(name).getAttributes().add("AudioValue", 0.0);
    channel.functions()
        .add("Channel Sources")
        .parameters()
        .add("Insert3 Send")
        .getAttributes()
        .add("AudioValue", std::int32_t{-1});
  }

  // One group effect with its sixteen slots. On/Off starts at 0 and ResponseTime at 1.0, which
  // differ from the 1 and 0.3 expected after a show load, so that test sees real writes.
  void group(int number) {
    mixer::Effect& effect = mixer->effects().add(std::to_string(number) + " ZAZO Group");
    effect.getAttributes().add("Type", std::wstring(L"ZAZO Group"));
    mixer::Parameters& main = effect.functions().add("ZAZO Group").parameters();
    main.add("On/Off").getAttributes().add("AudioValue", std::int32_t{0});
    main.add("ResponseTime").getAttributes().add("AudioValue", 1.0);
    mixer::Parameters& sources = effect.functions().add("Effect Sources").parameters();
    mixer::Parameters& inputs = effect.functions().add("Effect Inputs").parameters();
    for (int n = 1; n <= 16; ++n) {
      const std::string slot = std::to_string(n) + " ";
      main.add(slot + "Owner").getAttributes().add("Text", std::wstring());
      main.add(slot + "On/Off").getAttributes().add("AudioValue", std::int32_t{0});
      for (const char* name : {"Weight", "Cal", "zAzo Gain"})
        main.add(slot + name).getAttributes().add("AudioValue", 0.0);
      // Each slot's output is a source of its own: 1000 * group + slot.
      sources.add(slot + "Out").getAttributes().add("AudioValue", std::int32_t{1000 * number + n});
      // Unlike the outputs, the inputs start unconnected; a slot gets its source when a channel
      // joins.
      inputs.add(slot + "Inp").getAttributes().add("AudioValue", std::int32_t{-1});
    }
  }

  void start(const wchar_t* product) {
    // The name has to be written before ZAZOImpl::start, so that ZAZO starts as the wanted
    // product. The groups it accepts follow from this name: 2 is the highest on a Ke3k, 4 on a
    // Ke5k.
    statusValue("System Information", "Product Information", "Name").setValue(std::wstring(product));
    zazo = ZAZOImpl::start(host);
    ASSERT_NE(zazo, nullptr);
  }

  mixer::Channel& ch(int number) { return mixer->channels().find(std::to_string(number)); }
  zelk::Attribute& at(int number, const char* function, const char* parameter, const char* name = "AudioValue") {
    return ch(number).functions().find(function).parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& z(int number, const char* parameter) { return at(number, "ZAZO", parameter); }
  std::int32_t assigned(int number) { return z(number, "Assigned ZAZO Group").getValueAsLong(); }
  // Builds the names from the numbers: slot(2, 1, "Inp", "Effect Inputs") reads parameter "1 Inp"
  // of the function "Effect Inputs" on the effect "2 ZAZO Group". Owner needs the attribute name
  // "Text" spelled out, since the default is "AudioValue".
  zelk::Attribute& slot(int g, int n, const std::string& parameter, const char* function = "ZAZO Group",
                        const char* name = "AudioValue") {
    return mixer->effects()
        .find(std::to_string(g) + " ZAZO Group")
        .functions()
        .find(function)
        .parameters()
        .find(std::to_string(n) + " " + parameter)
        .getAttributes()
        .find(name);
  }
  std::wstring owner(int g, int n) { return slot(g, n, "Owner", "ZAZO Group", "Text").getValueAsString(); }
  zelk::Attribute& statusValue(const char* category, const char* parameter, const char* name) {
    return status->categories().find(category).parameters().find(parameter).getAttributes().find(name);
  }
  zelk::Attribute& shown(int g, const char* name) {
    // The temporary string behind c_str() lives until the end of this full expression, which
    // covers the lookup. The returned reference points into the status tree, not into the string.
    return statusValue("ZAZO", (std::to_string(g) + " ZAZO Group").c_str(), name);
  }
  // The pan page's operation: turn the selector to the group, press Assign.
  void assign(int number, std::int32_t group) {
    // The selection must come first: a selection that differs from the assignment raises
    // ShowAssignBut, and a press without that key showing does nothing. Choosing the group the
    // channel already has therefore leaves it as it is. After an accepted press ZAZO puts Assign
    // back to 0, ready for the next call.
    z(number, "Selected ZAZO Group").setValue(group);
    z(number, "Assign").setValue(std::int32_t{1});
  }
  void ganged(std::initializer_list<int> members) {
    // Adds to the members already in the set and does not replace them. The set is complete before
    // the mode is activated.
    for (int member : members)
      gang.items.insert(&ch(member));
    selection.activate(L"Gang");
  }

  // SetUp reads this, so a derived fixture has to change it in its constructor.
  bool withSelection = true;
  zelktest::ProgramFolder program;
  zelktest::TestHost host;
  zelktest::RecordingSelection selection;
  GangMode gang;
  mixer::Mixer* mixer = nullptr;
  virtualdesk::VirtualDesk* desk = nullptr;
  status::Status* status = nullptr;
  // Declared last and so destroyed before the host, the selection double and the gang mode it may
  // still refer to.
  std::unique_ptr<ZAZOImpl> zazo;
};

TEST_F(ZazoTest, AssigningTakesAGroupAndItsFirstSlot) {
  start(L"Ke3k");
  // Group 2 is the highest a Ke3k has, so this also checks the upper limit from the accepted side.
  z(1, "Selected ZAZO Group").setValue(std::int32_t{2});
  EXPECT_EQ(z(1, "ShowAssignBut").getValueAsLong(), 1) << "a selection that differs is pending";
  z(1, "Assign").setValue(std::int32_t{1});
  EXPECT_EQ(assigned(1), 2);
  EXPECT_EQ(z(1, "Valid").getValueAsLong(), 1);
  EXPECT_EQ(z(1, "On/Off").getValueAsLong(), 1);
  EXPECT_EQ(z(1, "ShowAssignBut").getValueAsLong(), 0);
  EXPECT_EQ(z(1, "Assign").getValueAsLong(), 0);
  EXPECT_EQ(owner(2, 1), L"Ch 1");
  EXPECT_EQ(slot(2, 1, "On/Off").getValueAsLong(), 1);
  EXPECT_EQ(shown(2, "AttendeesKeys").getValueAsStringArray(), (zelk::StringArray{L"Ch 1"}));
  EXPECT_EQ(shown(2, "Attendees").getValueAsStringArray(), (zelk::StringArray{L"Vox 1"}));
  EXPECT_EQ(shown(2, "OnOff").getValueAsLongArray(), (zelk::LongArray{1}));
  EXPECT_EQ(shown(2, "InfoText").getValueAsString(), L"Free : 15");
}

// Every way an assignment is refused ends in group 0 with nothing pending,
// "Valid" and the ZAZO on/off 0, the slot held before free; the write back
// carries context 100 for a group the model does not have, else 0.
TEST_F(ZazoTest, RefusedAssignmentsEndInGroupZeroWithTheirContext) {
  struct Case {
    const char* what;
    const wchar_t* product;
    int channel;
    std::int32_t group;
    std::int32_t context;
  };
  // Each case uses a channel of its own, so nothing left by an earlier case can hide a wrong
  // result. The first four cases ask for a group that exists in the tree or lies one past it; the
  // product or the width decides the refusal.
  const Case cases[] = {
      {"Ke3k group 3", L"Ke3k", 1, 3, 100},        {"Ke5k group 5", L"Ke5k", 2, 5, 100},
      {"a model without ZAZO", L"Di6", 3, 1, 100}, {"a stereo channel", L"Ke5k", 41, 1, 0},
      {"a negative group", L"Ke5k", 4, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Assigning the new object straight to zazo would start it while the old one still watches the
    // same attributes, and both would answer every change. Hence the reset before each start.
    zazo.reset();
    start(c.product);
    // A slot held before is left (not on a model without groups to hold).
    const bool held = c.channel <= kInputs && std::wstring(c.product) != L"Di6";
    // Joining group 1 first gives the refusal something to undo: the loop over the owners below
    // then shows that the slot was freed. The stereo input and the model without groups could not
    // hold one.
    if (held) {
      assign(c.channel, 1);
      ASSERT_EQ(assigned(c.channel), 1);
    }
    // Attached after the first assignment, so only the refused press is recorded.
    Recorder written(z(c.channel, "Assigned ZAZO Group"));
    assign(c.channel, c.group);
    EXPECT_EQ(assigned(c.channel), 0);
    // The press's write and the refusal's, which the watchers after ZAZO
    // hear first.
    EXPECT_EQ(written.contexts.size(), 2u);
    // One match in two entries means that the press's own write carried a different context. For
    // group 5 on a Ke5k the refusal's entry is 100, for the stereo channel it is 0.
    EXPECT_EQ(std::count(written.contexts.begin(), written.contexts.end(), c.context), 1);
    EXPECT_EQ(z(c.channel, "Selected ZAZO Group").getValueAsLong(), 0);
    EXPECT_EQ(z(c.channel, "Valid").getValueAsLong(), 0);
    EXPECT_EQ(z(c.channel, "On/Off").getValueAsLong(), 0);
    EXPECT_EQ(z(c.channel, "ShowAssignBut").getValueAsLong(), 0);
    for (int n = 1; n <= 16; ++n)
      EXPECT_EQ(owner(1, n), L"") << "slot " << n;
  }
  // Group 2 is a Ke3k's own.
  zazo.reset();
  start(L"Ke3k");
  assign(5, 2);
  EXPECT_EQ(assigned(5), 2);
  EXPECT_EQ(owner(2, 1), L"Ch 5");
}

TEST_F(ZazoTest, AssignDoesNothingWithoutAPendingSelection) {
  start(L"Ke5k");
  assign(1, 1);
  // Starts recording after channel 1 has joined group 1, so any entry would come from one of the
  // two presses below.
  Recorder written(z(1, "Assigned ZAZO Group"));
  // The selection equals the assignment.
  z(1, "ShowAssignBut").setValue(std::int32_t{1});
  // The key was made visible by hand, but group 1 is both selected and assigned. A visible key
  // alone must not cause a write.
  z(1, "Assign").setValue(std::int32_t{1});
  // A selection that differs, but the key hidden.
  z(1, "Assign").setValue(std::int32_t{0});
  z(1, "Selected ZAZO Group").setValue(std::int32_t{2});
  // Selecting group 2 raises the key by itself, so it is hidden again afterwards. Both conditions
  // are thus tested one at a time: first a visible key without a difference, now a difference
  // without a visible key.
  z(1, "ShowAssignBut").setValue(std::int32_t{0});
  z(1, "Assign").setValue(std::int32_t{1});
  EXPECT_TRUE(written.values.empty());
  EXPECT_EQ(assigned(1), 1);
  EXPECT_EQ(owner(1, 1), L"Ch 1");
}

TEST_F(ZazoTest, LinkingToStereoLeavesTheGroup) {
  start(L"Ke5k");
  assign(7, 3);
  ASSERT_EQ(owner(3, 1), L"Ch 7");
  // No press is involved: the change of width alone has to unassign the channel, because a stereo
  // channel cannot be in a group.
  ch(7).getAttributes().find("Width").setValue(std::int32_t{2});
  EXPECT_EQ(assigned(7), 0);
  EXPECT_EQ(owner(3, 1), L"");
  EXPECT_EQ(z(7, "Valid").getValueAsLong(), 0);
  EXPECT_EQ(shown(3, "InfoText").getValueAsString(), L"Free : 16");
}

TEST_F(ZazoTest, AGangFollowsTheConfirmedAssignment) {
  start(L"Ke5k");
  ganged({1, 2, 5});
  // Only channel 1 is operated. Channels 2 and 5 must follow and take slots of their own, while
  // channel 3, which is not in the set, stays out.
  assign(1, 1);
  for (int member : {1, 2, 5}) {
    EXPECT_EQ(assigned(member), 1) << member;
    EXPECT_EQ(z(member, "On/Off").getValueAsLong(), 1) << member;
  }
  EXPECT_EQ(assigned(3), 0);
  EXPECT_EQ(shown(1, "AttendeesKeys").getValueAsStringArray(), (zelk::StringArray{L"Ch 1", L"Ch 2", L"Ch 5"}));
  assign(1, 0);
  for (int member : {1, 2, 5}) {
    EXPECT_EQ(assigned(member), 0) << member;
    EXPECT_EQ(z(member, "On/Off").getValueAsLong(), 0) << member;
  }
  EXPECT_EQ(shown(1, "InfoText").getValueAsString(), L"Free : 16");
  // Outside the mode "Gang" the members stay.
  selection.deactivate();
  // Channel 2 joins group 1 alone, then channel 1 goes to group 2. Had the gang still been
  // followed, channel 2 would have moved along and channel 5 would have a group.
  assign(2, 1);
  assign(1, 2);
  EXPECT_EQ(assigned(2), 1);
  EXPECT_EQ(assigned(5), 0);
}

TEST_F(ZazoTest, AGangFollowsARefusalForAFullGroup) {
  start(L"Ke5k");
  // Channels 10 to 25 are sixteen and take every slot of group 1, none of them a member of the
  // gang.
  for (int i = 10; i < 26; ++i)
    assign(i, 1);
  ASSERT_EQ(shown(1, "InfoText").getValueAsString(), L"Free : 0");
  // Gives one follower a group to lose. Channels 1 and 5 are in group 0 from the beginning, so
  // only channel 2 can show that the refusal was passed on.
  assign(2, 2);
  ganged({1, 2, 5});
  assign(1, 1);
  for (int member : {1, 2, 5}) {
    EXPECT_EQ(assigned(member), 0) << member;
    EXPECT_EQ(z(member, "On/Off").getValueAsLong(), 0) << member;
  }
  EXPECT_EQ(shown(2, "InfoText").getValueAsString(), L"Free : 16") << "2 left its group";
}

// Without the plug-in "Selection" only the gang propagation is missing.
class ZazoWithoutSelectionTest : public ZazoTest {
 protected:
  // gtest calls SetUp after the constructors have run, so the flag is already false when SetUp
  // decides whether to add the double.
  ZazoWithoutSelectionTest() { withSelection = false; }
};

TEST_F(ZazoWithoutSelectionTest, AssignsWithoutGangPropagation) {
  start(L"Ke5k");
  assign(1, 1);
  assign(2, 1);
  EXPECT_EQ(assigned(1), 1);
  EXPECT_EQ(assigned(2), 1);
  EXPECT_EQ(assigned(3), 0);
  EXPECT_EQ(shown(1, "AttendeesKeys").getValueAsStringArray(), (zelk::StringArray{L"Ch 1", L"Ch 2"}));
}

TEST_F(ZazoTest, ThePanPageDropsEveryPendingSelection) {
  start(L"Ke5k");
  // Two kinds of pending selection: channel 4 sits in group 2 and has 3 selected, channel 9 sits
  // in no group and has 1 selected. Dropping them means going back to the assigned group, so 4
  // returns to 2 and 9 to 0.
  assign(4, 2);
  z(4, "Selected ZAZO Group").setValue(std::int32_t{3});
  z(9, "Selected ZAZO Group").setValue(std::int32_t{1});
  desk->bays().find("Faders 1").getAttributes().find("TactronixMode").setValue(std::wstring(L"EQ"));
  EXPECT_EQ(z(4, "Selected ZAZO Group").getValueAsLong(), 3) << "another page leaves them";
  EXPECT_EQ(z(9, "ShowAssignBut").getValueAsLong(), 1);
  desk->bays().find("Faders 1").getAttributes().find("TactronixMode").setValue(std::wstring(L"Pan"));
  EXPECT_EQ(z(4, "Selected ZAZO Group").getValueAsLong(), 2);
  EXPECT_EQ(z(9, "Selected ZAZO Group").getValueAsLong(), 0);
  EXPECT_EQ(z(9, "ShowAssignBut").getValueAsLong(), 0);
  // A strip chosen on the pan page of the other bay drops them as well.
  desk->bays().find("Rovudivado 1").getAttributes().find("TactronixMode").setValue(std::wstring(L"Pan"));
  // Made pending after this bay has gone to its pan page. Otherwise the page change would already
  // have dropped the selection, and the strip index going from -1 to 3 would prove nothing.
  z(9, "Selected ZAZO Group").setValue(std::int32_t{1});
  desk->bays().find("Rovudivado 1").getAttributes().find("SelectedStripIndex").setValue(std::int32_t{3});
  EXPECT_EQ(z(9, "Selected ZAZO Group").getValueAsLong(), 0);
}

TEST_F(ZazoTest, AnAssignmentFoundAtStartHoldsNoSlotUntilWrittenAgain) {
  // Written before ZAZO watches the attribute, so the start finds a value and hears no change. It
  // sets Valid and the selection to match, but takes no slot.
  z(6, "Assigned ZAZO Group").setValue(std::int32_t{2});
  start(L"Ke5k");
  EXPECT_EQ(z(6, "Valid").getValueAsLong(), 1);
  EXPECT_EQ(z(6, "Selected ZAZO Group").getValueAsLong(), 2);
  EXPECT_EQ(owner(2, 1), L"");
  // Written directly, without Selected and Assign: the slot is taken in answer to the change of
  // the assigned group itself, whoever makes it.
  z(6, "Assigned ZAZO Group").setValue(std::int32_t{1});
  EXPECT_EQ(owner(1, 1), L"Ch 6");
}

TEST_F(ZazoTest, TheSeventeenthChannelIsRefusedAndTheLowestFreeSlotIsTaken) {
  start(L"Ke5k");
  // The channels join one after another, so channel n gets slot n as the lowest free one, and the
  // seventeenth finds none left.
  for (int i = 1; i <= 17; ++i)
    assign(i, 1);
  for (int n = 1; n <= 16; ++n)
    EXPECT_EQ(owner(1, n), L"Ch " + std::to_wstring(n));
  EXPECT_EQ(assigned(17), 0);
  EXPECT_EQ(z(17, "Valid").getValueAsLong(), 0);
  EXPECT_EQ(shown(1, "InfoText").getValueAsString(), L"Free : 0");
  EXPECT_EQ(shown(1, "AttendeesKeys").getValueAsStringArray().size(), 16u);
  // Channel 3 leaves: its slot 3 is the next one taken.
  assign(3, 0);
  EXPECT_EQ(owner(1, 3), L"");
  EXPECT_EQ(shown(1, "InfoText").getValueAsString(), L"Free : 1");
  // Slot 3 is the only gap, so channel 30 gets it, and the order of the slots no longer follows
  // the order of the channels.
  assign(30, 1);
  EXPECT_EQ(owner(1, 3), L"Ch 30");
  EXPECT_EQ(assigned(30), 1);
}

TEST_F(ZazoTest, AttendeesAreOrderedByChannelPositionAndNamedByUserLabel) {
  start(L"Ke5k");
  // The higher channel joins first to pull the two orders apart: channel 40 holds slot 1 and
  // channel 7 slot 2, while the lists in the status name 7 before 40.
  assign(40, 4);
  assign(7, 4);
  ASSERT_EQ(owner(4, 1), L"Ch 40");
  ASSERT_EQ(owner(4, 2), L"Ch 7");
  EXPECT_EQ(shown(4, "AttendeesKeys").getValueAsStringArray(), (zelk::StringArray{L"Ch 7", L"Ch 40"}));
  EXPECT_EQ(shown(4, "Attendees").getValueAsStringArray(), (zelk::StringArray{L"Vox 7", L"Vox 40"}));
  at(40, "Labels", "User", "Text").setValue(std::wstring(L"Lectern"));
  EXPECT_EQ(shown(4, "Attendees").getValueAsStringArray(), (zelk::StringArray{L"Vox 7", L"Lectern"}));
  EXPECT_EQ(shown(4, "AttendeesKeys").getValueAsStringArray(), (zelk::StringArray{L"Ch 7", L"Ch 40"}));
  // A member's ZAZO switched off shows in its place.
  z(40, "On/Off").setValue(std::int32_t{0});
  // Channel 40 is second in the lists, so the 0 stands second here, yet it is slot 1 that must be
  // switched off in the group.
  EXPECT_EQ(shown(4, "OnOff").getValueAsLongArray(), (zelk::LongArray{1, 0}));
  EXPECT_EQ(slot(4, 1, "On/Off").getValueAsLong(), 0);
}

TEST_F(ZazoTest, TheChannelDrivesItsSlotAndShowsItsGain) {
  start(L"Ke5k");
  assign(2, 1);
  z(2, "Weight").setValue(-3.5);
  z(2, "Calibration").setValue(1.5);
  EXPECT_DOUBLE_EQ(slot(1, 1, "Weight").getValueAsDouble(), -3.5);
  EXPECT_DOUBLE_EQ(slot(1, 1, "Cal").getValueAsDouble(), 1.5);
  // The opposite direction: weight and calibration go from the channel to the slot, the gain comes
  // from the slot and is shown on the channel's meter.
  slot(1, 1, "zAzo Gain").setValue(-12.0);
  EXPECT_DOUBLE_EQ(z(2, "GainMeter").getValueAsDouble(), -12.0);
  // Out of the group the weight stays with the channel; the slot is
  // switched off with the channel's ZAZO.
  assign(2, 0);
  // The slot keeps the -3.5 it had when the channel left. A -9 there would mean that the channel
  // still drives a slot it no longer owns.
  z(2, "Weight").setValue(-9.0);
  EXPECT_DOUBLE_EQ(slot(1, 1, "Weight").getValueAsDouble(), -3.5);
  EXPECT_EQ(slot(1, 1, "On/Off").getValueAsLong(), 0);
  // Once the slot has a new owner, the former owner's switch no longer
  // reaches it.
  assign(3, 1);
  ASSERT_EQ(owner(1, 1), L"Ch 3");
  EXPECT_EQ(slot(1, 1, "On/Off").getValueAsLong(), 1);
  // Leaving the group had switched channel 2 off, so it goes to 1 and then back to 0 to make both
  // real changes. Neither may touch slot 1, which now follows channel 3.
  z(2, "On/Off").setValue(std::int32_t{1});
  z(2, "On/Off").setValue(std::int32_t{0});
  EXPECT_EQ(slot(1, 1, "On/Off").getValueAsLong(), 1);
  z(3, "On/Off").setValue(std::int32_t{0});
  EXPECT_EQ(slot(1, 1, "On/Off").getValueAsLong(), 0);
}

TEST_F(ZazoTest, InsertThreeIsRoutedThroughTheSlot) {
  start(L"Ke5k");
  // The send point (208) and the insert return (308) get different numbers, so the value on the
  // slot's input tells which of the two was chosen.
  at(8, "Channel Sources", "Insert3 Send").setValue(std::int32_t{208});
  at(8, "Insert", "Insert Return").setValue(std::int32_t{308});
  at(8, "Insert", "Trim").setValue(4.0);
  assign(8, 2);
  zelk::Attribute& input = slot(2, 1, "Inp", "Effect Inputs");
  zelk::Attribute& onOffAudio = at(8, "Insert", "Insert3 On/Off Audio");
  zelk::Attribute& trim3 = at(8, "Insert", "Trim3 Audio");
  // Insert 3 off: the group takes the insert-3 send point and returns into
  // the DSP's insert 3, switched on, with no trim.
  EXPECT_EQ(input.getValueAsLong(), 208);
  // Channel 8 is the first in group 2 and holds slot 1, whose output is 1000 * 2 + 1.
  EXPECT_EQ(at(8, "Insert", "Insert3 Return Audio").getValueAsLong(), 2001);
  EXPECT_EQ(onOffAudio.getValueAsLong(), 1);
  EXPECT_DOUBLE_EQ(trim3.getValueAsDouble(), 0.0);
  // Insert 3 on: the group takes the insert return; the trim follows.
  at(8, "Insert", "Insert3 On/Off").setValue(std::int32_t{1});
  EXPECT_EQ(input.getValueAsLong(), 308);
  EXPECT_DOUBLE_EQ(trim3.getValueAsDouble(), 4.0);
  at(8, "Insert", "Trim").setValue(6.0);
  EXPECT_DOUBLE_EQ(trim3.getValueAsDouble(), 6.0);
  at(8, "Insert", "Insert Return").setValue(std::int32_t{309});
  EXPECT_EQ(input.getValueAsLong(), 309);
  EXPECT_EQ(onOffAudio.getValueAsLong(), 1);
  // Off again: back to the send point, no trim, still switched on.
  at(8, "Insert", "Insert3 On/Off").setValue(std::int32_t{0});
  EXPECT_EQ(input.getValueAsLong(), 208);
  EXPECT_DOUBLE_EQ(trim3.getValueAsDouble(), 0.0);
  EXPECT_EQ(onOffAudio.getValueAsLong(), 1);
  // Leaving the group: no source into the slot, and the DSP's insert 3
  // follows the user's again.
  assign(8, 0);
  EXPECT_EQ(input.getValueAsLong(), -1);
  // The user's Insert3 On/Off is 0 at this point, so the audio switch the group had held at 1
  // falls back to 0. The return likewise goes back to the user's 309.
  EXPECT_EQ(onOffAudio.getValueAsLong(), 0);
  EXPECT_EQ(at(8, "Insert", "Insert3 Return Audio").getValueAsLong(), 309);
  at(8, "Insert", "Insert3 On/Off").setValue(std::int32_t{1});
  EXPECT_EQ(onOffAudio.getValueAsLong(), 1);
  at(8, "Insert", "Trim").setValue(2.0);
  EXPECT_DOUBLE_EQ(trim3.getValueAsDouble(), 2.0);
  // A new send point after leaving must not reach the slot's input, which stays at -1 for the next
  // owner.
  at(8, "Channel Sources", "Insert3 Send").setValue(std::int32_t{210});
  EXPECT_EQ(input.getValueAsLong(), -1);
}

TEST_F(ZazoTest, LoadingAShowEmptiesEveryGroupAndCopyingOneDoesNot) {
  start(L"Ke5k");
  for (int i : {1, 2, 3})
    assign(i, 1);
  assign(4, 2);
  z(1, "Weight").setValue(-6.0);
  zelk::Attribute& loading = statusValue("Show", "Current Show", "IsLoading");
  zelk::Attribute& copy = statusValue("Show", "Copy Show", "Value");
  zelk::Attribute& scope = statusValue("Snapshot", "Snapshot Scope", "Input MISC ZAZO");
  // With a name in Copy Show, the rise of IsLoading belongs to a copy and must leave the groups
  // and the snapshot scope alone.
  copy.setValue(std::wstring(L"Other show"));
  loading.setValue(std::int32_t{1});
  EXPECT_EQ(owner(1, 1), L"Ch 1");
  EXPECT_EQ(shown(1, "InfoText").getValueAsString(), L"Free : 13");
  EXPECT_EQ(scope.getValueAsLong(), 0);
  // IsLoading goes back to 0 and Copy Show is cleared before the second rise, since the name has
  // to be gone when ZAZO hears that loading begins.
  loading.setValue(std::int32_t{0});
  copy.setValue(std::wstring());
  loading.setValue(std::int32_t{1});
  for (int g = 1; g <= kGroups; ++g) {
    for (int n = 1; n <= 16; ++n)
      EXPECT_EQ(owner(g, n), L"") << g << "/" << n;
    EXPECT_TRUE(shown(g, "AttendeesKeys").getValueAsStringArray().empty());
    EXPECT_TRUE(shown(g, "Attendees").getValueAsStringArray().empty());
    EXPECT_TRUE(shown(g, "OnOff").getValueAsLongArray().empty());
    mixer::Functions& functions = mixer->effects().find(std::to_string(g) + " ZAZO Group").functions();
    EXPECT_EQ(
        functions.find("ZAZO Group").parameters().find("On/Off").getAttributes().find("AudioValue").getValueAsLong(),
        1);
    EXPECT_DOUBLE_EQ(functions.find("ZAZO Group")
                         .parameters()
                         .find("ResponseTime")
                         .getAttributes()
                         .find("AudioValue")
                         .getValueAsDouble(),
                     0.3);
  }
  for (int i : {1, 2, 3, 4}) {
    EXPECT_EQ(assigned(i), 0);
    EXPECT_EQ(z(i, "Valid").getValueAsLong(), 0);
    EXPECT_EQ(z(i, "On/Off").getValueAsLong(), 0);
  }
  EXPECT_DOUBLE_EQ(z(1, "Weight").getValueAsDouble(), 0.0);
  // The scope was still 0 after the copy, so the 1 comes from the real load.
  EXPECT_EQ(scope.getValueAsLong(), 1);
  // The recall that follows writes the groups again.
  z(3, "Assigned ZAZO Group").setValue(std::int32_t{1});
  // IsLoading is still 1 here, so an assignment written during the load takes a slot. Channel 3
  // had slot 3 before and now gets slot 1, the lowest in the emptied group.
  EXPECT_EQ(owner(1, 1), L"Ch 3");
}

// The refusal's write of group 0 ends without the attribute's help: on a
// channel whose attributes notify every set (change policy 0), a refused
// group is written back once and the channel's watchers hear a bounded
// number of changes.
TEST(ZazoRefusal, EndsOnAttributesThatNotifyEverySet) {
  // One flat set stands in for all the functions of a channel, so the names only have to differ
  // from each other. It is declared before the ZAZOImpl below and outlives it, as does the show's
  // set.
  AttributesImpl<0> a;
  std::vector<const char*> longs{"Width",
                                 "On/Off",
                                 "Valid",
                                 "Assign",
                                 "ShowAssignBut",
                                 "Selected",
                                 "Assigned",
                                 "Insert1",
                                 "Insert2",
                                 "Insert3",
                                 "Insert3 Send",
                                 "Insert Return",
                                 "Insert3 On/Off Audio",
                                 "Insert3 Return Audio"};
  for (const char* name : longs)
    a.add(name, std::int32_t{0});
  for (const char* name : {"Calibration", "Weight", "GainMeter", "Trim", "Trim3 Audio"})
    a.add(name, 0.0);
  a.add("User", std::wstring(L"Vox"));
  a.add("Fixed", std::wstring(L"Ch 1"));
  // Mono, because a stereo channel would be refused with context 0 and not with the 100 this test
  // waits for.
  a.find("Width").setValue(std::int32_t{1});
  AttributesImpl<0> show;
  show.add("IsLoading", std::int32_t{0});
  show.add("Copy Show", std::wstring());
  show.add("Input MISC ZAZO", std::int32_t{0});
  // Filled by position, and the order differs from the lists above: Trim comes before the inserts
  // and Trim3 Audio after them. Two swapped entries would still compile and connect the wrong
  // attributes.
  const ChannelAttributes attributes{a.find("Width"),
                                     a.find("On/Off"),
                                     a.find("Valid"),
                                     a.find("Assign"),
                                     a.find("ShowAssignBut"),
                                     a.find("Selected"),
                                     a.find("Assigned"),
                                     a.find("Calibration"),
                                     a.find("Weight"),
                                     a.find("GainMeter"),
                                     a.find("Trim"),
                                     a.find("Insert1"),
                                     a.find("Insert2"),
                                     a.find("Insert3"),
                                     a.find("Insert3 Send"),
                                     a.find("Insert Return"),
                                     a.find("Insert3 On/Off Audio"),
                                     a.find("Insert3 Return Audio"),
                                     a.find("Trim3 Audio"),
                                     a.find("User"),
                                     a.find("Fixed")};
  auto channels = std::make_unique<ChannelLogic>(L"Ke3k", nullptr);
  channels->addChannel(nullptr, attributes);
  // The channel side is filled before it is handed over. No bays and no groups are given; group 3
  // lies beyond a Ke3k's two, and its refusal needs neither.
  ZAZOImpl zazo(std::move(channels), nullptr,
                ShowAttributes{show.find("IsLoading"), show.find("Copy Show"), show.find("Input MISC ZAZO")});
  Recorder written(a.find("Assigned"));
  a.find("Selected").setValue(std::int32_t{3});
  a.find("Assign").setValue(std::int32_t{1});
  EXPECT_EQ(a.find("Assigned").getValueAsLong(), 0);
  // The refusal's write (heard first: ZAZO watches before the recorder) and
  // the press's.
  EXPECT_EQ(written.contexts, (std::vector<std::int32_t>{100, -1}));
  EXPECT_EQ(a.find("Selected").getValueAsLong(), 0);
  EXPECT_EQ(a.find("Valid").getValueAsLong(), 0);
  // Unassigning a channel in no group ends as well.
  written.contexts.clear();
  // Writing 0 over 0 still notifies here. ZAZO answers with one write of its own with context 0,
  // and that write must not be answered again, so exactly two entries are left.
  a.find("Assigned").setValue(std::int32_t{0});
  EXPECT_EQ(written.contexts, (std::vector<std::int32_t>{0, -1}));
}

}  // namespace
}  // namespace zazo
