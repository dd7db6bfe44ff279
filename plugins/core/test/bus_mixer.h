#pragma once

// A mixer for the bus tests: input channels with the functions and
// parameters the bus nodes follow, and the per-bus assign parameters of
// every channel ("<bus> On/Off", "Send Level" with "Valid", "Position",
// "Point Position", "Pan"), which the running system gets from the
// BusAssign plug-in.

#include <bit>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "CoreContext.h"
#include "MixerStandIn.h"
#include "buses/GainStages.h"
#include "pan_table.h"

namespace coretest {

// The core word of a linear gain: its bits as a float.
inline std::int32_t gainBits(double gain) { return std::bit_cast<std::int32_t>(static_cast<float>(gain)); }

// The core word of a level in dB.
inline std::int32_t levelBits(double db) { return gainBits(std::pow(10.0, db / 20.0)); }

// Pan tables of their own for the core context.
class PanTables final : public core::TableSource {
 public:
  const core::ValueTable& table(const std::string& name) override {
    if (name != "panDb") throw NotFoundExceptionImpl("Table '" + name + "' not found");
    return panDb_;
  }

 private:
  PanDbTable panDb_;
};

inline void setLong(mixer::Channel& channel, const std::string& function, const std::string& parameter,
                    std::int32_t value) {
  channel.functions().find(function).parameters().find(parameter).getAttributes().find("AudioValue").setValue(value);
}

inline void setDouble(mixer::Channel& channel, const std::string& function, const std::string& parameter,
                      double value) {
  channel.functions().find(function).parameters().find(parameter).getAttributes().find("AudioValue").setValue(value);
}

// A mixer channel with "Width" 1, an empty "Next Attached Channel", a
// centred pan that is on, a fader at 0 dB unmuted and, per bus, an assign
// switch that is on and the other assign parameters at their rest values.
inline mixer::Channel& addBusChannel(mixer::Channels& channels, const std::string& name,
                                     std::initializer_list<std::string> buses, const std::string& type = "Input") {
  mixer::Channel& channel = channels.add(name);
  channel.getAttributes().add("Width", std::int32_t{1});
  channel.getAttributes().add("Next Attached Channel", zelk::ItemReference());
  channel.getAttributes().add("Type", std::wstring(type.begin(), type.end()));
  mixer::Functions& f = channel.functions();
  for (const char* p : {"PanMode", "PanLR", "Balance", "Width"}) addAudioValue(f, "Pan", p, std::int32_t{0});
  setLong(channel, "Pan", "Width", 100);
  addAudioValue(f, "Pan", "On/Off", std::int32_t{1});
  addAudioValue(f, "Fader", "Mute", std::int32_t{0});
  addAudioValue(f, "Fader", "Level", 0.0);
  addAudioValue(f, "Dynamics", "Dynamics Solo", std::int32_t{0});
  addAudioValue(f, "Solo", "Patch Source", std::int32_t{-1});
  for (const char* p : {"Gate/Deesser", "Gate", "Pre Fader", "Post Fader", "Pre Processing"}) {
    addAudioValue(f, "Channel Sources", p, std::int32_t{-1});
  }
  addAudioValue(f, "Bus Out", "Bus Out", std::int32_t{-1});
  if (type != "Input") {
    channel.getAttributes().add("Last Attached Channel", zelk::ItemReference());
    addAudioValue(f, "Bus", "Out", std::int32_t{-1});
    addAudioValue(f, "Talkback/Osc", "Osc On/Off", std::int32_t{0});
    addAudioValue(f, "Talkback/Osc", "Talkback On/Off", std::int32_t{0});
  }
  f.add("Assign");
  for (const std::string& bus : buses) {
    addAudioValue(f, "Assign", bus + " On/Off", std::int32_t{1});
    addAudioValue(f, "Assign", bus + " Send Level", 0.0);
    f.find("Assign").parameters().find(bus + " Send Level").getAttributes().add("Valid", std::int32_t{1});
    addAudioValue(f, "Assign", bus + " Position", std::int32_t{0});
    addAudioValue(f, "Assign", bus + " Point Position", std::int32_t{3});
    // The source a stereo-matrix input selector sends outside the contribution mode.
    f.find("Assign").parameters().find(bus + " Point Position").getAttributes().add("CoreAudioValue", std::int32_t{-1});
    addAudioValue(f, "Assign", bus + " Pan", std::int32_t{0});
  }
  return channel;
}

}  // namespace coretest
