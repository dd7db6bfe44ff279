/*
 * Builds the events inside a cue and the operations on them. Every value of an event lives in its
 * attribute set, and the accessors look it up by a name shared between all events, so the objects
 * keep almost no fields of their own. Receive events add timecode comparison and conflict
 * detection. Send events are kept in ascending number order by moving values between items, not
 * the items themselves, so item names stay in sequence while the contents shift. The cue's
 * separate array of event numbers has its own add and remove calls, which createEvent and
 * removeEvent do not make.
 */
#include "CueEvents.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/debug_output.h"
#include "platform/text.h"
#include "zelk/ExceptionImpl.h"

namespace cuelist {

using zelk::detail::SharedName;

namespace {

// The text that stands for "nothing chosen" in the device attributes. conflictsWith compares
// against it, so the constructors' initial values and that test must go on using the same
// constant.
const std::wstring kNoDevice = L"No Device";
const std::wstring kTrue = L"true";
const std::wstring kFalse = L"false";

std::string textOf(const zelk::Attribute& attribute) { return plat::toUtf8(attribute.getValueAsString()); }
void setText(zelk::Attribute& attribute, const std::string& value) { attribute.setValue(plat::fromUtf8(value)); }
// Flags are stored as text. Exactly "true" reads as true; any other text, such as "True" or "1",
// reads as false.
bool flagOf(const zelk::Attribute& attribute) { return attribute.getValueAsString() == kTrue; }
void setFlag(zelk::Attribute& attribute, bool value) { attribute.setValue(value ? kTrue : kFalse); }

// The eighteen values of a send event, in the order they are copied.
struct SendValues {
  // valuesOf fills this struct by position, so a field moved here must move there too.
  // Neighbouring fields of the same type, such as value1 and value2, would otherwise be exchanged
  // without a compile error.
  std::int32_t eventNr;
  std::string deviceName;
  std::int32_t deviceID;
  std::string deviceIDName;
  std::string outPort;
  std::int32_t cardIndex;
  std::int32_t portIndex;
  std::int32_t channel;
  std::string messageType;
  std::int32_t value1;
  std::int32_t value2;
  double cueNumber;
  std::int32_t tcHours;
  std::int32_t tcMinutes;
  std::int32_t tcSeconds;
  std::int32_t tcFrames;
  bool enabled;
  std::string sysExString;
};

SendValues valuesOf(const MIDITXEvent& event) {
  return {event.eventNr(),   event.deviceName(), event.deviceID(),   event.deviceIDName(), event.outPort(),
          event.cardIndex(), event.portIndex(),  event.channel(),    event.messageType(),  event.value1(),
          event.value2(),    event.cueNumber(),  event.tcHours(),    event.tcMinutes(),    event.tcSeconds(),
          event.tcFrames(),  event.enabled(),    event.sysExString()};
}

// Writes through the public setters one at a time, so anything that looks at the event in between
// sees a mixture of old and new values.
void setValues(MIDITXEvent& event, const SendValues& values) {
  event.setEventNr(values.eventNr);
  event.setDeviceName(values.deviceName);
  event.setDeviceID(values.deviceID);
  event.setDeviceIDName(values.deviceIDName);
  event.setOutPort(values.outPort);
  event.setCardIndex(values.cardIndex);
  event.setPortIndex(values.portIndex);
  event.setChannel(values.channel);
  event.setMessageType(values.messageType);
  event.setValue1(values.value1);
  event.setValue2(values.value2);
  event.setCueNumber(values.cueNumber);
  event.setTCHours(values.tcHours);
  event.setTCMinutes(values.tcMinutes);
  event.setTCSeconds(values.tcSeconds);
  event.setTCFrames(values.tcFrames);
  event.setEnabled(values.enabled);
  event.setSysExString(values.sysExString);
}

// The collection's item names in its order.
template <class Collection>
std::vector<std::string> itemNames(Collection& collection) {
  std::vector<std::string> out;
  out.reserve(collection.size());
  // The names are copied out so that the caller can remove items after this iterator is gone,
  // rather than while it walks the collection.
  std::unique_ptr<zelk::DynamicCollectionIterator<MIDITXEvent>> it(collection.iterator());
  for (; !it->atEnd(); it->next()) {
    out.push_back(it->current()->getName());
  }
  return out;
}

}  // namespace

void traceCueList(const std::wstring& text) { plat::debugOutput(L"CueList: " + text + L"\n"); }

// ---- held names and events

HeldNames::HeldNames(const zelk::Attributes& attributes) {
  for (std::size_t i = 0; i < attributes.getCount(); ++i) {
    names_.emplace_back(attributes.getAt(i).getName());
  }
}

void HeldNames::copy(const zelk::Attributes& source, zelk::Attributes& target) const {
  // Name and value are paired by position alone: names_[i] belongs to the attribute at i. The
  // source must therefore still hold its attributes in the order they had when the names were
  // taken, or values would land under the wrong names.
  target.reserveMore(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    target.add(names_[i], source.getAt(i));
  }
}

EventImpl::EventImpl(const EventImpl& kind, const HeldNames& names, const SharedName& name)
    : GenericItemImpl(SharedName::Adopted{}, name.share()) {
  // The kind and its names must come from the same description, because copy matches them by
  // index. The new event gets its own attributes and changes nothing in the kind.
  names.copy(kind.getAttributes(), attributes());
}

const std::string& EventsImpl::getName() const {
  static const std::string name = "Events";
  return name;
}

// ---- what both MIDI event kinds share

const MIDINames& midiNames() {
  // Made at the first call and kept from then on, so references to the names stay good for every
  // event, and no other file's static initialisation has to run first.
  static const MIDINames held;
  return held;
}

// Finds an attribute that the caller takes for granted. A missing one ends in an exception, so the
// accessors below can use the result without a null check. The const overload does the same for
// reading.
zelk::Attribute& heldAttribute(AttributesImpl<1>& attributes, const SharedName& name) {
  zelk::Attribute* found = attributes.lookup(name);
  if (found == nullptr) {
    zelk::detail::throwNotFound(name.str());
  }
  return *found;
}

const zelk::Attribute& heldAttribute(const AttributesImpl<1>& attributes, const SharedName& name) {
  const zelk::Attribute* found = attributes.lookup(name);
  if (found == nullptr) {
    zelk::detail::throwNotFound(name.str());
  }
  return *found;
}

// All the accessors from here on follow one pattern: find the attribute by its shared name, then
// read or write it. Text is wide in the attribute and UTF-8 at the interface, so it is converted
// in both directions. An event without the attribute throws from held.
template <class Interface>
std::string MIDIEventFields<Interface>::deviceName() const {
  return textOf(held(midiNames().deviceName));
}
template <class Interface>
void MIDIEventFields<Interface>::setDeviceName(const std::string& value) {
  setText(held(midiNames().deviceName), value);
}
template <class Interface>
std::string MIDIEventFields<Interface>::deviceIDName() const {
  return textOf(held(midiNames().deviceIDName));
}
template <class Interface>
void MIDIEventFields<Interface>::setDeviceIDName(const std::string& value) {
  setText(held(midiNames().deviceIDName), value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::deviceID() const {
  return held(midiNames().deviceID).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setDeviceID(std::int32_t value) {
  held(midiNames().deviceID).setValue(value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::cardIndex() const {
  return held(midiNames().cardIndex).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setCardIndex(std::int32_t value) {
  held(midiNames().cardIndex).setValue(value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::portIndex() const {
  return held(midiNames().portIndex).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setPortIndex(std::int32_t value) {
  held(midiNames().portIndex).setValue(value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::channel() const {
  return held(midiNames().channel).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setChannel(std::int32_t value) {
  held(midiNames().channel).setValue(value);
}
template <class Interface>
std::string MIDIEventFields<Interface>::messageType() const {
  return textOf(held(midiNames().messageType));
}
template <class Interface>
void MIDIEventFields<Interface>::setMessageType(const std::string& value) {
  setText(held(midiNames().messageType), value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::value1() const {
  return held(midiNames().value1).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setValue1(std::int32_t value) {
  held(midiNames().value1).setValue(value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::value2() const {
  return held(midiNames().value2).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setValue2(std::int32_t value) {
  held(midiNames().value2).setValue(value);
}
template <class Interface>
double MIDIEventFields<Interface>::cueNumber() const {
  return held(midiNames().cueNumber).getValueAsDouble();
}
template <class Interface>
void MIDIEventFields<Interface>::setCueNumber(double value) {
  held(midiNames().cueNumber).setValue(value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::tcHours() const {
  return held(midiNames().tcHours).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setTCHours(std::int32_t value) {
  held(midiNames().tcHours).setValue(value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::tcMinutes() const {
  return held(midiNames().tcMinutes).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setTCMinutes(std::int32_t value) {
  held(midiNames().tcMinutes).setValue(value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::tcSeconds() const {
  return held(midiNames().tcSeconds).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setTCSeconds(std::int32_t value) {
  held(midiNames().tcSeconds).setValue(value);
}
template <class Interface>
std::int32_t MIDIEventFields<Interface>::tcFrames() const {
  return held(midiNames().tcFrames).getValueAsLong();
}
template <class Interface>
void MIDIEventFields<Interface>::setTCFrames(std::int32_t value) {
  held(midiNames().tcFrames).setValue(value);
}
template <class Interface>
void MIDIEventFields<Interface>::setEnabled(bool value) {
  setFlag(held(midiNames().enabled), value);
}
template <class Interface>
bool MIDIEventFields<Interface>::enabled() const {
  return flagOf(held(midiNames().enabled));
}

// The member bodies are visible in this file only, so these two instantiations are what other
// files link against. Another interface used with MIDIEventFields needs its own line here.
template class MIDIEventFields<MIDIRXEvent>;
template class MIDIEventFields<MIDITXEvent>;

// ---- the receive event

MIDIRXEventImpl::MIDIRXEventImpl() : GenericItemImpl("MIDIRXEvent") {
  const MIDINames& n = midiNames();
  auto& a = attributes();
  a.reserve(18);
  // The C++ type of each initial value matters: the accessors read std::int32_t values with
  // getValueAsLong, the cue number with getValueAsDouble and flags as text. A plain 0 for the cue
  // number would not be a double.
  a.add(n.deviceName, kNoDevice);
  a.add(n.deviceIDName, kNoDevice);
  a.add(n.deviceID, std::int32_t{0});
  a.add(n.cardIndex, std::int32_t{0});
  a.add(n.portIndex, std::int32_t{0});
  a.add(n.channel, std::int32_t{0});
  a.add(n.messageType, std::wstring(L"-----"));
  a.add(n.value1, std::int32_t{0});
  a.add(n.value2, std::int32_t{0});
  a.add(n.cueNumber, 0.0);
  // -1 marks a part as not set. With these values timecodeKey gives kUnsetTimecode, so a fresh
  // receive event has the same time as no other event.
  a.add(n.tcHours, std::int32_t{-1});
  a.add(n.tcMinutes, std::int32_t{-1});
  a.add(n.tcSeconds, std::int32_t{-1});
  a.add(n.tcFrames, std::int32_t{-1});
  a.add(n.tcEnabled, kFalse);
  a.add(n.enabled, kFalse);
  a.add(n.isActiveStealer, kFalse);
  a.add(n.isActiveTCStealer, kFalse);
}

void MIDIRXEventImpl::setTCEnabled(bool value) { setFlag(held(midiNames().tcEnabled), value); }
bool MIDIRXEventImpl::tcEnabled() const { return flagOf(held(midiNames().tcEnabled)); }
void MIDIRXEventImpl::setIsActiveStealer(bool value) { setFlag(held(midiNames().isActiveStealer), value); }
bool MIDIRXEventImpl::isActiveStealer() const { return flagOf(held(midiNames().isActiveStealer)); }
void MIDIRXEventImpl::setIsActiveTCStealer(bool value) { setFlag(held(midiNames().isActiveTCStealer), value); }
bool MIDIRXEventImpl::isActiveTCStealer() const { return flagOf(held(midiNames().isActiveTCStealer)); }

std::uint32_t timecodeKey(const MIDIRXEvent& event) {
  const std::int32_t hours = event.tcHours();
  const std::int32_t minutes = event.tcMinutes();
  const std::int32_t seconds = event.tcSeconds();
  const std::int32_t frames = event.tcFrames();
  // One unset part makes the whole time unset; 1:2:-1:4 has no key of its own.
  if (hours == -1 || minutes == -1 || seconds == -1 || frames == -1) {
    return kUnsetTimecode;
  }
  // 1:2:3:4 becomes 0x01020304. With hours in the highest byte, comparing two keys as unsigned
  // numbers compares the times. This holds for parts from 0 to 255; a larger part would run into
  // the byte above it.
  return static_cast<std::uint32_t>(hours) << 24 | static_cast<std::uint32_t>(minutes) << 16 |
         static_cast<std::uint32_t>(seconds) << 8 | static_cast<std::uint32_t>(frames);
}

bool MIDIRXEventImpl::sameTime(const MIDIRXEvent& other) const {
  // An event is not at the same time as itself, so a caller can test an event against a list that
  // contains it without finding that very event.
  if (&other == this) {
    return false;
  }
  const std::uint32_t mine = timecodeKey(*this);
  const std::uint32_t theirs = timecodeKey(other);
  return mine != kUnsetTimecode && theirs != kUnsetTimecode && mine == theirs;
}

// As the plain negation of sameTime, this is also true for an event against itself and for two
// events without a timecode.
bool MIDIRXEventImpl::differentTime(const MIDIRXEvent& other) const { return !sameTime(other); }
// kUnsetTimecode is the largest key, so an event without a timecode counts as later than one at
// 23:59:59:29. Two unset events are neither later than nor the same as each other, which makes
// laterOrSameTime false for them.
bool MIDIRXEventImpl::laterThan(const MIDIRXEvent& other) const { return timecodeKey(other) < timecodeKey(*this); }
bool MIDIRXEventImpl::laterOrSameTime(const MIDIRXEvent& other) const { return sameTime(other) || laterThan(other); }
bool MIDIRXEventImpl::earlierThan(const MIDIRXEvent& other) const {
  // Asks the other event the reverse question, so the treatment of unset times carries over: an
  // event at 1:0:0:0 is earlier than an unset one, and an unset one is earlier than none.
  return other.differentTime(*this) && other.laterThan(*this);
}
bool MIDIRXEventImpl::earlierOrSameTime(const MIDIRXEvent& other) const {
  return earlierThan(other) || sameTime(other);
}

bool MIDIRXEventImpl::conflictsWith(const MIDIRXEvent& other) const {
  if (&other == this) {
    return false;
  }
  // Two events conflict in either of two ways: the same device name with equal message type and
  // both values, or the same device ID name with an equal cue number. "No Device" matches nothing.
  // With device "Pad" and values 60 and 1 on both sides, a differing message type prevents the
  // first match, but a differing channel does not, because the channel is not compared.
  const std::string noDevice = plat::toUtf8(kNoDevice);
  const std::string device = other.deviceName();
  if (device != noDevice && device == deviceName() && other.messageType() == messageType() &&
      other.value1() == value1() && other.value2() == value2()) {
    return true;
  }
  const std::string named = other.deviceIDName();
  // The cue numbers are compared exactly as doubles, and 0 is a number like the others: two events
  // with one device ID name that both still hold the initial 0.0 conflict.
  return named != noDevice && named == deviceIDName() && other.cueNumber() == cueNumber();
}

void MIDIRXEventImpl::assignFrom(const MIDIRXEvent& other, bool beingAssigned) {
  // Clears the flag on every way out, including an exception from one of the setters, so
  // isBeingAssigned() cannot stay true after the call.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{beingAssigned_};
  // Set before the first setter, so that code running in response to a change can ask
  // isBeingAssigned(). Fifteen of the eighteen attributes are copied; TCEnabled, IsActiveStealer
  // and IsActiveTCStealer keep this event's own values.
  beingAssigned_ = beingAssigned;
  setDeviceName(other.deviceName());
  setDeviceID(other.deviceID());
  setDeviceIDName(other.deviceIDName());
  setCardIndex(other.cardIndex());
  setPortIndex(other.portIndex());
  setChannel(other.channel());
  setMessageType(other.messageType());
  setValue1(other.value1());
  setValue2(other.value2());
  setCueNumber(other.cueNumber());
  setTCHours(other.tcHours());
  setTCMinutes(other.tcMinutes());
  setTCSeconds(other.tcSeconds());
  setTCFrames(other.tcFrames());
  setEnabled(other.enabled());
}

const std::string& MIDIRXEventsImpl::getName() const {
  static const std::string name = "MIDIRXEvents";
  return name;
}

// ---- send events

MIDITXEventImpl::MIDITXEventImpl(std::string_view name) : GenericItemImpl(name) {
  const MIDINames& n = midiNames();
  auto& a = attributes();
  a.reserve(18);
  a.add(n.eventNr, std::int32_t{0});
  a.add(n.deviceName, kNoDevice);
  a.add(n.deviceIDName, kNoDevice);
  a.add(n.outPort, kNoDevice);
  a.add(n.deviceID, std::int32_t{0});
  a.add(n.cardIndex, std::int32_t{0});
  a.add(n.portIndex, std::int32_t{0});
  a.add(n.channel, std::int32_t{0});
  a.add(n.messageType, std::wstring(L"-----"));
  a.add(n.value1, std::int32_t{0});
  a.add(n.value2, std::int32_t{0});
  a.add(n.cueNumber, 0.0);
  // Unlike the receive event, a send event starts at timecode 0:0:0:0 and not at -1.
  a.add(n.tcHours, std::int32_t{0});
  a.add(n.tcMinutes, std::int32_t{0});
  a.add(n.tcSeconds, std::int32_t{0});
  a.add(n.tcFrames, std::int32_t{0});
  a.add(n.enabled, kFalse);
  a.add(n.sysExString, std::wstring());
}

std::int32_t MIDITXEventImpl::eventNr() const { return held(midiNames().eventNr).getValueAsLong(); }
void MIDITXEventImpl::setEventNr(std::int32_t value) { held(midiNames().eventNr).setValue(value); }
std::string MIDITXEventImpl::outPort() const { return textOf(held(midiNames().outPort)); }
void MIDITXEventImpl::setOutPort(const std::string& value) { setText(held(midiNames().outPort), value); }
std::string MIDITXEventImpl::sysExString() const { return textOf(held(midiNames().sysExString)); }
void MIDITXEventImpl::setSysExString(const std::string& value) { setText(held(midiNames().sysExString), value); }

// Copies all eighteen values, the event number included, but not the item name. Reading everything
// before writing makes assigning an event to itself harmless.
void MIDITXEventImpl::assignFrom(const MIDITXEvent& other) { setValues(*this, valuesOf(other)); }

void MIDITXEventImpl::swapWith(MIDITXEvent& other) {
  // The other event's values must be taken before assignFrom overwrites them. Both items keep
  // their names and their places in the collection.
  const SendValues theirs = valuesOf(other);
  other.assignFrom(*this);
  setValues(*this, theirs);
}

const std::string& MIDITXEventsImpl::name() const {
  static const std::string name = "MIDITXEvents";
  return name;
}

MIDITXEvent* MIDITXEventsImpl::createEvent(std::int32_t number) {
  // size() + 1 is a free name as long as the items are called 1 to size(). removeEvent keeps it so
  // by always dropping the last item.
  auto event = std::make_unique<MIDITXEventImpl>("MIDITXEvent " + std::to_string(size() + 1));
  event->setEventNr(number);
  // Inserts by passing values along. Creating 2 among 1, 3, 5: the item with 3 takes 2 and hands
  // over 3, then the item with 5 takes 3 and hands over 5, and the new item is appended with 5.
  // This needs the items in ascending order. An equal number is not moved, so creating 3 there
  // gives 1, 3, 3, 5.
  forEachItem(*this, [&](MIDITXEvent& existing) {
    if (existing.eventNr() > number) {
      existing.swapWith(*event);
    }
  });
  // The pointer is to the appended item, which holds the largest number; in the example above that
  // is 5, while findEvent(2) gives the item with the number asked for. It is taken before
  // release() hands the event to the collection.
  MIDITXEvent* added = event.get();
  add(event.release());
  return added;
}

MIDITXEvent* MIDITXEventsImpl::findEvent(std::int32_t number) {
  // 0 is the number an event has before it is given one, so it is never looked up.
  if (number == 0) {
    return nullptr;
  }
  MIDITXEvent* found = nullptr;
  forEachItem(*this, [&](MIDITXEvent& event) {
    // The walk does not stop at a match, so this condition keeps the first one when several events
    // share the number.
    if (found == nullptr && event.eventNr() == number) {
      found = &event;
    }
  });
  return found;
}

void MIDITXEventsImpl::removeEvent(std::int32_t number) {
  bool held = false;
  MIDITXEvent* last = nullptr;
  forEachItem(*this, [&](MIDITXEvent& event) {
    // One pass learns both whether the number exists and which item is last. If it exists, there
    // is at least one item, so last is not null below.
    held = held || event.eventNr() == number;
    last = &event;
  });
  // Without an event of the number the walk would overwrite the values of
  // the event before the first greater number and drop the last item.
  if (!held) {
    return;
  }
  // Closes the gap by pulling values forward. Removing 2 from 1, 2, 3, 4: the second item takes 3,
  // the third takes 4, and the fourth is left over. With 1, 2, 2, 3 just one of the two events
  // numbered 2 disappears. Pointers obtained earlier therefore refer to a place in the list, whose
  // values may now be another event's.
  MIDITXEvent* previous = nullptr;
  forEachItem(*this, [&](MIDITXEvent& event) {
    if (previous != nullptr && event.eventNr() > number) {
      previous->assignFrom(event);
    }
    previous = &event;
  });
  // The item that leaves was a copy of its predecessor or the event itself; it is given the
  // removed number so that it goes out under that number.
  last->setEventNr(number);
  const std::string name = last->getName();  // the item's own text goes with it
  remove(name);
}

void MIDITXEventsImpl::removeAllEvents() {
  for (const std::string& name : itemNames(*this)) {
    remove(name);
  }
}

zelk::Attribute* MIDITXEventsImpl::numbers() {
  // The trace flag belongs to this collection, so each cue without an array reports it at most
  // once, however many number calls follow.
  if (numbers_ == nullptr && !tracedUnlinked_) {
    tracedUnlinked_ = true;
    traceCueList(L"the send events of a cue without \"MIDITXEventNumbers\" keep no numbers");
  }
  return numbers_;
}

void MIDITXEventsImpl::addEventNumber(std::int32_t number) {
  zelk::Attribute* array = numbers();
  if (array == nullptr) {
    return;
  }
  // Changes a copy and stores it whole, keeping the array ascending: adding 2 to 1, 3 stores 1, 2,
  // 3. A number already present is added again.
  zelk::LongArray values = array->getValueAsLongArray();
  values.push_back(number);
  std::sort(values.begin(), values.end());
  array->setValue(values);
}

void MIDITXEventsImpl::removeEventNumber(std::int32_t number) {
  zelk::Attribute* array = numbers();
  if (array == nullptr) {
    return;
  }
  zelk::LongArray values = array->getValueAsLongArray();
  const auto found = std::find(values.begin(), values.end(), number);
  // An unknown number leaves the attribute unwritten. Otherwise one occurrence goes, so a number
  // added twice needs two removals.
  if (found == values.end()) {
    return;
  }
  values.erase(found);
  array->setValue(values);
}

}  // namespace cuelist
