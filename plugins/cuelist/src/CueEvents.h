#pragma once

// The items inside a cue: its events (copies of the event kinds), the one
// MIDI receive event and the MIDI send events with their number operations.
// Main thread only, like the rest of the tree.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "cuelist/CueList.h"
#include "zelk/CollectionImpl.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/PlacedElements.h"
#include "zelk/SharedName.h"

namespace cuelist {

// Writes "CueList: <text>" to the developer trace.
void traceCueList(const std::wstring& text);

// The names of an item's attributes, held once for every copy made of the
// item: a copy shares each name instead of finding its text in the process's
// name table, so a description copied a thousand times is named once.
class HeldNames {
 public:
  HeldNames() = default;
  // The names of the attributes, in their order.
  explicit HeldNames(const zelk::Attributes& attributes);
  HeldNames(const HeldNames&) = delete;
  HeldNames& operator=(const HeldNames&) = delete;

  // Adds to target a copy (type and value) of each attribute of source, which
  // holds the attributes these names were taken from.
  void copy(const zelk::Attributes& source, zelk::Attributes& target) const;
  std::size_t size() const { return names_.size(); }

 private:
  std::deque<zelk::detail::SharedName> names_;
};

// An event: a named item with the attributes of its kind.
class EventImpl final : public GenericItemImpl<ItemImpl<Event, EventReference, 1>, 0, 0> {
 public:
  // An event kind as Events.xml describes it; its attributes come after.
  explicit EventImpl(std::string_view name) : GenericItemImpl(name) {}
  // A copy of the kind (its attributes, with their types and current values,
  // named by names) under the held name.
  EventImpl(const EventImpl& kind, const HeldNames& names, const zelk::detail::SharedName& name);

  AttributesImpl<1>& attributesToFill() { return attributes(); }
};

class EventsImpl final
    : public GenericCollectionImpl<CollectionImpl<Events, Event, EventImpl, zelk::detail::PlacedElements>> {
 public:
  const std::string& getName() const override;
  // Makes the event in place, at the end.
  template <class... Args>
  EventImpl& add(Args&&... args) {
    return emplace(std::forward<Args>(args)...);
  }
};

// The names of both MIDI event kinds' attributes, held once for every event.
struct MIDINames {
  zelk::detail::SharedName eventNr{"EventNr"};
  zelk::detail::SharedName deviceName{"DeviceName"};
  zelk::detail::SharedName deviceIDName{"DeviceIDName"};
  zelk::detail::SharedName outPort{"OutPort"};
  zelk::detail::SharedName deviceID{"DeviceID"};
  zelk::detail::SharedName cardIndex{"CardIndex"};
  zelk::detail::SharedName portIndex{"PortIndex"};
  zelk::detail::SharedName channel{"Channel"};
  zelk::detail::SharedName messageType{"MessageType"};
  zelk::detail::SharedName value1{"Value1"};
  zelk::detail::SharedName value2{"Value2"};
  zelk::detail::SharedName cueNumber{"CueNumber"};
  zelk::detail::SharedName tcHours{"TCHours"};
  zelk::detail::SharedName tcMinutes{"TCMinutes"};
  zelk::detail::SharedName tcSeconds{"TCSeconds"};
  zelk::detail::SharedName tcFrames{"TCFrames"};
  zelk::detail::SharedName tcEnabled{"TCEnabled"};
  zelk::detail::SharedName enabled{"Enabled"};
  zelk::detail::SharedName isActiveStealer{"IsActiveStealer"};
  zelk::detail::SharedName isActiveTCStealer{"IsActiveTCStealer"};
  zelk::detail::SharedName sysExString{"SysExString"};
};
const MIDINames& midiNames();

// The attribute of the held name; zelk::NotFoundException when there is none.
zelk::Attribute& heldAttribute(AttributesImpl<1>& attributes, const zelk::detail::SharedName& name);
const zelk::Attribute& heldAttribute(const AttributesImpl<1>& attributes, const zelk::detail::SharedName& name);

// The accessors both MIDI event kinds share, over the event's own attributes
// (Interface: MIDIRXEvent or MIDITXEvent).
template <class Interface>
class MIDIEventFields : public Interface {
 public:
  std::string deviceName() const override;
  void setDeviceName(const std::string& value) override;
  std::string deviceIDName() const override;
  void setDeviceIDName(const std::string& value) override;
  std::int32_t deviceID() const override;
  void setDeviceID(std::int32_t value) override;
  std::int32_t cardIndex() const override;
  void setCardIndex(std::int32_t value) override;
  std::int32_t portIndex() const override;
  void setPortIndex(std::int32_t value) override;
  std::int32_t channel() const override;
  void setChannel(std::int32_t value) override;
  std::string messageType() const override;
  void setMessageType(const std::string& value) override;
  std::int32_t value1() const override;
  void setValue1(std::int32_t value) override;
  std::int32_t value2() const override;
  void setValue2(std::int32_t value) override;
  double cueNumber() const override;
  void setCueNumber(double value) override;
  std::int32_t tcHours() const override;
  void setTCHours(std::int32_t value) override;
  std::int32_t tcMinutes() const override;
  void setTCMinutes(std::int32_t value) override;
  std::int32_t tcSeconds() const override;
  void setTCSeconds(std::int32_t value) override;
  std::int32_t tcFrames() const override;
  void setTCFrames(std::int32_t value) override;
  void setEnabled(bool value) override;
  bool enabled() const override;

 protected:
  zelk::Attribute& held(const zelk::detail::SharedName& name) {
    return heldAttribute(static_cast<AttributesImpl<1>&>(this->getAttributes()), name);
  }
  const zelk::Attribute& held(const zelk::detail::SharedName& name) const {
    return heldAttribute(static_cast<const AttributesImpl<1>&>(this->getAttributes()), name);
  }
};

// The receive event's eighteen attributes, made by its constructor.
class MIDIRXEventImpl final
    : public GenericItemImpl<ItemImpl<MIDIEventFields<MIDIRXEvent>, MIDIRXEventReference, 1>, 0, 0> {
 public:
  // "MIDIRXEvent" with every attribute at its initial value.
  MIDIRXEventImpl();

  void setTCEnabled(bool value) override;
  bool tcEnabled() const override;
  void setIsActiveStealer(bool value) override;
  bool isActiveStealer() const override;
  void setIsActiveTCStealer(bool value) override;
  bool isActiveTCStealer() const override;

  bool sameTime(const MIDIRXEvent& other) const override;
  bool differentTime(const MIDIRXEvent& other) const override;
  bool laterThan(const MIDIRXEvent& other) const override;
  bool laterOrSameTime(const MIDIRXEvent& other) const override;
  bool earlierThan(const MIDIRXEvent& other) const override;
  bool earlierOrSameTime(const MIDIRXEvent& other) const override;
  bool conflictsWith(const MIDIRXEvent& other) const override;
  void assignFrom(const MIDIRXEvent& other, bool beingAssigned) override;
  bool isBeingAssigned() const override { return beingAssigned_; }

 private:
  bool beingAssigned_ = false;
};

// The timecode key of a receive event: hours, minutes, seconds and frames in
// the bytes of a 32-bit number, hours highest; kUnsetTimecode when a part is -1.
inline constexpr std::uint32_t kUnsetTimecode = 0xFFFFFFFFu;
std::uint32_t timecodeKey(const MIDIRXEvent& event);

// "MIDIRXEvents": made with its one receive event.
class MIDIRXEventsImpl final
    : public GenericCollectionImpl<
          CollectionImpl<MIDIRXEvents, MIDIRXEvent, MIDIRXEventImpl, zelk::detail::PlacedElements>> {
 public:
  MIDIRXEventsImpl() { addDefaultEvent(); }
  const std::string& getName() const override;
  // Appends another receive event "MIDIRXEvent" with the initial values.
  void addDefaultEvent() { emplace(); }
};

class MIDITXEventImpl final
    : public GenericItemImpl<DynamicItemImpl<MIDIEventFields<MIDITXEvent>, MIDITXEventReference, 1>, 0, 0> {
 public:
  // A send event of that name with every attribute at its initial value.
  explicit MIDITXEventImpl(std::string_view name);

  std::int32_t eventNr() const override;
  void setEventNr(std::int32_t value) override;
  std::string outPort() const override;
  void setOutPort(const std::string& value) override;
  std::string sysExString() const override;
  void setSysExString(const std::string& value) override;

  void assignFrom(const MIDITXEvent& other) override;
  void swapWith(MIDITXEvent& other) override;
};

// A new send event goes after the last one of a smaller or equal number: a
// new event that went before those of its number would, when createEvent
// gives it the largest number held, leave the item names out of order, and
// the next createEvent would name a second item alike.
struct SortByEventNumber {
  bool operator()(const MIDITXEvent& added, const MIDITXEvent& existing) const {
    return added.eventNr() >= existing.eventNr();
  }
};

class MIDITXEventsImpl final : public GenericDynamicCollectionImpl<MIDITXEvents, MIDITXEvent, MIDITXEventImpl,
                                                                   SortByEventNumber, CompareCaseSensitive> {
 public:
  const std::string& name() const override;

  MIDITXEvent* createEvent(std::int32_t number) override;
  MIDITXEvent* findEvent(std::int32_t number) override;
  void removeEvent(std::int32_t number) override;
  void removeAllEvents() override;
  void addEventNumber(std::int32_t number) override;
  void removeEventNumber(std::int32_t number) override;

  // The cue's long array "MIDITXEventNumbers" (not owned); null leaves the
  // number operations without an array.
  void setEventNumbersAttribute(zelk::Attribute* numbers) { numbers_ = numbers; }

 private:
  // The array, or null after tracing (once) that there is none.
  zelk::Attribute* numbers();

  zelk::Attribute* numbers_ = nullptr;
  bool tracedUnlinked_ = false;
};

}  // namespace cuelist
