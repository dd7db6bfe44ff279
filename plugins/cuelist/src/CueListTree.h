#pragma once

// The cue list's root, its "Cues" and the cue items, and the cue
// description every cue is copied from. Main thread only.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "CueEvents.h"
#include "cuelist/CueList.h"
#include "zelk/DynamicCollectionImpl.h"
#include "zelk/ItemImpl.h"
#include "zelk/SharedName.h"

namespace cuelist {

class CueDescription;

class CueImpl final : public GenericItemImpl<DynamicItemImpl<Cue, CueReference, 1>, 2, 1> {
 public:
  // A bare cue: no attributes, no events, the receive event, send events
  // without their number array.
  explicit CueImpl(std::string_view name) : GenericItemImpl(name) {}
  // A copy of the description: its attributes and events with their current
  // values, the receive event, send events linked to "MIDITXEventNumbers".
  // zelk::NotFoundException when the description has no such array.
  CueImpl(const CueDescription& description, std::string_view name);

  const Events& events() const override { return events_; }
  Events& events() override { return events_; }
  const MIDIRXEvents& midiRXEvents() const override { return receive_; }
  MIDIRXEvents& midiRXEvents() override { return receive_; }
  const MIDITXEvents& midiTXEvents() const override { return send_; }
  MIDITXEvents& midiTXEvents() override { return send_; }

  EventsImpl& eventsImpl() { return events_; }
  AttributesImpl<1>& attributesToFill() { return attributes(); }
  // Links the send events to the cue's own "MIDITXEventNumbers", which must
  // be a long array; zelk::NotFoundException (or BadType) otherwise.
  void linkEventNumbers();

  const zelk::GenericCollection& getCollection(std::size_t index) const override;
  zelk::GenericCollection& getCollection(std::size_t index) override;
  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  // Attribute searches: the events, the receive event, never the send events.
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  EventsImpl events_;
  MIDIRXEventsImpl receive_;
  MIDITXEventsImpl send_;
};

// A cue description of Cues.xml: a cue of no tree, and the names its copies
// share with it (its attributes', its events' and theirs).
class CueDescription {
 public:
  // Takes over the finished description.
  explicit CueDescription(std::unique_ptr<CueImpl> cue);

  const CueImpl& cue() const { return *cue_; }

 private:
  friend class CueImpl;

  std::unique_ptr<CueImpl> cue_;
  HeldNames attributeNames_;
  std::deque<zelk::detail::SharedName> eventNames_;
  std::deque<HeldNames> eventAttributeNames_;
};

class CuesImpl final : public GenericDynamicCollectionImpl<Cues, Cue, CueImpl, DontSort<Cue>, CompareCaseSensitive> {
 public:
  const std::string& name() const override;

  // The description createCue copies; null before the first start.
  void setDescription(const CueDescription* description) { description_ = description; }
  // Appends a copy of the description under the item name, with "Comment"
  // "please enter comments here", "Name" "Cue <number>", "#" the number,
  // "Enabled" 1 and the snapshot name in the event "Snapshot"; the sinks hear
  // "added". zelk::NotFoundException without a description.
  CueImpl& createCue(const std::string& itemName, double number, const std::wstring& snapshotName);

 private:
  const CueDescription* description_ = nullptr;
};

// "Cue " and the number as a wide stream writes it by default (six
// significant digits, no trailing zeros): Cue 2.5, Cue 1e+06.
std::wstring cueNameFor(double number);

class CueListImpl final : public GenericItemImpl<ItemImpl<CueList, CueListReference, 1>, 0, 1>,
                          public zelk::AttributeEventSink,
                          public zelk::DynamicCollectionEventSink<Cue> {
 public:
  CueListImpl() : GenericItemImpl("CueList") {}

  const Cues& cues() const override { return cues_; }
  Cues& cues() override { return cues_; }
  void addCue(double number, const std::wstring& snapshotName) override;
  void removeLastCue(std::int32_t unused) override;
  void removeAllCues() override;

  // The plug-in's start: cues are copied from the description from now on,
  // and the root follows "Stored Cues" and keeps it; subscribes to both.
  void link(zelk::Attribute& storedCues, const CueDescription& description);
  // Removes both subscriptions; nothing when not linked.
  void unlink();
  bool linked() const { return storedCues_ != nullptr; }

  // "Stored Cues" set by anyone: the list grows (numbered on from the next
  // cue number, empty snapshot names) or is cut from the end to the value.
  // A negative value changes nothing, a value above kMaxCues grows the list
  // to that bound; both are traced and the count is written back.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  void added(Cue*) override {}
  void removing(Cue*) override {}
  void renamed(Cue*) override {}

  const zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) const override;
  zelk::GenericDynamicCollection& getDynamicCollection(std::size_t index) override;
  using GenericItemImpl::searchCollections;
  void searchCollections(zelk::ConstSearch& search) const override;
  void searchCollections(zelk::Search& search) override;

 private:
  // The text of first, then with first suffix, suffix + 1, ... appended
  // while a cue has the name.
  std::string freeItemName(std::size_t first, std::size_t suffix) const;
  // 1 past the largest cue number, cut to a whole number (at least 2 once a
  // cue exists); 1 for an empty list.
  double nextCueNumber() const;
  void follow(std::int32_t value);
  void grow(std::size_t count);
  void cut(std::size_t count);
  void removeFromTheEnd(std::size_t first);
  void writeCount();

  zelk::Attribute* storedCues_ = nullptr;
  CuesImpl cues_;
};

}  // namespace cuelist
