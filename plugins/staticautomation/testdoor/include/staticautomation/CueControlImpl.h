/*
 * Presents one cue as an object with plain getters and setters, in front of the model's
 * attributes. Each attribute is bound once to a reference, and many have a plain copy beside them,
 * so the inline getters answer without a lookup in the model. Changes come in through the setters,
 * through the attribute notification and through the send event collection. The object is
 * therefore both the writer and a listener of the same attributes, and the copies must follow both
 * ways.
 */
#pragma once

// The per-cue control: one for each cue of the cue list, made by the cue list
// control when the cue is added. It finds the cue's attributes and events
// once, keeps the values the surface and the status arrays read often, and
// sends the cue's recalls through the mediator (CueMediator.h). Main thread
// only.

#include <memory>
#include <string>
#include <vector>

#include "cuelist/CueList.h"
#include "staticautomation/CueControl.h"
#include "zelk/Attribute.h"
#include "zelk/DynamicCollection.h"

namespace staticautomation {

// The subscriptions are tied to this object's address. CueTable holds the controls by unique_ptr,
// so reordering the table moves pointers only and the address stays valid.
class CueControlImpl final : public CueControl,
                             public zelk::AttributeEventSink,
                             public zelk::DynamicCollectionEventSink<cuelist::MIDITXEvent> {
 public:
  // Finds the events "GPI", "GPO", "Lumnet", "Blackout", "Snapshot",
  // "TimeEvent" and "SnapshotScope", their attributes and the receive event
  // "MIDIRXEvent", and subscribes to them and to the send events;
  // zelk::NotFoundException (nothing subscribed) when one is missing.
  CueControlImpl(cuelist::Cue& cue, Mediator& mediator);
  // Runs only for a fully constructed object. If the constructor throws, no destructor ends its
  // subscriptions, which is why every lookup has to succeed before the first one is made.
  ~CueControlImpl();
  // A copy would share the attribute references but not the subscriptions, so its kept values
  // would go stale.
  CueControlImpl(const CueControlImpl&) = delete;
  CueControlImpl& operator=(const CueControlImpl&) = delete;

  cuelist::Cue& cue() { return cue_; }

  double cueNumber() const override { return cueNumber_; }
  // The text getters return references to the fields, not copies. A caller that needs the old text
  // after a setter or a notification must copy it first.
  const std::wstring& name() const override { return name_; }
  const std::wstring& comment() const override { return comment_; }
  const std::wstring& snapshotName() const override { return snapshotName_; }
  std::int32_t enabled() const override { return enabled_; }
  std::int32_t index() const override { return index_; }
  std::int32_t lumnetVenue() const override { return lumnetVenue_; }
  std::int32_t inputPin() const override { return inputPin_; }
  std::int32_t outputPin() const override { return outputPin_; }
  bool gpiEnable() const override { return gpiEnable_; }
  bool gpoEnable() const override { return gpoEnable_; }
  bool lumnetEnable() const override { return lumnetEnable_; }
  bool blackout() const override { return blackout_; }
  bool snapshotEnable() const override { return snapshotEnable_; }
  bool uaRecallEnable() const override { return uaRecallEnable_; }
  bool uaSnapshotAttached() const override { return uaSnapshotAttached_; }
  const std::wstring& uaDeviceIdentity() const override { return uaDeviceIdentity_; }
  double targetCueNumber() const override { return targetCueNumber_; }
  double afterSeconds() const override { return afterSeconds_; }
  // Only exactly 1 counts as active: a stored 0 or 2 both give false, though the field keeps the
  // number.
  bool timeEventActive() const override { return timeEventActive_ == 1; }
  // No field holds the crossfade values or the switch position, unlike the values returned inline
  // above.
  std::int32_t crossfadeEnable() const override;
  std::int32_t crossfadeTime() const override;
  std::int32_t switchPosition() const override;
  bool midiReceiveEnabled() const override;
  bool timecodeEnabled() const override;
  bool anySendEventEnabled() const override;
  std::uint32_t timecodeKey() const override;
  const std::wstring& timecodeText() override;
  // The item name in the model, asked from the cue at each call. It is separate from name(), the
  // cue's text, and is the kind of key recallCueByName takes.
  const std::string& cueItemName() const override { return cue_.getName(); }
  cuelist::MIDITXEvents& sendEvents() override { return cue_.midiTXEvents(); }
  cuelist::MIDIRXEvents& receiveEvents() override { return cue_.midiRXEvents(); }
  cuelist::Event& snapshotScopeEvent() override { return scope_; }

  void setName(const std::wstring& name) override;
  void setComment(const std::wstring& comment) override;
  void setCueNumber(double number) override;
  void setEnabled(std::int32_t value) override;
  // Moving a cue in the table changes several indexes: from position 4 to 1, the cues at 1, 2 and
  // 3 become 2, 3 and 4, so four values change.
  void setIndex(std::int32_t value) override;
  void setBlackout(std::int32_t value) override;
  // Switches are passed as integers, but this one is kept as a bool: a 2 cannot be read back as 2,
  // whereas enabled() returns an integer.
  void setGPIEnable(std::int32_t value) override;
  void setGPOEnable(std::int32_t value) override;
  void setInputPin(std::int32_t pin) override;
  void setOutputPin(std::int32_t pin) override;
  void setLumnetEnable(std::int32_t value) override;
  void setLumnetVenue(std::int32_t venue) override;
  void setTargetCueNumber(double number) override;
  void setAfterSeconds(double seconds) override;
  void setTimeEventActive(std::int32_t value) override;
  void setSnapshotEnable(std::int32_t value) override;
  void setCrossfadeEnable(std::int32_t value) override;
  void setCrossfadeTime(std::int32_t value) override;
  void setSwitchPosition(std::int32_t value) override;
  void setUARecallEnable(std::int32_t value) override;
  void setUASnapshotAttached(bool attached) override;
  void setUADeviceIdentity(const std::wstring& identity) override;
  void setUASnapshot(bool attached, const std::wstring& identity) override;
  void setSnapshotName(const std::wstring& name) override;
  void reassertUASnapshotAttached() override;

  void recall(bool preview) override;
  void copyReceiveEvents(cuelist::MIDIRXEvents& other, bool beingAssigned) override;
  void copySendEvents(cuelist::MIDITXEvents& other) override;
  void copySnapshotScope(cuelist::Event& other) override;

  // All watched attributes report through this one entry, so they have to be told apart by the
  // attribute passed in.
  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // Send events can come and go during the cue's life, so they are followed through the
  // collection, while the receive event is one fixed reference.
  void added(cuelist::MIDITXEvent* event) override;
  void removing(cuelist::MIDITXEvent* event) override;
  void renamed(cuelist::MIDITXEvent*) override {}

 private:
  // The attributes this object listens to, in the order it subscribes.
  template <class Visit>
  void forEachWatched(Visit&& visit);

  // Members are initialised in declaration order, so an initialiser may use only those declared
  // above it. Keep the cue ahead of what is found through it.
  cuelist::Cue& cue_;
  Mediator& mediator_;
  cuelist::MIDIRXEvent& receive_;
  cuelist::Event& scope_;

  zelk::Attribute& nameAttribute_;
  zelk::Attribute& numberAttribute_;
  zelk::Attribute& commentAttribute_;
  zelk::Attribute& enabledAttribute_;
  zelk::Attribute& indexAttribute_;
  zelk::Attribute& gpiPin_;
  zelk::Attribute& gpiEnableAttribute_;
  zelk::Attribute& gpoPin_;
  zelk::Attribute& gpoEnableAttribute_;
  zelk::Attribute& lumnetActive_;
  zelk::Attribute& lumnetVenueAttribute_;
  zelk::Attribute& blackoutActive_;
  zelk::Attribute& snapshotEnableAttribute_;
  zelk::Attribute& uaRecallEnableAttribute_;
  zelk::Attribute& uaAttachedAttribute_;
  zelk::Attribute& uaIdentityAttribute_;
  zelk::Attribute& snapshotAttribute_;
  zelk::Attribute& crossfadeEnableAttribute_;
  zelk::Attribute& crossfadeTimeAttribute_;
  zelk::Attribute& switchPositionAttribute_;
  zelk::Attribute& targetCueNumberAttribute_;
  zelk::Attribute& afterSecondsAttribute_;
  zelk::Attribute& timeEventActiveAttribute_;
  zelk::Attribute& receiveEnabled_;
  zelk::Attribute& tcHours_;
  zelk::Attribute& tcMinutes_;
  zelk::Attribute& tcSeconds_;
  zelk::Attribute& tcFrames_;
  zelk::Attribute& tcEnabled_;

  // Has no default, like the integer fields below without one: the constructor must set it, or the
  // getter reads an indeterminate value. Standing after the references, it can be initialised from
  // them.
  double cueNumber_;
  double targetCueNumber_ = 0.0;
  double afterSeconds_ = 0.0;
  std::wstring name_;
  std::wstring comment_;
  std::wstring snapshotName_;
  // Placeholder with four fields, matching the hours, minutes, seconds and frames attributes.
  std::wstring timecodeText_ = L"--:--:--:--";
  std::wstring uaDeviceIdentity_;
  std::int32_t enabled_;
  std::int32_t index_;
  std::int32_t lumnetVenue_;
  // Pin 0 means no pin: the GPIO control registers no owner for it.
  std::int32_t inputPin_;
  std::int32_t outputPin_;
  std::int32_t timeEventActive_ = 0;
  bool gpiEnable_ = false;
  bool gpoEnable_ = false;
  bool lumnetEnable_ = false;
  bool blackout_ = false;
  // Starts on, as uaRecallEnable_ does, while the other switches start off.
  bool snapshotEnable_ = true;
  bool uaRecallEnable_ = true;
  bool uaSnapshotAttached_ = false;
};

// The cue list control's cue table: the cues' controls in position order
// (0 to n - 1), owned.
using CueTable = std::vector<std::unique_ptr<CueControlImpl>>;

}  // namespace staticautomation
