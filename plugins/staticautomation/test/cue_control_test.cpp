// The per-cue control over cues of the real cue list, with a recording
// mediator: the caches, the pin notice, the device snapshot switches, the
// timecode, the recall and the copies.

#include <gtest/gtest.h>

#include "cue_fixture.h"
#include "zelk/Exception.h"

namespace {

using Journal = std::vector<std::string>;

// These tests approach a CueControlImpl from both sides: setters on the control must arrive in the
// cue's attributes, and values written straight to the attributes must arrive in what the control
// returns. Calls the control makes to the outside land as text lines in the mediator's journal,
// which is compared whole, so order and absence count as well. The journal keeps growing within a
// test and is cleared between steps where each step is judged alone. The fixture supplies a cue
// with its control in one go, or the two separately when the cue must be prepared first.
class CueControlTest : public cuetest::CueFixture {};

// The switches start as a new cue's, whatever the cue holds, and follow their
// attribute from the first change on.
TEST_F(CueControlTest, SwitchesStartFixedAndFollowTheirAttribute) {
  const struct {
    const char* event;
    const char* attribute;
    // A pointer to a member function lets one loop check six different getters; it is called on
    // each new control with the .* operator.
    bool (staticautomation::CueControl::*flag)() const;
    bool initial;
  } cases[] = {
      {"GPI", "Enable", &staticautomation::CueControl::gpiEnable, false},
      {"GPO", "Enable", &staticautomation::CueControl::gpoEnable, false},
      {"Lumnet", "Active", &staticautomation::CueControl::lumnetEnable, false},
      {"Blackout", "Active", &staticautomation::CueControl::blackout, false},
      {"Snapshot", "Enable", &staticautomation::CueControl::snapshotEnable, true},
      {"Snapshot", "UA Recall Enable", &staticautomation::CueControl::uaRecallEnable, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " " + c.attribute);
    // The cue holds the opposite of the starting value before its control exists.
    cuelist::Cue& cue = newCue();
    zelk::Attribute& attribute = cue.events().find(c.event).getAttributes().find(c.attribute);
    attribute.setValue(std::int32_t{c.initial ? 0 : 1});
    // The order matters: the attribute is written before the control exists, so the control has
    // had no notice of it. For "GPI" the attribute holds 1 here, yet gpiEnable() still says false.
    staticautomation::CueControlImpl& made = control(cue);
    EXPECT_EQ((made.*c.flag)(), c.initial);
    // The value 2 shows that the switch is on for more than an exact 1. It also differs from both
    // values the attribute may hold at this point, so the set is a real change.
    attribute.setValue(std::int32_t{2});
    EXPECT_TRUE((made.*c.flag)());
    attribute.setValue(std::int32_t{0});
    EXPECT_FALSE((made.*c.flag)());
  }
}

// Names and comments keep every character, also beyond the first 256.
TEST_F(CueControlTest, TextsAndNumbersAreReadAndWrittenWhole) {
  staticautomation::CueControlImpl& cue = addCue(L"Intro");
  // The text passed to addCue ends up as the snapshot's name; the cue itself is called "Cue 1".
  EXPECT_EQ(cue.name(), L"Cue 1");
  EXPECT_EQ(cue.comment(), L"please enter comments here");
  EXPECT_EQ(cue.snapshotName(), L"Intro");
  EXPECT_EQ(cue.cueNumber(), 1.0);
  EXPECT_EQ(cue.enabled(), 1);
  EXPECT_EQ(cue.timecodeText(), L"--:--:--:--");

  const std::wstring name = L"Gr\u00f6\u00dfe \u0141\u00f3d\u017a \u2603";
  cue.setName(name);
  cue.setComment(L"\u65e5\u672c");
  // 12.25 has an exact binary form, so the number can be compared for equality after the round
  // trip.
  cue.setCueNumber(12.25);
  cue.setSnapshotName(L"Encore \u00e9");
  EXPECT_EQ(cue.name(), name);
  // Read from the cue's own attribute as well, since a setter that filled the cache alone would
  // pass the check above.
  EXPECT_EQ(cue.cue().getAttributes().find("Name").getValueAsString(), name);
  EXPECT_EQ(cue.comment(), L"\u65e5\u672c");
  EXPECT_EQ(cue.cueNumber(), 12.25);
  EXPECT_EQ(eventAttribute(cue, "Snapshot", "Snapshot").getValueAsString(), L"Encore \u00e9");
  EXPECT_EQ(cue.snapshotName(), L"Encore \u00e9");
  // Someone else's change reaches the cache as well.
  cue.cue().getAttributes().find("Comment").setValue(std::wstring(L"from the screen"));
  EXPECT_EQ(cue.comment(), L"from the screen");
}

TEST_F(CueControlTest, OnlyANewInputPinIsToldToTheMediator) {
  staticautomation::CueControlImpl& cue = addCue();
  // The second 4, and the 4 written straight to the attribute, bring no notice because the pin is
  // already 4. The change to 9 and the one to 0 are both told, so 0 is reported like other pins.
  // The output pin changes without a notice.
  cue.setInputPin(4);
  cue.setInputPin(4);
  eventAttribute(cue, "GPI", "Virtual Pin").setValue(std::int32_t{4});
  cue.setInputPin(9);
  cue.setInputPin(0);
  cue.setOutputPin(7);
  EXPECT_EQ(mediator.journal, (Journal{"gpiPinChanged 4 Cue 1", "gpiPinChanged 9 Cue 1", "gpiPinChanged 0 Cue 1"}));
  EXPECT_EQ(cue.inputPin(), 0);
  EXPECT_EQ(cue.outputPin(), 7);
}

TEST_F(CueControlTest, AnAttachedDeviceSnapshotSwitchesItsRecallOn) {
  staticautomation::CueControlImpl& cue = addCue();
  zelk::Attribute& recallEnable = eventAttribute(cue, "Snapshot", "UA Recall Enable");
  // Recall is switched off first so that attaching has something to change.
  cue.setUARecallEnable(0);
  EXPECT_FALSE(cue.uaRecallEnable());
  cue.setUASnapshotAttached(true);
  EXPECT_TRUE(cue.uaSnapshotAttached());
  EXPECT_TRUE(cue.uaRecallEnable());
  EXPECT_EQ(recallEnable.getValueAsLong(), 1);
  // Recall is off again before the detach, which shows that detaching does not switch it on the
  // way attaching does.
  cue.setUARecallEnable(0);
  cue.setUASnapshotAttached(false);
  EXPECT_FALSE(cue.uaSnapshotAttached());
  EXPECT_FALSE(cue.uaRecallEnable());
  EXPECT_EQ(recallEnable.getValueAsLong(), 0);

  // Attaching with a device identity stores the identity and also brings recall back from 0 to 1.
  cue.setUASnapshot(true, L"Rack 2");
  EXPECT_EQ(cue.uaDeviceIdentity(), L"Rack 2");
  EXPECT_EQ(eventAttribute(cue, "Snapshot", "UA Device Identity").getValueAsString(), L"Rack 2");
  EXPECT_TRUE(cue.uaRecallEnable());
}

// The key packs one byte per field with the hours on top: 23:59:00:29 becomes 17, 3B, 00 and 1D in
// hex, so 0x173B001D. A field of -1 shows as dashes, and with the frames missing the key is all
// ones instead of a partly filled number. Hours above 99 widen the text rather than being cut: 123
// gives "123:00:00:00" and a top byte of 7B.
TEST_F(CueControlTest, TimecodeTextAndKey) {
  const struct {
    std::int32_t hours, minutes, seconds, frames;
    const wchar_t* text;
    std::uint32_t key;
  } cases[] = {
      {1, 2, 3, -1, L"01:02:03:--", 0xFFFFFFFFu},   {1, 2, 3, 4, L"01:02:03:04", 0x01020304u},
      {23, 59, 0, 29, L"23:59:00:29", 0x173B001Du}, {-1, -1, -1, -1, L"--:--:--:--", 0xFFFFFFFFu},
      {123, 0, 0, 0, L"123:00:00:00", 0x7B000000u},
  };
  staticautomation::CueControlImpl& cue = addCue();
  cuelist::MIDIRXEvent& receive = cue.receiveEvents().find("MIDIRXEvent");
  // The rows share one cue, so each sets all four fields and nothing is carried over from the row
  // before.
  for (const auto& c : cases) {
    receive.setTCHours(c.hours);
    receive.setTCMinutes(c.minutes);
    receive.setTCSeconds(c.seconds);
    receive.setTCFrames(c.frames);
    EXPECT_EQ(cue.timecodeText(), c.text);
    EXPECT_EQ(cue.timecodeKey(), c.key) << plat::toUtf8(c.text);
  }
}

// The MIDI flags are the texts "true" exactly.
TEST_F(CueControlTest, MidiFlagsReadTheExactText) {
  staticautomation::CueControlImpl& cue = addCue();
  cuelist::MIDIRXEvent& receive = cue.receiveEvents().find("MIDIRXEvent");
  zelk::Attribute& tcEnabled = receive.getAttributes().find("TCEnabled");
  const struct {
    const wchar_t* text;
    bool on;
  } cases[] = {{L"true", true}, {L"True", false}, {L"false", false}, {L"", false}};
  // Both flags hold text, not numbers, and the comparison is case-sensitive: "True" counts as off,
  // as does an empty text.
  for (const auto& c : cases) {
    tcEnabled.setValue(std::wstring(c.text));
    receive.getAttributes().find("Enabled").setValue(std::wstring(c.text));
    EXPECT_EQ(cue.timecodeEnabled(), c.on) << plat::toUtf8(c.text);
    EXPECT_EQ(cue.midiReceiveEnabled(), c.on) << plat::toUtf8(c.text);
  }
  EXPECT_FALSE(cue.anySendEventEnabled());
  // Event 2 is there but not enabled, so the answer must come from event 5 further on. Disabling
  // that one turns the answer back to false although both events still exist.
  cue.sendEvents().createEvent(2);
  cue.sendEvents().createEvent(5)->setEnabled(true);
  EXPECT_TRUE(cue.anySendEventEnabled());
  cue.sendEvents().findEvent(5)->setEnabled(false);
  EXPECT_FALSE(cue.anySendEventEnabled());
}

// A preview recalls the desk snapshot alone, never the device snapshot;
// a recall also carries out the Lumnet venue and the blackout.
TEST_F(CueControlTest, RecallAndPreview) {
  staticautomation::CueControlImpl& cue = addCue(L"Verse");
  // Attaching also switches the device recall on, so the "ua" missing from the preview's line
  // below is due to the preview and not to a switch that is off.
  cue.setUASnapshotAttached(true);
  cue.setLumnetEnable(1);
  cue.setLumnetVenue(3);
  cue.setBlackout(1);
  cue.recall(true);
  EXPECT_EQ(mediator.journal, (Journal{"recallSnapshot Verse 0 0 desk"}));
  mediator.journal.clear();
  cue.recall(false);
  EXPECT_EQ(mediator.journal, (Journal{"recallSnapshot Verse 0 0 desk ua", "recallLumnetVenue 3", "setBlackout 1"}));
  mediator.journal.clear();
  // With both switches off the snapshot call is still made, but with neither "desk" nor "ua" in
  // it. The venue and the blackout do not depend on these switches and follow as before.
  cue.setSnapshotEnable(0);
  cue.setUARecallEnable(0);
  cue.recall(false);
  EXPECT_EQ(mediator.journal, (Journal{"recallSnapshot Verse 0 0", "recallLumnetVenue 3", "setBlackout 1"}));
}

// Without the MIDI client nothing makes the send events of the numbers a copy
// adds: the copy makes them, so a duplicated cue keeps its events.
TEST_F(CueControlTest, SendEventsAreCopiedWithTheirItems) {
  staticautomation::CueControlImpl& source = addCue();
  staticautomation::CueControlImpl& copy = addCue();
  cuelist::MIDITXEvents& from = source.sendEvents();
  for (std::int32_t number : {3, 5}) {
    // An event takes two steps: createEvent makes the event itself and addEventNumber enters its
    // number in the cue's list. The channels, 6 and 10, differ so that mixed-up events would show.
    from.createEvent(number);
    from.addEventNumber(number);
    from.findEvent(number)->setChannel(number * 2);
  }
  // The target starts with an event of its own, number 1. The copy replaces the list of numbers
  // rather than adding to it, so the result is 3 and 5 without the 1.
  copy.sendEvents().createEvent(1);
  copy.sendEvents().addEventNumber(1);

  copy.copySendEvents(from);
  EXPECT_EQ(copy.cue().getAttributes().find("MIDITXEventNumbers").getValueAsLongArray(), (zelk::LongArray{3, 5}));
  for (std::int32_t number : {3, 5}) {
    // A missing event comes back as null, so the test stops here before the next line uses the
    // pointer.
    ASSERT_NE(copy.sendEvents().findEvent(number), nullptr) << number;
    EXPECT_EQ(copy.sendEvents().findEvent(number)->channel(), number * 2);
  }
}

TEST_F(CueControlTest, ReceiveEventsAndScopeAreCopied) {
  staticautomation::CueControlImpl& source = addCue();
  staticautomation::CueControlImpl& copy = addCue();
  source.receiveEvents().find("MIDIRXEvent").setValue1(42);
  source.receiveEvents().find("MIDIRXEvent").setTCHours(2);
  zelk::Attributes& flags = source.snapshotScopeEvent().getAttributes();
  // The flags are reached by position below. More than two of them makes the first and the last
  // distinct with others in between, and keeps the count minus one from wrapping round.
  ASSERT_GT(flags.getCount(), 2u);
  // Different values at the two ends show that the copy covers the whole range and keeps the
  // positions apart.
  flags.getAt(0).setValue(std::int32_t{0});
  flags.getAt(flags.getCount() - 1).setValue(std::int32_t{1});

  copy.copyReceiveEvents(source.receiveEvents(), false);
  copy.copySnapshotScope(source.snapshotScopeEvent());
  EXPECT_EQ(copy.receiveEvents().find("MIDIRXEvent").value1(), 42);
  EXPECT_EQ(copy.receiveEvents().find("MIDIRXEvent").tcHours(), 2);
  zelk::Attributes& copied = copy.snapshotScopeEvent().getAttributes();
  for (std::size_t i = 0; i < flags.getCount(); ++i)
    EXPECT_EQ(copied.getAt(i).getValueAsLong(), flags.getAt(i).getValueAsLong()) << flags.getAt(i).getName();
}

// A cue without the events (the collection's own bare cue) gets no control.
TEST_F(CueControlTest, ACueWithoutItsEventsGetsNoControl) {
  cuelist::Cue* bare = cueList->cues().create("bare");
  ASSERT_NE(bare, nullptr);
  // It is the constructor that throws, so no half-built control is left behind for such a cue.
  EXPECT_THROW(staticautomation::CueControlImpl(*bare, mediator), zelk::NotFoundException);
}

}  // namespace
