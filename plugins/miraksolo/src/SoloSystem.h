#pragma once

// The state of the console's solo: which inputs, VCAs, output buses and
// side-chains are soloed, which solo cancels which, the solo mode (PFL, AFL,
// in place) and what the rest of the system sees of it: the status category
// "Solo", the control bay's "Solo Clear", "PFL" and "AFL" LEDs and, while the
// surface follows an output solo, the assign keys of the soloed bus (blinking
// on the 200 ms timer "BusOnOff" for muted members).
//
// It makes and owns one solo object per soloable thing, in mixer order, and
// the solo-in-place system. A missing status value, bay, control or parameter
// leaves that part out. Main thread only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OutputSolo.h"
#include "Solo.h"
#include "SoloInPlaceSystem.h"
#include "SoloSystemInterface.h"
#include "events/EventSinks.h"
#include "events/Events.h"
#include "miraksolo/SoloCensus.h"
#include "mixer/Mixer.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/Attribute.h"

namespace miraksolo {

class SoloSystem final : public zelk::AttributeEventSink,
                         public SoloSystemInterface,
                         public SoloInPlaceMediator,
                         public events::EventSink {
 public:
  SoloSystem(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer, status::Status& status,
             channelgrouping::ChannelGrouping& grouping, events::Events& events);
  ~SoloSystem();
  SoloSystem(const SoloSystem&) = delete;
  SoloSystem& operator=(const SoloSystem&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;
  // A "BusOnOff" tick.
  void onEvent(events::EventSink* originator) override;

  std::int32_t inputSoloMode() override;
  std::int32_t outputSoloMode() override;
  std::int32_t requestOutputSolo(Solo& solo, std::int32_t on) override;
  std::int32_t requestVcaSolo(Solo& solo, std::int32_t on) override;
  std::int32_t requestInputSolo(Solo& solo, std::int32_t on) override;
  void updateState() override;
  void dynamicEqSoloChanged(Solo& solo, std::int32_t on) override;
  void dynamicsSoloChanged(Solo& solo, std::int32_t on, std::int32_t context) override;
  void outputSoloChanged(Solo& solo, std::int32_t on) override;
  void vcaSoloChanged(Solo& solo, std::int32_t on) override;
  void inputSoloChanged(Solo& solo, std::int32_t on, bool updateName) override;
  void setInterlock(std::int32_t value) override;
  bool isInterlocked() override;
  channelgrouping::ChannelGrouping& channelGrouping() override { return grouping_; }
  bool outputSolosAllowed() override;
  Solo* heldKey() override { return heldKey_; }
  void setHeldKey(Solo* solo) override { heldKey_ = solo; }
  std::size_t chainLimit() override { return chainLimit_; }
  void soloInPlaceChanged(bool on) override;

  // The mode while effect solos are active: PFL.
  std::int32_t effectSoloMode() const { return 1; }

  // What the solo system made.
  SoloCensus census() const;

 private:
  using SoloSet = std::set<Solo*, MixerOrder>;

  // The assign key of one input for the followed bus.
  struct AssignKey {
    zelk::Attribute* value;
    zelk::Attribute* audioValue;
    zelk::Attribute* ledState;
    zelk::Attribute* externalLedState;
    zelk::Attribute* mute;
  };

  void bindStatus(status::Status& status);
  void bindControlBay(virtualdesk::VirtualDesk& desk);
  void makeSolos(virtualdesk::VirtualDesk& desk, mixer::Mixer& mixer);
  void makeChannelSolos(mixer::Channel& channel, zelk::Attribute* led);
  void makeDynamicEqSolos(mixer::Mixer& mixer);
  void changed(zelk::Attribute& attribute, std::int32_t context);

  // The set walks take a copy first: members report back during the walk.
  void cancel(SoloSet& set);
  void drop(SoloSet& set);
  void restore(const SoloSet& set);
  void cancelAutomatically(const SoloSet& set);
  static void update(SoloSet& set, Solo& solo, std::int32_t on);

  void effectSoloChanged(Solo& solo, std::int32_t on, bool fullRules, bool restoresInputs);
  void restoreInputsWithName(const std::wstring& name);
  void restoreOutputsWithNames();
  void updateActiveInputSolo(Solo& solo, bool on);
  void updateActiveOutputSolo(Solo& solo, bool on);
  void publishOutputSolo(mixer::Channel& channel);
  void followBusType(zelk::Attribute* type);
  void resetOutputState();
  void clearAll();
  void setMode(std::int32_t mode);
  void showModeLeds();
  void defaultsChanged(bool outputMode);
  void rebindAssignKeys();
  void updateAssignKeys(bool outputSoloChanged);
  void blink();
  std::int32_t widthOf(Solo& solo);
  OutputSolo* outputSoloOf(const mixer::Channel& channel);

  std::int32_t read(const zelk::Attribute* attribute) const;
  std::wstring text(const zelk::Attribute* attribute) const;
  void write(zelk::Attribute* attribute, std::int32_t value);
  void write(zelk::Attribute* attribute, const std::wstring& value);
  void listen(zelk::Attribute* attribute);

  channelgrouping::ChannelGrouping& grouping_;
  std::size_t chainLimit_;

  // The status values of the category "Solo" (null when missing).
  zelk::Attribute* mode_ = nullptr;
  zelk::Attribute* interlock_ = nullptr;
  zelk::Attribute* autoCancel_ = nullptr;
  zelk::Attribute* inputPriority_ = nullptr;
  zelk::Attribute* defaultInputMode_ = nullptr;
  zelk::Attribute* defaultOutputMode_ = nullptr;
  zelk::Attribute* inputSolosActive_ = nullptr;
  zelk::Attribute* outputSolosActive_ = nullptr;
  zelk::Attribute* effectSolosActive_ = nullptr;
  zelk::Attribute* firstActiveOutputSolo_ = nullptr;
  zelk::Attribute* activeOutputSolo_ = nullptr;
  zelk::Attribute* activeOutputSoloType_ = nullptr;
  zelk::Attribute* activeInputSolo_ = nullptr;
  zelk::Attribute* vcaSoloClearing_ = nullptr;
  zelk::Attribute* inputSolosSuspended_ = nullptr;
  zelk::Attribute* soloInPlaceValue_ = nullptr;
  zelk::Attribute* currentFollowSolo_ = nullptr;
  std::wstring product_;

  // The control bay's "Solo Clear" key and its LEDs.
  zelk::Attribute* soloClearKey_ = nullptr;
  zelk::Attribute* soloClearLed_ = nullptr;
  zelk::Attribute* pflLed_ = nullptr;
  zelk::Attribute* aflLed_ = nullptr;

  events::TimerEvent* busOnOff_ = nullptr;
  zelk::Attribute* followedBusType_ = nullptr;
  std::wstring firstOutputName_;
  std::wstring rememberedInputName_;

  std::unique_ptr<SoloInPlaceSystem> soloInPlace_;
  std::vector<std::unique_ptr<Solo>> inputAndVcaSolos_;
  std::vector<std::unique_ptr<OutputSolo>> outputSolos_;
  std::vector<std::unique_ptr<Solo>> dynamicsSolos_;
  std::vector<std::unique_ptr<Solo>> dynamicEqSolos_;
  std::vector<mixer::Channel*> inputChannels_;
  std::vector<AssignKey> assignKeys_;
  std::wstring assignKeysBus_;

  SoloSet activeInputs_;
  SoloSet activeOutputs_;
  SoloSet activeVcas_;
  SoloSet activeEffects_;
  bool busy_ = false;
  Solo* heldKey_ = nullptr;
  std::size_t nextOrder_ = 0;
  std::vector<zelk::Attribute*> listened_;
};

}  // namespace miraksolo
