#pragma once

// The cue list of the plug-in "CueList": the show's cues as an item tree.
//
//   CueList                        the root; no attributes
//     Cues\<item name>             "Name", "#", "Enabled", "Comment", "Index",
//                                  "MIDITXEventNumbers" (as the description
//                                  "Cue" of system\cuelist\Cues.xml gives them)
//       Events\<event>             one per event of the description, each a
//                                  copy of its kind in Events.xml: "Snapshot",
//                                  "SnapshotScope", "GPI", "GPO", "Lumnet",
//                                  "Blackout", "TimeEvent"
//       MIDIRXEvents\MIDIRXEvent   the one MIDI receive trigger
//       MIDITXEvents\<item name>   the MIDI send events, by ascending "EventNr"
//
// The model only holds data: it sends and receives no MIDI and recalls
// nothing. It keeps the status attribute "Stored Cues" (status category
// "Snapshot", parameter "Cue List") equal to the number of cues after each of
// its own operations, and grows or cuts the list when someone else sets it.
// Cues keep the order they were added in; item names are keys users of the
// tree meet only in paths (the snapshot of the cue "3" is
// "CueList\Cues\3\Events\Snapshot\Attributes\Snapshot"), the name a
// user sees is "Name". Every attribute has change policy 1 (a set to the
// value held tells nobody).
//
// The tree belongs to the main thread "ZelkMain": every operation, every
// notification and every collection sink runs there, synchronously. Pointers
// to cues and events stay valid until the item is removed.
//
// Reach it with cuelist::findCueList(host), or search the host with paths
// that begin with "CueList".

#include <cstdint>
#include <string>

#include "platform/api.h"
#include "zelk/Collection.h"
#include "zelk/DynamicCollection.h"
#include "zelk/Item.h"
#include "zelk/ItemReference.h"
#include "zelk/Plugin.h"
#include "zelk/PluginService.h"

namespace cuelist {

// The most cues the list grows to when "Stored Cues" is set: a larger value
// (a show from a USB stick may carry any) grows it to this bound.
inline constexpr std::int32_t kMaxCues = 10000;

#define ZELK_CUELIST_REFERENCE(Name)                    \
  class ZELK_EXPORT Name : public zelk::ItemReference { \
   public:                                              \
    Name() = default;                                   \
    using zelk::ItemReference::ItemReference;           \
  };
ZELK_CUELIST_REFERENCE(CueListReference)
ZELK_CUELIST_REFERENCE(CueReference)
ZELK_CUELIST_REFERENCE(EventReference)
ZELK_CUELIST_REFERENCE(MIDIRXEventReference)
ZELK_CUELIST_REFERENCE(MIDITXEventReference)
#undef ZELK_CUELIST_REFERENCE

// An event of a cue: a named item with the attributes of its kind, no
// behaviour of its own.
class ZELK_EXPORT Event : public zelk::ItemInterface<EventReference> {};

// "Events" of a cue, in the order of the cue description; fixed once the cue
// is made.
class ZELK_EXPORT Events : public zelk::CollectionInterface<Event> {};

// The typed accessors of both MIDI event kinds are named after their
// attributes ("DeviceName": deviceName and setDeviceName). A text crosses as
// UTF-8 (the attribute itself holds the wide text); a flag ("Enabled",
// "TCEnabled", "IsActiveStealer", "IsActiveTCStealer") is stored as the text
// "true" or "false" and reads true only for "true" exactly. An accessor whose
// attribute is missing throws zelk::NotFoundException.

// The MIDI receive trigger of a cue: which device, message and values, or
// which MIDI timecode, fire it. A timecode part of -1 means no timecode.
class ZELK_EXPORT MIDIRXEvent : public zelk::ItemInterface<MIDIRXEventReference> {
 public:
  virtual std::string deviceName() const = 0;
  virtual void setDeviceName(const std::string& value) = 0;
  virtual std::string deviceIDName() const = 0;
  virtual void setDeviceIDName(const std::string& value) = 0;
  virtual std::int32_t deviceID() const = 0;
  virtual void setDeviceID(std::int32_t value) = 0;
  virtual std::int32_t cardIndex() const = 0;
  virtual void setCardIndex(std::int32_t value) = 0;
  virtual std::int32_t portIndex() const = 0;
  virtual void setPortIndex(std::int32_t value) = 0;
  virtual std::int32_t channel() const = 0;
  virtual void setChannel(std::int32_t value) = 0;
  virtual std::string messageType() const = 0;
  virtual void setMessageType(const std::string& value) = 0;
  virtual std::int32_t value1() const = 0;
  virtual void setValue1(std::int32_t value) = 0;
  virtual std::int32_t value2() const = 0;
  virtual void setValue2(std::int32_t value) = 0;
  virtual double cueNumber() const = 0;
  virtual void setCueNumber(double value) = 0;
  virtual std::int32_t tcHours() const = 0;
  virtual void setTCHours(std::int32_t value) = 0;
  virtual std::int32_t tcMinutes() const = 0;
  virtual void setTCMinutes(std::int32_t value) = 0;
  virtual std::int32_t tcSeconds() const = 0;
  virtual void setTCSeconds(std::int32_t value) = 0;
  virtual std::int32_t tcFrames() const = 0;
  virtual void setTCFrames(std::int32_t value) = 0;

  virtual void setTCEnabled(bool value) = 0;
  virtual bool tcEnabled() const = 0;
  virtual void setEnabled(bool value) = 0;
  virtual bool enabled() const = 0;
  virtual void setIsActiveStealer(bool value) = 0;
  virtual bool isActiveStealer() const = 0;
  virtual void setIsActiveTCStealer(bool value) = 0;
  virtual bool isActiveTCStealer() const = 0;

  // Timecode comparisons by the timecode key: hours, minutes, seconds and
  // frames in the bytes of a 32-bit number, hours highest; "unset" (all bits
  // one, the largest key) when any part is -1. sameTime is false for the
  // event itself and when either key is unset; laterThan compares the keys
  // as unsigned numbers; earlierThan is the other's differentTime and
  // laterThan with this one.
  virtual bool sameTime(const MIDIRXEvent& other) const = 0;
  virtual bool differentTime(const MIDIRXEvent& other) const = 0;
  virtual bool laterThan(const MIDIRXEvent& other) const = 0;
  virtual bool laterOrSameTime(const MIDIRXEvent& other) const = 0;
  virtual bool earlierThan(const MIDIRXEvent& other) const = 0;
  virtual bool earlierOrSameTime(const MIDIRXEvent& other) const = 0;
  // Whether the two would be fired by one message: the same device (other's
  // "DeviceName" not "No Device"), message type and values ("Channel" not
  // compared), or the same device name (other's "DeviceIDName" not "No
  // Device") and cue number. False for the event itself.
  virtual bool conflictsWith(const MIDIRXEvent& other) const = 0;
  // Copies the other's device, message, cue number, timecode and "Enabled"
  // through the setters, with isBeingAssigned giving the flag meanwhile, so a
  // listener told of a change can tell an assignment from an edit.
  // "TCEnabled" and the two stealer flags are not copied.
  virtual void assignFrom(const MIDIRXEvent& other, bool beingAssigned) = 0;
  virtual bool isBeingAssigned() const = 0;
};

// "MIDIRXEvents": always the one receive event "MIDIRXEvent".
class ZELK_EXPORT MIDIRXEvents : public zelk::CollectionInterface<MIDIRXEvent> {};

// A MIDI message the cue sends. Unlike a receive event, its timecode parts
// start at 0.
class ZELK_EXPORT MIDITXEvent : public zelk::DynamicItemInterface<MIDITXEventReference> {
 public:
  virtual std::int32_t eventNr() const = 0;
  // Moves no item: the order is decided only when an item is added.
  virtual void setEventNr(std::int32_t value) = 0;
  virtual std::string deviceName() const = 0;
  virtual void setDeviceName(const std::string& value) = 0;
  virtual std::string deviceIDName() const = 0;
  virtual void setDeviceIDName(const std::string& value) = 0;
  virtual std::string outPort() const = 0;
  virtual void setOutPort(const std::string& value) = 0;
  virtual std::int32_t deviceID() const = 0;
  virtual void setDeviceID(std::int32_t value) = 0;
  virtual std::int32_t cardIndex() const = 0;
  virtual void setCardIndex(std::int32_t value) = 0;
  virtual std::int32_t portIndex() const = 0;
  virtual void setPortIndex(std::int32_t value) = 0;
  virtual std::int32_t channel() const = 0;
  virtual void setChannel(std::int32_t value) = 0;
  virtual std::string messageType() const = 0;
  virtual void setMessageType(const std::string& value) = 0;
  virtual std::int32_t value1() const = 0;
  virtual void setValue1(std::int32_t value) = 0;
  virtual std::int32_t value2() const = 0;
  virtual void setValue2(std::int32_t value) = 0;
  virtual double cueNumber() const = 0;
  virtual void setCueNumber(double value) = 0;
  virtual std::int32_t tcHours() const = 0;
  virtual void setTCHours(std::int32_t value) = 0;
  virtual std::int32_t tcMinutes() const = 0;
  virtual void setTCMinutes(std::int32_t value) = 0;
  virtual std::int32_t tcSeconds() const = 0;
  virtual void setTCSeconds(std::int32_t value) = 0;
  virtual std::int32_t tcFrames() const = 0;
  virtual void setTCFrames(std::int32_t value) = 0;
  virtual void setEnabled(bool value) = 0;
  virtual bool enabled() const = 0;
  virtual std::string sysExString() const = 0;
  virtual void setSysExString(const std::string& value) = 0;

  // Copies all eighteen values of the other through the setters.
  virtual void assignFrom(const MIDITXEvent& other) = 0;
  // Exchanges all eighteen values with the other; the item names stay.
  virtual void swapWith(MIDITXEvent& other) = 0;
};

// "MIDITXEvents": the send events in ascending "EventNr" (a new one goes
// after those of an equal number), named "MIDITXEvent 1" upwards. Beside
// them the cue's long array "MIDITXEventNumbers" lists the numbers; it
// changes only through addEventNumber and removeEventNumber. The number
// operations of a collection without its cue's array (a bare cue made by the
// collection's own create) change nothing.
class ZELK_EXPORT MIDITXEvents : public zelk::DynamicCollectionInterface<MIDITXEvent> {
 public:
  // Adds the item "MIDITXEvent <count + 1>" and moves the values of every
  // event with a greater number one item towards the end, so the new number's
  // values (all initial, "EventNr" the number) sit where the order puts them
  // and the item names stay contiguous. Gives the added (last) item: with
  // greater numbers it holds the values of the formerly last event; findEvent
  // gives the new number's.
  virtual MIDITXEvent* createEvent(std::int32_t number) = 0;
  // The first event holding the number; null for none and for 0.
  virtual MIDITXEvent* findEvent(std::int32_t number) = 0;
  // Moves the values after the event holding the number one item towards the
  // front and removes the last item. A number no event holds changes nothing.
  virtual void removeEvent(std::int32_t number) = 0;
  virtual void removeAllEvents() = 0;
  // Adds the number to "MIDITXEventNumbers", which stays in ascending order
  // (a number twice stays twice).
  virtual void addEventNumber(std::int32_t number) = 0;
  // Takes the first element equal to the number out of the array; a number it
  // lacks changes nothing.
  virtual void removeEventNumber(std::int32_t number) = 0;
};

// A cue. Its item search with "*" passes into all three collections; its
// attribute search passes into "Events", "MIDIRXEvents" and its own
// attributes, never into the send events.
class ZELK_EXPORT Cue : public zelk::DynamicItemInterface<CueReference> {
 public:
  virtual const Events& events() const = 0;
  virtual Events& events() = 0;
  virtual const MIDIRXEvents& midiRXEvents() const = 0;
  virtual MIDIRXEvents& midiRXEvents() = 0;
  virtual const MIDITXEvents& midiTXEvents() const = 0;
  virtual MIDITXEvents& midiTXEvents() = 0;
};

// "Cues", in the order they were added; names match case-sensitively. The
// collection's own create makes a bare cue: no attributes, no events, only
// the receive event.
class ZELK_EXPORT Cues : public zelk::DynamicCollectionInterface<Cue> {};

// The root "CueList". Dynamic collection 0: "Cues".
class ZELK_EXPORT CueList : public zelk::ItemInterface<CueListReference> {
 public:
  virtual const Cues& cues() const = 0;
  virtual Cues& cues() = 0;
  // Appends a cue made from the description "Cue": "Name" "Cue <number>" (at
  // most six significant digits: Cue 2.5, Cue 1e+06), "#" the number,
  // "Enabled" 1, "Comment" "please enter comments here", the snapshot name in
  // the event "Snapshot"; then sets "Stored Cues". Its item name is the count
  // plus 1 as text, grown while a cue has it. zelk::NotFoundException before
  // the plug-in has read the descriptions.
  virtual void addCue(double number, const std::wstring& snapshotName) = 0;
  // Removes the last cue (none on an empty list), then sets "Stored Cues".
  virtual void removeLastCue(std::int32_t unused) = 0;
  // Removes every cue from the last to the first, then sets "Stored Cues" to 0.
  virtual void removeAllCues() = 0;
};

// The plug-in "CueList". Depends on "Status" and "Xml" (strong, every model)
// and reports faults to "MessageLog" where it is loaded. Start reads
// system\cuelist\Events.xml and Cues.xml and links "Stored Cues"; a file that
// cannot be read, a description the model cannot copy or a status attribute
// missing fail it (a SYSERROR "CueList" names the file and the name). The
// root lives as long as the plug-in object; stop leaves the cues.
class ZELK_EXPORT ZelkCueList : public zelk::Plugin {
 public:
  static constexpr wchar_t pluginName[] = L"CueList";

  virtual const CueList& cueList() const = 0;
  virtual CueList& cueList() = 0;
  // The descriptions the last start read (the event kinds of Events.xml, the
  // cue descriptions of Cues.xml), items of no tree; null for a name neither
  // file describes.
  virtual const Event* eventDescription(const std::string& name) const = 0;
  virtual const Cue* cueDescription(const std::string& name) const = 0;

 protected:
  ~ZelkCueList() override = default;
};

// The cue list of the loaded plug-in "CueList"; null when it is not loaded.
inline CueList* findCueList(zelk::Plugins& host) {
  auto* plugin = zelk::findPlugin<ZelkCueList>(host);
  return plugin != nullptr ? &plugin->cueList() : nullptr;
}

}  // namespace cuelist
