#pragma once

// A cue of the cue list as the static automation drives it (CueControl), the
// mediator its recalls go through (Mediator), and the listener of the cue
// list control (CueListControlEventSink). One CueControl stands for one cue
// of the plug-in "CueList" (cuelist/CueList.h): it keeps the values the
// surface reads often (number, name, comment, snapshot name, pins, switches)
// up to date from the cue's attributes, and every setter writes the cue's
// attribute, the cache following through the notification. Main thread
// only.

#include <cstdint>
#include <string>

#include "platform/api.h"

namespace cuelist {
class Event;
class MIDIRXEvents;
class MIDITXEvents;
}  // namespace cuelist

namespace staticautomation {

class ZELK_EXPORT CueControl {
 public:
  // The cached values. Names, comments and the snapshot name keep their
  // whole text.
  virtual double cueNumber() const = 0;
  virtual const std::wstring& name() const = 0;
  virtual const std::wstring& comment() const = 0;
  // "notAvailable" or empty: the cue has no snapshot.
  virtual const std::wstring& snapshotName() const = 0;
  virtual std::int32_t enabled() const = 0;
  // The cue's position in the cue list control's table.
  virtual std::int32_t index() const = 0;
  virtual std::int32_t lumnetVenue() const = 0;
  // The assignable GPIO pins (1 to 80; 0: none).
  virtual std::int32_t inputPin() const = 0;
  virtual std::int32_t outputPin() const = 0;
  // The switches start false (snapshot and device recall enable true) until
  // their attribute changes, whatever the cue holds.
  virtual bool gpiEnable() const = 0;
  virtual bool gpoEnable() const = 0;
  virtual bool lumnetEnable() const = 0;
  virtual bool blackout() const = 0;
  virtual bool snapshotEnable() const = 0;
  virtual bool uaRecallEnable() const = 0;
  virtual bool uaSnapshotAttached() const = 0;
  virtual const std::wstring& uaDeviceIdentity() const = 0;
  virtual double targetCueNumber() const = 0;
  virtual double afterSeconds() const = 0;
  // True when the time event's "Active" is exactly 1.
  virtual bool timeEventActive() const = 0;
  // Read from the cue's attributes at each call.
  virtual std::int32_t crossfadeEnable() const = 0;
  virtual std::int32_t crossfadeTime() const = 0;
  virtual std::int32_t switchPosition() const = 0;
  // The receive event's "Enabled" / "TCEnabled" is exactly "true".
  virtual bool midiReceiveEnabled() const = 0;
  virtual bool timecodeEnabled() const = 0;
  // Some send event's "Enabled" is exactly "true".
  virtual bool anySendEventEnabled() const = 0;
  // Hours, minutes, seconds and frames in the bytes of a 32-bit number, hours
  // highest; all bits one when any part is -1.
  virtual std::uint32_t timecodeKey() const = 0;
  // "hh:mm:ss:ff", each part at least two digits, "--" for a part of -1;
  // built from the receive event at each call and kept.
  virtual const std::wstring& timecodeText() = 0;
  // The cue's item name in the cue list ("CueList\Cues\<name>").
  virtual const std::string& cueItemName() const = 0;
  virtual cuelist::MIDITXEvents& sendEvents() = 0;
  virtual cuelist::MIDIRXEvents& receiveEvents() = 0;
  virtual cuelist::Event& snapshotScopeEvent() = 0;

  virtual void setName(const std::wstring& name) = 0;
  virtual void setComment(const std::wstring& comment) = 0;
  virtual void setCueNumber(double number) = 0;
  virtual void setEnabled(std::int32_t value) = 0;
  virtual void setIndex(std::int32_t value) = 0;
  virtual void setBlackout(std::int32_t value) = 0;
  virtual void setGPIEnable(std::int32_t value) = 0;
  virtual void setGPOEnable(std::int32_t value) = 0;
  // A new input pin is told to the mediator (gpiPinChanged); the same pin
  // again is not.
  virtual void setInputPin(std::int32_t pin) = 0;
  virtual void setOutputPin(std::int32_t pin) = 0;
  virtual void setLumnetEnable(std::int32_t value) = 0;
  virtual void setLumnetVenue(std::int32_t venue) = 0;
  virtual void setTargetCueNumber(double number) = 0;
  virtual void setAfterSeconds(double seconds) = 0;
  virtual void setTimeEventActive(std::int32_t value) = 0;
  virtual void setSnapshotEnable(std::int32_t value) = 0;
  virtual void setCrossfadeEnable(std::int32_t value) = 0;
  virtual void setCrossfadeTime(std::int32_t value) = 0;
  virtual void setSwitchPosition(std::int32_t value) = 0;
  virtual void setUARecallEnable(std::int32_t value) = 0;
  // Attaching a device snapshot also sets the device recall enable; taking
  // it away leaves that as it is.
  virtual void setUASnapshotAttached(bool attached) = 0;
  virtual void setUADeviceIdentity(const std::wstring& identity) = 0;
  virtual void setUASnapshot(bool attached, const std::wstring& identity) = 0;
  virtual void setSnapshotName(const std::wstring& name) = 0;
  // Writes "UA Snapshot attached" back with its own value.
  virtual void reassertUASnapshotAttached() = 0;

  // Recalls the cue's snapshot through the mediator and, unless preview, its
  // Lumnet venue and blackout; a preview never recalls the device snapshot.
  virtual void recall(bool preview) = 0;
  // The other cue's receive events, position by position (assignFrom with
  // the flag).
  virtual void copyReceiveEvents(cuelist::MIDIRXEvents& other, bool beingAssigned) = 0;
  // This cue's send event numbers are replaced by the other's, each send
  // event taking the values of the other's of its number (made where the cue
  // has none).
  virtual void copySendEvents(cuelist::MIDITXEvents& other) = 0;
  // Every scope flag of the other event; a flag this cue lacks throws
  // zelk::NotFoundException after the earlier ones were set.
  virtual void copySnapshotScope(cuelist::Event& other) = 0;

 protected:
  ~CueControl() = default;
};

// What a recalled cue asks of the rest of the plug-in.
class ZELK_EXPORT Mediator {
 public:
  // The cue's input pin changed to pin (0: none).
  virtual void gpiPinChanged(std::int32_t pin, CueControl& cue) = 0;
  virtual void recallSnapshot(const std::wstring& name, std::int32_t switchPosition, std::int32_t crossfadeTime,
                              bool recallDesk, bool recallUA) = 0;
  virtual void recallLumnetVenue(std::int32_t venue) = 0;
  virtual void setBlackout(bool active) = 0;

 protected:
  ~Mediator() = default;
};

// A listener of the cue list control, told on the main thread; an operation
// with nothing to do stays empty.
class ZELK_EXPORT CueListControlEventSink {
 public:
  // After every change the cue list control published.
  virtual void cueListChanged() = 0;
  // The current cue changed, or was recalled without waiting for a snapshot.
  virtual void currentCueChanged() = 0;
  // The cue at the current index (null: none) was recalled.
  virtual void cueRecalled(CueControl* cue) = 0;
  // A show's cue list was loaded.
  virtual void cueListLoaded() = 0;

 protected:
  ~CueListControlEventSink() = default;
};

}  // namespace staticautomation
