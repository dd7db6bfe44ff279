/*
 * Puts one cue of the cue list behind a plain interface of getters, setters, copying and recall.
 * The setters write to the cue's attributes; attributeChanged then takes the new value into a
 * cached member, so a change made elsewhere reaches the cache by the same path as one made here.
 * Values without a cached copy are read from their attribute on demand. The object stays
 * registered as a sink on the cue from constructor to destructor, so the cue and the mediator must
 * outlive it.
 */
#include "staticautomation/CueControlImpl.h"

#include <memory>
#include <vector>

#include "staticautomation/CueMediator.h"
#include "zelk/HandlerGuard.h"

namespace staticautomation {

namespace {

// The MIDI events hold their switches as text and the comparison is exact, so "True" or "1" counts
// as off. The cue's own switches are numbers.
constexpr wchar_t kTrue[] = L"true";

zelk::Attribute& attributeOf(zelk::GenericItem& item, const char* name) { return item.getAttributes().find(name); }

zelk::Attribute& eventAttribute(cuelist::Cue& cue, const char* event, const char* name) {
  return attributeOf(cue.events().find(event), name);
}

// Two digits at least, "--" for a part that is not set.
void appendTimecodePart(std::wstring& text, std::int32_t part) {
  if (part == -1) {
    text += L"--";
    return;
  }
  std::wstring digits = std::to_wstring(part);
  // Pads to two digits but never cuts: 7 gives "07", and 120 stays "120".
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), L'0');
  text += digits;
}

}  // namespace

// The references are bound first and the cached values read through them, and members are
// initialised in the order of their declaration. So receive_ has to be declared before the
// attributes taken from it, and each attribute before the value it fills. The sinks are added
// last, when every member that attributeChanged touches exists.
CueControlImpl::CueControlImpl(cuelist::Cue& cue, Mediator& mediator)
    : cue_(cue),
      mediator_(mediator),
      receive_(cue.midiRXEvents().find("MIDIRXEvent")),
      scope_(cue.events().find("SnapshotScope")),
      nameAttribute_(attributeOf(cue, "Name")),
      numberAttribute_(attributeOf(cue, "#")),
      commentAttribute_(attributeOf(cue, "Comment")),
      enabledAttribute_(attributeOf(cue, "Enabled")),
      indexAttribute_(attributeOf(cue, "Index")),
      gpiPin_(eventAttribute(cue, "GPI", "Virtual Pin")),
      gpiEnableAttribute_(eventAttribute(cue, "GPI", "Enable")),
      gpoPin_(eventAttribute(cue, "GPO", "Virtual Pin")),
      gpoEnableAttribute_(eventAttribute(cue, "GPO", "Enable")),
      lumnetActive_(eventAttribute(cue, "Lumnet", "Active")),
      lumnetVenueAttribute_(eventAttribute(cue, "Lumnet", "Venue Number")),
      blackoutActive_(eventAttribute(cue, "Blackout", "Active")),
      snapshotEnableAttribute_(eventAttribute(cue, "Snapshot", "Enable")),
      uaRecallEnableAttribute_(eventAttribute(cue, "Snapshot", "UA Recall Enable")),
      uaAttachedAttribute_(eventAttribute(cue, "Snapshot", "UA Snapshot attached")),
      uaIdentityAttribute_(eventAttribute(cue, "Snapshot", "UA Device Identity")),
      snapshotAttribute_(eventAttribute(cue, "Snapshot", "Snapshot")),
      crossfadeEnableAttribute_(eventAttribute(cue, "Snapshot", "CrossfadeEnable")),
      crossfadeTimeAttribute_(eventAttribute(cue, "Snapshot", "CrossfadeTime")),
      switchPositionAttribute_(eventAttribute(cue, "Snapshot", "SwitchPosition")),
      targetCueNumberAttribute_(eventAttribute(cue, "TimeEvent", "TargetCueNumber")),
      afterSecondsAttribute_(eventAttribute(cue, "TimeEvent", "AfterSeconds")),
      timeEventActiveAttribute_(eventAttribute(cue, "TimeEvent", "Active")),
      receiveEnabled_(attributeOf(receive_, "Enabled")),
      tcHours_(attributeOf(receive_, "TCHours")),
      tcMinutes_(attributeOf(receive_, "TCMinutes")),
      tcSeconds_(attributeOf(receive_, "TCSeconds")),
      tcFrames_(attributeOf(receive_, "TCFrames")),
      tcEnabled_(attributeOf(receive_, "TCEnabled")),
      cueNumber_(numberAttribute_.getValueAsDouble()),
      name_(nameAttribute_.getValueAsString()),
      comment_(commentAttribute_.getValueAsString()),
      snapshotName_(snapshotAttribute_.getValueAsString()),
      enabled_(enabledAttribute_.getValueAsLong()),
      index_(indexAttribute_.getValueAsLong()),
      lumnetVenue_(lumnetVenueAttribute_.getValueAsLong()),
      inputPin_(gpiPin_.getValueAsLong()),
      outputPin_(gpoPin_.getValueAsLong()) {
  // Two registrations are needed for the send events: this one reports events that come later, and
  // the loop below covers those already in the collection.
  cue_.midiTXEvents().addEventSink(static_cast<zelk::DynamicCollectionEventSink<cuelist::MIDITXEvent>*>(this));
  std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::MIDITXEvent>> it(cue_.midiTXEvents().iterator());
  for (; !it->atEnd(); it->next())
    attributeOf(*it->current(), "Enabled").addEventSink(this);
  forEachWatched([this](zelk::Attribute& attribute) { attribute.addEventSink(this); });
}

// Undoes the registrations of the constructor and of added(), so that no attribute keeps a pointer
// to a dead sink. The send events are walked afresh because the collection may have changed since
// construction.
CueControlImpl::~CueControlImpl() {
  forEachWatched([this](zelk::Attribute& attribute) { attribute.removeEventSink(this); });
  std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::MIDITXEvent>> it(cue_.midiTXEvents().iterator());
  for (; !it->atEnd(); it->next()) {
    if (zelk::Attribute* enabled = it->current()->getAttributes().lookup("Enabled")) enabled->removeEventSink(this);
  }
  cue_.midiTXEvents().removeEventSink(static_cast<zelk::DynamicCollectionEventSink<cuelist::MIDITXEvent>*>(this));
}

// The single list of watched attributes, shared by constructor and destructor so that adding and
// removing stay matched. A new cached value needs an entry here and a branch in attributeChanged.
// The crossfade values, the switch position and the UA identity are not in the list.
template <class Visit>
void CueControlImpl::forEachWatched(Visit&& visit) {
  for (zelk::Attribute* attribute : {&nameAttribute_,
                                     &numberAttribute_,
                                     &commentAttribute_,
                                     &enabledAttribute_,
                                     &indexAttribute_,
                                     &gpiEnableAttribute_,
                                     &gpoEnableAttribute_,
                                     &lumnetActive_,
                                     &lumnetVenueAttribute_,
                                     &blackoutActive_,
                                     &snapshotEnableAttribute_,
                                     &uaRecallEnableAttribute_,
                                     &uaAttachedAttribute_,
                                     &snapshotAttribute_,
                                     &receiveEnabled_,
                                     &gpiPin_,
                                     &gpoPin_,
                                     &targetCueNumberAttribute_,
                                     &afterSecondsAttribute_,
                                     &timeEventActiveAttribute_,
                                     &tcHours_,
                                     &tcMinutes_,
                                     &tcSeconds_,
                                     &tcFrames_,
                                     &tcEnabled_})
    visit(*attribute);
}

// These three attributes are not watched, so each call reads the current value and there is no
// cached copy to go stale.
std::int32_t CueControlImpl::crossfadeEnable() const { return crossfadeEnableAttribute_.getValueAsLong(); }
std::int32_t CueControlImpl::crossfadeTime() const { return crossfadeTimeAttribute_.getValueAsLong(); }
std::int32_t CueControlImpl::switchPosition() const { return switchPositionAttribute_.getValueAsLong(); }
bool CueControlImpl::midiReceiveEnabled() const { return receiveEnabled_.getValueAsString() == kTrue; }
bool CueControlImpl::timecodeEnabled() const { return tcEnabled_.getValueAsString() == kTrue; }

// Stops at the first send event whose switch is on. An event with no "Enabled" attribute, or with
// one that is not text, counts as off, and an empty collection gives false.
bool CueControlImpl::anySendEventEnabled() const {
  std::unique_ptr<zelk::DynamicCollectionConstIterator<cuelist::MIDITXEvent>> it(
      static_cast<const cuelist::MIDITXEvents&>(cue_.midiTXEvents()).iterator());
  for (; !it->atEnd(); it->next()) {
    const zelk::Attribute* enabled = it->current()->getAttributes().lookup("Enabled");
    if (enabled != nullptr && enabled->getType() == zelk::kTypeString && enabled->getValueAsString() == kTrue)
      return true;
  }
  return false;
}

// Packs the four parts into one number, a byte each with the hours on top, so that comparing two
// keys compares the times. 01:02:03:04 gives 0x01020304. This holds while each part fits in a
// byte. One unset part makes the whole key 0xFFFFFFFF, which sorts after real times.
std::uint32_t CueControlImpl::timecodeKey() const {
  const std::int32_t parts[] = {tcHours_.getValueAsLong(), tcMinutes_.getValueAsLong(), tcSeconds_.getValueAsLong(),
                                tcFrames_.getValueAsLong()};
  std::uint32_t key = 0;
  for (std::int32_t part : parts) {
    if (part == -1) return 0xFFFFFFFFu;
    key = (key << 8) + static_cast<std::uint32_t>(part);
  }
  return key;
}

// Joins the parts with colons, for example "01:02:--:04" when the seconds are not set. The
// reference returned points at a member that the next call overwrites, so a caller that keeps the
// text has to copy it.
const std::wstring& CueControlImpl::timecodeText() {
  std::wstring text;
  for (zelk::Attribute* part : {&tcHours_, &tcMinutes_, &tcSeconds_, &tcFrames_}) {
    if (!text.empty()) text += L':';
    appendTimecodePart(text, part->getValueAsLong());
  }
  timecodeText_ = std::move(text);
  return timecodeText_;
}

// The plain setters from here on leave the cached members alone. For a watched attribute the cache
// follows when attributeChanged reports the write, so it also holds whatever value the attribute
// really took.
void CueControlImpl::setName(const std::wstring& name) { nameAttribute_.setValue(name); }
void CueControlImpl::setComment(const std::wstring& comment) { commentAttribute_.setValue(comment); }
void CueControlImpl::setCueNumber(double number) { numberAttribute_.setValue(number); }
void CueControlImpl::setEnabled(std::int32_t value) { enabledAttribute_.setValue(value); }
void CueControlImpl::setIndex(std::int32_t value) { indexAttribute_.setValue(value); }
void CueControlImpl::setBlackout(std::int32_t value) { blackoutActive_.setValue(value); }
void CueControlImpl::setGPIEnable(std::int32_t value) { gpiEnableAttribute_.setValue(value); }
void CueControlImpl::setGPOEnable(std::int32_t value) { gpoEnableAttribute_.setValue(value); }
void CueControlImpl::setInputPin(std::int32_t pin) { gpiPin_.setValue(pin); }
void CueControlImpl::setOutputPin(std::int32_t pin) { gpoPin_.setValue(pin); }
void CueControlImpl::setLumnetEnable(std::int32_t value) { lumnetActive_.setValue(value); }
void CueControlImpl::setLumnetVenue(std::int32_t venue) { lumnetVenueAttribute_.setValue(venue); }
void CueControlImpl::setTargetCueNumber(double number) { targetCueNumberAttribute_.setValue(number); }
void CueControlImpl::setAfterSeconds(double seconds) { afterSecondsAttribute_.setValue(seconds); }
void CueControlImpl::setTimeEventActive(std::int32_t value) { timeEventActiveAttribute_.setValue(value); }
void CueControlImpl::setSnapshotEnable(std::int32_t value) { snapshotEnableAttribute_.setValue(value); }
void CueControlImpl::setCrossfadeEnable(std::int32_t value) { crossfadeEnableAttribute_.setValue(value); }
void CueControlImpl::setCrossfadeTime(std::int32_t value) { crossfadeTimeAttribute_.setValue(value); }
void CueControlImpl::setSwitchPosition(std::int32_t value) { switchPositionAttribute_.setValue(value); }
void CueControlImpl::setUARecallEnable(std::int32_t value) { uaRecallEnableAttribute_.setValue(value); }
void CueControlImpl::setUASnapshotAttached(bool attached) {
  uaAttachedAttribute_.setValue(std::int32_t{attached ? 1 : 0});
}
void CueControlImpl::setUADeviceIdentity(const std::wstring& identity) {
  uaIdentityAttribute_.setValueFromText(identity);
}

// Fills the cached pair directly, because the identity attribute is not watched and its write
// would not come back through attributeChanged. Both members are set before the first write, so a
// handler run by that write finds them matching.
void CueControlImpl::setUASnapshot(bool attached, const std::wstring& identity) {
  uaSnapshotAttached_ = attached;
  uaDeviceIdentity_ = identity;
  setUASnapshotAttached(attached);
  setUADeviceIdentity(identity);
}

void CueControlImpl::setSnapshotName(const std::wstring& name) {
  // Cached ahead of the call, so the getter's value does not depend on a notice from the
  // attribute.
  snapshotName_ = name;
  setCueSnapshotName(name, cue_);
}

void CueControlImpl::reassertUASnapshotAttached() {
  uaAttachedAttribute_.setValue(uaAttachedAttribute_.getValueAsLong());
}

// A preview still fires the snapshot event, subject to the cue's snapshot switch, but with UA
// recall forced off and without the device events.
void CueControlImpl::recall(bool preview) {
  fireSnapshotEvent(cue_, mediator_, snapshotEnable_, preview ? false : uaRecallEnable_);
  if (!preview) fireDeviceEvents(cue_, mediator_);
}

// Pairs the events by position up to the shorter collection: with three in other and two here, the
// third is ignored. Own events beyond the end of other keep their content.
void CueControlImpl::copyReceiveEvents(cuelist::MIDIRXEvents& other, bool beingAssigned) {
  cuelist::MIDIRXEvents& own = cue_.midiRXEvents();
  for (std::size_t i = 0; i < other.getCount() && i < own.getCount(); ++i)
    own.getAt(i).assignFrom(other.getAt(i), beingAssigned);
}

// Replaces this cue's send events by copies of the other's, matched by event number. The own
// events are all removed before other is read, so other must belong to a different cue.
void CueControlImpl::copySendEvents(cuelist::MIDITXEvents& other) {
  cuelist::MIDITXEvents& own = cue_.midiTXEvents();
  std::vector<std::int32_t> numbers;
  {
    // The numbers are gathered first and the iterator is gone at the end of this block, so the
    // removals below do not change a collection that is being walked.
    std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::MIDITXEvent>> it(own.iterator());
    for (; !it->atEnd(); it->next())
      numbers.push_back(it->current()->eventNr());
  }
  for (std::int32_t number : numbers)
    own.removeEventNumber(number);
  std::unique_ptr<zelk::DynamicCollectionIterator<cuelist::MIDITXEvent>> it(other.iterator());
  for (; !it->atEnd(); it->next()) {
    const cuelist::MIDITXEvent& source = *it->current();
    const std::int32_t number = source.eventNr();
    own.addEventNumber(number);
    // Without the MIDI client, which makes the send event of each number the
    // list gains, a duplicated cue would lose its send events.
    cuelist::MIDITXEvent* target = own.findEvent(number);
    if (target == nullptr) {
      own.createEvent(number);
      target = own.findEvent(number);
    }
    if (target != nullptr) target->assignFrom(source);
  }
}

// Flags are matched by name and not by position, so the two scopes may order them differently.
// Flags that other lacks keep their value here.
void CueControlImpl::copySnapshotScope(cuelist::Event& other) {
  zelk::Attributes& own = scope_.getAttributes();
  const zelk::Attributes& flags = other.getAttributes();
  for (std::size_t i = 0; i < flags.getCount(); ++i) {
    const zelk::Attribute& flag = flags.getAt(i);
    own.find(flag.getName()).setValue(flag.getValueAsLong());
  }
}

// One sink serves all the attributes, so the address tells which one changed. Send event switches,
// the receive switch and the timecode parts match no branch: their getters read them live, so
// there is nothing to refresh.
void CueControlImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(L"StaticAutomation", L"a cue's change was not taken", [&] {
    const zelk::Attribute* changed = &attribute;
    if (changed == &nameAttribute_) {
      name_ = attribute.getValueAsString();
    } else if (changed == &commentAttribute_) {
      comment_ = attribute.getValueAsString();
    } else if (changed == &numberAttribute_) {
      cueNumber_ = attribute.getValueAsDouble();
    } else if (changed == &targetCueNumberAttribute_) {
      targetCueNumber_ = attribute.getValueAsDouble();
    } else if (changed == &afterSecondsAttribute_) {
      afterSeconds_ = attribute.getValueAsDouble();
    } else if (changed == &timeEventActiveAttribute_) {
      timeEventActive_ = attribute.getValueAsLong();
    } else if (changed == &enabledAttribute_) {
      enabled_ = attribute.getValueAsLong();
    } else if (changed == &indexAttribute_) {
      index_ = attribute.getValueAsLong();
    } else if (changed == &lumnetVenueAttribute_) {
      lumnetVenue_ = attribute.getValueAsLong();
    } else if (changed == &gpoPin_) {
      outputPin_ = attribute.getValueAsLong();
    } else if (changed == &gpiEnableAttribute_) {
      gpiEnable_ = attribute.getValueAsLong() != 0;
    } else if (changed == &gpoEnableAttribute_) {
      gpoEnable_ = attribute.getValueAsLong() != 0;
    } else if (changed == &lumnetActive_) {
      lumnetEnable_ = attribute.getValueAsLong() != 0;
    } else if (changed == &blackoutActive_) {
      blackout_ = attribute.getValueAsLong() != 0;
    } else if (changed == &snapshotEnableAttribute_) {
      snapshotEnable_ = attribute.getValueAsLong() != 0;
    } else if (changed == &uaRecallEnableAttribute_) {
      uaRecallEnable_ = attribute.getValueAsLong() != 0;
    } else if (changed == &snapshotAttribute_) {
      snapshotName_ = attribute.getValueAsString();
    } else if (changed == &gpiPin_) {
      const std::int32_t pin = attribute.getValueAsLong();
      if (pin != inputPin_) {
        // The mediator is told while inputPin_ still holds the old pin, and the new one is stored
        // afterwards. A notice that repeats the current pin does not reach it.
        mediator_.gpiPinChanged(pin, *this);
        inputPin_ = pin;
      }
    } else if (changed == &uaAttachedAttribute_) {
      uaSnapshotAttached_ = attribute.getValueAsLong() != 0;
      // Attaching a UA snapshot also turns its recall on, in the cache and in the attribute.
      // Detaching leaves the recall switch as it is.
      if (uaSnapshotAttached_) {
        uaRecallEnable_ = true;
        uaRecallEnableAttribute_.setValue(std::int32_t{1});
      }
    }
  });
}

// Mirrors the loop in the constructor, so events created by copySendEvents are watched too.
void CueControlImpl::added(cuelist::MIDITXEvent* event) {
  zelk::runGuarded(L"StaticAutomation", L"a cue's new send event was not watched",
                   [&] { attributeOf(*event, "Enabled").addEventSink(this); });
}

void CueControlImpl::removing(cuelist::MIDITXEvent* event) {
  // The event is still valid at this point, which makes it the last chance to take the sink off.
  // One without the attribute is passed over.
  if (zelk::Attribute* enabled = event->getAttributes().lookup("Enabled")) enabled->removeEventSink(this);
}

}  // namespace staticautomation
