#pragma once

// What the solo objects ask of the solo system, and the one call of the
// solo-in-place system. The solo system implements both; each solo object is
// given it when it is made and it outlives them. Main thread only.

#include <cstddef>
#include <cstdint>

namespace channelgrouping {
class ChannelGrouping;
}

namespace miraksolo {

class Solo;

// The change contexts solos write and read: a change the system makes itself
// (an automatic cancel or restore), a direct solo request, and a key change
// that linked channels obey. kNoContext stands for a set without a long context.
constexpr std::int32_t kSystemChange = 100;
constexpr std::int32_t kDirectRequest = 101;
constexpr std::int32_t kLinkedKey = 102;
constexpr std::int32_t kNoContext = -1;

class SoloSystemInterface {
 public:
  // The effective input mode: 3 in place, else "Default Input Mode" unless it
  // is 4 (automatic: 1 for one channel or one linked pair, else 2).
  virtual std::int32_t inputSoloMode() = 0;
  // "Default Output Mode".
  virtual std::int32_t outputSoloMode() = 0;
  // The cancellation rules for a key press; each returns the mode the solo
  // is to use (1 PFL, 2 AFL, 3 in place, other: do nothing).
  virtual std::int32_t requestOutputSolo(Solo& solo, std::int32_t on) = 0;
  virtual std::int32_t requestVcaSolo(Solo& solo, std::int32_t on) = 0;
  virtual std::int32_t requestInputSolo(Solo& solo, std::int32_t on) = 0;
  // The status values, the mode and the "Solo Clear" LED from the sets.
  virtual void updateState() = 0;
  // Reports of a solo's audio state; ignored while the system clears solos.
  virtual void dynamicEqSoloChanged(Solo& solo, std::int32_t on) = 0;
  virtual void dynamicsSoloChanged(Solo& solo, std::int32_t on, std::int32_t context) = 0;
  virtual void outputSoloChanged(Solo& solo, std::int32_t on) = 0;
  virtual void vcaSoloChanged(Solo& solo, std::int32_t on) = 0;
  virtual void inputSoloChanged(Solo& solo, std::int32_t on, bool updateName) = 0;
  // "Interlock"; a missing status value reads as 0.
  virtual void setInterlock(std::int32_t value) = 0;
  virtual bool isInterlocked() = 0;
  virtual channelgrouping::ChannelGrouping& channelGrouping() = 0;
  // False while input priority holds and an input solo is active.
  virtual bool outputSolosAllowed() = 0;
  // The solo whose key is down, or null.
  virtual Solo* heldKey() = 0;
  virtual void setHeldKey(Solo* solo) = 0;
  // The most steps a walk along a link chain takes: the mixer's channel count.
  virtual std::size_t chainLimit() = 0;

 protected:
  ~SoloSystemInterface() = default;
};

class SoloInPlaceMediator {
 public:
  // "Solo In Place" changed: every solo is cleared, and with on the mode is 3.
  virtual void soloInPlaceChanged(bool on) = 0;

 protected:
  ~SoloInPlaceMediator() = default;
};

}  // namespace miraksolo
