/*
 * Connects the cue GPIO page of the desk with the selected cue and with the assignable GPIO pins.
 * Page edits arrive through attributeChanged and pageChanged and are written to the cue in
 * current_; cueListChanged goes the other way and fills the page from the cue. A change on an
 * input pin recalls the cue that owns the pin, and pulseOutput fires the selected cue's output
 * pin. The map owners_ gives each input pin at most one cue. Its pointers and current_ are not
 * owned, so cueGoing has to be called before a cue is destroyed.
 */
#include "staticautomation/CueGpioControlImpl.h"

#include <memory>

#include "gpio/GPIO.h"
#include "platform/text.h"
#include "staticautomation/CueListStatusArrays.h"
#include "status/Status.h"
#include "virtualdesk/VirtualDesk.h"
#include "zelk/ExceptionImpl.h"
#include "zelk/HandlerGuard.h"
#include "zelk/Plugins.h"

namespace staticautomation {

namespace {

constexpr char kCueGpioBay[] = "Rovudivado 1";
constexpr wchar_t kCueGpioPage[] = L"CueGpioTouch";
// The port functions that route an input port to an assignable input pin,
// and an assignable output pin to an output port.
constexpr std::int32_t kVirtualInput = 5;
constexpr std::int32_t kVirtualOutput = 4;

zelk::Attribute& tactronixModeOf(zelk::Plugins& host) {
  virtualdesk::VirtualDesk* desk = virtualdesk::findVirtualDesk(host);
  if (desk == nullptr) throw NotFoundExceptionImpl("the cue GPIO control needs the virtual desk");
  return desk->bays().find(kCueGpioBay).getAttributes().find("TactronixMode");
}

status::Parameters& snapshotParameters(zelk::Plugins& host) {
  status::Status* root = status::findStatus(host);
  if (root == nullptr) throw NotFoundExceptionImpl("the cue GPIO control needs the status tree");
  return root->categories().find("Snapshot").parameters();
}

zelk::Attribute& cueGpioPageValue(zelk::Plugins& host, const char* name) {
  return snapshotParameters(host).find("Cue List").getAttributes().find(name);
}

// Gives -1 when the control or its value is missing or not a number. No function code used here is
// -1, so such a port never matches in portText.
std::int32_t audioValue(const gpio::GPIOPort& port, const char* control) {
  const gpio::GPIOControl* found = port.controls().lookup(control);
  if (found == nullptr) return -1;
  const zelk::Attribute* value = found->getAttributes().lookup("AudioValue");
  return value != nullptr && value->getType() == zelk::kTypeLong ? value->getValueAsLong() : -1;
}

// The first port of a card whose name holds the direction and whose function
// routes it to the pin: its name without the first "<direction>:".
std::wstring portText(const gpio::GPIO& root, std::int32_t pin, const char* direction, std::int32_t function) {
  // Pin 0 means no pin. It must leave early because a missing Parameter reads as -1, and -1 + 1
  // would match it.
  if (pin == 0) return {};
  const std::string prefix = std::string(direction) + ":";
  std::unique_ptr<zelk::DynamicCollectionConstIterator<gpio::GPIOCard>> card(root.cards().iterator());
  for (; !card->atEnd(); card->next()) {
    const gpio::GPIOPorts& ports = card->current()->ports();
    for (std::size_t i = 0; i < ports.getCount(); ++i) {
      const gpio::GPIOPort& port = ports.getAt(i);
      const std::string& name = port.getName();
      // The port's Parameter counts from 0 and pins from 1, so Parameter 4 belongs to pin 5.
      if (name.find(direction) == std::string::npos || audioValue(port, "Function") != function ||
          audioValue(port, "Parameter") + 1 != pin)
        continue;
      // "IP:3" becomes "3". A name that holds the direction without the colon is returned whole.
      std::string text = name;
      if (const std::size_t at = text.find(prefix); at != std::string::npos) text.erase(at, prefix.size());
      return plat::widenBytes(text);
    }
  }
  return {};
}

}  // namespace

// The lookups run in the initialiser list, before a sink is added, so a missing desk or status
// tree throws without leaving a registration behind.
CueGpioControlImpl::CueGpioControlImpl(zelk::Plugins& host, gpio::GPIO& root, CueListStatusArrays& arrays,
                                       CueListControl& cueList)
    : root_(root),
      arrays_(arrays),
      cueList_(cueList),
      tactronixMode_(tactronixModeOf(host)),
      cueNumbers_(cueGpioPageValue(host, "Cue Numbers")),
      pinIsUsed_(cueGpioPageValue(host, "Pin Is Used")),
      currentIndex_(cueGpioPageValue(host, "Current Index")),
      gpiOnOff_(cueGpioPageValue(host, "GPI On/Off")),
      gpoOnOff_(cueGpioPageValue(host, "GPO On/Off")),
      lumnetVenueEnable_(cueGpioPageValue(host, "Lumnet Venue Enable")),
      lumnetVenue_(cueGpioPageValue(host, "Lumnet Venue")),
      blackout_(cueGpioPageValue(host, "Blackout")),
      gpiVirtualPin_(cueGpioPageValue(host, "GPI Virtual Pin")),
      gpoVirtualPin_(cueGpioPageValue(host, "GPO Virtual Pin")),
      gpiSteal_(cueGpioPageValue(host, "GPI Steal")),
      gpiEvents_(cueGpioPageValue(host, "Gpi Events")),
      gpoEvents_(cueGpioPageValue(host, "Gpo Events")),
      gpiPhysicalPin_(cueGpioPageValue(host, "GPI Physical Pin")),
      gpoPhysicalPin_(cueGpioPageValue(host, "GPO Physical Pin")),
      gpioGlobal_(snapshotParameters(host).find("Cue Global Controls").getAttributes().find("Gpio Global")),
      globalSwitch_(gpioGlobal_.getValueAsLong()) {
  gpio::GPIOAssignables& pins = root_.assignables();
  for (std::size_t position = 0; position < pins.getCount(); ++position) {
    gpio::GPIOAssignable& pin = pins.getAt(position);
    zelk::Attribute& value = pin.getAttributes().find("Value");
    // Pin numbers come from the position in the list: position 0 is input pin 1, and position 80
    // is output pin 1. The numbering relies on the inputs filling the first 80 positions. Inputs
    // are also mapped back from attribute to pin, for attributeChanged.
    const auto number = static_cast<std::int32_t>(position);
    if (pin.getName().find("Pin In") != std::string::npos) {
      inputs_[number + 1] = &value;
      pinOfInput_[&value] = number + 1;
    } else {
      outputs_[number - 79] = &value;
    }
  }
  tactronixMode_.addEventSink(this);
  for (auto& [number, value] : inputs_)
    value->addEventSink(this);
  forEachWatched([this](zelk::Attribute& attribute) { attribute.addEventSink(this); });
}

CueGpioControlImpl::~CueGpioControlImpl() {
  forEachWatched([this](zelk::Attribute& attribute) { attribute.removeEventSink(this); });
  for (auto& [number, value] : inputs_)
    value->removeEventSink(this);
  tactronixMode_.removeEventSink(this);
}

// Lists the page values an operator can change. The values that are just written here, such as the
// physical pins and "Pin Is Used", are left out. So is the current index, which means a new
// selection has to be announced through cueListChanged.
template <class Visit>
void CueGpioControlImpl::forEachWatched(Visit&& visit) {
  for (zelk::Attribute* attribute : {&gpiSteal_, &gpiVirtualPin_, &gpoVirtualPin_, &cueNumbers_, &gpiOnOff_, &gpoOnOff_,
                                     &lumnetVenueEnable_, &lumnetVenue_, &blackout_, &gpioGlobal_})
    visit(*attribute);
}

// Turns typed text into a pin number, or 0 for anything unusable: empty text, a character that is
// not a digit, or a number above the highest pin. "12" gives 1 * 10 + 2 = 12, and " 5" gives 0.
// The limit of nine digits keeps the sum within 32 bits.
std::int32_t CueGpioControlImpl::pinOfText(const std::wstring& text,
                                           const std::map<std::int32_t, zelk::Attribute*>& pins) {
  if (text.empty() || text.size() > 9 || pins.empty()) return 0;
  std::int32_t pin = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return 0;
    pin = pin * 10 + (c - L'0');
  }
  return pin >= 1 && pin <= pins.rbegin()->first ? pin : 0;
}

CueControl* CueGpioControlImpl::ownerOf(std::int32_t pin) const {
  const auto found = owners_.find(pin);
  return found != owners_.end() ? found->second : nullptr;
}

std::wstring CueGpioControlImpl::inputPortText(std::int32_t pin) const {
  return portText(root_, pin, "IP", kVirtualInput);
}

std::wstring CueGpioControlImpl::outputPortText(std::int32_t pin) const {
  return portText(root_, pin, "OP", kVirtualOutput);
}

// The first cue to claim a pin keeps it; a later claim is ignored. Pin 0 is never stored, so
// ownerOf(0) gives null.
void CueGpioControlImpl::registerInputPin(std::int32_t pin, CueControl* cue) {
  if (pin != 0 && owners_.find(pin) == owners_.end()) owners_[pin] = cue;
}

void CueGpioControlImpl::releaseInputPin(std::int32_t pin) { owners_.erase(pin); }

// Drops every pin of the cue and the selection if it points there. With current_ null, page edits
// are ignored until a cue is selected again.
void CueGpioControlImpl::cueGoing(const CueControl* cue) {
  std::erase_if(owners_, [cue](const auto& owner) { return owner.second == cue; });
  if (current_ == cue) current_ = nullptr;
}

void CueGpioControlImpl::pulseOutput(bool preview) {
  if (globalSwitch_ != 1 || preview || current_ == nullptr || !current_->gpoEnable()) return;
  const auto output = outputs_.find(current_->outputPin());
  // A cue may name no pin, or one the hardware list lacks; neither gives a pulse.
  if (current_->outputPin() == 0 || output == outputs_.end()) return;
  output->second->setValue(std::int32_t{1});
  output->second->setValue(std::int32_t{0});
}

// Fills the page from the selected cue. current_ changes before the first write, so notices caused
// by these writes act on the new cue and hand it back its own values. A pin below 1 shows as empty
// text. A negative index leaves the page and current_ untouched.
void CueGpioControlImpl::cueListChanged() {
  const std::int32_t index = currentIndex_.getValueAsLong();
  if (index < 0) return;
  current_ = cueList_.cueAt(index);
  if (current_ == nullptr) return;
  CueControl& cue = *current_;
  const std::int32_t input = cue.inputPin();
  const std::int32_t output = cue.outputPin();
  gpiVirtualPin_.setValue(input < 1 ? std::wstring() : std::to_wstring(input));
  gpiPhysicalPin_.setValue(input < 1 ? std::wstring() : inputPortText(input));
  gpoVirtualPin_.setValue(output < 1 ? std::wstring() : std::to_wstring(output));
  gpoPhysicalPin_.setValue(output < 1 ? std::wstring() : outputPortText(output));
  gpiOnOff_.setValue(std::int32_t{cue.gpiEnable() ? 1 : 0});
  gpoOnOff_.setValue(std::int32_t{cue.gpoEnable() ? 1 : 0});
  blackout_.setValue(std::int32_t{cue.blackout() ? 1 : 0});
  lumnetVenueEnable_.setValue(std::int32_t{cue.lumnetEnable() ? 1 : 0});
  lumnetVenue_.setValue(cue.lumnetVenue());
}

void CueGpioControlImpl::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& /*context*/) {
  zelk::runGuarded(L"StaticAutomation", L"a cue GPIO change was not taken", [&] {
    const std::int32_t index = currentIndex_.getValueAsLong();
    // The negative case is tested first, since the cast would turn it into a huge number. The
    // handlers behind this test use the index for array access.
    if (index < 0 || static_cast<std::size_t>(index) >= gpoEvents_.getValueAsLongArray().size()) return;
    if (const auto input = pinOfInput_.find(&attribute); input != pinOfInput_.end()) {
      inputFired(input->second);
      return;
    }
    pageChanged(attribute);
  });
}

// Every notice of the pin fires, whatever the new value.
void CueGpioControlImpl::inputFired(std::int32_t pin) {
  CueControl* owner = ownerOf(pin);
  if (owner == nullptr || globalSwitch_ == 0 || !owner->gpiEnable()) return;
  cueList_.recallCueByName(owner->cueItemName());
}

// The branches above the null test work without a selected cue; those below it use current_
// freely. A new branch that needs the cue belongs below.
void CueGpioControlImpl::pageChanged(zelk::Attribute& attribute) {
  const std::int32_t index = currentIndex_.getValueAsLong();
  if (&attribute == &gpioGlobal_) {
    globalSwitch_ = attribute.getValueAsLong();
  } else if (&attribute == &cueNumbers_) {
    if (static_cast<std::size_t>(index) < cueNumbers_.getValueAsDoubleArray().size()) current_ = cueList_.cueAt(index);
  } else if (&attribute == &tactronixMode_) {
    // The ports are not watched, so their texts are looked up again when the cue GPIO page opens.
    if (current_ != nullptr && tactronixMode_.getValueAsString() == kCueGpioPage) {
      gpiPhysicalPin_.setValue(inputPortText(current_->inputPin()));
      gpoPhysicalPin_.setValue(outputPortText(current_->outputPin()));
    }
  } else if (current_ == nullptr) {
    return;
  } else if (&attribute == &gpiVirtualPin_) {
    inputPinTextChanged();
  } else if (&attribute == &gpiSteal_) {
    inputPinStolen();
  } else if (&attribute == &gpoVirtualPin_) {
    outputPinTextChanged();
  } else if (&attribute == &gpiOnOff_) {
    switchChanged(gpiEvents_, attribute.getValueAsLong(), &CueControl::setGPIEnable);
  } else if (&attribute == &gpoOnOff_) {
    switchChanged(gpoEvents_, attribute.getValueAsLong(), &CueControl::setGPOEnable);
  } else if (&attribute == &lumnetVenueEnable_) {
    current_->setLumnetEnable(attribute.getValueAsLong());
    arrays_.publish(CueListStatusArrays::kLumnet);
  } else if (&attribute == &lumnetVenue_) {
    current_->setLumnetVenue(attribute.getValueAsLong());
    arrays_.publish(CueListStatusArrays::kLumnetVenues);
  } else if (&attribute == &blackout_) {
    current_->setBlackout(attribute.getValueAsLong());
    arrays_.publish(CueListStatusArrays::kBlackout);
  }
}

// Moves the cue to a free pin, or reports a conflict. With the cue on pin 3 and "5" typed, a free
// 5 replaces 3 in owners_. If another cue owns 5, nothing moves and "Pin Is Used" becomes 1, which
// leaves the choice to inputPinStolen. Empty text gives pin 0, which has no owner, so the cue just
// gives up its pin.
void CueGpioControlImpl::inputPinTextChanged() {
  const std::int32_t pin = pinOfText(gpiVirtualPin_.getValueAsString(), inputs_);
  const std::int32_t old = current_->inputPin();
  CueControl* owner = ownerOf(pin);
  if (owner == nullptr) {
    if (ownerOf(old) != nullptr) releaseInputPin(old);
    if (pin != 0) owners_[pin] = current_;
    current_->setInputPin(pin);
    pinIsUsed_.setValue(std::int32_t{0});
  } else {
    pinIsUsed_.setValue(std::int32_t{pin == old ? 0 : 1});
  }
  gpiPhysicalPin_.setValue(inputPortText(pin));
}

// Takes the typed pin from its owner, whatever value the steal attribute has. With the current cue
// on 3 and another on 5, the other ends with pin 0, 3 is free and 5 belongs to the current cue. A
// cue that steals its own pin ends up with it again.
void CueGpioControlImpl::inputPinStolen() {
  const std::int32_t pin = pinOfText(gpiVirtualPin_.getValueAsString(), inputs_);
  CueControl* owner = ownerOf(pin);
  if (owner == nullptr) return;
  owner->setInputPin(0);
  releaseInputPin(pin);
  const std::int32_t old = current_->inputPin();
  if (ownerOf(old) != nullptr) releaseInputPin(old);
  current_->setInputPin(pin);
  owners_[pin] = current_;
  pinIsUsed_.setValue(std::int32_t{0});
}

// An empty or "0" text clears the cue's output pin, as on the input side.
// Output pins are not unique: several cues may share one.
void CueGpioControlImpl::outputPinTextChanged() {
  const std::int32_t pin = pinOfText(gpoVirtualPin_.getValueAsString(), outputs_);
  current_->setOutputPin(pin);
  gpoPhysicalPin_.setValue(outputPortText(pin));
}

// Updates the page's per-cue list along with the cue itself. The array is copied, changed and
// written back whole: index 2 and value 1 turn {0, 0, 0} into {0, 0, 1}. The member pointer
// selects the cue's setter, so GPI and GPO share this code.
void CueGpioControlImpl::switchChanged(zelk::Attribute& events, std::int32_t value,
                                       void (CueControl::*set)(std::int32_t)) {
  const auto index = static_cast<std::size_t>(currentIndex_.getValueAsLong());
  zelk::LongArray values = events.getValueAsLongArray();
  if (index < values.size()) {
    values[index] = value;
    events.setValue(values);
  }
  (current_->*set)(value);
}

}  // namespace staticautomation
