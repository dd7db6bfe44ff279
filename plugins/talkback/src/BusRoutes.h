#pragma once

// The talkback and oscillator switches of one bus or master (its bus index:
// its place among the buses, then the masters, in mixer order).
//
// BusTalkback writes the bus's "Talkback On/Off" from the talkback
// "Selection": "Internal" the bus's own "Talkback Assign", "External" 0 (and
// the console's "External Talkback On/Off" 1), "Preset1" .. "Preset3" the
// bus's element of that preset (0 beyond its end), anything else 0. It
// rewrites on a change of the selection, and of a preset or the bus's assign
// switch while a selection is made.
//
// OscToBus writes the bus's "Osc On/Off": its element of "Assigned Busses"
// while "Route to Busses" reads 1, else 0; it rewrites on a change of "Route
// to Busses", and of "Assigned Busses" while routing.
//
// Nothing is written until a watched setting changes. A missing parameter
// ends the building there: what was found is watched, a missing preset or
// selection array counts as empty. Main thread only.

#include <array>
#include <cstddef>

#include "mixer/Mixer.h"
#include "zelk/Attribute.h"

namespace talkback {

class BusTalkback final : public zelk::AttributeEventSink {
 public:
  BusTalkback(mixer::Channel& bus, mixer::SystemModule& talkback, std::size_t index);
  ~BusTalkback();
  BusTalkback(const BusTalkback&) = delete;
  BusTalkback& operator=(const BusTalkback&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void build(mixer::Channel& bus, mixer::SystemModule& talkback);
  void recompute();

  std::size_t index_;
  zelk::Attribute* selection_ = nullptr;
  zelk::Attribute* onOff_ = nullptr;
  zelk::Attribute* external_ = nullptr;
  zelk::Attribute* assign_ = nullptr;
  std::array<zelk::Attribute*, 3> presets_{};
};

class OscToBus final : public zelk::AttributeEventSink {
 public:
  OscToBus(mixer::Channel& bus, mixer::SystemModule& generator, std::size_t index);
  ~OscToBus();
  OscToBus(const OscToBus&) = delete;
  OscToBus& operator=(const OscToBus&) = delete;

  void attributeChanged(zelk::Attribute& attribute, const zelk::Attribute& context) override;

 private:
  void build(mixer::Channel& bus, mixer::SystemModule& generator);
  void recompute();

  std::size_t index_;
  zelk::Attribute* onOff_ = nullptr;
  zelk::Attribute* assigned_ = nullptr;
  zelk::Attribute* route_ = nullptr;
};

}  // namespace talkback
