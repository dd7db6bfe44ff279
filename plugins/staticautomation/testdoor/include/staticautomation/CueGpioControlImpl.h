#pragma once

// The GPIO cue triggers: which cue owns which assignable input pin of the
// plug-in "GPIO" (a change of the pin's "Value" recalls that cue), the
// pulse of the current cue's output pin on recall, and the cue GPIO page of
// the cue at "Current Index" (the status "Snapshot"\"Cue List": its pins as
// texts, the ports they are wired to, its GPI, GPO, blackout and Lumnet
// switches). A cue's input pin fires only while "Gpio Global" is not 0 and
// the cue's GPI switch is on; its output pulses only while "Gpio Global" is
// exactly 1 and its GPO switch is on. The cue list control makes it and
// calls it; the cue event mediator registers the cues' input pins. Main
// thread only.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "staticautomation/StaticAutomation.h"
#include "zelk/Attribute.h"

namespace gpio {
class GPIO;
}
namespace zelk {
class Plugins;
}

namespace staticautomation {

class CueListStatusArrays;

class CueGpioControlImpl final : public CueListControlEventSink, public zelk::AttributeEventSink {
 public:
  // Watches "TactronixMode" of the virtual bay "Rovudivado 1", every input
  // pin of the GPIO root and the page's status attributes.
  // zelk::NotFoundException for a missing plug-in, bay or status attribute.
  CueGpioControlImpl(zelk::Plugins& host, gpio::GPIO& root, CueListStatusArrays& arrays, CueListControl& cueList);
  ~CueGpioControlImpl();
  CueGpioControlImpl(const CueGpioControlImpl&) = delete;
  CueGpioControlImpl& operator=(const CueGpioControlImpl&) = delete;

  // Shows the cue at "Current Index" on the page (none: nothing changes).
  void cueListChanged() override;
  void currentCueChanged() override {}
  void cueRecalled(CueControl*) override {}
  void cueListLoaded() override {}

  // The cue owns the pin unless the pin is 0 or has an owner.
  void registerInputPin(std::int32_t pin, CueControl* cue);
  void releaseInputPin(std::int32_t pin);
  // The cue's control goes: the pins it owns lose their owner and the page
  // forgets it.
  void cueGoing(const CueControl* cue);
  // Every pin loses its owner (a show load starts).
  void clearInputPins() { owners_.clear(); }
  // Sets the current cue's output pin to 1 and back to 0 (not in preview).
  void pulseOutput(bool preview);

  // The owner of the pin; null for none.
  CueControl* ownerOf(std::int32_t pin) const;
  CueControl* currentCue() const { return current_; }
  std::size_t inputPinCount() const { return inputs_.size(); }
  std::size_t outputPinCount() const { return outputs_.size(); }
  // The port a pin is wired to ("LOC:GPI:A01"); empty for none.
  std::wstring inputPortText(std::int32_t pin) const;
  std::wstring outputPortText(std::int32_t pin) const;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  // A pin of the map, or 0 for any other text.
  static std::int32_t pinOfText(const std::wstring& text, const std::map<std::int32_t, zelk::Attribute*>& pins);
  template <class Visit>
  void forEachWatched(Visit&& visit);
  void pageChanged(zelk::Attribute& attribute);
  void inputPinTextChanged();
  void inputPinStolen();
  void outputPinTextChanged();
  void switchChanged(zelk::Attribute& events, std::int32_t value, void (CueControl::*set)(std::int32_t));
  void inputFired(std::int32_t pin);

  std::map<std::int32_t, CueControl*> owners_;
  std::map<std::int32_t, zelk::Attribute*> inputs_;
  std::map<std::int32_t, zelk::Attribute*> outputs_;
  std::unordered_map<const zelk::Attribute*, std::int32_t> pinOfInput_;
  gpio::GPIO& root_;
  CueListStatusArrays& arrays_;
  CueListControl& cueList_;
  CueControl* current_ = nullptr;
  zelk::Attribute& tactronixMode_;
  zelk::Attribute& cueNumbers_;
  zelk::Attribute& pinIsUsed_;
  zelk::Attribute& currentIndex_;
  zelk::Attribute& gpiOnOff_;
  zelk::Attribute& gpoOnOff_;
  zelk::Attribute& lumnetVenueEnable_;
  zelk::Attribute& lumnetVenue_;
  zelk::Attribute& blackout_;
  zelk::Attribute& gpiVirtualPin_;
  zelk::Attribute& gpoVirtualPin_;
  zelk::Attribute& gpiSteal_;
  zelk::Attribute& gpiEvents_;
  zelk::Attribute& gpoEvents_;
  zelk::Attribute& gpiPhysicalPin_;
  zelk::Attribute& gpoPhysicalPin_;
  zelk::Attribute& gpioGlobal_;
  std::int32_t globalSwitch_ = 0;
};

}  // namespace staticautomation
