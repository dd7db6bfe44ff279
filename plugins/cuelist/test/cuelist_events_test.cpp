// The receive and send events of a cue: typed accessors, timecode keys and
// comparisons, conflicts, assignment, and the send events' insertion and
// removal by number beside the cue's number array.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cuelist_fixture.h"
#include "zelk/Exception.h"

namespace cuelist_test {
namespace {

// Writes the four fields one after the other, so the key is a mix of old and new values until the
// last call. "TCEnabled" is left as it was.
void setTimecode(cuelist::MIDIRXEvent& event, int hours, int minutes, int seconds, int frames) {
  event.setTCHours(hours);
  event.setTCMinutes(minutes);
  event.setTCSeconds(seconds);
  event.setTCFrames(frames);
}

TEST(ReceiveEvent, StartsWithNoDeviceAndNoTimecode) {
  cuelist::MIDIRXEventsImpl events;
  // The collection brings its one event along; nothing has to be created before getAt(0).
  ASSERT_EQ(events.getCount(), 1u);
  const cuelist::MIDIRXEvent& event = events.getAt(0);
  EXPECT_EQ(event.getName(), "MIDIRXEvent");
  std::vector<std::string> names;
  for (std::size_t i = 0; i < event.getAttributes().getCount(); ++i)
    names.push_back(event.getAttributes().getAt(i).getName());
  // The comparison fixes the order too, so an attribute inserted in the middle fails here even if
  // every name is still present.
  EXPECT_EQ(names, (std::vector<std::string>{"DeviceName", "DeviceIDName", "DeviceID", "CardIndex", "PortIndex",
                                             "Channel", "MessageType", "Value1", "Value2", "CueNumber", "TCHours",
                                             "TCMinutes", "TCSeconds", "TCFrames", "TCEnabled", "Enabled",
                                             "IsActiveStealer", "IsActiveTCStealer"}));
  EXPECT_EQ(event.deviceName(), "No Device");
  EXPECT_EQ(event.messageType(), "-----");
  // Unset is -1 and not 0, because 0 is a valid part of a timecode. Send events differ: theirs
  // start at 0.
  EXPECT_EQ(event.tcMinutes(), -1);
  EXPECT_FALSE(event.enabled());
  EXPECT_EQ(cuelist::timecodeKey(event), cuelist::kUnsetTimecode);
}

TEST(ReceiveEvent, TimecodesCompareByTheirKeys) {
  cuelist::MIDIRXEventsImpl first, second, fresh, otherFresh;
  cuelist::MIDIRXEvent& a = first.getAt(0);
  cuelist::MIDIRXEvent& b = second.getAt(0);
  setTimecode(a, 1, 2, 3, 4);
  setTimecode(b, 1, 2, 3, 5);
  // Each field takes one byte, hours highest: 1, 2, 3, 4 gives 0x01020304. Comparing two keys as
  // numbers therefore compares the times, and b with frame 5 has 0x01020305, one more than a.
  EXPECT_EQ(cuelist::timecodeKey(a), 0x01020304u);
  EXPECT_TRUE(b.laterThan(a));
  EXPECT_TRUE(a.earlierThan(b));
  EXPECT_FALSE(a.laterThan(b));
  EXPECT_FALSE(b.earlierThan(a));
  EXPECT_TRUE(a.differentTime(b));
  EXPECT_TRUE(b.laterOrSameTime(a));
  EXPECT_TRUE(a.earlierOrSameTime(b));
  setTimecode(b, 1, 2, 3, 4);
  EXPECT_TRUE(a.sameTime(b));
  EXPECT_TRUE(a.laterOrSameTime(b));
  EXPECT_TRUE(a.earlierOrSameTime(b));
  EXPECT_FALSE(a.earlierThan(b));
  // The keys are equal here, so sameTime must also look at whether both sides are the same object.
  EXPECT_FALSE(a.sameTime(a)) << "never the same time as itself";
  // Unset keys are the largest and never the same time.
  const cuelist::MIDIRXEvent& unset = fresh.getAt(0);
  // Two fresh events hold equal keys, kUnsetTimecode, and still do not match; otherwise all cues
  // without a timecode would count as simultaneous.
  EXPECT_FALSE(unset.sameTime(otherFresh.getAt(0)));
  // The unset key compares as later than a real time, so a caller that looks for later events has
  // to expect unset ones among them.
  EXPECT_TRUE(unset.laterThan(a));
  EXPECT_TRUE(a.earlierThan(unset));
  // One field back at -1 is enough to end the match, though hours, minutes and seconds still
  // agree.
  b.setTCFrames(-1);
  EXPECT_FALSE(a.sameTime(b));
}

TEST(ReceiveEvent, ConflictsBySameDeviceAndMessageOrByDeviceAndCueNumber) {
  cuelist::MIDIRXEventsImpl first, second;
  cuelist::MIDIRXEvent& a = first.getAt(0);
  cuelist::MIDIRXEvent& b = second.getAt(0);
  // Both have the same initial device name, message type and values, so equality alone is not
  // enough for a conflict.
  EXPECT_FALSE(a.conflictsWith(b)) << "two fresh events";
  // These four fields together make up the first kind of conflict: device name, message type and
  // both values.
  for (cuelist::MIDIRXEvent* event : {&a, &b}) {
    event->setDeviceName("Console In");
    event->setMessageType("Program Change");
    event->setValue1(7);
    event->setValue2(0);
  }
  a.setChannel(1);
  b.setChannel(2);
  EXPECT_TRUE(a.conflictsWith(b)) << "the channel does not count";
  EXPECT_FALSE(a.conflictsWith(a));
  // Changing one of the four, here 0 to 1, ends the conflict.
  b.setValue2(1);
  EXPECT_FALSE(a.conflictsWith(b));
  // The second kind is independent of the first: "Value2" still differs, and the equal device ID
  // name and cue number are enough.
  a.setDeviceIDName("Show Control");
  b.setDeviceIDName("Show Control");
  a.setCueNumber(2.5);
  b.setCueNumber(2.5);
  EXPECT_TRUE(a.conflictsWith(b));
  // Cue numbers are not rounded before they are compared; a difference of 0.00001 separates them.
  b.setCueNumber(2.50001);
  EXPECT_FALSE(a.conflictsWith(b));
}

// Flags are the texts "true" and "false"; texts cross as UTF-8, the
// attributes hold the wide text.
TEST(ReceiveEvent, FlagsAndTextsCrossAsTheirAttributesHoldThem) {
  cuelist::MIDIRXEventsImpl events;
  cuelist::MIDIRXEvent& event = events.getAt(0);
  event.setEnabled(true);
  EXPECT_EQ(event.getAttributes().find("Enabled").getValueAsString(), L"true");
  EXPECT_TRUE(event.enabled());
  // The flag is read by exact text, so "True" with a capital counts as not set. Code that writes
  // the attribute directly has to use the lower-case form.
  event.getAttributes().find("Enabled").setValue(std::wstring(L"True"));
  EXPECT_FALSE(event.enabled());
  event.setIsActiveTCStealer(true);
  EXPECT_TRUE(event.isActiveTCStealer());
  EXPECT_FALSE(event.isActiveStealer());
  // The arrow is written as its three UTF-8 bytes. The space after \x92 matters: a hex escape runs
  // on over hex digits, and the F of "FOH" is one.
  event.setDeviceName("Bühne \xe2\x86\x92 FOH");
  // In the wide text the umlaut and the arrow are one character each, which shows that the setter
  // converts and does not widen byte by byte.
  EXPECT_EQ(event.getAttributes().find("DeviceName").getValueAsString(), L"B\u00fchne \u2192 FOH");
  EXPECT_EQ(event.deviceName(), "Bühne \xe2\x86\x92 FOH");
}

// Listens to one attribute and notes isBeingAssigned at each change.
class AssignWatch final : public zelk::AttributeEventSink {
 public:
  // Keeps references to the event and its attribute and subscribes itself, so the watch must be
  // destroyed before the event. The test below declares it after the collections, which gives that
  // order.
  AssignWatch(cuelist::MIDIRXEvent& event, const std::string& attribute)
      : event_(event), attribute_(event.getAttributes().find(attribute)) {
    attribute_.addEventSink(this);
  }
  ~AssignWatch() { attribute_.removeEventSink(this); }
  // The flag is read inside the callback, at the moment of the change; after assignFrom has
  // returned it would be too late to see it set.
  void attributeChanged(zelk::Attribute&, const zelk::Attribute&) override { seen.push_back(event_.isBeingAssigned()); }
  std::vector<bool> seen;

 private:
  cuelist::MIDIRXEvent& event_;
  zelk::Attribute& attribute_;
};

TEST(ReceiveEvent, AssignFromCopiesTheTriggerWithTheFlagSet) {
  cuelist::MIDIRXEventsImpl source, target;
  cuelist::MIDIRXEvent& from = source.getAt(0);
  cuelist::MIDIRXEvent& to = target.getAt(0);
  from.setDeviceName("Keys");
  from.setDeviceID(3);
  from.setCueNumber(4.5);
  setTimecode(from, 0, 1, 2, 3);
  from.setEnabled(true);
  from.setTCEnabled(true);
  from.setIsActiveStealer(true);
  // The watch is on the target and starts just before the assignment, so what it records comes
  // from assignFrom alone.
  AssignWatch watch(to, "DeviceName");
  to.assignFrom(from, true);
  // A single entry also means that "DeviceName" was reported once during the assignment.
  EXPECT_EQ(watch.seen, (std::vector<bool>{true}));
  EXPECT_FALSE(to.isBeingAssigned());
  EXPECT_EQ(to.deviceName(), "Keys");
  EXPECT_EQ(to.deviceID(), 3);
  EXPECT_EQ(to.cueNumber(), 4.5);
  // The copied time is 0:01:02:03, key 0x00010203. Both sides must be set for a match, so the hour
  // 0 counts as a real value.
  EXPECT_TRUE(to.sameTime(from));
  EXPECT_TRUE(to.enabled());
  EXPECT_FALSE(to.tcEnabled()) << "not copied";
  EXPECT_FALSE(to.isActiveStealer()) << "not copied";
}

// Send events in a cue's collection with its number array.
class SendEvents : public testing::Test {
 protected:
  // Stands in for linkEventNumbers of a real cue: the array attribute lives in holder and the
  // collection keeps only a pointer to it. The member order matters, as events is destroyed before
  // the holder that owns the array.
  SendEvents() {
    numbers = &holder.getAttributes().add("MIDITXEventNumbers", zelk::LongArray());
    events.setEventNumbersAttribute(numbers);
  }

  // "item:EventNr" of each send event, in order.
  std::vector<std::string> layout() {
    std::vector<std::string> out;
    // iterator() hands over a raw pointer that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::MIDITXEvent>> it(events.iterator());
    for (; !it->atEnd(); it->next())
      out.push_back(it->current()->getName() + ":" + std::to_string(it->current()->eventNr()));
    return out;
  }
  cuelist::MIDITXEvent& at(const std::string& name) { return events.get(name); }

  zelktest::AttributeItem holder{"Cue"};
  zelk::Attribute* numbers = nullptr;
  cuelist::MIDITXEventsImpl events;
};

TEST_F(SendEvents, CreateEventKeepsNamesContiguousAndNumbersInOrder) {
  // The item name follows the position and not the event number: number 7 becomes "MIDITXEvent 1".
  cuelist::MIDITXEvent* first = events.createEvent(7);
  EXPECT_EQ(first->getName(), "MIDITXEvent 1");
  EXPECT_EQ(first->eventNr(), 7);
  EXPECT_EQ(first->tcHours(), 0) << "a send event's timecode starts at 0";
  EXPECT_EQ(first->outPort(), "No Device");
  EXPECT_EQ(events.findEvent(7), first);
  EXPECT_EQ(events.findEvent(0), nullptr);
  first->setEventNr(0);
  EXPECT_EQ(events.findEvent(0), nullptr) << "0 never matches";

  // The pointer first is not used after this; the names start again at 1.
  events.removeAllEvents();
  for (int number : {1, 3, 5})
    events.createEvent(number)->setValue1(number * 10);
  // The new item goes to the end as "MIDITXEvent 4" and the values move instead: 5 with its 50
  // goes from item 3 to item 4, 3 with its 30 from item 2 to item 3, and item 2 takes number 2
  // with initial values. The returned pointer is therefore the new last item, not the event
  // numbered 2; findEvent(2) gives that one.
  cuelist::MIDITXEvent* added = events.createEvent(2);
  EXPECT_EQ(layout(),
            (std::vector<std::string>{"MIDITXEvent 1:1", "MIDITXEvent 2:2", "MIDITXEvent 3:3", "MIDITXEvent 4:5"}));
  EXPECT_EQ(added->getName(), "MIDITXEvent 4");
  EXPECT_EQ(added->value1(), 50) << "the formerly last event's values";
  EXPECT_EQ(events.findEvent(2)->value1(), 0) << "the new number's values are initial";
  EXPECT_EQ(at("MIDITXEvent 3").value1(), 30);
}

// A number held already goes after the events that hold it, so the names
// stay in order and the next name is free.
TEST_F(SendEvents, ANumberHeldAlreadyKeepsTheNamesInOrder) {
  events.createEvent(3);
  events.createEvent(3);
  // Number 1 pushes both 3s one item on, so equal numbers stay side by side.
  events.createEvent(1);
  EXPECT_EQ(layout(), (std::vector<std::string>{"MIDITXEvent 1:1", "MIDITXEvent 2:3", "MIDITXEvent 3:3"}));
  // Only one of the two events numbered 3 goes. The last name becomes free, and the next
  // createEvent can take "MIDITXEvent 3" without a clash.
  events.removeEvent(3);
  events.createEvent(4);
  EXPECT_EQ(layout(), (std::vector<std::string>{"MIDITXEvent 1:1", "MIDITXEvent 2:3", "MIDITXEvent 3:4"}));
}

TEST_F(SendEvents, RemoveEventMovesTheLaterValuesForward) {
  for (int number : {1, 2, 3})
    events.createEvent(number)->setSysExString("F0 " + std::to_string(number) + " F7");
  // The values of 3 move from item 3 to item 2 and the last name disappears. A pointer kept from
  // createEvent can therefore show another event's values afterwards, or no longer be valid.
  events.removeEvent(2);
  EXPECT_EQ(layout(), (std::vector<std::string>{"MIDITXEvent 1:1", "MIDITXEvent 2:3"}));
  EXPECT_EQ(at("MIDITXEvent 2").sysExString(), "F0 3 F7");
  // A number no event holds changes nothing.
  events.removeEvent(2);
  events.removeEvent(-4);
  EXPECT_EQ(layout(), (std::vector<std::string>{"MIDITXEvent 1:1", "MIDITXEvent 2:3"}));
  EXPECT_EQ(at("MIDITXEvent 1").sysExString(), "F0 1 F7");
  events.removeEvent(3);
  events.removeEvent(1);
  EXPECT_TRUE(layout().empty());
  // The collection is empty by now; removing is still harmless.
  events.removeEvent(1);
}

TEST_F(SendEvents, SetEventNrMovesNoItem) {
  events.createEvent(1);
  events.createEvent(2);
  // Only the number is written. The items are out of order afterwards, and the next createEvent
  // has to cope with that.
  at("MIDITXEvent 1").setEventNr(9);
  EXPECT_EQ(layout(), (std::vector<std::string>{"MIDITXEvent 1:9", "MIDITXEvent 2:2"}));
  events.createEvent(5);  // only the greater 9 moves on
  // The 9 moves to the new item 3 and 5 takes the place it left. The 2 is smaller and stays, so
  // inserting does not sort a list that was already out of order.
  EXPECT_EQ(layout(), (std::vector<std::string>{"MIDITXEvent 1:5", "MIDITXEvent 2:2", "MIDITXEvent 3:9"}));
}

TEST_F(SendEvents, SwapWithExchangesValuesNotNames) {
  cuelist::MIDITXEvent& a = *events.createEvent(1);
  // 2 is greater than 1, so this insertion shifts no values and a still holds number 1.
  cuelist::MIDITXEvent& b = *events.createEvent(2);
  a.setEnabled(true);
  a.setCueNumber(1.5);
  b.setMessageType("Note On");
  // The references stay with their items while all values change sides, the event number included:
  // a is still "MIDITXEvent 1" but now holds number 2.
  a.swapWith(b);
  EXPECT_EQ(a.getName(), "MIDITXEvent 1");
  EXPECT_EQ(a.eventNr(), 2);
  EXPECT_EQ(a.messageType(), "Note On");
  EXPECT_FALSE(a.enabled());
  EXPECT_EQ(b.eventNr(), 1);
  EXPECT_TRUE(b.enabled());
  EXPECT_EQ(b.cueNumber(), 1.5);
}

TEST_F(SendEvents, TheNumberArrayStaysSorted) {
  // The smaller number is added second, so plain appending would give 5, 2. No event is created:
  // the array and the items are kept separately.
  events.addEventNumber(5);
  events.addEventNumber(2);
  EXPECT_EQ(numbers->getValueAsLongArray(), (zelk::LongArray{2, 5}));
  events.removeEventNumber(5);
  EXPECT_EQ(numbers->getValueAsLongArray(), (zelk::LongArray{2}));
  // A number may be held twice, matching events that share a number, and each removal below takes
  // out one entry.
  events.addEventNumber(2);
  EXPECT_EQ(numbers->getValueAsLongArray(), (zelk::LongArray{2, 2}));
  // 7 is not in the array and nothing changes; the second removal of 2 further down checks the
  // same on an empty array.
  events.removeEventNumber(7);
  events.removeEventNumber(2);
  EXPECT_EQ(numbers->getValueAsLongArray(), (zelk::LongArray{2}));
  events.removeEventNumber(2);
  events.removeEventNumber(2);
  EXPECT_TRUE(numbers->getValueAsLongArray().empty());
}

TEST(SendEventsOfABareCue, NumberOperationsChangeNothing) {
  cuelist::CueImpl bare("bare");
  cuelist::MIDITXEvents& events = bare.midiTXEvents();
  // This constructor links no array, so both calls have nothing to write to and must return
  // quietly.
  events.addEventNumber(3);
  events.removeEventNumber(3);
  // The missing array is not created on demand either.
  EXPECT_EQ(bare.getAttributes().getCount(), 0u);
  EXPECT_EQ(events.createEvent(3)->getName(), "MIDITXEvent 1") << "the items need no array";
  EXPECT_EQ(bare.midiRXEvents().getCount(), 1u);
  EXPECT_EQ(bare.events().getCount(), 0u);
}

}  // namespace
}  // namespace cuelist_test
