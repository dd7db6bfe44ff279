/*
 * Keeps two switches of a bus in step with the console-wide settings: each class looks its
 * attributes up once in build, subscribes to the settings and rewrites its switch in recompute
 * when one changes. A pointer stays null where the lookup stopped, so write and elementOf accept
 * null and the destructors take off just the sinks whose pointer was set. A setting that does not
 * count at the moment is ignored until the selection or route change that makes it count.
 */
#include "BusRoutes.h"

#include <cstdint>
#include <string>

#include "zelk/Exception.h"
#include "zelk/HandlerGuard.h"

namespace talkback {

namespace {

zelk::Attribute& audioValue(mixer::Parameters& parameters, const char* name) {
  return parameters.find(name).getAttributes().find("AudioValue");
}

mixer::Parameters& switches(mixer::Channel& bus) { return bus.functions().find("Talkback/Osc").parameters(); }

std::int32_t elementOf(const zelk::Attribute* array, std::size_t index) {
  if (array == nullptr) return 0;
  const zelk::LongArray& values = array->getValueAsLongArray();
  // A bus past the end of a short array reads as off: index 5 in an array of 4 gives 0.
  return index < values.size() ? values[index] : 0;
}

void write(zelk::Attribute* attribute, std::int32_t value) {
  if (attribute != nullptr) attribute->setValue(value);
}

}  // namespace

BusTalkback::BusTalkback(mixer::Channel& bus, mixer::SystemModule& talkback, std::size_t index) : index_(index) {
  try {
    // A missing item is caught here so that the constructor still completes; the destructor then
    // runs and takes off the sinks build had already added.
    build(bus, talkback);
  } catch (const zelk::NotFoundException&) {
  }
}

void BusTalkback::build(mixer::Channel& bus, mixer::SystemModule& talkback) {
  mixer::Parameters& module = talkback.parameters();
  selection_ = &module.find("Selection").getAttributes().find("Text");
  selection_->addEventSink(this);
  onOff_ = &audioValue(switches(bus), "Talkback On/Off");
  external_ = &audioValue(module, "External Talkback On/Off");
  assign_ = &audioValue(switches(bus), "Talkback Assign");
  assign_->addEventSink(this);
  for (std::size_t n = 0; n < presets_.size(); ++n) {
    presets_[n] = &audioValue(module, ("Preset" + std::to_string(n + 1) + " Selection").c_str());
    presets_[n]->addEventSink(this);
  }
}

BusTalkback::~BusTalkback() {
  for (zelk::Attribute* watched : {selection_, assign_, presets_[0], presets_[1], presets_[2]})
    if (watched != nullptr) watched->removeEventSink(this);
}

void BusTalkback::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Talkback", L"a bus talkback switch was not written", [&] {
    if (&attribute == selection_ || (selection_ != nullptr && !selection_->getValueAsString().empty())) recompute();
  });
}

void BusTalkback::recompute() {
  if (selection_ == nullptr) return;
  const std::wstring& selection = selection_->getValueAsString();
  if (selection == L"External") {
    write(onOff_, 0);
    // The buses share this one console switch; each route writes the same value, so their order
    // does not matter.
    write(external_, 1);
    return;
  }
  write(external_, 0);
  if (selection == L"Internal") {
    write(onOff_, assign_ != nullptr ? assign_->getValueAsLong() : 0);
  } else if (selection.size() == 7 && selection.compare(0, 6, L"Preset") == 0 && selection[6] >= L'1' &&
             selection[6] <= L'3') {
    // The last character picks the array: "Preset2" gives L'2' - L'1' = 1, so presets_[1].
    write(onOff_, elementOf(presets_[static_cast<std::size_t>(selection[6] - L'1')], index_));
  } else {
    write(onOff_, 0);
  }
}

OscToBus::OscToBus(mixer::Channel& bus, mixer::SystemModule& generator, std::size_t index) : index_(index) {
  try {
    build(bus, generator);
  } catch (const zelk::NotFoundException&) {
  }
}

void OscToBus::build(mixer::Channel& bus, mixer::SystemModule& generator) {
  onOff_ = &audioValue(switches(bus), "Osc On/Off");
  mixer::Parameters& module = generator.parameters();
  assigned_ = &audioValue(module, "Assigned Busses");
  assigned_->addEventSink(this);
  route_ = &audioValue(module, "Route to Busses");
  route_->addEventSink(this);
}

OscToBus::~OscToBus() {
  if (assigned_ != nullptr) assigned_->removeEventSink(this);
  if (route_ != nullptr) route_->removeEventSink(this);
}

void OscToBus::attributeChanged(zelk::Attribute& attribute, const zelk::Attribute&) {
  zelk::runGuarded(L"Talkback", L"a bus oscillator switch was not written", [&] {
    // A change of the route passes even when it is turned off, as that is what writes the 0; an
    // assignment changed meanwhile is read at the next route change.
    if (&attribute == route_ || (route_ != nullptr && route_->getValueAsLong() == 1)) recompute();
  });
}

void OscToBus::recompute() {
  const bool routed = route_ != nullptr && route_->getValueAsLong() == 1;
  write(onOff_, routed ? elementOf(assigned_, index_) : 0);
}

}  // namespace talkback
